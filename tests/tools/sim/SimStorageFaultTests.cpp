// The whole game over a store that cannot write: it plays on, shows the save notice, and saves once it can.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <rapidjson/document.h>
#include <sstream>
#include <string>

#include "SimTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"
#include "ui/game/SaveNotice.h"

namespace Game::Sim::Testing {
namespace {

namespace fs = std::filesystem;

// A headless game over folder, as a player who finished the tutorial.
struct FaultGame {
    // The options are built by a static function because they are needed in the initialiser list,
    // before the game exists.
    explicit FaultGame(const fs::path& folder) : game(Options(folder), err) {}

    static SimOptions Options(const fs::path& folder) {
        SimOptions options;
        options.dataDir = folder;
        options.assetsDir = Assets();
        options.quiet = true;
        options.tutorial = false;
        return options;
    }

    rapidjson::Document Dump(const char* label) {
        rapidjson::Document dump;
        // Parse copies the strings it keeps, so the temporary returned by the game's Dump may go
        // away while the document lives on.
        dump.Parse(game.Dump(label).c_str());
        return dump;
    }

    // The game is constructed with this stream, so err must stay declared before game: members are
    // built in order of declaration and destroyed in reverse.
    std::ostringstream err;
    SimGame game;
};

bool NoticeShown(const rapidjson::Value& dump) {
    const rapidjson::Value& texts = dump["texts"];
    // The notice counts as shown when its text object is among the dump's texts. Wrong wording
    // fails the test but still returns true, so the caller's check keeps to whether it was there.
    const auto found = texts.FindMember(UI::SaveNotice::TEXT_OBJECT_NAME.data());
    if (found == texts.MemberEnd()) {
        return false;
    }
    EXPECT_EQ(UI::SaveNotice::TEXT, found->value.GetString());
    return true;
}

// How many log lines of the dump contain text.
int LogLines(const rapidjson::Value& dump, const std::string& text) {
    int count = 0;
    for (const rapidjson::Value& line : dump["log"].GetArray()) {
        // A line counts once however often the text occurs in it, so the result is a number of log
        // entries, not of matches.
        count += std::string(line.GetString()).find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A data folder with a game of an earlier run: a character bought and mining on the lane, so the coin balance grows
// from then on.
void PlayEarlierRun(const fs::path& folder) {
    // The game is local, so it is destroyed on return and a test opens the folder after this run
    // has ended.
    FaultGame earlier(folder);
    earlier.game.Start();
    earlier.game.Buy(1);
    earlier.game.Move("0", "12");
    earlier.game.Wait(20);
}

std::string Coin(const rapidjson::Value& dump) {
    // The balance is a string in the dump. The tests compare it for being the same or different,
    // not for size.
    return dump["coin"].GetString();
}

TEST(SimStorageFaults, AFullDiskShowsTheNoticeOnceKeepsTheStoredGameAndSavesWhenThereIsRoomAgain) {
    Engine::Testing::TempFolder folder;
    PlayEarlierRun(folder.Path());

    FaultGame run(folder.Path());
    run.game.Start();
    run.game.Frames(1);
    // What is on disk as the disk fills: the new run's start has stored its quit time already.
    const std::string stored = RunSimWith({"--data-dir", folder.Path().string(), "--dump-prefs"}).out;
    const rapidjson::Document start = run.Dump("start");
    EXPECT_FALSE(NoticeShown(start));
    // The switch is static and so affects every store in the process, not just this game's. It has
    // to be turned off again before the test ends, or later tests would run on a full disk too.
    Engine::SqlitePreferences::SimulateFullDisk(true);
    run.game.Wait(10);
    const rapidjson::Document full = run.Dump("full");
    // Room returns before the checks, but no game time is played until the Wait below, so the
    // stored values compared here are still those left by the full disk.
    Engine::SqlitePreferences::SimulateFullDisk(false);
    EXPECT_TRUE(NoticeShown(full));
    EXPECT_NE(Coin(start), Coin(full)) << "the coin mined meanwhile";
    // Ten seconds without a successful save must give one log line, not one for each attempt.
    EXPECT_EQ(1, LogLines(full, "Could not save the preferences"));
    EXPECT_EQ(stored, RunSimWith({"--data-dir", folder.Path().string(), "--dump-prefs"}).out)
        << "what was stored before the disk filled changed";

    run.game.Wait(2);
    const rapidjson::Document room = run.Dump("room");
    EXPECT_FALSE(NoticeShown(room));
    EXPECT_EQ(1, LogLines(room, "works again"));
    // The failure line was counted in the dump before. Expecting none here relies on a dump's log
    // not repeating lines that an earlier dump gave.
    EXPECT_EQ(0, LogLines(room, "Could not save the preferences"));
    // The restart makes the game load from the store again, and no time is played before the dump,
    // so equal balances mean that the coin was really saved.
    run.game.Restart();
    EXPECT_EQ(Coin(room), Coin(run.Dump("back"))) << "what was mined while the disk was full is saved";
}

TEST(SimStorageFaults, AFolderThatTakesNoWritesPlaysTheStoredGameWithTheNoticeUntilItDoes) {
    Engine::Testing::TempFolder folder;
    PlayEarlierRun(folder.Path());
    const fs::path file = folder.Path() / Engine::SqlitePreferences::FILE_NAME;
    const fs::path journal = file.string() + "-wal";
    fs::create_directory(journal); // SQLite cannot make the journal there, as in a read-only folder

    FaultGame run(folder.Path());
    run.game.Start();
    run.game.Frames(1);
    const rapidjson::Document start = run.Dump("start");
    EXPECT_TRUE(NoticeShown(start));
    EXPECT_EQ(1, LogLines(start, "cannot be written"));
    // The level 1 miner in slot 12 was bought and placed by the earlier run. A game begun afresh
    // would have nothing there.
    EXPECT_EQ(1, start["grid"]["12"]["level"].GetInt()) << "the stored game is the one played";
    run.game.Wait(3);
    EXPECT_TRUE(NoticeShown(run.Dump("still")));

    fs::remove(journal);
    // The wait has to pass REOPEN_SECONDS before the test can expect the notice to be gone.
    run.game.Wait(Engine::SqlitePreferences::REOPEN_SECONDS + 10); // long enough for a miner's trip to pay
    const rapidjson::Document saved = run.Dump("saved");
    EXPECT_FALSE(NoticeShown(saved));
    EXPECT_EQ(0, LogLines(saved, "cannot be written"));
    EXPECT_NE(Coin(start), Coin(saved));
    run.game.Restart();
    run.game.Frames(1);
    const rapidjson::Document back = run.Dump("back");
    EXPECT_EQ(Coin(saved), Coin(back)) << "what was mined meanwhile is saved";
    EXPECT_FALSE(NoticeShown(back));
}

TEST(SimStorageFaults, AStoreFileReplacedWhileTheGameRunsIsWrittenAfreshWithoutANoticeThatStays) {
    Engine::Testing::TempFolder folder;
    PlayEarlierRun(folder.Path());
    const fs::path file = folder.Path() / Engine::SqlitePreferences::FILE_NAME;

    FaultGame run(folder.Path());
    run.game.Start();
    run.game.Wait(1);
    fs::remove(file);
    // A directory in the file's place means that the game cannot simply create a new file at that
    // path; it has to deal with what stands there first.
    fs::create_directory(file);
    run.game.Wait(10); // long enough for a miner's trip to pay, and so a save
    const rapidjson::Document later = run.Dump("later");
    EXPECT_FALSE(NoticeShown(later));
    EXPECT_EQ(1, LogLines(later, "was removed or replaced"));
    run.game.Restart();
    const rapidjson::Document back = run.Dump("back");
    EXPECT_EQ(Coin(later), Coin(back));
    // A matching balance alone could hide a lost grid, so the miner placed by the earlier run is
    // looked for as well.
    EXPECT_EQ(1, back["grid"]["12"]["level"].GetInt());
}

TEST(SimStorageFaults, AStoreFileOfGarbageOrADirectoryAtTheStartIsKeptAsideAndTheGameSavesAfresh) {
    struct Row {
        const char* Name;
        std::function<void(const fs::path& file)> Make;
    };
    const Row rows[] = {
        {"garbage", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"a directory", [](const fs::path& file) { fs::create_directory(file); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Engine::Testing::TempFolder folder;
        const fs::path file = folder.Path() / Engine::SqlitePreferences::FILE_NAME;
        // The unusable entry must exist before the game is constructed, since the case tested is
        // what a start finds.
        row.Make(file);
        FaultGame run(folder.Path());
        run.game.Start();
        run.game.Wait(2);
        const rapidjson::Document dump = run.Dump("up");
        EXPECT_FALSE(NoticeShown(dump));
        EXPECT_EQ(1, LogLines(dump, "is damaged or unreadable"));
        // Nothing could be read from the old entry, so the player begins at level 1.
        EXPECT_EQ(1, dump["level"].GetInt());
        int asides = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
            // Only the fixed beginning of the name is matched, as the rest varies. Exactly one
            // match means that the old entry was kept, and kept once.
            asides += entry.path().filename().string().starts_with("preferences.db.corrupt-") ? 1 : 0;
        }
        EXPECT_EQ(1, asides);
        // In the directory row this path held a folder, so a regular file here shows that it was
        // moved away and a new store written.
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

TEST(SimStorageFaults, DumpPrefsReadsAStoreTheGameWouldStartFromWhatever) {
    struct Row {
        const char* Name;
        std::function<void(const fs::path& folder)> Make;
        // Whether the dump should contain "Level": false for a store with nothing in it, true for
        // one that a game has played on.
        bool HasValues;
    };
    const Row rows[] = {
        {"a file a first run left before its first commit",
         [](const fs::path& folder) { std::ofstream(folder / Engine::SqlitePreferences::FILE_NAME); }, false},
        {"a folder that takes no writes",
         [](const fs::path& folder) {
             // The earlier run must come first, because it needs a folder that can be written. The
             // directory then blocks the journal for the dump.
             PlayEarlierRun(folder);
             fs::create_directory(folder / (std::string(Engine::SqlitePreferences::FILE_NAME) + "-wal"));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Engine::Testing::TempFolder folder;
        row.Make(folder.Path());
        const SimRun run = RunSimWith({"--data-dir", folder.Path().string(), "--dump-prefs"});
        ASSERT_EQ(0, run.status) << run.err;
        rapidjson::Document values;
        values.Parse(run.out.c_str());
        // A store without values must still print a JSON object, so that a reader of the output
        // can parse it in both cases.
        ASSERT_TRUE(values.IsObject()) << run.out;
        EXPECT_EQ(row.HasValues, values.HasMember("Level")) << run.out;
    }
}

} // namespace
} // namespace Game::Sim::Testing
