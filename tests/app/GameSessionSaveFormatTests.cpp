// The session and the save's format version: recorded at start-up, a version-0 save migrated, a newer one refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "data/transfer/SaveFormat.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

namespace Game::App {
namespace {

using PlayerDataSystem::Transfer::SaveFormat;

GameOptions OptionsIn(const std::filesystem::path& folder) {
    GameOptions options;
    options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
    options.dataDir = folder;
    options.logToFile = false;
    return options;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GameSessionSaveFormat, AStartRecordsTheVersionOnAnOldSaveAndKeepsWhatItHeld) {
    const Engine::Testing::TempFolder folder;
    {
        Engine::SqlitePreferences store(folder.Path()); // a save from before versions were kept
        store.SetInt("Level", 3);
        store.SetString("Coin", "250");
    }
    const Engine::CapturingLogSink log;
    {
        GameSession session;
        session.Start(OptionsIn(folder.Path()));
        session.Quit();
    }
    const Engine::SqlitePreferences store(folder.Path());
    EXPECT_EQ(SaveFormat::CURRENT_VERSION, store.GetInt(SaveFormat::SAVE_FORMAT_VERSION_KEY, -1));
    EXPECT_EQ(3, store.GetInt("Level"));
    EXPECT_EQ("250", store.GetString("Coin"));
}

TEST(GameSessionSaveFormat, ASaveOfANewerVersionIsRefusedAndLeftAsItWas) {
    const Engine::Testing::TempFolder folder;
    {
        Engine::SqlitePreferences store(folder.Path());
        store.SetInt(SaveFormat::SAVE_FORMAT_VERSION_KEY, SaveFormat::CURRENT_VERSION + 1);
        store.SetInt("Level", 9);
    }
    const std::filesystem::path file = folder.Path() / Engine::SqlitePreferences::FILE_NAME;
    const std::string before = Bytes(file);
    const Engine::CapturingLogSink log;
    GameSession session;
    try {
        session.Start(OptionsIn(folder.Path()));
        ADD_FAILURE() << "started";
    } catch (const SessionError& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("newer than this game knows")) << error.what();
        EXPECT_NE(std::string::npos, std::string(error.what()).find(folder.Path().string())) << error.what();
    }
    EXPECT_FALSE(session.IsRunning());
    EXPECT_EQ(before, Bytes(file));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "preferences.db-wal") &&
                 std::filesystem::file_size(folder.Path() / "preferences.db-wal") > 0);
}

} // namespace
} // namespace Game::App
