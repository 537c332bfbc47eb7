#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "ui/debug/DebugPanelHost.h"

namespace UiTests {

// The whole game, started through the intro on a store of the test's own (or a data folder), with its debug panel.
// Options are used by name through the panel's host, as its buttons and the headless runner use them.
class DebugSessionTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    ~DebugSessionTest() override { Session.Quit(); }

    Game::App::GameOptions Options() {
        Game::App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.store = &Store;
        options.tutorial = false; // the panel is tried by a player who finished the tutorial
        return options;
    }
    // Starts the session and runs frames until the game scene is up.
    void Start(const Game::App::GameOptions& options) {
        Session.Start(options);
        for (int i = 0; i < 120 && !Session.GameScene(); ++i) {
            Session.Frame(FRAME);
        }
        ASSERT_NE(nullptr, Session.GameScene());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Session.Frame(FRAME);
        }
    }

    Game::UI::Debug::DebugPanelHost& Host() {
        return *DependencyInjection::DependencyContainer::Instance().Resolve<Game::UI::Debug::DebugPanelHost>();
    }
    Game::Scripts::Core::Interfaces::IPlayerData& Player() {
        return *DependencyInjection::DependencyContainer::Instance()
                    .Resolve<Game::Scripts::Core::Interfaces::IPlayerData>();
    }
    Game::Controllers::LevelController& Levels() { return *Session.GameScene()->levelController; }
    std::string LevelId() {
        const LevelSystem::LevelData* level = Levels().CurrentLevelData();
        return level ? level->id : std::string("none");
    }
    std::vector<std::string> LevelListIds() {
        std::vector<std::string> ids;
        for (const LevelSystem::LevelData* level : Levels().LevelDataList()) {
            ids.push_back(level->id);
        }
        return ids;
    }

    // Sets a value by name; the test fails when the panel refuses it.
    void Set(std::string_view name, const Game::UI::Debug::DebugValue& value) {
        std::string error;
        EXPECT_TRUE(Host().SetValue(name, value, error)) << error;
    }
    void Run(std::string_view name) {
        std::string error;
        EXPECT_TRUE(Host().Run(name, error)) << error;
    }
    void JumpTo(int32_t level) {
        Set("CurrentLevel", level);
        Run("Load");
        Frames(1);
    }

    Engine::CapturingLogSink Log;
    Engine::InMemoryPreferences Store;
    Game::App::GameSession Session;
};

} // namespace UiTests
