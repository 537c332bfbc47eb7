#include "ui/game/GameSceneUi.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/game/DebugActivationButton.h"
#include "ui/game/LevelEndPanel.h"
#include "ui/game/LevelIndicator.h"
#include "ui/game/MainPanel.h"
#include "ui/game/SpriteSheetAnimator.h"
#include "ui/navigation/OverlayManager.h"
#include "ui/navigation/PanelManager.h"
#include "ui/navigation/PopupManager.h"
#include "ui/navigation/ViewTypes.h"

namespace Game::UI {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Quill::Navigation::ViewTypes;

constexpr Color DIM_BACKGROUND{0, 0, 0, 0.7f};
constexpr Color SUCCESS_COLOR = Color::FromHex(0xFFD54A);
constexpr Color FAIL_COLOR = Color::FromHex(0xFF6E5A);
constexpr Color BUTTON_COLOR = Color::FromHex(0x4CAF50);

// Where an element sits in its parent: anchors, pivot, anchored position and size delta, in canvas units.
struct Placement {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 Position;
    Vector2 Size{100, 100};
};

constexpr Placement FULL_SCREEN{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

constexpr Placement Centered(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
constexpr Placement FromTop(float down, Vector2 size) {
    return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -down}, size};
}
constexpr Placement FromBottom(float up, Vector2 size) {
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, up}, size};
}

// An inactive object with a rect transform under parent; the caller adds its components and activates it.
GameObject& CreateElement(Engine::World& world, std::string name, Transform* parent, const Placement& placement) {
    GameObject& object = world.CreateGameObject(std::move(name), parent, false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(placement.AnchorMin, placement.AnchorMax);
    rect.SetPivot(placement.Pivot);
    rect.SetAnchoredPosition(placement.Position);
    rect.SetSizeDelta(placement.Size);
    return object;
}

Engine::UI::Text& CreateLabel(Engine::World& world, std::string name, Transform* parent, const Placement& placement,
                              std::string text, float fontSize, Color color = Color::White()) {
    GameObject& object = CreateElement(world, std::move(name), parent, placement);
    auto& label = object.AddComponent<Engine::UI::Text>(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    object.SetActive(true);
    return label;
}

// The full-screen clear image a manager shows over the layers below it while it wants no touches to reach them.
void CreateBlocker(Engine::World& world, std::string name, Transform& manager) {
    GameObject& blocker = CreateElement(world, std::move(name), &manager, FULL_SCREEN);
    blocker.AddComponent<Engine::UI::Image>().SetColor(Color::Clear());
}

// "<Layer>Manager" with its blocker "<Layer>Blocker".
template <typename Manager>
Manager& CreateManager(Engine::World& world, const std::string& layer, Transform& canvas) {
    GameObject& object = CreateElement(world, layer + "Manager", &canvas, FULL_SCREEN);
    Manager& manager = object.AddComponent<Manager>();
    CreateBlocker(world, layer + "Blocker", object.GetTransform()); // first child, hidden
    object.SetActive(true);
    return manager;
}

// Start screen: no background of its own, so the touch that starts the level reaches the game view's receiver.
MainPanel& CreateMainPanel(Engine::World& world, Transform& managerTransform) {
    GameObject& object = CreateElement(world, "MainPanel", &managerTransform, FULL_SCREEN);
    MainPanel& panel = object.AddComponent<MainPanel>();
    Transform* root = &object.GetTransform();

    CreateLabel(world, "TapToStartText", root, FromBottom(560, {900, 120}), "TAP TO START", 80);
    GameObject& hint = CreateElement(world, "TapHint", root, FromBottom(360, {200, 200}));
    auto& hintImage = hint.AddComponent<Engine::UI::Image>("tap_hand_0");
    hintImage.SetRaycastTarget(false);
    hint.AddComponent<SpriteSheetAnimator>(&hintImage,
                                           std::vector<std::string>{"tap_hand_0", "tap_hand_1", "tap_hand_2"});
    hint.SetActive(true);

    // The start screen's upgrade block, along the bottom edge; hidden until level 2.
    GameObject& upgrades = CreateElement(world, "Upgrades", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-80, 260}});
    panel.SetUpgradesParent(&upgrades);
    return panel;
}

// Stands in for the game panel: the level label at the top, nothing that takes touches.
Quill::Navigation::Panel& CreateGamePanel(Engine::World& world, Transform& managerTransform) {
    GameObject& object = CreateElement(world, "GamePanel", &managerTransform, FULL_SCREEN);
    auto& panel = object.AddComponent<Quill::Navigation::Panel>();
    GameObject& label = CreateElement(world, "LevelIndicator", &object.GetTransform(), FromTop(200, {600, 100}));
    auto& text = label.AddComponent<Engine::UI::Text>("Level 1");
    text.SetFontSize(64);
    label.AddComponent<LevelIndicator>(&text);
    label.SetActive(true);
    return panel;
}

// A dimmed full screen that keeps touches from the level, the level's number, the outcome, and the next button.
LevelEndPanel& CreateLevelEndPanel(Engine::World& world, Transform& managerTransform) {
    GameObject& object = CreateElement(world, "LevelEndPanel", &managerTransform, FULL_SCREEN);
    object.AddComponent<Engine::UI::Image>().SetColor(DIM_BACKGROUND);
    LevelEndPanel& panel = object.AddComponent<LevelEndPanel>();
    Transform* root = &object.GetTransform();

    LevelEndPanel::Parts parts;
    parts.levelText = &CreateLabel(world, "LevelEndLevelText", root, Centered({0, 420}, {1000, 180}), "LEVEL 1", 130);

    GameObject& success = CreateElement(world, "SuccessPanel", root, Centered({0, 160}, {1000, 200}));
    CreateLabel(world, "SuccessText", &success.GetTransform(), FULL_SCREEN, "COMPLETED", 110, SUCCESS_COLOR);
    parts.successPanel = &success;

    GameObject& fail = CreateElement(world, "FailPanel", root, Centered({0, 160}, {1000, 200}));
    CreateLabel(world, "FailText", &fail.GetTransform(), FULL_SCREEN, "FAILED", 110, FAIL_COLOR);
    parts.failPanel = &fail;

    GameObject& button = CreateElement(world, "LevelEndButton", root, Centered({0, -420}, {560, 180}));
    button.AddComponent<Engine::UI::Image>().SetColor(BUTTON_COLOR);
    parts.levelEndButton = &button.AddComponent<Engine::UI::Button>();
    CreateLabel(world, "LevelEndButtonText", &button.GetTransform(), FULL_SCREEN, "NEXT", 90);
    button.SetActive(true);

    panel.SetParts(parts);
    return panel;
}

DebugActivationButton& CreateDebugActivationButton(Engine::World& world, Transform& canvas) {
    GameObject& object =
        CreateElement(world, "DebugActivationButton", &canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {160, 160}});
    object.AddComponent<Engine::UI::Image>().SetColor(Color::Clear());
    object.AddComponent<Engine::UI::Button>().SetTintsImage(false);
    DebugActivationButton& button = object.AddComponent<DebugActivationButton>();
    object.SetActive(true);
    return button;
}

} // namespace

GameSceneUi BuildGameSceneUi(Engine::World& world) {
    GameSceneUi ui;
    GameObject& canvasObject = world.CreateGameObject("UICanvas", nullptr, false);
    canvasObject.AddComponent<RectTransform>();
    ui.canvas = &canvasObject.AddComponent<Engine::UI::Canvas>();
    ui.canvas->SetReferenceResolution(UI_REFERENCE_RESOLUTION);
    ui.canvas->SetMatchWidthOrHeight(UI_MATCH_WIDTH_OR_HEIGHT);
    Transform& canvas = canvasObject.GetTransform();

    ui.panelManager = &CreateManager<Quill::Navigation::PanelManager>(world, "Panel", canvas);
    Transform& panels = ui.panelManager->GetTransform();
    ui.mainPanel = &CreateMainPanel(world, panels);
    ui.gamePanel = &CreateGamePanel(world, panels);
    ui.levelEndPanel = &CreateLevelEndPanel(world, panels);
    auto& contents = ui.panelManager->Contents();
    contents.Set(ViewTypes::MainPanel, ui.mainPanel);
    contents.Set(ViewTypes::GamePanel, ui.gamePanel);
    contents.Set(ViewTypes::LevelEndPanel, ui.levelEndPanel);

    ui.popupManager = &CreateManager<Quill::Navigation::PopupManager>(world, "Popup", canvas);
    ui.overlayManager = &CreateManager<Quill::Navigation::OverlayManager>(world, "Overlay", canvas);
    ui.debugActivationButton = &CreateDebugActivationButton(world, canvas);

    canvasObject.SetActive(true);
    return ui;
}

} // namespace Game::UI
