#include "tools/sim/SimMain.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>
#include <sstream>

#include "app/GameSession.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tools/sim/Bot.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"

namespace Game::Sim {

namespace {

constexpr const char* PROGRAM = "glimmet-sim: ";
constexpr int EXIT_STEP_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

int RunScript(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<std::vector<Step>> steps = LoadScript(options.scriptFile, err, PROGRAM);
    if (!steps) {
        return EXIT_BAD_INPUT;
    }
    SimGame game(options, err);
    return PlayScript(game, *steps, out, err, PROGRAM);
}

int RunBot(const SimOptions& options, std::ostream& out, std::ostream& err) {
    SimGame game(options, err);
    const auto wallStart = std::chrono::steady_clock::now();
    Bot::Result result;
    try {
        game.Start();
        Bot bot(game, err);
        result = bot.Play(options.levels, options.minutes.value_or(Bot::DEFAULT_MINUTES));
    } catch (const App::SessionError& failure) {
        err << PROGRAM << failure.what() << '\n';
        return EXIT_BAD_INPUT;
    } catch (const std::exception& failure) {
        err << PROGRAM << "bot: " << failure.what() << '\n';
        return EXIT_STEP_FAILED;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << Bot::Summary(result, options.seed) << '\n';
    // The one figure that depends on the machine, on a line of its own so the summary above can be compared.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("framesPerWallSecond");
    writer.Double(wallSeconds > 0 ? std::round(static_cast<double>(result.frames) / wallSeconds) : 0.0);
    writer.Key("wallSeconds");
    writer.Double(std::round(wallSeconds * 1000) / 1000);
    writer.Key("simSecondsPerWallSecond");
    writer.Double(wallSeconds > 0
                      ? std::round(static_cast<double>(result.frames) / SimGame::FRAMES_PER_SECOND / wallSeconds)
                      : 0.0);
    writer.EndObject();
    out << buffer.GetString() << '\n';
    if (options.levels && !result.reachedLevelTarget) {
        err << PROGRAM << "bot: finished " << result.levels.size() << " of " << *options.levels
            << " levels in the time given\n";
        return EXIT_STEP_FAILED;
    }
    return 0;
}

} // namespace

std::optional<std::vector<Step>> LoadScript(const std::filesystem::path& file, std::ostream& err,
                                            std::string_view program) {
    std::string text;
    if (!ReadFile(file, text)) {
        err << program << "cannot read the script " << file.string() << '\n';
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<Step>> steps = ParseScript(text, error);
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
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            game.Run(steps[i], out);
        } catch (const std::exception& failure) {
            out.flush();
            err << program << "step " << i + 1 << " " << Describe(steps[i]) << ": " << failure.what() << '\n';
            return EXIT_STEP_FAILED;
        }
    }
    return 0;
}

int DumpPreferences(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = folder / Engine::SqlitePreferences::FILE_NAME;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        err << PROGRAM << "no store at " << file.string() << '\n';
        return EXIT_BAD_INPUT;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        err << PROGRAM << "cannot open the store " << file.string() << ": " << sqlite3_errmsg(db) << '\n';
        sqlite3_close(db);
        return EXIT_BAD_INPUT;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM preferences ORDER BY key", -1, &select, nullptr) !=
        SQLITE_OK) {
        err << PROGRAM << "the store " << file.string() << " cannot be read: " << sqlite3_errmsg(db) << '\n';
        sqlite3_close(db);
        return EXIT_BAD_INPUT;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        writer.Key(key ? key : "", static_cast<rapidjson::SizeType>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 2)) {
        case SQLITE_INTEGER:
            writer.Int64(sqlite3_column_int64(select, 2));
            break;
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(select, 2);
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
    const bool complete = result == SQLITE_DONE;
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

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ArgumentError error;
    const std::optional<SimOptions> options = ParseArguments(args, error);
    if (!options) {
        err << PROGRAM << error.message << '\n';
        return EXIT_BAD_INPUT;
    }
    switch (options->mode) {
    case SimOptions::Mode::Help:
        out << Usage();
        return 0;
    case SimOptions::Mode::DumpPrefs:
        if (options->dataDir) {
            return DumpPreferences(*options->dataDir, out, err);
        }
        try {
            return DumpPreferences(Engine::DefaultDataFolder(), out, err);
        } catch (const Engine::PreferencesError& failure) {
            err << PROGRAM << failure.what() << '\n';
            return EXIT_BAD_INPUT;
        }
    case SimOptions::Mode::Script:
        return RunScript(*options, out, err);
    case SimOptions::Mode::Bot:
        return RunBot(*options, out, err);
    }
    return EXIT_BAD_INPUT;
}

} // namespace Game::Sim
