#pragma once

#include <string>

namespace Quill::Navigation {

// The keys the game's panels are registered under in the panel manager.
struct ViewTypes {
    ViewTypes() = delete;

    static inline const std::string MainPanel = "MainPanel";
    static inline const std::string GamePanel = "GamePanel";
    static inline const std::string LevelEndPanel = "LevelEndPanel";
};

} // namespace Quill::Navigation
