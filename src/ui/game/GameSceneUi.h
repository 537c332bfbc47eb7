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
// receiver) and under it, in drawing order:
//   "PanelManager"    its blocker "PanelBlocker" first (hidden), then the panels, all closed, under the keys of
//                     ViewTypes:
//       "MainPanel"      "TapToStartText", "TapHint" (a sprite sheet animation), "Upgrades" (the upgrade block);
//                        no background, so touches pass to the game view and start the level
//       "GamePanel"      "LevelIndicator" ("Level n")
//       "LevelEndPanel"  a dimmed background that takes touches, "LevelEndLevelText" ("LEVEL n"), "SuccessPanel"
//                        ("COMPLETED"), "FailPanel" ("FAILED"), "LevelEndButton" (with "LevelEndButtonText", "NEXT")
//   "PopupManager"    "PopupBlocker" (hidden); no popup is registered
//   "OverlayManager"  "OverlayBlocker" (hidden); no overlay is registered
//   "DebugActivationButton"  a clear 160 x 160 button in the top-left corner
// Every name is unique in the scene, so the headless runner can tap by name ("LevelEndButton",
// "DebugActivationButton"); the open view of each layer is Navigation::Panel()->ActiveViewKey() (and Popup(),
// Overlay()), empty when the layer shows nothing.
//
// Needs nothing registered yet: the panels take their services from the dependency container the first time they
// open (the event bus, IPlayerData, IInputSystem, and IAnalyticsManager at the level-end button's press), and the
// debug button takes IDebugPanelHost when it unlocks. Build it once per game scene, before or after the game input
// (whose full-screen receiver lies on a canvas below this one). Nothing is opened here: the level controller opens
// the game panel when the level is prepared.
GameSceneUi BuildGameSceneUi(Engine::World& world);

} // namespace Game::UI
