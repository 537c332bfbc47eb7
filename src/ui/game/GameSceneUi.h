#pragma once

#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
class Transform;
class World;
namespace UI {
class Canvas;
}
} // namespace Engine

namespace Quill::Navigation {
class OverlayManager;
class Panel;
class PanelManager;
class PopupManager;
} // namespace Quill::Navigation

namespace Game::UI {

class DebugActivationButton;
class LevelEndPanel;
class MainPanel;

// The reference canvas the game's UI is laid out for: a portrait phone, scaled to keep its width.
constexpr Engine::Vector2 UI_REFERENCE_RESOLUTION{1080, 1920};
constexpr float UI_MATCH_WIDTH_OR_HEIGHT = 0;

// What BuildGameSceneUi made. Every pointer belongs to the scene; read them while the scene stands.
struct GameSceneUi {
    Engine::UI::Canvas* canvas = nullptr;
    Quill::Navigation::PanelManager* panelManager = nullptr;
    Quill::Navigation::PopupManager* popupManager = nullptr;
    Quill::Navigation::OverlayManager* overlayManager = nullptr;
    MainPanel* mainPanel = nullptr;
    Quill::Navigation::Panel* gamePanel = nullptr; // a plain panel with the level label, until the game panel is built
    LevelEndPanel* levelEndPanel = nullptr;
    DebugActivationButton* debugActivationButton = nullptr;
};

// Builds the game scene's UI in the world's active scene: the canvas "UICanvas" (sort order 0, over the game input's
// receiver) and, in drawing order,
//   "PanelManager", "PopupManager", "OverlayManager": full-screen, each with its input blocker "Blocker" as first
//       child (built hidden); the panel manager holds "MainPanel", "GamePanel" and "LevelEndPanel" under the keys of
//       ViewTypes, all closed; no popup or overlay is registered;
//   "DebugActivationButton": a clear 160 x 160 button in the top-left corner.
// Names the headless runner taps: "LevelEndButton" (the level-end panel's next-level button), "DebugActivationButton";
// the main panel starts the level on any touch that reaches the game view.
//
// Needs nothing registered yet: the panels take their services from the dependency container the first time they
// open (the event bus, IPlayerData, IInputSystem, and IAnalyticsManager at the level-end button's press), and the
// debug button takes IDebugPanelHost when it unlocks. Build it once per game scene, before or after the game input
// (whose full-screen receiver lies on a canvas below this one). Nothing is opened here: the level controller opens
// the game panel when the level is prepared.
GameSceneUi BuildGameSceneUi(Engine::World& world);

} // namespace Game::UI
