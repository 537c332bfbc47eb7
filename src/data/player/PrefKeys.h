#pragma once

#include <string_view>

namespace Game::Scripts::Core::Models {

// The preference keys of the player data; each key is its field's name. Stored saves depend on these texts.
struct PrefKeys {
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Diamond = "Diamond";
    static constexpr std::string_view TimeSpent = "TimeSpent";
    static constexpr std::string_view SoundEnabled = "SoundEnabled";
    static constexpr std::string_view HapticEnabled = "HapticEnabled";
    static constexpr std::string_view GridStateContainer = "GridStateContainer";
    static constexpr std::string_view BreakableStateContainer = "BreakableStateContainer";
    static constexpr std::string_view UpgradeStateContainer = "UpgradeStateContainer";
    static constexpr std::string_view SpawnerCount = "SpawnerCount";
    static constexpr std::string_view TutorialStep = "TutorialStep";
    static constexpr std::string_view AreaBuffStateContainer = "AreaBuffStateContainer";
    static constexpr std::string_view LevelAnalyticsData = "LevelAnalyticsData";
    // The wall time (Unix milliseconds, as text) the stored state stands at, and whether the game plays the time
    // between it and the next start (1, the default) or not (0).
    static constexpr std::string_view QuitTime = "QuitTime";
    static constexpr std::string_view OfflineProgressEnabled = "OfflineProgressEnabled";
};

} // namespace Game::Scripts::Core::Models
