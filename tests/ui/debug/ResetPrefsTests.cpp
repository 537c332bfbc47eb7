// The debug panel's reset on a real data folder: a copy of the store is kept beside it, every key is deleted, the
// application is asked to quit, and nothing the game stores on its way out comes back; the next start is a first run.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DebugSession.h"
#include "engine/app/Application.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"
#include "ui/debug/StoreCopy.h"

namespace UiTests {
namespace {

// The rows of a store file, read past the game's own store.
int64_t RowCount(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM preferences", -1, &select, nullptr) == SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW) {
            count = sqlite3_column_int64(select, 0);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return count;
}

// The files of folder whose names start with prefix.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class ResetPrefsTest : public DebugSessionTest {
protected:
    Game::App::GameOptions FolderOptions() {
        Game::App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.dataDir = Folder.Path();
        options.logToFile = false;
        return options;
    }
    // A player some way into the game.
    void Play() {
        JumpTo(3);
        Player().SetCoin(4321);
        Player().SetDiamond(12);
        Player().SetTutorialStep(5);
        Player().SetSoundEnabled(false);
        Frames(6 * 60); // the play time is stored every five seconds
    }
    std::filesystem::path StoreFile() const { return Folder.Path() / Engine::SqlitePreferences::FILE_NAME; }

    Engine::Testing::TempFolder Folder;
};

TEST_F(ResetPrefsTest, ResetKeepsACopyOfTheStoreAndTheNextStartIsAFirstRun) {
    Start(FolderOptions());
    Play();
    Run("ResetPrefs");
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    Frames(6 * 60); // the game goes on until the front end stops: what it stores now must not reach the disk
    Session.Quit();

    EXPECT_EQ(0, RowCount(StoreFile())) << "no key is left behind";
    const std::vector<std::filesystem::path> copies =
        FilesStartingWith(Folder.Path(), std::string(Engine::SqlitePreferences::FILE_NAME) + ".reset-");
    ASSERT_EQ(1u, copies.size());
    {
        // The copy is a whole store: put in a folder of its own, it opens with the values the player had.
        Engine::Testing::TempFolder restored;
        std::filesystem::copy_file(copies.front(), restored.Path() / Engine::SqlitePreferences::FILE_NAME);
        Engine::SqlitePreferences old(restored.Path());
        EXPECT_EQ(3, old.GetInt("Level"));
        EXPECT_EQ("4321", old.GetString("Coin"));
        EXPECT_EQ(5, old.GetInt("TutorialStep"));
        EXPECT_NE("0", old.GetString("TimeSpent", "0"));
    }

    Start(FolderOptions());
    EXPECT_EQ(1, Player().Level());
    EXPECT_EQ("1", LevelId());
    EXPECT_EQ(0, Player().Coin().get_si());
    EXPECT_EQ(0, Player().Diamond().get_si());
    EXPECT_EQ(0, Player().TutorialStep());
    EXPECT_TRUE(Player().SoundEnabled());
    EXPECT_EQ(0, Player().TimeSpent().count());
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
}

// The store file is gone from under the game (another program, a full clean-up): no copy can be made, so nothing
// is deleted and the game goes on.
TEST_F(ResetPrefsTest, WithoutACopyNothingIsDeleted) {
    Start(FolderOptions());
    Play();
    std::filesystem::remove(StoreFile());
    Run("ResetPrefs");

    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    EXPECT_TRUE(Log.ContainsSubstring("; nothing was deleted"));
    EXPECT_EQ(3, Player().Level());
    EXPECT_EQ(4321, Player().Coin().get_si());
}

// A store in memory has no file to copy: it is wiped, and a start on it is a first run.
TEST_F(ResetPrefsTest, AStoreInMemoryIsWipedWithoutACopy) {
    Start(Options());
    Play();
    Run("ResetPrefs");
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    Frames(6 * 60);
    Session.Quit();
    EXPECT_EQ(0u, Store.Count());

    Game::App::GameOptions newPlayer = Options();
    newPlayer.tutorial = true; // the wiped store is a first run: the tutorial starts from its first step
    Start(newPlayer);
    EXPECT_EQ(1, Player().Level());
    EXPECT_EQ(0, Player().TutorialStep());
}

TEST_F(ResetPrefsTest, ThePanelSaysACopyIsKeptBesideTheButton) {
    Start(FolderOptions());
    const Game::UI::Debug::DebugOption* reset = Host().Options().Find("ResetPrefs");
    ASSERT_NE(nullptr, reset);
    EXPECT_EQ("keeps a copy: preferences.db.reset-<time>", reset->Note);
}

TEST(StoreCopy, CopiesTakeTheNextFreeNameAndBringTheJournalAlong) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "store.db";
    std::ofstream(file) << "data";
    std::ofstream(file.string() + "-wal") << "journal";

    std::string error;
    const std::optional<std::filesystem::path> first = Game::UI::Debug::CopyStoreBeside(file, "reset", error);
    const std::optional<std::filesystem::path> second = Game::UI::Debug::CopyStoreBeside(file, "reset", error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(*first, *second);
    EXPECT_EQ(0u, first->filename().string().rfind("store.db.reset-", 0));
    EXPECT_TRUE(std::filesystem::exists(first->string() + "-wal"));
    EXPECT_TRUE(std::filesystem::exists(second->string() + "-wal"));

    const std::optional<std::filesystem::path> missing =
        Game::UI::Debug::CopyStoreBeside(folder.Path() / "none.db", "reset", error);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string::npos, error.find("none.db")) << error;
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "none.db").empty()) << "no partial copy is left";
}

} // namespace
} // namespace UiTests
