/*
 * Builds the game scene's whole user interface in code and returns pointers to the parts other
 * code needs. BuildGameSceneUi makes an inactive canvas, hangs the panel, popup and overlay layers
 * on it, fills the panel layer with its three screens and switches the canvas on last. The helpers
 * follow one pattern: create an inactive element at a Placement, add and wire its components, then
 * activate it or leave it hidden for its controller to show. The world owns the objects; sibling
 * order decides what lies over what, so the order of creation matters.
 */
#include "ui/game/GameSceneUi.h"

#include <string>
#include <vector>

#include "core/di/AutoInjector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/game/AreaBuffPanel.h"
#include "ui/game/ButtonClickAnimation.h"
#include "ui/game/CanvasAspectFit.h"
#include "ui/game/CurrencyElement.h"
#include "ui/game/DebugActivationButton.h"
#include "ui/game/GamePanel.h"
#include "ui/game/HapticButton.h"
#include "ui/game/LevelEndPanel.h"
#include "ui/game/LevelIndicator.h"
#include "ui/game/MainPanel.h"
#include "ui/game/OfflineProgressButton.h"
#include "ui/game/SaveTransferButtons.h"
#include "ui/game/SettingsButton.h"
#include "ui/game/SettingsPanel.h"
#include "ui/game/SoundButton.h"
#include "ui/game/SpawnerButton.h"
#include "ui/game/SpriteSheetAnimator.h"
#include "ui/game/UpgradeButton.h"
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

// At 0.7 opacity the level stays faintly visible behind the upgrade panel and the level-end
// screen.
constexpr Color DIM_BACKGROUND{0, 0, 0, 0.7f};
constexpr Color SUCCESS_COLOR = Color::FromHex(0xFFD54A);
constexpr Color FAIL_COLOR = Color::FromHex(0xFF6E5A);
constexpr Color BUTTON_COLOR = Color::FromHex(0x4CAF50);
// Shared by the currency counters and the area-buff indicators, which both lie straight over the
// level.
constexpr Color COUNTER_COLOR{0.08f, 0.06f, 0.12f, 0.55f};
constexpr Color WINDOW_COLOR = Color::FromHex(0x2B2340);
constexpr Color ROW_COLOR = Color::FromHex(0x3C3258);
constexpr Color BAR_BACK_COLOR = Color::FromHex(0x1B1628);
constexpr Color BAR_FILL_COLOR = Color::FromHex(0x6FD3FF);
constexpr Color UPGRADE_COLOR = Color::FromHex(0x7E57C2);
constexpr Color SETTINGS_COLOR = Color::FromHex(0x4A3F6B);
constexpr Color MARKER_COLOR = Color::FromHex(0xFF4D4D);
constexpr Color OFF_COLOR{1, 0.3f, 0.3f, 0.8f};
constexpr Color GEM_TEXT_COLOR = Color::FromHex(0xB8F4FF);
constexpr Color COIN_TEXT_COLOR = Color::FromHex(0xFFE27A);

// The settings background grows from the button's height by room for the toggles below it.
constexpr float SETTINGS_BUTTON_SIZE = 130;
constexpr float SETTINGS_TOGGLE_SIZE = 110;
constexpr float SETTINGS_TOGGLE_GAP = 15;
// Has to equal the number of toggles CreateSettingsPanel makes: the length of the background and
// the height of the extended panel both come from it, so a fourth toggle without a change here
// would stick out below them.
constexpr int SETTINGS_TOGGLE_COUNT = 3; // sound, haptics, offline progress
// The button, then three toggles with a gap above each, then a last gap below: 130 + 3 × (110 +
// 15) + 15 = 520.
constexpr float SETTINGS_ENABLED_LENGTH =
    SETTINGS_BUTTON_SIZE + SETTINGS_TOGGLE_COUNT * (SETTINGS_TOGGLE_SIZE + SETTINGS_TOGGLE_GAP) + SETTINGS_TOGGLE_GAP;
constexpr float SPAWNER_BUTTON_Y = 60;
// How far the spawner button dips when pressed: from 60 units above the bottom edge to 48.
constexpr float SPAWNER_PRESS_DEPTH = 12;

// Where an element sits in its parent: anchors, pivot, anchored position and size delta, in canvas units.
struct Placement {
    // Anchors are fractions of the parent's rectangle with y pointing up, so {0, 0} is its
    // bottom-left corner and {1, 1} its top-right. Equal anchors pin the element to a point;
    // different ones stretch it with the parent.
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    // The element's own point, again as a fraction, that Position places relative to the anchors.
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 Position;
    // Along a stretched axis this is added to the span between the anchors instead of being the
    // length itself: -80 makes the element 80 units shorter than its parent.
    Vector2 Size{100, 100};
};

// With the anchors in opposite corners, a zero size delta means exactly the parent's size.
constexpr Placement FULL_SCREEN{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

constexpr Placement Centered(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
// The distance is counted downward from the parent's top edge to the element's own top edge, hence
// the minus sign. FromTop(200, {600, 100}) covers the band from 200 to 300 below the top.
constexpr Placement FromTop(float down, Vector2 size) {
    return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -down}, size};
}
// The mirror of FromTop: the distance runs from the parent's bottom edge up to the element's
// bottom edge.
constexpr Placement FromBottom(float up, Vector2 size) {
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, up}, size};
}
// Pinned to a point of the parent (a fraction of its rectangle) by the same point of itself, then moved.
constexpr Placement Pinned(Vector2 point, Vector2 position, Vector2 size) {
    // Because the same point serves as anchor and pivot, {1, 1} lines up the two top-right
    // corners, and a negative position then moves the element inward from there.
    return {point, point, point, position, size};
}
// Filling the parent less an inset on each side.
constexpr Placement Inset(float left, float right, float bottom, float top) {
    // Unequal insets shift the centre by half their difference. Inset(20, 20, 100, 16) in the 560
    // × 200 spawner button gives position {0, 42} and size delta {-40, -116}: a 520 × 84 area that
    // starts 100 above the bottom and ends 16 below the top.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) / 2, (bottom - top) / 2}, {-(left + right), -(bottom + top)}};
}

// An inactive object with a rect transform under parent; the caller adds its components and activates it.
GameObject& CreateElement(Engine::World& world, std::string name, Transform* parent, const Placement& placement) {
    // Starting inactive gives the caller time to add and wire the components before any of them
    // wakes.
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
    // The label is active in itself but still shows only when its parents are active, so labels
    // can be put into hidden panels without more work.
    object.SetActive(true);
    return label;
}

// The last argument decides whether the picture catches touches. Decoration passes false, or it
// would take the touches meant for the button or the level beneath it.
Engine::UI::Image& AddImage(GameObject& object, std::string sprite, Color color, bool raycastTarget) {
    auto& image = object.AddComponent<Engine::UI::Image>(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

// An active picture that takes no touches.
Engine::UI::Image& CreatePicture(Engine::World& world, std::string name, Transform* parent, const Placement& placement,
                                 std::string sprite, Color color = Color::White()) {
    GameObject& object = CreateElement(world, std::move(name), parent, placement);
    Engine::UI::Image& image = AddImage(object, std::move(sprite), color, false);
    object.SetActive(true);
    return image;
}

// An inactive button object with its picture; the caller adds the rest and activates it.
GameObject& CreateButtonObject(Engine::World& world, std::string name, Transform* parent, const Placement& placement,
                               std::string sprite, Color color = Color::White()) {
    GameObject& object = CreateElement(world, std::move(name), parent, placement);
    // The picture has to catch touches here, since it is the area on which the button can be
    // pressed.
    AddImage(object, std::move(sprite), color, true);
    object.AddComponent<Engine::UI::Button>();
    return object;
}

// The full-screen clear image a manager shows over the layers below it while it wants no touches to reach them.
void CreateBlocker(Engine::World& world, std::string name, Transform& manager) {
    // Left inactive, and filling its manager, so that it covers the whole screen once shown.
    GameObject& blocker = CreateElement(world, std::move(name), &manager, FULL_SCREEN);
    blocker.AddComponent<Engine::UI::Image>().SetColor(Color::Clear());
}

// "<Layer>Manager" with its blocker "<Layer>Blocker".
template <typename Manager>
Manager& CreateManager(Engine::World& world, const std::string& layer, Transform& canvas) {
    // The layer name is a prefix for both scene names: "Panel" gives "PanelManager" and
    // "PanelBlocker".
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

    // The lower half is stacked from the bottom edge: the upgrade block takes 60 to 320, the hand
    // 360 to 560 and this text 560 to 680.
    CreateLabel(world, "TapToStartText", root, FromBottom(560, {900, 120}), "TAP TO START", 80);
    GameObject& hint = CreateElement(world, "TapHint", root, FromBottom(360, {200, 200}));
    auto& hintImage = hint.AddComponent<Engine::UI::Image>("tap_hand_0");
    hintImage.SetRaycastTarget(false);
    // The animator gets the picture it is to change and the frames in order; the picture already
    // starts on the first of them.
    hint.AddComponent<SpriteSheetAnimator>(&hintImage,
                                           std::vector<std::string>{"tap_hand_0", "tap_hand_1", "tap_hand_2"});
    hint.SetActive(true);

    // The start screen's upgrade block, along the bottom edge; hidden until level 2.
    GameObject& upgrades = CreateElement(world, "Upgrades", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-80, 260}});
    // Handed over empty and inactive; the panel decides when it appears and what goes into it.
    panel.SetUpgradesParent(&upgrades);
    return panel;
}

// One counter of the top bar: a dark pill, its icon at the left end, its label after it.
struct CounterParts {
    // Plain pointers to components that belong to the counter's objects, used just long enough to
    // pass them on to CurrencyElement.
    Engine::UI::RectTransform* Icon = nullptr;
    Engine::UI::Text* Label = nullptr;
};
CounterParts CreateCounter(Engine::World& world, const std::string& kind, Transform* parent, const Placement& placement,
                           const std::string& iconSprite, Color textColor) {
    GameObject& counter = CreateElement(world, kind + "Counter", parent, placement);
    AddImage(counter, "rounded", COUNTER_COLOR, false);
    Transform* root = &counter.GetTransform();
    CounterParts parts;
    // Pivoted on its centre: the pulse grows it in place and flying icons land on its middle.
    Engine::UI::Image& icon =
        CreatePicture(world, kind + "Icon", root, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {58, 0}, {96, 96}}, iconSprite);
    parts.Icon = icon.GetComponent<RectTransform>();
    // The label begins at 120, past the icon, which is centred on 58 and 96 wide and so ends at
    // 106. The 24 on the right keep the digits off the pill's rounded end.
    parts.Label = &CreateLabel(world, kind + "Text", root, Inset(120, 24, 0, 0), "0", 64, textColor);
    parts.Label->SetAlignment(Engine::UI::TextAlignment::Left);
    // A number that outgrows the pill must stay on one line instead of breaking in the middle.
    parts.Label->SetWordWrapping(false);
    counter.SetActive(true);
    return parts;
}

// The coin and gem counters across the top.
CurrencyElement& CreateCurrencyPanel(Engine::World& world, Transform* root) {
    // Stretched across the top, 40 below the edge and, through the -80, 40 in from each side. At
    // 110 tall it ends 150 below the top, clear of the settings corner at 170 and the level label
    // at 200.
    GameObject& object = CreateElement(world, "CurrencyPanel", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 110}});
    CurrencyElement& currency = object.AddComponent<CurrencyElement>();
    Transform* bar = &object.GetTransform();
    // The coin pill is pinned to the bar's left end and the gem pill to its right end, so a wider
    // screen widens the gap between them and not the pills.
    const CounterParts coin = CreateCounter(world, "Coin", bar, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {440, 110}},
                                            "icon_coin", COIN_TEXT_COLOR);
    const CounterParts gem = CreateCounter(world, "Gem", bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {340, 110}},
                                           "icon_gem", GEM_TEXT_COLOR);
    // The order is that of CurrencyElement::Parts: both icons first, then both labels, coin before
    // gem in each pair.
    currency.SetParts({coin.Icon, gem.Icon, coin.Label, gem.Label});
    object.SetActive(true);
    return currency;
}

// Three indicators under the level label, each hidden until its kind of buff is on.
AreaBuffPanel& CreateAreaBuffPanel(Engine::World& world, Transform* root) {
    // Starts 10 below the level label, which ends at 300. Three indicators of 150 at a spacing of
    // 160 take up 470 of the 480 units of width.
    GameObject& object = CreateElement(world, "AreaBuffPanel", root, FromTop(310, {480, 130}));
    Transform* panel = &object.GetTransform();
    const auto indicator = [&](const std::string& kind, float x, const std::string& sprite, const char* label) {
        GameObject& shown = CreateElement(world, kind + "BuffIndicator", panel, Centered({x, 0}, {150, 130}));
        AddImage(shown, "rounded", COUNTER_COLOR, false);
        CreatePicture(world, kind + "BuffIcon", &shown.GetTransform(), FromTop(8, {80, 80}), sprite);
        CreateLabel(world, kind + "BuffText", &shown.GetTransform(), FromBottom(4, {150, 40}), label, 32);
        return &shown; // inactive until its buff is on
    };
    GameObject* movement = indicator("Movement", -160, "icon_buff_speed", "SPEED");
    GameObject* digging = indicator("Digging", 0, "icon_buff_dig", "DIG");
    GameObject* income = indicator("Income", 160, "icon_buff_income", "INCOME");
    // The order of the arguments tells the panel which indicator stands for which buff; all three
    // are passed while still hidden.
    AreaBuffPanel& panelComponent = object.AddComponent<AreaBuffPanel>(movement, digging, income);
    object.SetActive(true);
    return panelComponent;
}

// A toggle of the extended settings with its "off" cross.
template <typename Toggle>
Toggle& CreateSettingsToggle(Engine::World& world, const std::string& kind, Transform* parent, float down,
                             const std::string& sprite) {
    // The button stays visible in both states. The cross is a child that fills it and starts
    // inactive, and the toggle component receives it so that it can show or hide it.
    GameObject& object = CreateButtonObject(world, kind + "Button", parent,
                                            FromTop(down, {SETTINGS_TOGGLE_SIZE, SETTINGS_TOGGLE_SIZE}), sprite);
    GameObject& off = CreateElement(world, kind + "OffImage", &object.GetTransform(), FULL_SCREEN);
    // The cross takes no touches, or it would cover the button and the setting could not be
    // switched back on.
    AddImage(off, "icon_off", OFF_COLOR, false);
    Toggle& toggle = object.AddComponent<Toggle>(&off);
    object.SetActive(true);
    return toggle;
}

// Under the extended settings' toggles, right-aligned with the settings background: the save's "Export save" and
// "Import save" buttons and the line that says how the last one went.
constexpr float SAVE_TRANSFER_WIDTH = 440;
constexpr float SAVE_TRANSFER_BUTTON_HEIGHT = 90;
constexpr float SAVE_TRANSFER_RESULT_HEIGHT = 110;
constexpr float SAVE_TRANSFER_PADDING = 15;

void CreateSaveTransferButtons(Engine::World& world, Transform* extended) {
    // 2 × 90 + 110 + 3 × 15 = 335. The three paddings lie above the first button, between the two
    // buttons and below the result text, which begins directly under the second button.
    const float height = 2 * SAVE_TRANSFER_BUTTON_HEIGHT + SAVE_TRANSFER_RESULT_HEIGHT + 3 * SAVE_TRANSFER_PADDING;
    // The toggles' column is 110 wide, centred under a background of 130, so its right edge lies
    // 10 further in. Moving the panel out by those 10 lines it up with the background.
    const float backgroundOverhang = (SETTINGS_BUTTON_SIZE - SETTINGS_TOGGLE_SIZE) / 2;
    // Anchored to the bottom-right corner of the toggles' panel by its own top-right corner, it
    // hangs below and grows to the left. The toggles end 505 below the settings corner's top, so
    // it starts at 535, 15 below the stretched background. As a child of that panel it shows and
    // hides with the toggles.
    GameObject& object = CreateElement(
        world, "SaveTransferPanel", extended,
        {{1, 0}, {1, 0}, {1, 1}, {backgroundOverhang, -2 * SETTINGS_TOGGLE_GAP}, {SAVE_TRANSFER_WIDTH, height}});
    AddImage(object, "rounded", SETTINGS_COLOR, true); // takes the touches that miss its buttons
    Transform* panel = &object.GetTransform();
    const Vector2 buttonSize{SAVE_TRANSFER_WIDTH - 2 * SAVE_TRANSFER_PADDING, SAVE_TRANSFER_BUTTON_HEIGHT};
    // Makes one full-width button with a centred caption, named after the button with "Text"
    // added, and returns the Button component for the wiring below.
    const auto button = [&](const std::string& name, float down, const char* label) {
        GameObject& face = CreateButtonObject(world, name, panel, FromTop(down, buttonSize), "rounded", ROW_COLOR);
        CreateLabel(world, name + "Text", &face.GetTransform(), FULL_SCREEN, label, 44);
        face.SetActive(true);
        return face.GetComponent<Engine::UI::Button>();
    };
    Engine::UI::Button* exportButton = button("ExportSaveButton", SAVE_TRANSFER_PADDING, "Export save");
    Engine::UI::Button* importButton =
        button("ImportSaveButton", 2 * SAVE_TRANSFER_PADDING + SAVE_TRANSFER_BUTTON_HEIGHT, "Import save");
    // Starts without text, as no transfer has run yet; SaveTransferButtons is given it together
    // with the two buttons.
    Engine::UI::Text& result =
        CreateLabel(world, "SaveTransferText", panel,
                    FromBottom(SAVE_TRANSFER_PADDING,
                               {SAVE_TRANSFER_WIDTH - 2 * SAVE_TRANSFER_PADDING, SAVE_TRANSFER_RESULT_HEIGHT}),
                    "", 28);
    object.AddComponent<SaveTransferButtons>(exportButton, importButton, &result);
    object.SetActive(true);
}

// The settings button in the top-right corner, whose background stretches down over the sound and haptics toggles.
SettingsPanel& CreateSettingsPanel(Engine::World& world, Transform* root) {
    // A square in the top-right corner, 40 in from the side and 20 below the currency bar. It
    // keeps its size: the background and toggles reach out past its lower edge.
    GameObject& object = CreateElement(world, "SettingsPanel", root,
                                       Pinned({1, 1}, {-40, -170}, {SETTINGS_BUTTON_SIZE, SETTINGS_BUTTON_SIZE}));
    SettingsPanel& panel = object.AddComponent<SettingsPanel>();
    Transform* corner = &object.GetTransform();

    GameObject& button = CreateElement(world, "SettingsButton", corner, FULL_SCREEN);
    auto& uiButton = button.AddComponent<Engine::UI::Button>();
    // The button object has no picture of its own. What is seen of it are the background and icon
    // made below as its children.
    uiButton.SetTintsImage(false);
    // Pinned by its top edge, so a greater height extends it downward while the top stays behind
    // the icon.
    GameObject& background = CreateElement(world, "SettingsBackground", &button.GetTransform(),
                                           FromTop(0, {SETTINGS_BUTTON_SIZE, SETTINGS_BUTTON_SIZE}));
    Engine::UI::Image& backgroundImage = AddImage(background, "rounded", SETTINGS_COLOR, false);
    background.SetActive(true);
    GameObject& icon = CreateElement(world, "SettingsIcon", &button.GetTransform(), Inset(18, 18, 18, 18));
    // The icon catches the touches and the background does not; otherwise a touch between the
    // toggles, on the stretched background, would land on the settings button.
    Engine::UI::Image& iconImage = AddImage(icon, "icon_settings", Color::White(), true);
    icon.SetActive(true);
    button.AddComponent<SettingsButton>(&backgroundImage, SETTINGS_ENABLED_LENGTH);
    button.SetActive(true);

    // Starts one gap below the button, at 145, and is 3 × 110 + 2 × 15 = 360 tall, so it ends at
    // 505, one gap short of the background's full 520.
    GameObject& extended =
        CreateElement(world, "ExtendedSettingsPanel", corner,
                      FromTop(SETTINGS_BUTTON_SIZE + SETTINGS_TOGGLE_GAP,
                              {SETTINGS_TOGGLE_SIZE, SETTINGS_TOGGLE_COUNT * SETTINGS_TOGGLE_SIZE +
                                                         (SETTINGS_TOGGLE_COUNT - 1) * SETTINGS_TOGGLE_GAP}));
    Transform* toggles = &extended.GetTransform();
    // The toggles lie at 0, 125 and 250 from the top of this panel, a toggle and a gap apart.
    CreateSettingsToggle<SoundButton>(world, "Sound", toggles, 0, "icon_sound");
    CreateSettingsToggle<HapticButton>(world, "Haptic", toggles, SETTINGS_TOGGLE_SIZE + SETTINGS_TOGGLE_GAP,
                                       "icon_haptic");
    CreateSettingsToggle<OfflineProgressButton>(world, "OfflineProgress", toggles,
                                                2 * (SETTINGS_TOGGLE_SIZE + SETTINGS_TOGGLE_GAP), "icon_pick");
    CreateSaveTransferButtons(world, toggles);
    // Left inactive: shown while the settings are open.

    panel.SetParts({&extended, &uiButton, &iconImage, "icon_settings", "icon_settings_pressed"});
    object.SetActive(true);
    return panel;
}

// The button that buys a character, along the bottom; its press dips it between two reference points beside it.
SpawnerButton& CreateSpawnerButton(Engine::World& world, Transform* root) {
    const Vector2 size{560, 200};
    // The two reference points are empty rectangles with the button's own size, anchors and
    // parent, differing only in height. They stay in step with the button when the screen's shape
    // changes, which fixed coordinates would not.
    GameObject& from = CreateElement(world, "SpawnerPressFrom", root, FromBottom(SPAWNER_BUTTON_Y, size));
    from.SetActive(true);
    GameObject& to =
        CreateElement(world, "SpawnerPressTo", root, FromBottom(SPAWNER_BUTTON_Y - SPAWNER_PRESS_DEPTH, size));
    to.SetActive(true);

    GameObject& object = CreateElement(world, "SpawnerButton", root, FromBottom(SPAWNER_BUTTON_Y, size));
    object.AddComponent<DependencyInjection::AutoInjector>(DependencyInjection::InjectMode::Construct);
    AddImage(object, "rounded", BUTTON_COLOR, true);
    auto& button = object.AddComponent<Engine::UI::Button>();
    Transform* face = &object.GetTransform();
    // The caption takes the upper part, from 100 up. The coin (22 to 94) and the price (18 to 98)
    // share the strip below it.
    CreateLabel(world, "SpawnerButtonText", face, Inset(20, 20, 100, 16), "NEW MINER", 56);
    // The coin spans -96 to -24 around the button's middle and the price starts at -16. With the
    // price aligned left, the pair keeps its distance however many digits there are.
    CreatePicture(world, "SpawnerCoinIcon", face, Pinned({0.5f, 0}, {-60, 22}, {72, 72}), "icon_coin");
    Engine::UI::Text& price =
        CreateLabel(world, "SpawnerPriceText", face, Pinned({0.5f, 0}, {84, 18}, {200, 80}), "0", 60, COIN_TEXT_COLOR);
    price.SetAlignment(Engine::UI::TextAlignment::Left);
    auto& press = object.AddComponent<ButtonClickAnimation>(&from.GetTransform(), &to.GetTransform());
    SpawnerButton& spawner = object.AddComponent<SpawnerButton>(std::string(UpgradeButton::SPAWNER_UPGRADE_ID), &press);
    // An upgrade row passes its bar fill and level text in the last two places; this button has
    // neither.
    spawner.SetParts({&button, &price, nullptr, nullptr});
    object.SetActive(true);
    return spawner;
}

// What differs between the rows of the upgrade panel; CreateUpgradeRow supplies the rest, so a
// change of layout there reaches all three.
struct UpgradeRow {
    const char* Kind;  // scene name prefix
    const char* Id;    // upgrade table id
    const char* Title; // shown
};
// The id selects the upgrade and says nothing about the position: income has id 3 and stands at
// the top.
constexpr UpgradeRow INCOME_ROW{"Income", "3", "INCOME"};
constexpr UpgradeRow DIG_SPEED_ROW{"DigSpeed", "2", "DIG SPEED"};
constexpr UpgradeRow MOVE_SPEED_ROW{"MoveSpeed", "1", "MOVE SPEED"};

// One row of the upgrade panel: the title, the level as a percentage and a bar, and the buy button with its price.
UpgradeButton& CreateUpgradeRow(Engine::World& world, const UpgradeRow& row, Transform* window, float down) {
    // The prefix keeps the scene names apart: this row's button becomes "IncomeUpgradeButton", for
    // instance, not the "UpgradeButton" that the tutorial looks for.
    const std::string kind = row.Kind;
    GameObject& rowObject = CreateElement(world, kind + "Upgrade", window, FromTop(down, {840, 270}));
    AddImage(rowObject, "rounded", ROW_COLOR, false);
    Transform* rowRoot = &rowObject.GetTransform();
    // The texts and the bar form a left column from 30 to 490. The buy button, 290 wide and 30 in
    // from the right, starts at 520 in the 840 of the row.
    Engine::UI::Text& title =
        CreateLabel(world, kind + "UpgradeName", rowRoot, Pinned({0, 1}, {30, -24}, {460, 80}), row.Title, 54);
    title.SetAlignment(Engine::UI::TextAlignment::Left);
    Engine::UI::Text& value =
        CreateLabel(world, kind + "UpgradeValue", rowRoot, Pinned({0, 1}, {30, -112}, {460, 64}), "%0", 46);
    value.SetAlignment(Engine::UI::TextAlignment::Left);
    GameObject& barBack = CreateElement(world, kind + "UpgradeBar", rowRoot, Pinned({0, 0}, {30, 34}, {460, 44}));
    AddImage(barBack, "rounded", BAR_BACK_COLOR, false);
    Engine::UI::Image& fill =
        CreatePicture(world, kind + "UpgradeFill", &barBack.GetTransform(), FULL_SCREEN, "rounded", BAR_FILL_COLOR);
    // The fill is as large as the bar and is revealed from the left by its fill amount: 0.5 would
    // show 230 of its 460 units. It starts at 0, in keeping with the "%0" text.
    fill.SetFillMethod(Engine::UI::FillMethod::Horizontal);
    fill.SetFillOrigin(Engine::UI::FillOrigin::Left);
    fill.SetFillAmount(0);
    barBack.SetActive(true);

    GameObject& buttonObject =
        CreateElement(world, kind + "UpgradeButton", rowRoot, Pinned({1, 0.5f}, {-30, 0}, {290, 170}));
    buttonObject.AddComponent<DependencyInjection::AutoInjector>(DependencyInjection::InjectMode::Construct);
    AddImage(buttonObject, "rounded", BUTTON_COLOR, true);
    auto& button = buttonObject.AddComponent<Engine::UI::Button>();
    // Left blank here; UpgradeButton gets the label through SetParts.
    Engine::UI::Text& price =
        CreateLabel(world, kind + "UpgradePriceText", &buttonObject.GetTransform(), Inset(10, 10, 0, 0), "", 60);
    // The component sits on the buy button, not on the row, and reaches the bar and the level text
    // through its parts.
    UpgradeButton& upgrade = buttonObject.AddComponent<UpgradeButton>(row.Id);
    upgrade.SetParts({&button, &price, &fill, &value});
    buttonObject.SetActive(true);
    rowObject.SetActive(true);
    return upgrade;
}

// The game panel: no background of its own, so touches between its controls reach the game view.
GamePanel& CreateGamePanel(Engine::World& world, Transform& managerTransform, GameSceneUi& ui) {
    GameObject& object = CreateElement(world, "GamePanel", &managerTransform, FULL_SCREEN);
    // Services come from the dependency container when the panel first opens, so no AutoInjector
    // is added here.
    GamePanel& panel = object.AddComponent<GamePanel>();
    Transform* root = &object.GetTransform();
    GamePanel::Parts parts;

    // Goes to the returned structure and not into parts: GamePanel does not drive the counters.
    // The same holds for the spawner button below.
    ui.currencyElement = &CreateCurrencyPanel(world, root);

    GameObject& label = CreateElement(world, "LevelIndicator", root, FromTop(200, {600, 100}));
    auto& text = label.AddComponent<Engine::UI::Text>("Level 1");
    text.SetFontSize(64);
    label.AddComponent<LevelIndicator>(&text);
    label.SetActive(true);

    parts.areaBuffPanel = ui.areaBuffPanel = &CreateAreaBuffPanel(world, root);
    ui.spawnerButton = &CreateSpawnerButton(world, root);

    // Keep the name: the tutorial finds this button by "UpgradeButton", and the back button
    // further down by "BackButton".
    GameObject& upgradeButton = CreateButtonObject(world, "UpgradeButton", root, Pinned({1, 0}, {-40, 70}, {190, 190}),
                                                   "rounded", UPGRADE_COLOR);
    CreatePicture(world, "UpgradeButtonIcon", &upgradeButton.GetTransform(), Inset(35, 35, 55, 25),
                  "icon_upgrade_arrow");
    CreateLabel(world, "UpgradeButtonText", &upgradeButton.GetTransform(), FromBottom(8, {190, 44}), "UPGRADE", 32);
    // Moved 10 units outward from the button's top-right corner, so that it overhangs like a
    // badge. As a child of the button it cannot show while the button is hidden.
    GameObject& marker =
        CreateElement(world, "UpgradeIndicator", &upgradeButton.GetTransform(), Pinned({1, 1}, {10, 10}, {56, 56}));
    AddImage(marker, "circle", MARKER_COLOR, false);
    parts.upgradeIndicator = &marker; // shown while an upgrade is affordable
    parts.upgradeButton = upgradeButton.GetComponent<Engine::UI::Button>();
    // Left inactive: shown once the tutorial has passed its fourth step.

    parts.settingsPanel = ui.settingsPanel = &CreateSettingsPanel(world, root);

    // The upgrade panel over everything else, its dim background keeping touches from the level.
    GameObject& upgradePanel = CreateElement(world, "UpgradePanel", root, FULL_SCREEN);
    // Created after the other children of the game panel so that it covers them, and it catches
    // touches across the whole screen.
    AddImage(upgradePanel, "", DIM_BACKGROUND, true);
    GameObject& window =
        CreateElement(world, "UpgradeWindow", &upgradePanel.GetTransform(), Centered({0, 0}, {920, 1180}));
    AddImage(window, "rounded", WINDOW_COLOR, true);
    Transform* windowRoot = &window.GetTransform();
    CreateLabel(world, "UpgradeTitleText", windowRoot, FromTop(36, {800, 110}), "UPGRADES", 80);
    // Rows of 270 placed 290 apart leave 20 between them. Each pointer goes both to the panel,
    // which checks prices and refreshes the row, and to the returned structure.
    parts.incomeButton = ui.incomeButton = &CreateUpgradeRow(world, INCOME_ROW, windowRoot, 170);
    parts.digSpeedButton = ui.digSpeedButton = &CreateUpgradeRow(world, DIG_SPEED_ROW, windowRoot, 460);
    parts.moveSpeedButton = ui.moveSpeedButton = &CreateUpgradeRow(world, MOVE_SPEED_ROW, windowRoot, 750);
    GameObject& back =
        CreateButtonObject(world, "BackButton", windowRoot, FromBottom(40, {420, 130}), "rounded", UPGRADE_COLOR);
    CreateLabel(world, "BackButtonText", &back.GetTransform(), FULL_SCREEN, "CLOSE", 64);
    parts.backButton = back.GetComponent<Engine::UI::Button>();
    back.SetActive(true);
    // Active inside a hidden parent: showing the upgrade panel is enough to bring up the window
    // with everything in it.
    window.SetActive(true);
    parts.upgradePanel = &upgradePanel; // hidden until the upgrade button is pressed

    // Comes after both buttons exist, because SetParts adds the click listeners at once. The panel
    // itself is returned inactive.
    panel.SetParts(parts);
    return panel;
}

// A dimmed full screen that keeps touches from the level, the level's number, the outcome, and the next button.
LevelEndPanel& CreateLevelEndPanel(Engine::World& world, Transform& managerTransform) {
    GameObject& object = CreateElement(world, "LevelEndPanel", &managerTransform, FULL_SCREEN);
    // On the panel's own object, so it fills the screen behind the texts and the button, which are
    // children.
    object.AddComponent<Engine::UI::Image>().SetColor(DIM_BACKGROUND);
    LevelEndPanel& panel = object.AddComponent<LevelEndPanel>();
    Transform* root = &object.GetTransform();

    LevelEndPanel::Parts parts;
    parts.levelText = &CreateLabel(world, "LevelEndLevelText", root, Centered({0, 420}, {1000, 180}), "LEVEL 1", 130);

    // This and the failure text below occupy the same place and both start inactive; shown
    // together they would overlap. Their labels are active already, so switching the parent is
    // enough.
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

    // The panel is handed over complete but inactive, like the other two screens.
    panel.SetParts(parts);
    return panel;
}

// Sets an invisible square of 160 units in the top-left corner of the canvas itself, so it belongs
// to none of the screens and stays when they change.
DebugActivationButton& CreateDebugActivationButton(Engine::World& world, Transform& canvas) {
    GameObject& object =
        CreateElement(world, "DebugActivationButton", &canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {160, 160}});
    // A clear picture shows nothing yet still gives the button an area to be tapped; tinting is
    // switched off so that a press leaves it clear.
    object.AddComponent<Engine::UI::Image>().SetColor(Color::Clear());
    object.AddComponent<Engine::UI::Button>().SetTintsImage(false);
    // Added after the Button, which DebugActivationButton looks up on its own object when it
    // wakes.
    DebugActivationButton& button = object.AddComponent<DebugActivationButton>();
    object.SetActive(true);
    return button;
}

} // namespace

// Expects to be called once for a scene, as it creates a new canvas each time. The returned
// pointers are valid as long as the world keeps the objects.
GameSceneUi BuildGameSceneUi(Engine::World& world) {
    GameSceneUi ui;
    GameObject& canvasObject = world.CreateGameObject("UICanvas", nullptr, false);
    canvasObject.AddComponent<RectTransform>();
    ui.canvas = &canvasObject.AddComponent<Engine::UI::Canvas>();
    // The sizes and positions in the helpers above are in units of this resolution, which the
    // canvas scales to the real screen.
    ui.canvas->SetReferenceResolution(UI_REFERENCE_RESOLUTION);
    ui.canvas->SetMatchWidthOrHeight(UI_MATCH_WIDTH_OR_HEIGHT);
    canvasObject.AddComponent<CanvasAspectFit>();
    Transform& canvas = canvasObject.GetTransform();

    // The layers are created from back to front: panels, then popups, then overlays, with the
    // debug button over them.
    ui.panelManager = &CreateManager<Quill::Navigation::PanelManager>(world, "Panel", canvas);
    Transform& panels = ui.panelManager->GetTransform();
    ui.mainPanel = &CreateMainPanel(world, panels);
    ui.gamePanel = &CreateGamePanel(world, panels, ui);
    ui.levelEndPanel = &CreateLevelEndPanel(world, panels);
    auto& contents = ui.panelManager->Contents();
    // The manager finds a screen by its view type, so one left out here could not be opened by
    // that key. This happens while the canvas is inactive, before the manager wakes.
    contents.Set(ViewTypes::MainPanel, ui.mainPanel);
    contents.Set(ViewTypes::GamePanel, ui.gamePanel);
    contents.Set(ViewTypes::LevelEndPanel, ui.levelEndPanel);

    ui.popupManager = &CreateManager<Quill::Navigation::PopupManager>(world, "Popup", canvas);
    ui.overlayManager = &CreateManager<Quill::Navigation::OverlayManager>(world, "Overlay", canvas);
    ui.debugActivationButton = &CreateDebugActivationButton(world, canvas);

    // Comes last so that the tree starts with its wiring done; switched on earlier, components
    // could wake before their parts were set or the screens registered.
    canvasObject.SetActive(true);
    return ui;
}

} // namespace Game::UI
