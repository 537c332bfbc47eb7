/*
 * Exercises the SQLite store on real files: what survives reopening, when changes are committed,
 * and what becomes of a file that is damaged, locked, read-only or left by a killed process. Many
 * tests write through one store and then open the same folder through a second, because the first
 * would answer from values it has not yet committed. Time is handed in through Tick, directly or
 * by the ticker of a TickedStore's world, so no test has to sleep for a second to pass. Tests that
 * check what opening a store logs create their CapturingLogSink before the store.
 */
#include "engine/prefs/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesTicker.h"

namespace Engine {
namespace {

using Testing::TempFolder;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes exact for comparisons with a moved file. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Truncating leaves no tail of a longer old file. The temporary stream is flushed and closed
    // at the end of the statement, so the bytes are on disk for the next step.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::mt19937& random, size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        // Keeps the low 8 bits of each draw. The C++ standard fixes what mt19937 yields for a
        // seed, so a failing run can be repeated with the same bytes.
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// Runs SQL on a file the way another program would, outside the store.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
    // EXPECT carries on after a failure, so the close below still runs; ASSERT would return here
    // and leave the handle open.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What a second process opening the folder finds on disk at this moment.
int32_t StoredInt(const fs::path& folder, std::string_view key, int32_t fallback) {
    // Opens a store of its own for the length of the statement, so changes another store still
    // holds in memory are not seen and give the fallback.
    return SqlitePreferences(folder).GetInt(key, fallback);
}

// Whether name has the form "preferences.db.corrupt-yyyyMMdd-HHmmss-<n>".
bool IsAsideName(std::string_view name) {
    constexpr std::string_view PREFIX = "preferences.db.corrupt-";
    constexpr std::string_view SHAPE = "dddddddd-dddddd-d"; // d: a digit; the last one may repeat
    if (!name.starts_with(PREFIX)) {
        return false;
    }
    name.remove_prefix(PREFIX.size());
    // The loop below checks just the characters that are there, so without this a name cut off
    // after the date would pass.
    if (name.size() < SHAPE.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        // Beyond the end of SHAPE the index stays on its last 'd', which lets the counter have
        // several digits. In a counter of 12 the '1' is at index 16 and the '2' at index 17, and
        // both are checked against SHAPE[16].
        const char expected = SHAPE[std::min(i, SHAPE.size() - 1)];
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // may hold.
        if (expected == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != expected) {
            return false;
        }
    }
    return true;
}

// The files that damaged stores were moved to, without their journals.
std::set<fs::path> AsideFiles(const fs::path& folder) {
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // A journal's name ends in "-wal" or "-shm", which fails the digit check at the end of the
        // pattern; that is what leaves journals out.
        if (IsAsideName(entry.path().filename().string())) {
            files.insert(entry.path());
        }
    }
    return files;
}

// A world whose frames tick the store, as the game's will.
struct TickedStore {
    explicit TickedStore(const fs::path& folder) : Store(folder) {
        // The ticker ticks whichever store is current, so Store has to be installed, and asking
        // the world for the system is what puts the ticker in it.
        Preferences::SetCurrent(&Store);
        Frames.GetSystem<PreferencesTicker>();
    }
    SqlitePreferences Store; // outlives the world
    World Frames;
};

struct StoredRow {
    std::string Key;
    PreferenceValue Value;
};

// Values that a careless round trip would alter. The explicit length 12 carries a text past its
// embedded nul, and the row with SQL in its key and value must be stored as data, not run.
const std::vector<StoredRow> STORED_ROWS = {
    {"Level", int32_t{7}},
    {"int.max", std::numeric_limits<int32_t>::max()},
    {"int.min", std::numeric_limits<int32_t>::min()},
    {"Volume", 0.1f},
    {"float.smallest", std::numeric_limits<float>::denorm_min()},
    {"float.infinite", std::numeric_limits<float>::infinity()},
    {"float.minus-zero", -0.0f},
    {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    {"Coin", std::string("1234567890123456789012345678901234567890")},
    {"string.empty", std::string()},
    {"string.unicode", std::string("Glimmet \xe2\x9b\x8f \xf0\x9f\x92\x8e")},
    {"string.nul", std::string("before\0after", 12)},
    {"string.large", std::string(200000, 'g')},
    {"'); DROP TABLE preferences; --", std::string("'; DELETE FROM preferences; --")},
    {std::string("key\0with nul", 12), int32_t{1}},
    {"", std::string("empty key")},
};

void Write(Preferences& store, const StoredRow& row) {
    if (const int32_t* i = std::get_if<int32_t>(&row.Value)) {
        store.SetInt(row.Key, *i);
    } else if (const float* f = std::get_if<float>(&row.Value)) {
        store.SetFloat(row.Key, *f);
    } else {
        store.SetString(row.Key, std::get<std::string>(row.Value));
    }
}

void ExpectStored(const Preferences& store, const StoredRow& row) {
    // ASSERT leaves this helper alone, so a missing key skips the checks of its own row and the
    // caller's loop goes on.
    ASSERT_TRUE(store.HasKey(row.Key));
    if (const int32_t* i = std::get_if<int32_t>(&row.Value)) {
        EXPECT_EQ(*i, store.GetInt(row.Key, 0));
        // Asking for another type must give the fallback, which shows that the type came back from
        // the file along with the value.
        EXPECT_EQ(-1.0f, store.GetFloat(row.Key, -1.0f));
    } else if (const float* f = std::get_if<float>(&row.Value)) {
        const float stored = store.GetFloat(row.Key, 1.0f);
        // Compares bits because == would accept 0.0f for a lost -0.0f and would reject a NaN that
        // was kept correctly.
        EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(stored)) << stored;
        EXPECT_EQ(-1, store.GetInt(row.Key, -1));
    } else {
        EXPECT_EQ(std::get<std::string>(row.Value), store.GetString(row.Key, "fallback"));
        EXPECT_EQ(-1, store.GetInt(row.Key, -1));
    }
}

TEST(SqlitePreferences, ValuesOfEveryTypeSurviveReopeningExactly) {
    TempFolder folder;
    {
        SqlitePreferences store(folder.Path());
        for (const StoredRow& row : STORED_ROWS) {
            Write(store, row);
        }
        store.SetInt("Deleted", 1);
        // Puts "Deleted" into the file first, so the deletion below has something to remove there.
        // It is still pending when the block ends, and closing the store has to commit it.
        store.Save();
        store.DeleteKey("Deleted");
    }
    CapturingLogSink log;
    SqlitePreferences reopened(folder.Path());
    EXPECT_TRUE(log.Entries().empty());
    for (const StoredRow& row : STORED_ROWS) {
        SCOPED_TRACE(testing::PrintToString(row.Key));
        ExpectStored(reopened, row);
    }
    EXPECT_FALSE(reopened.HasKey("Deleted"));
    EXPECT_TRUE(fs::exists(folder.Path() / SqlitePreferences::FILE_NAME));
}

TEST(SqlitePreferences, AnExchangedTextReachesTheFileAtTheNextCommit) {
    TempFolder folder;
    {
        SqlitePreferences store(folder.Path());
        store.SetString("Stones", "[1]");
        store.Save();
        std::string text = "[2]";
        store.ExchangeString("Stones", text);
        EXPECT_TRUE(store.HasUnsavedChanges());
        store.Save();
        EXPECT_EQ("[2]", SqlitePreferences(folder.Path()).GetString("Stones")) << "what a second process finds";
    }
    SqlitePreferences reopened(folder.Path());
    EXPECT_EQ("[2]", reopened.GetString("Stones"));
}

TEST(SqlitePreferences, DeleteAllReachesTheFileWithTheWritesThatFollowIt) {
    TempFolder folder;
    {
        SqlitePreferences store(folder.Path());
        store.SetInt("Level", 9);
        store.SetString("Grid", "[]");
        store.Save();
        // The file holds Level 9 and the grid at this point. The clearing and the new Level are
        // both pending when the store closes: without the clearing the grid would come back, and
        // in the wrong order Level 1 would be lost.
        store.DeleteAll();
        store.SetInt("Level", 1);
    }
    SqlitePreferences reopened(folder.Path());
    EXPECT_EQ(1, reopened.GetInt("Level"));
    EXPECT_FALSE(reopened.HasKey("Grid"));
}

TEST(SqlitePreferences, ChangesReachTheFileAfterASecondOfRealTimeAndNotBefore) {
    TempFolder folder;
    TickedStore game(folder.Path());
    game.Frames.GetTime().SetTimeScale(0); // a paused game still saves: the clock is real time
    game.Store.SetInt("Level", 3);
    // 0.6 and 0.39 make 0.99 seconds, just short of the limit; the 0.02 further down crosses it.
    game.Frames.Step(0.6f);
    game.Frames.Step(0.39f);
    EXPECT_EQ(-1, StoredInt(folder.Path(), "Level", -1));
    EXPECT_TRUE(game.Store.HasUnsavedChanges());
    game.Frames.Step(0.02f);
    EXPECT_EQ(3, StoredInt(folder.Path(), "Level", -1));
    EXPECT_FALSE(game.Store.HasUnsavedChanges());

    game.Store.DeleteKey("Level"); // a deletion waits the same way
    // 0.9 seconds leave the deletion waiting, so a second store still finds the 3; another 0.1
    // lets it through.
    game.Frames.Step(0.9f);
    EXPECT_EQ(3, StoredInt(folder.Path(), "Level", -1));
    game.Frames.Step(0.1f);
    EXPECT_EQ(-1, StoredInt(folder.Path(), "Level", -1));

    game.Store.SetInt("Level", 3); // written twice: one change, one commit
    game.Store.SetInt("Level", 3);
    game.Frames.Step(1.0f);
    // The first write, the deletion and this pair of equal writes make three commits.
    EXPECT_EQ(3u, game.Store.CommitCount());
    game.Frames.Step(5.0f); // nothing new to write: no commit
    EXPECT_EQ(3u, game.Store.CommitCount());
}

TEST(SqlitePreferences, AStoreWithoutAWorldIsTickedByItsOwner) {
    TempFolder folder;
    SqlitePreferences store(folder.Path());
    store.SetInt("Level", 2);
    store.Tick(0.999);
    // NaN, negative and infinite times must count for nothing, so the total stays at 0.999 until
    // the last 0.001 completes the second. A NaN added to the total would stay there for good, -5
    // would put the commit off, and infinity would bring it on at once.
    store.Tick(std::numeric_limits<double>::quiet_NaN());
    store.Tick(-5);
    store.Tick(std::numeric_limits<double>::infinity());
    EXPECT_EQ(-1, StoredInt(folder.Path(), "Level", -1));
    store.Tick(0.001);
    EXPECT_EQ(2, StoredInt(folder.Path(), "Level", -1));
}

TEST(SqlitePreferences, EveryFlushWritesAtOnce) {
    const std::pair<const char*, std::function<void(Preferences&)>> FLUSHES[] = {
        {"Save", [](Preferences& p) { p.Save(); }},
        {"LevelLoad", [](Preferences& p) { p.Flush(FlushReason::LevelLoad); }},
        {"Pause", [](Preferences& p) { p.Flush(FlushReason::Pause); }},
        {"Quit", [](Preferences& p) { p.Flush(FlushReason::Quit); }},
        {"SceneChange", [](Preferences& p) { p.Flush(FlushReason::SceneChange); }},
    };
    TempFolder folder;
    TickedStore game(folder.Path());
    for (const auto& [name, flush] : FLUSHES) {
        SCOPED_TRACE(name);
        // Each flush writes a key of its own, so a value left by an earlier row cannot hide a
        // flush that did nothing.
        game.Store.SetInt(name, 1);
        // All five steps together make 0.5 seconds, less than the second after which a tick
        // commits by itself, so the value can have reached the file through the flush alone.
        game.Frames.Step(0.1f);
        flush(game.Store);
        EXPECT_FALSE(game.Store.HasUnsavedChanges());
        EXPECT_EQ(1, StoredInt(folder.Path(), name, 0));
    }
}

TEST(SqlitePreferences, WritesOfEveryFrameAreCommittedOncePerSecond) {
    TempFolder folder;
    TickedStore game(folder.Path());
    // 600 frames of 1/60 second make ten seconds and so ten commits. The write comes before the
    // step, so the commit in the last step includes the 600.
    for (int32_t frame = 1; frame <= 600; ++frame) {
        game.Store.SetInt("Frame", frame);
        game.Frames.Step(1.0f / 60);
    }
    EXPECT_EQ(10u, game.Store.CommitCount());
    EXPECT_EQ(600, StoredInt(folder.Path(), "Frame", -1));
}

TEST(SqlitePreferences, TheJournalIsCheckpointedWhenFlushedAndNotDuringPlay) {
    TempFolder folder;
    // SQLite's write-ahead log: a commit appends to it, and a checkpoint copies its pages into the
    // database file.
    const fs::path journal = folder.Path() / "preferences.db-wal";
    SqlitePreferences store(folder.Path());
    std::vector<uintmax_t> sizes;
    for (char fill : {'a', 'b', 'c'}) {
        // A new fill character each round makes a real change, so each tick commits. The log must
        // grow each time; after a checkpoint SQLite could start over at its beginning and the size
        // would stop rising.
        store.SetString("LevelState", std::string(20000, fill));
        store.Tick(1.0);
        sizes.push_back(fs::file_size(journal));
    }
    EXPECT_EQ(3u, store.CommitCount());
    EXPECT_LT(0u, sizes[0]);
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    store.Flush(FlushReason::LevelLoad);
    // Zero length means the log was truncated as well, since a checkpoint that just copies pages
    // leaves the file at its old size.
    EXPECT_EQ(0u, fs::file_size(journal));
    EXPECT_EQ(std::string(20000, 'c'), SqlitePreferences(folder.Path()).GetString("LevelState"));
}

// The child's side of the kill test: writes a frame's worth of related values every frame, ticking through a world
// and flushing now and then, and after each frame reports the last frame whose values were committed. Never returns.
constexpr int WRITER_SLOTS = 8;

std::string WriterText(int32_t frame) {
    // The 16384 characters make the text larger than a database page of SQLite's default size, so
    // a commit takes several page writes and a kill can land between them.
    return std::to_string(frame) + std::string(16384, '#');
}

[[noreturn]] void RunWriter(const fs::path& folder, int report, float frameSeconds, int flushEvery) {
    try {
        SqlitePreferences store(folder);
        Preferences::SetCurrent(&store);
        World world;
        world.GetSystem<PreferencesTicker>();
        uint64_t commits = 0;
        int32_t committed = 0;
        for (int32_t frame = 1; frame < 10'000'000; ++frame) {
            store.SetInt("Frame", frame);
            store.SetFloat("Half", static_cast<float>(frame) * 0.5f);
            store.SetString("Text", WriterText(frame));
            for (int slot = 0; slot < WRITER_SLOTS; ++slot) {
                store.SetInt("Slot." + std::to_string(slot), frame + slot);
            }
            // Flushing before the step still covers this frame, because all its values are set
            // above. Whether the flush or the step commits, the count read below belongs to the
            // values of this frame.
            if (frame % flushEvery == 0) {
                store.Flush(FlushReason::Pause);
            }
            world.Step(frameSeconds);
            if (store.CommitCount() != commits) {
                commits = store.CommitCount();
                committed = frame;
            }
            // One report goes out per frame, repeating the last committed frame while nothing new
            // was committed. That lets the parent count frames by counting reports.
            if (write(report, &committed, sizeof committed) != sizeof committed) {
                _exit(3);
            }
        }
    } catch (...) {
        // An exception must not get out, because the child would then carry on in its own copy of
        // the test. _exit also skips the exit handlers and static destructors inherited from the
        // parent. The codes 2, 3 and 0 tell the ways of ending apart in the parent's message.
        _exit(2);
    }
    _exit(0);
}

// Gathers the four bytes of one report, going on after a short read or an interrupting signal.
// False means the pipe has ended or failed, and committed may then be partly overwritten.
bool ReadReport(int from, int32_t& committed) {
    auto* bytes = reinterpret_cast<char*>(&committed);
    size_t got = 0;
    while (got < sizeof committed) {
        const ssize_t n = read(from, bytes + got, sizeof committed - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(SqlitePreferences, AWriterKilledAtAnyMomentLeavesAWholeStoreNoOlderThanItsLastCommit) {
    constexpr float FRAME_SECONDS[] = {1.0f / 60, 0.1f, 0.25f};
    // The fixed seed repeats the same frame counts on each execution, though where in a commit the
    // kill lands still depends on timing.
    std::mt19937 random(2024);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        TempFolder folder;
        int ends[2];
        ASSERT_EQ(0, pipe(ends));
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            close(ends[0]);
            // Does not return, so the child never reaches the parent's code below. Taking run
            // modulo 3 and modulo 2 covers all six pairings: run 4 plays frames of 0.1 seconds and
            // flushes every 150 frames.
            RunWriter(folder.Path(), ends[1], FRAME_SECONDS[run % 3], run % 2 ? 37 : 150);
        }
        // A pipe ends only when all its write ends are closed. If the parent kept this one, the
        // drain after the kill would wait forever.
        close(ends[1]);
        // Killing after a number of frames, not after a commit, lands anywhere in the cycle: inside commits and
        // checkpoints as well as between them.
        const int framesBeforeKill = 30 + static_cast<int>(random() % 400);
        int32_t committed = 0;
        // Reports are read into a variable of their own, because a failed read may leave part of
        // it overwritten; committed takes whole reports only.
        int32_t report = 0;
        for (int frames = 0; frames < framesBeforeKill && ReadReport(ends[0], report); ++frames) {
            committed = report;
        }
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped its write end is closed, so the loop below stops when the pipe
        // is empty.
        waitpid(child, &status, 0);
        while (ReadReport(ends[0], report)) { // frames reported before the kill landed
            committed = report;
        }
        close(ends[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;

        CapturingLogSink log;
        SqlitePreferences reopened(folder.Path());
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message;
        const int32_t stored = reopened.GetInt("Frame", 0);
        // Not an equality: the kill may land after a commit but before its report, so the file can
        // be ahead of what the parent was told.
        EXPECT_LE(committed, stored);
        if (stored == 0) {
            EXPECT_FALSE(reopened.HasKey("Text")); // killed before its first commit: nothing at all
            continue;
        }
        // The other values are worked out from the stored frame number. With Frame 120 the file
        // must hold Half 60 and Slot.3 123, so a mixture of two frames, from a commit applied in
        // part, would show up here.
        EXPECT_EQ(static_cast<float>(stored) * 0.5f, reopened.GetFloat("Half"));
        EXPECT_EQ(WriterText(stored), reopened.GetString("Text"));
        for (int slot = 0; slot < WRITER_SLOTS; ++slot) {
            EXPECT_EQ(stored + slot, reopened.GetInt("Slot." + std::to_string(slot), -1)) << slot;
        }
    }
}

TEST(SqlitePreferences, ARandomlyDamagedFileIsMovedAsideReportedOnceAndReplacedByAFreshStore) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    // The runs share one folder and the moved files pile up in it, so this set is what tells the
    // new one of a run from the earlier ones.
    std::set<fs::path> asides;
    for (uint32_t run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        std::mt19937 random(run + 1);
        const std::string damaged = RandomBytes(random, 1 + random() % 20000);
        const std::string journal = RandomBytes(random, 1 + random() % 5000);
        const bool withJournal = run % 2 == 1;
        // Overwrites the sound store the previous run left behind. The stores that used it are
        // closed by now, as they ended with their scopes.
        WriteFile(file, damaged);
        if (withJournal) {
            WriteFile(file.string() + "-wal", journal);
            WriteFile(file.string() + "-shm", journal);
        }
        std::vector<LogEntry> lines;
        {
            CapturingLogSink log;
            SqlitePreferences store(folder.Path());
            // Copied out because the sink goes at the end of the block, while the lines are
            // checked after the store has closed.
            lines = log.Entries();
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("Run"));
            store.SetInt("Run", static_cast<int32_t>(run));
        }
        std::set<fs::path> moved = AsideFiles(folder.Path());
        for (const fs::path& earlier : asides) {
            moved.erase(earlier);
        }
        ASSERT_EQ(1u, moved.size());
        const fs::path aside = *moved.begin();
        asides.insert(aside);
        // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not thousands of
        // random bytes.
        EXPECT_TRUE(damaged == ReadFile(aside)) << "the damaged bytes were not kept";
        EXPECT_EQ(withJournal, fs::exists(aside.string() + "-wal"));
        EXPECT_EQ(withJournal, fs::exists(aside.string() + "-shm")); // an index SQLite rebuilds: only its place counts
        if (withJournal) {
            EXPECT_TRUE(journal == ReadFile(aside.string() + "-wal")) << "the damaged journal was not kept";
        }
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(LogLevel::Error, lines[0].Level);
        EXPECT_NE(std::string::npos, lines[0].Message.find("\"" + file.string() + "\"")) << lines[0].Message;
        EXPECT_NE(std::string::npos, lines[0].Message.find(aside.string())) << lines[0].Message;

        CapturingLogSink log;
        SqlitePreferences reopened(folder.Path());
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(static_cast<int32_t>(run), reopened.GetInt("Run", -1));
    }
    // Each run moved its file to a name not used before, although runs that fall in the same
    // second share the date and time in it.
    EXPECT_EQ(20u, asides.size());
}

struct DamageCase {
    const char* Name;
    std::function<void(const fs::path& folder, const fs::path& file)> Make;
};

const DamageCase DAMAGE[] = {
    {"a text file", [](const fs::path&, const fs::path& file) { WriteFile(file, "Level=3\nCoin=100\n"); }},
    {"another program's database",
     [](const fs::path&, const fs::path& file) {
         RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ana', 3);");
     }},
    {"a store of a later version",
     [](const fs::path& folder, const fs::path& file) {
         // The temporary store closes at the end of the statement, which commits the value before
         // RunSql changes the file.
         SqlitePreferences(folder).SetInt("Level", 3);
         // user_version is a number SQLite keeps in the file for the application's use. The table
         // is still intact here, so the number alone must make the store refuse the file.
         RunSql(file, "PRAGMA user_version = 2;");
     }},
    {"a store without its table",
     [](const fs::path& folder, const fs::path& file) {
         SqlitePreferences(folder).SetInt("Level", 3);
         RunSql(file, "DROP TABLE preferences;");
     }},
    {"a store cut short",
     [](const fs::path& folder, const fs::path& file) {
         {
             SqlitePreferences store(folder);
             // 300 texts of 1000 characters make the file at least 300,000 bytes long, so halving
             // it cuts off whole pages while the header at the front stays readable.
             for (int i = 0; i < 300; ++i) {
                 store.SetString("Level." + std::to_string(i), std::string(1000, 'x'));
             }
             store.SetInt("Level", 3);
         }
         // The store has to be closed first: its pages may sit in the write-ahead log until then,
         // and the size of the main file would not count them.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

TEST(SqlitePreferences, AFileThatIsNotASoundStoreIsMovedAsideUnchanged) {
    for (const DamageCase& row : DAMAGE) {
        SCOPED_TRACE(row.Name);
        TempFolder folder;
        const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
        row.Make(folder.Path(), file);
        // Read before the store opens the file, so the comparison at the end catches any byte that
        // opening it changed.
        const std::string original = ReadFile(file);

        CapturingLogSink log;
        SqlitePreferences store(folder.Path());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(LogLevel::Error, log.Entries()[0].Level);
        EXPECT_NE(std::string::npos, log.Entries()[0].Message.find(file.string())) << log.Entries()[0].Message;
        EXPECT_FALSE(store.HasKey("Level"));
        const std::set<fs::path> asides = AsideFiles(folder.Path());
        ASSERT_EQ(1u, asides.size());
        EXPECT_TRUE(original == ReadFile(*asides.begin())) << "the file was changed before it was moved";
    }
}

TEST(SqlitePreferences, ACommitThatFailsIsReportedOnceAndTriedAgainWithNothingLost) {
    TempFolder folder;
    SqlitePreferences store(folder.Path());
    sqlite3* other = nullptr; // another writer holding the file's write lock
    ASSERT_EQ(SQLITE_OK, sqlite3_open((folder.Path() / SqlitePreferences::FILE_NAME).c_str(), &other));
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take none before its first
    // write, and the store's commit would go through.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));

    CapturingLogSink log;
    store.SetInt("Level", 5);
    store.Tick(1.0);                 // waits out the busy timeout, then gives up
    store.Flush(FlushReason::Pause); // fails again, quietly
    EXPECT_EQ(0u, store.CommitCount());
    // The failed commits must leave the change pending, since the later attempt has nothing else
    // to write it from.
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_EQ(1u, log.Count(LogLevel::Error));
    EXPECT_TRUE(log.ContainsSubstring(store.FilePath().string()));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Tick(0.5);
    EXPECT_EQ(0u, store.CommitCount()); // a failed commit waits another second before it tries again
    store.Tick(0.5);
    EXPECT_EQ(1u, store.CommitCount());
    EXPECT_EQ(5, StoredInt(folder.Path(), "Level", -1));
    // Still the one error from the first failure: neither the second failure nor the commit that
    // worked added another.
    EXPECT_EQ(1u, log.Count(LogLevel::Error));
}

// Marks a closed store file as written by a later file format: SQLite then opens it for reading only, whoever runs.
void MakeReadOnly(const fs::path& file) {
    std::string bytes = ReadFile(file);
    // A SQLite file begins with a header of 100 bytes, so this also guarantees that index 18
    // exists. A failure returns from this helper alone, and the calling test goes on.
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3; // the file format write version: above 2, SQLite will not write
    WriteFile(file, bytes);
}

// A store of an earlier run that holds Level 3 and a coin balance, closed and without a journal.
void WriteEarlierRun(const fs::path& folder) {
    SqlitePreferences store(folder);
    store.SetInt("Level", 3);
    store.SetString("Coin", "1234");
}

TEST(SqlitePreferences, AStoreThatCannotBeWrittenIsMovedAsideAndItsValuesGoOnInAFreshStore) {
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    WriteEarlierRun(folder.Path());
    MakeReadOnly(file);
    const std::string original = ReadFile(file);
    {
        CapturingLogSink log;
        SqlitePreferences store(folder.Path());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(LogLevel::Error, log.Entries()[0].Level);
        const std::set<fs::path> asides = AsideFiles(folder.Path());
        ASSERT_EQ(1u, asides.size());
        // The whole message is compared, so a change to its wording has to be made here too. The 2
        // values are the Level and the Coin that WriteEarlierRun stored.
        EXPECT_EQ("The preferences store \"" + file.string() + "\" cannot be written (SQLite opens it read-only); " +
                      "moved it to \"" + asides.begin()->string() +
                      "\" and started a fresh store with the 2 values it held",
                  log.Entries()[0].Message);
        EXPECT_TRUE(original == ReadFile(*asides.begin())) << "the file was changed before it was moved";
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(3, store.GetInt("Level"));
        EXPECT_EQ("1234", store.GetString("Coin"));
        // Writing goes on in the fresh store: the 4 must be committed by the tick without a
        // further log line and be there after reopening.
        store.SetInt("Level", 4);
        store.Tick(1.0);
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(1u, log.Entries().size());
    }
    CapturingLogSink log;
    SqlitePreferences reopened(folder.Path());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(4, reopened.GetInt("Level"));
    EXPECT_EQ("1234", reopened.GetString("Coin"));
}

TEST(SqlitePreferences, AStoreThatCanNeitherBeWrittenNorMovedKeepsTheRunInMemoryAndSaysSoOnce) {
    struct Row {
        const char* Name;
        std::function<void(const fs::path& folder, const fs::path& file)> Make;
        int32_t Level; // what the run reads: the store's own value when it could be read
        const char* Problem;
    };
    const Row rows[] = {
        {"read-only",
         [](const fs::path& folder, const fs::path& file) {
             WriteEarlierRun(folder);
             MakeReadOnly(file);
         },
         3, "cannot be written (SQLite opens it read-only)"},
        {"damaged", [](const fs::path&, const fs::path& file) { WriteFile(file, "not a store"); }, -1,
         "is damaged or unreadable (file is not a database)"},
    };
    // A data folder that takes no changes: every rename fails.
    const auto refuse = [](const fs::path&, const fs::path&, std::error_code& error) {
        // Fails the way std::filesystem::rename does, through the error code and without throwing.
        // The refusal comes from this function and not from folder permissions, so the test also
        // holds when run as the superuser.
        error = std::make_error_code(std::errc::read_only_file_system);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TempFolder folder;
        const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
        row.Make(folder.Path(), file);
        const std::string original = ReadFile(file);
        {
            CapturingLogSink log;
            SqlitePreferences store(folder.Path(), refuse);
            EXPECT_FALSE(store.IsPersistent());
            // A read-only file can still be read, so the run starts from its Level 3. Nothing can
            // be read from the damaged one, which leaves the fallback -1.
            EXPECT_EQ(row.Level, store.GetInt("Level", -1));
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ("The preferences store \"" + file.string() + "\" " + row.Problem +
                          " and could not be moved aside (" +
                          std::make_error_code(std::errc::read_only_file_system).message() +
                          "); this run keeps its values in memory until it can save them",
                      log.Entries()[0].Message);
            store.SetInt("Level", 8);
            // Five more seconds and a Save give the store several chances to try again; none may
            // add a line to the log.
            for (int second = 0; second < 5; ++second) {
                store.Tick(1.0);
            }
            store.Save();
            EXPECT_EQ(8, store.GetInt("Level"));
            // False although the 8 never reached the file: a store that keeps its run in memory
            // does not count its values as pending.
            EXPECT_FALSE(store.HasUnsavedChanges());
            EXPECT_EQ(1u, log.Entries().size());
        }
        // Checked after the block, so that closing the store is covered too: it must not write the
        // 8 to the old file.
        EXPECT_TRUE(original == ReadFile(file)) << "the file was changed";
        EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    }
}

TEST(SqlitePreferences, ADamagedFileThatCannotBeMovedLeavesTheRunInMemory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold back the superuser";
    }
    TempFolder folder;
    const fs::path file = folder.Path() / SqlitePreferences::FILE_NAME;
    WriteFile(file, "not a store");
    // Without write permission on the folder its files can still be listed and opened, but none
    // can be renamed, created or removed, so the move must fail.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        CapturingLogSink log;
        SqlitePreferences store(folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(1u, log.Count(LogLevel::Error));
        EXPECT_TRUE(log.ContainsSubstring(file.string()));
        store.SetInt("Level", 2);
        EXPECT_EQ(2, store.GetInt("Level"));
        store.Tick(2.0);
        store.Save();
        EXPECT_EQ(1u, log.Entries().size());
    }
    // Write permission has to come back before the folder's contents can be removed.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ("not a store", ReadFile(file));
}

TEST(SqlitePreferences, AFolderThatTakesNoNewFileIsAnError) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold back the superuser";
    }
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The folder is empty, so there is no old file to move and no values to go on with. Here the
    // constructor throws, whereas a damaged file that cannot be moved leaves a store that works in
    // memory.
    EXPECT_THROW(SqlitePreferences{folder.Path()}, PreferencesError);
    fs::permissions(folder.Path(), fs::perms::owner_all);
}

TEST(SqlitePreferences, AFolderThatCannotBeMadeIsAnError) {
    TempFolder temp;
    WriteFile(temp.Path() / "occupied", "a file");
    // A file stands where the parent folder should be, so the folder cannot be created; an empty
    // path below must fail with the same error type.
    EXPECT_THROW(SqlitePreferences(temp.Path() / "occupied" / "glimmet"), PreferencesError);
    EXPECT_THROW(SqlitePreferences(fs::path()), PreferencesError);
}

TEST(SqlitePreferences, MissingDataFoldersAreCreated) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "share" / "glimmet";
    // The temporary store commits as it is destroyed at the end of the statement, so the next line
    // finds the value in the file.
    SqlitePreferences(folder).SetInt("Level", 4);
    EXPECT_EQ(4, StoredInt(folder, "Level", -1));
}

} // namespace
} // namespace Engine
