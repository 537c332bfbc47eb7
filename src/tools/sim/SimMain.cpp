/*
 * Turns a command line into one run of the simulator and an exit status. RunSim parses the
 * arguments, lays changed tables or levels over the assets when a game is to be played, and hands
 * over to the action for the chosen mode. Script and bot runs each build a SimGame and drive it
 * until the steps or the bot are done; dump, export and import work on the SQLite store with no
 * game at all. The actions report failure as a message on err plus a status, turning the
 * exceptions they expect into that form, so callers need to look at nothing but the returned
 * number.
 */
#include "tools/sim/SimMain.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>
#include <sstream>

#include "app/GameSession.h"
#include "data/transfer/SaveFile.h"
#include "data/transfer/SaveTransfer.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextFile.h"
#include "tools/sim/AssetOverlay.h"
#include "tools/sim/Bot.h"
#include "tools/sim/Report.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimProbes.h"

namespace Game::Sim {

namespace {

constexpr const char* PROGRAM = "glimmet-sim: ";
constexpr int EXIT_STEP_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// The script is read and parsed in full before a SimGame exists, so a malformed script ends with
// status 2 without a session being built or a frame run.
int RunScript(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<std::vector<Step>> steps = LoadScript(options.scriptFile, err, PROGRAM);
    if (!steps) {
        return EXIT_BAD_INPUT;
    }
    SimGame game(options, err);
    return PlayScript(game, *steps, out, err, PROGRAM);
}

// The bot's records, when asked for, after every frame from the first on.
void InstallRecords(SimGame& game, const SimOptions& options, std::unique_ptr<StateTrace>& trace,
                    std::unique_ptr<ResourceProbe>& figures) {
    // Each record is created before anything is hooked up, because its constructor is what reports
    // a file that cannot be used; RunBot turns that exception into status 2.
    if (options.traceFile) {
        trace = std::make_unique<StateTrace>(*options.traceFile);
        Engine::SqlitePreferences::SetCommitObserver([&game, t = trace.get()] { t->BeforeCommit(game); });
    }
    if (options.figuresFile) {
        figures = std::make_unique<ResourceProbe>(*options.figuresFile, options.figuresEvery);
    }
    if (trace || figures) {
        // SetFrameObserver replaces the earlier observer, so one function has to serve both
        // records. Either pointer may be null here, though not both.
        game.SetFrameObserver([&game, t = trace.get(), f = figures.get()] {
            if (t) {
                t->AfterFrame(game);
            }
            if (f) {
                f->AfterFrame(game);
            }
        });
    }
}

// Runs the bot in a fixed order: records first, so that they also see the start-up frames, then
// Start, then play, then the outputs. The two try blocks are separate because a record file that
// cannot be used is bad input, while a failure during play is a failed step.
int RunBot(const SimOptions& options, std::ostream& out, std::ostream& err) {
    SimGame game(options, err);
    game.SetKeepingForDumps(false);
    // Taken before Start, so the wall time below includes bringing the game up as well as playing.
    const auto wallStart = std::chrono::steady_clock::now();
    Bot::Result result;
    std::unique_ptr<StateTrace> trace;
    std::unique_ptr<ResourceProbe> figures;
    try {
        InstallRecords(game, options, trace, figures);
    } catch (const std::runtime_error& failure) {
        err << PROGRAM << failure.what() << '\n';
        return EXIT_BAD_INPUT;
    }
    try {
        game.Start();
        Bot bot(game, err, options.strategy);
        // An absent level target is passed on as an empty optional, while an absent time limit
        // becomes the bot's default; a run is thus given a time limit in either case.
        result = bot.Play(options.levels, options.minutes.value_or(Bot::DEFAULT_MINUTES));
    } catch (const App::SessionError& failure) {
        // Handlers are tried in order, so this one stands before the general one: a folder or file
        // the session cannot use must give status 2, not 1.
        err << PROGRAM << failure.what() << '\n';
        return EXIT_BAD_INPUT;
    } catch (const std::exception& failure) {
        err << PROGRAM << "bot: " << failure.what() << '\n';
        return EXIT_STEP_FAILED;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Printed before the report is written, so the summary is on out even when the report then
    // fails and the status is 2.
    out << Bot::Summary(result, options.seed) << '\n';
    if (options.reportDir && !Report::Write(*options.reportDir, result, options.strategy, options.seed, err)) {
        return EXIT_BAD_INPUT;
    }
    // The one figure that depends on the machine, on a line of its own so the summary above can be compared.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("framesPerWallSecond");
    // With 216000 frames in 50 wall seconds this gives 4320, and the simulated rate below gives
    // 216000 / 60 / 50 = 72. The guard avoids a division by zero, whose result JSON could not
    // hold.
    writer.Double(wallSeconds > 0 ? std::round(static_cast<double>(result.frames) / wallSeconds) : 0.0);
    writer.Key("wallSeconds");
    // Rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    writer.Double(std::round(wallSeconds * 1000) / 1000);
    writer.Key("simSecondsPerWallSecond");
    writer.Double(wallSeconds > 0
                      ? std::round(static_cast<double>(result.frames) / SimGame::FRAMES_PER_SECOND / wallSeconds)
                      : 0.0);
    writer.EndObject();
    out << buffer.GetString() << '\n';
    // Falling short counts as a failure just when a level target was given; a run bounded by time
    // alone ends with 0. By now the summary, report and timing line are already out, so a short
    // run can still be studied.
    if (options.levels && !result.reachedLevelTarget) {
        err << PROGRAM << "bot: finished " << result.levels.size() << " of " << *options.levels
            << " levels in the time given\n";
        return EXIT_STEP_FAILED;
    }
    return 0;
}

// Opens the store file for reading and prepares the select of every row. A file without any schema (what a first
// run killed before its first commit leaves) is a store with no values: select stays null. A store in a folder that
// takes no writes, where SQLite cannot open the journal beside it, is read as it lies. False after a message on err.
bool OpenForDump(const std::filesystem::path& file, sqlite3*& db, sqlite3_stmt*& select, std::ostream& err) {
    // DumpPreferences reads these columns by position, 0 for the key and 2 for the value, so the
    // order here must match it. The ORDER BY is what makes the dump's keys come out in a stable
    // order.
    constexpr const char* SELECT = "SELECT key, kind, value FROM preferences ORDER BY key";
    std::string uri = "file:";
    // In a URI these three characters have a meaning of their own: a plain '?' would start the
    // parameters and cut the path short. For example a?b#1 becomes file:a%3fb%231. The percent
    // sign is escaped too, so that a literal one is not read as the start of an escape.
    for (const char c : file.native()) {
        uri += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
    }
    // The first pass opens the plain path with SQLite's normal locking and journal handling. The
    // second says the file is immutable, which makes SQLite skip both, and is reached just when
    // the first pass could not open what it needed.
    for (const std::string& name : {file.native(), uri + "?immutable=1"}) {
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails; the message must be read
            // from it before it is closed.
            err << PROGRAM << "cannot open the store " << file.string() << ": " << sqlite3_errmsg(db) << '\n';
            sqlite3_close(db);
            return false;
        }
        // Opening is lazy, so preparing the statement is the first real read of the file, and
        // damage or a missing table shows up here. On success the caller owns both the connection
        // and the statement.
        if (sqlite3_prepare_v2(db, SELECT, -1, &select, nullptr) == SQLITE_OK) {
            return true;
        }
        sqlite3_stmt* schema = nullptr;
        // The schema table exists in any database, so a count of 0 means no tables were ever
        // committed. The chain stops at the first failing call, so an unreadable file is not taken
        // for an empty one. The failed prepare above has left select null, which is the caller's
        // sign for an empty store.
        const bool empty =
            sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &schema, nullptr) == SQLITE_OK &&
            sqlite3_step(schema) == SQLITE_ROW && sqlite3_column_int64(schema, 0) == 0;
        sqlite3_finalize(schema);
        if (empty) {
            return true;
        }
        // A retry needs both conditions: SQLite could not open a file, and this was the plain
        // path. A failure on the second pass therefore ends here with a message.
        if (sqlite3_errcode(db) != SQLITE_CANTOPEN || name != file.native()) {
            err << PROGRAM << "the store " << file.string() << " cannot be read: " << sqlite3_errmsg(db) << '\n';
            sqlite3_close(db);
            return false;
        }
        // The next pass overwrites db, so this handle has to be released first.
        sqlite3_close(db);
    }
    return false;
}

} // namespace

// Reading and parsing share one error text, since the first failure ends the work. A parse failure
// needs no return of its own: steps is empty then and is returned as it is.
std::optional<std::vector<Step>> LoadScript(const std::filesystem::path& file, std::ostream& err,
                                            std::string_view program) {
    std::string error;
    const std::optional<std::string> text = Engine::ReadTextFile(file, error);
    if (!text) {
        err << program << "cannot read the script " << file.string() << " (" << error << ")\n";
        return std::nullopt;
    }
    std::optional<std::vector<Step>> steps = ParseScript(*text, error);
    if (!steps) {
        err << program << "script " << file.string() << ": " << error << '\n';
    }
    return steps;
}

int PlayScript(SimGame& game, const std::vector<Step>& steps, std::ostream& out, std::ostream& err,
               std::string_view program) {
    try {
        game.Start();
    } catch (const App::SessionError& failure) {
        err << program << failure.what() << '\n';
        return EXIT_BAD_INPUT;
    } catch (const StepError& failure) {
        err << program << failure.what() << '\n';
        return EXIT_STEP_FAILED;
    }
    // Steps build on the state left by those before them, so the first failure ends the run and
    // later steps are not tried.
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            game.Run(steps[i], out);
        } catch (const std::exception& failure) {
            // Dumps already written are pushed out first, so they appear ahead of the message when
            // both streams go to the same place. Steps are counted from 1 in the message: index 0
            // is reported as step 1.
            out.flush();
            err << program << "step " << i + 1 << " " << Describe(steps[i]) << ": " << failure.what() << '\n';
            return EXIT_STEP_FAILED;
        }
    }
    return 0;
}

int DumpPreferences(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = folder / Engine::SqlitePreferences::FILE_NAME;
    // The overload taking an error code makes a missing or unreachable folder answer false instead
    // of throwing, so it ends in the message below.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        err << PROGRAM << "no store at " << file.string() << '\n';
        return EXIT_BAD_INPUT;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (!OpenForDump(file, db, select, err)) {
        return EXIT_BAD_INPUT;
    }
    if (!select) { // a store the game starts afresh from
        sqlite3_close(db);
        out << "{}\n";
        return 0;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Kept outside the loop because its last value tells a finished read from one that broke off.
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        // The text is fetched before its length is asked for, the order SQLite wants, since
        // fetching may convert the value. Passing the length keeps keys with embedded zero bytes
        // whole.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        writer.Key(key ? key : "", static_cast<rapidjson::SizeType>(sqlite3_column_bytes(select, 0)));
        // The choice goes by the type SQLite actually stored for this value, not by the kind
        // column, so each value is printed as what it is.
        switch (sqlite3_column_type(select, 2)) {
        case SQLITE_INTEGER:
            writer.Int64(sqlite3_column_int64(select, 2));
            break;
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(select, 2);
            // JSON has no infinity or NaN, and the writer would refuse them and leave the key
            // without a value.
            if (std::isfinite(value)) {
                writer.Double(value);
            } else {
                writer.Null();
            }
            break;
        }
        case SQLITE_TEXT:
            writer.String(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                          static_cast<rapidjson::SizeType>(sqlite3_column_bytes(select, 2)));
            break;
        default:
            writer.Null();
        }
    }
    // The object has been built in memory up to here, so a read that broke off prints a message
    // and no partial JSON.
    const bool complete = result == SQLITE_DONE;
    // The statement goes before the connection, because SQLite refuses to close a connection that
    // still has one. The error message is still there for the branch below.
    sqlite3_finalize(select);
    if (!complete) {
        err << PROGRAM << "the store " << file.string() << " cannot be read: " << sqlite3_errmsg(db) << '\n';
        sqlite3_close(db);
        return EXIT_BAD_INPUT;
    }
    sqlite3_close(db);
    writer.EndObject();
    out << buffer.GetString() << '\n';
    return 0;
}

namespace {

// Opens the store in folder for a whole-save action: none, after a message on err, when it cannot be opened, or
// when opening it found damage (the store then moved the file aside, and there is no save left to act on).
std::unique_ptr<Engine::SqlitePreferences> OpenForTransfer(const std::filesystem::path& folder, std::ostream& err) {
    // The store tells of damage through the log rather than by an exception, so the capture must
    // be in place before the store is constructed.
    const Engine::CapturingLogSink capture;
    std::unique_ptr<Engine::SqlitePreferences> store;
    try {
        store = std::make_unique<Engine::SqlitePreferences>(folder);
    } catch (const Engine::PreferencesError& failure) {
        err << PROGRAM << failure.what() << '\n';
        return nullptr;
    }
    // Any error logged while opening is treated as a failure, even though a store object exists;
    // the first one becomes the message and the store is released on return.
    const std::vector<std::string> errors = capture.Messages(Engine::LogLevel::Error);
    if (!errors.empty()) {
        err << PROGRAM << errors.front() << '\n';
        return nullptr;
    }
    return store;
}

} // namespace

int ExportSave(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
               std::ostream& err) {
    const std::filesystem::path storeFile = folder / Engine::SqlitePreferences::FILE_NAME;
    std::error_code missing;
    // Export insists on an existing store file; import makes no such test, since it brings the
    // contents with it.
    if (!std::filesystem::is_regular_file(storeFile, missing)) {
        err << PROGRAM << "no store at " << storeFile.string() << '\n';
        return EXIT_BAD_INPUT;
    }
    const std::unique_ptr<Engine::SqlitePreferences> store = OpenForTransfer(folder, err);
    if (!store) {
        return EXIT_BAD_INPUT;
    }
    std::string error;
    if (!PlayerDataSystem::Transfer::WriteSaveFile(*store, file, error)) {
        err << PROGRAM << error << '\n';
        return EXIT_BAD_INPUT;
    }
    out << "exported " << store->Keys().size() << " keys to " << file.string() << '\n';
    return 0;
}

int ImportSave(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
               std::ostream& err) {
    std::string error;
    // The file is checked whole before the store is even opened: a bad file leaves the save as it was.
    const std::optional<PlayerDataSystem::Transfer::SaveEntries> entries =
        PlayerDataSystem::Transfer::ReadSaveFile(file, error);
    if (!entries) {
        err << PROGRAM << "import refused, the save is unchanged: " << error << '\n';
        return EXIT_BAD_INPUT;
    }
    const std::unique_ptr<Engine::SqlitePreferences> store = OpenForTransfer(folder, err);
    if (!store) {
        return EXIT_BAD_INPUT;
    }
    if (!PlayerDataSystem::Transfer::SaveTransfer::ReplaceStore(*store, *entries, error)) {
        err << PROGRAM << "import failed, the save is unchanged: " << error << '\n';
        return EXIT_BAD_INPUT;
    }
    out << "imported " << entries->size() << " keys from " << file.string() << '\n';
    return 0;
}

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ArgumentError error;
    const std::optional<SimOptions> options = ParseArguments(args, error);
    if (!options) {
        err << PROGRAM << error.message << '\n';
        return EXIT_BAD_INPUT;
    }
    // Changed copies of the tables or level assets: the game reads an overlay of the assets folder.
    std::optional<AssetOverlay> overlay;
    // The playing modes get this copy, in which the assets folder and the store's clock are
    // changed; options stays as parsed. The overlay is declared at function level so that its
    // folder outlasts the game reading from it.
    SimOptions run = *options;
    const bool plays = options->mode == SimOptions::Mode::Script || options->mode == SimOptions::Mode::Bot;
    if (plays && (options->tablesDir || options->levelsDir)) {
        try {
            // Done before Root() is read in the next statement. That read happens even when
            // --assets was given, because value_or evaluates its argument either way.
            Engine::Resources::ResetRoot();
            overlay.emplace(options->assetsDir.value_or(Engine::Resources::Root()), options->tablesDir,
                            options->levelsDir);
        } catch (const std::exception& failure) {
            err << PROGRAM << failure.what() << '\n';
            return EXIT_BAD_INPUT;
        }
        run.assetsDir = overlay->Root();
    }
    // No command line option sets this, so it holds for script and bot runs alike.
    run.storeOnRealClock = true;
    switch (options->mode) {
    case SimOptions::Mode::Compare:
        return Report::Compare(options->compareA, options->compareB, out, err);
    case SimOptions::Mode::Help:
        out << Usage();
        return 0;
    case SimOptions::Mode::DumpPrefs:
        if (options->dataDir) {
            return DumpPreferences(*options->dataDir, out, err);
        }
        try {
            // Finding the default folder can itself throw, which is why this call sits in a try
            // block and the one with a given folder does not.
            return DumpPreferences(Engine::DefaultDataFolder(), out, err);
        } catch (const Engine::PreferencesError& failure) {
            err << PROGRAM << failure.what() << '\n';
            return EXIT_BAD_INPUT;
        }
    case SimOptions::Mode::Export:
    case SimOptions::Mode::Import:
        try {
            const std::filesystem::path folder = options->dataDir ? *options->dataDir : Engine::DefaultDataFolder();
            return options->mode == SimOptions::Mode::Export ? ExportSave(folder, options->saveFile, out, err)
                                                             : ImportSave(folder, options->saveFile, out, err);
        } catch (const Engine::PreferencesError& failure) {
            err << PROGRAM << failure.what() << '\n';
            return EXIT_BAD_INPUT;
        }
    case SimOptions::Mode::Script:
        return RunScript(run, out, err);
    case SimOptions::Mode::Bot:
        return RunBot(run, out, err);
    }
    // Each mode above returns, so this is reached just for a value outside the enumeration.
    return EXIT_BAD_INPUT;
}

} // namespace Game::Sim
