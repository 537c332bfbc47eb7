#pragma once

#include <vector>

namespace LevelSystem {
struct LevelData;
} // namespace LevelSystem

namespace Game::App {

// A list of level assets, as the dependency container holds both level lists: every asset of the level folder (id
// "AllLevelDataList") and the levels in play order (the default id). The assets belong to the installer that loaded
// them and live for the session.
using LevelDataList = std::vector<const LevelSystem::LevelData*>;

// What the game scene's installer hands the game controller: the levels to play, in order.
struct GameConfig {
    LevelDataList levelDataList;
};

} // namespace Game::App
