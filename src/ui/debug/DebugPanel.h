#pragma once

#include <string_view>

namespace Engine {
class World;
namespace UI {
class Canvas;
} // namespace UI
} // namespace Engine

namespace Game::UI::Debug {

class DebugPanelHost;

// The page that shows the two multiplier widgets at work, with their options above them.
inline constexpr std::string_view MULTIPLIERS_PAGE = "Multipliers";

// Builds the debug panel on canvas, over everything built on it before: "DebugPanelHost" with the hidden trigger
// "DebugPanelTrigger" (on the left edge, below the coin counter) and the hidden full-screen "DebugPanel" (title,
// "DebugPanelClose", the page tabs and the pages). The "Multipliers" page holds a horizontal slider (x2, x3, x5 over
// [-450, 450]) and a wheel (x2, x3, x5, x1.5 by quarter turns) with their options: HorizontalActive,
// HorizontalPointerX, HorizontalMultiplier, WheelActive, WheelAngle, WheelMultiplier.
//
// Registers the host in the dependency container as Game::UI::IDebugPanelHost, where the debug activation button
// finds it, and as DebugPanelHost (replacing an earlier scene's). It belongs to the scene being built; the game's
// services it needs are taken when the panel is first used, so it may be built before the scene is installed.
DebugPanelHost& BuildDebugPanel(Engine::World& world, Engine::UI::Canvas& canvas);

} // namespace Game::UI::Debug
