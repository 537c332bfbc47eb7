#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "data/records/GridStateContainer.h"
#include "engine/core/Log.h"

namespace Game::Integration {

using Game::Scripts::Core::Models::SlotState;

// A played level says nothing above information: no warning, no error.
inline void ExpectQuiet(const Engine::CapturingLogSink& log) {
    for (const Engine::LogLevel level : {Engine::LogLevel::Warning, Engine::LogLevel::Error}) {
        for (const std::string& message : log.Messages(level)) {
            ADD_FAILURE() << "logged: " << message;
        }
    }
}

// A saved grid, as a player who left the level with these characters standing would have it.
inline void SaveGrid(GameplayFixture& game, std::vector<SlotState> slots) {
    Game::Scripts::Core::Models::GridStateContainer grid;
    grid.GridState = Game::Scripts::Core::Models::GridState{std::move(slots)};
    game.PlayerData().SetGridStateContainer(grid);
}

// Sets the stored level of one upgrade.
inline void SetUpgradeLevel(GameplayFixture& game, const std::string& id, int32_t level) {
    Game::Scripts::Core::Models::UpgradeStateContainer upgrades = game.PlayerData().UpgradeStateContainer();
    upgrades.UpgradeStateDictionary.Set(id, {id, level});
    game.PlayerData().SetUpgradeStateContainer(upgrades);
}

} // namespace Game::Integration
