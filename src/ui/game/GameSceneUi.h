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

class AreaBuffPanel;
class CurrencyElement;
class DebugActivationButton;
class GamePanel;
class LevelEndPanel;
class MainPanel;
class SettingsPanel;
class SpawnerButton;
class UpgradeButton;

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
    GamePanel* gamePanel = nullptr;
    CurrencyElement* currencyElement = nullptr;
    AreaBuffPanel* areaBuffPanel = nullptr;
    SpawnerButton* spawnerButton = nullptr;
    UpgradeButton* incomeButton = nullptr;
    UpgradeButton* digSpeedButton = nullptr;
    UpgradeButton* moveSpeedButton = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    LevelEndPanel* levelEndPanel = nullptr;
    DebugActivationButton* debugActivationButton = nullptr;
};

// Builds the game scene's UI in the world's active scene: the canvas "UICanvas" (sort order 0, over the game input's
// receiver; laid out for a portrait 1080 x 1920 phone, keeping its width there and its height on a wider screen, see
// CanvasAspectFit) and under it, in drawing order:
//   "PanelManager"    its blocker "PanelBlocker" first (hidden), then the panels, all closed, under the keys of
//                     ViewTypes:
//       "MainPanel"      "TapToStartText", "TapHint" (a sprite sheet animation), "Upgrades" (the upgrade block);
//                        no background, so touches pass to the game view and start the level
//       "GamePanel"      no background either; across the top "CurrencyPanel" with "CoinCounter" ("CoinIcon",
//                        "CoinText") and "GemCounter" ("GemIcon", "GemText"); "LevelIndicator" ("Level n");
//                        "AreaBuffPanel" ("MovementBuffIndicator", "DiggingBuffIndicator", "IncomeBuffIndicator",
//                        hidden until their buff is on); along the bottom "SpawnerButton" ("SpawnerButtonText",
//                        "SpawnerPriceText") between its press points "SpawnerPressFrom" and "SpawnerPressTo"; in
//                        the bottom-right corner "UpgradeButton" (hidden until the tutorial passes step 4) with its
//                        marker "UpgradeIndicator"; in the top-right corner "SettingsPanel" with "SettingsButton"
//                        (its stretching "SettingsBackground" and "SettingsIcon") and, while open,
//                        "ExtendedSettingsPanel" with "SoundButton", "HapticButton" and "OfflineProgressButton"
//                        (each with its "...OffImage") and "SaveTransferPanel" ("ExportSaveButton",
//                        "ImportSaveButton", each with its "...Text", and the result line "SaveTransferText");
//                        over everything "UpgradePanel" (hidden; a dim background that takes touches) with
//                        "UpgradeWindow": "UpgradeTitleText", the rows "IncomeUpgrade" (id "3"), "DigSpeedUpgrade"
//                        ("2") and "MoveSpeedUpgrade" ("1"), each with "...UpgradeName", "...UpgradeValue",
//                        "...UpgradeBar"/"...UpgradeFill" and "...UpgradeButton" ("...UpgradePriceText"), and
//                        "BackButton" ("BackButtonText")
//       "LevelEndPanel"  a dimmed background that takes touches, "LevelEndLevelText" ("LEVEL n"), "SuccessPanel"
//                        ("COMPLETED"), "FailPanel" ("FAILED"), "LevelEndButton" (with "LevelEndButtonText", "NEXT")
//   "PopupManager"    "PopupBlocker" (hidden); no popup is registered
//   "OverlayManager"  "OverlayBlocker" (hidden); no overlay is registered
//   "DebugActivationButton"  a clear 160 x 160 button in the top-left corner
// Every object built here has a name of its own, so the headless runner can tap by name ("SpawnerButton",
// "LevelEndButton", "DebugActivationButton") and read labels by name; the open view of each layer is
// Navigation::Panel()->ActiveViewKey() (and Popup(), Overlay()), empty when the layer shows nothing. Pictures are
// sprite names the front end draws ("rounded", "circle", "icon_coin", "icon_gem", "icon_upgrade_arrow",
// "icon_settings", "icon_settings_pressed", "icon_sound", "icon_haptic", "icon_off", "icon_buff_speed",
// "icon_buff_dig", "icon_buff_income", "tap_hand_0..2").
//
// Needs nothing registered yet: every component takes its services from the dependency container the first time
// its panel opens (the event bus, IPlayerData, IInputSystem, IPoolManager with the "coin" and "diamond" pools, the
// UpgradeController, the UpgradeDataContainer, IGrid, GameRandom, and IAnalyticsManager at a purchase or a level-end
// press), and the debug button takes IDebugPanelHost when it unlocks. Build it once per game scene, before or after
// the game input (whose full-screen receiver lies on a canvas below this one). Nothing is opened here: the level
// controller opens the game panel when the level is prepared.
GameSceneUi BuildGameSceneUi(Engine::World& world);

} // namespace Game::UI
