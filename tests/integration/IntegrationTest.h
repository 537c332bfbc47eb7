#pragma once

#include <gtest/gtest.h>

#include <functional>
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

// Plays level `number` once with the stone healths the rule gives (from the stone's fresh state), saved as if the
// player had left it so, and builds it again from that save.
inline void LoadWithStones(GameplayFixture& game, int32_t number,
                           const std::function<float(const Game::Scripts::Core::Models::BreakableInfo&)>& health) {
    game.LoadLevel(number);
    Game::Scripts::Core::Models::BreakableState stones{game.Breakables().GetStoneStates()};
    for (Game::Scripts::Core::Models::BreakableInfo& stone : stones.breakableStates) {
        stone.breakableStats.Health = health(stone);
    }
    Game::Scripts::Core::Models::BreakableStateContainer saved;
    saved.BreakableState = std::move(stones);
    game.PlayerData().SetBreakableStateContainer(saved);
    game.LoadLevel(number);
}

// Sets the stored level of one upgrade.
inline void SetUpgradeLevel(GameplayFixture& game, const std::string& id, int32_t level) {
    Game::Scripts::Core::Models::UpgradeStateContainer upgrades = game.PlayerData().UpgradeStateContainer();
    upgrades.UpgradeStateDictionary.Set(id, {id, level});
    game.PlayerData().SetUpgradeStateContainer(upgrades);
}

} // namespace Game::Integration
