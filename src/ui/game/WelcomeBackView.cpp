/*
 * Builds and runs a popup with two states in one window: a catch-up with a progress bar, and a
 * summary with a button. CreateWelcomeBackView makes the scene objects, hands them over through
 * SetParts and stores the view with the popup manager under VIEW_KEY. The Show methods then fill
 * the parts, switch the groups on or off and open the popup if it is closed, so they can be called
 * again while it is open. The button leads to Dismiss, which closes the view through the popup
 * manager. Parts are held by handles, so one that is gone is skipped.
 */
#include "ui/game/WelcomeBackView.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/game/HelperExtensions.h"
#include "ui/game/TextFormat.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PopupManager.h"

namespace Game::UI {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::UI::RectTransform;

constexpr Color DIM_BACKGROUND{0, 0, 0, 0.85f};
constexpr Color WINDOW_COLOR = Color::FromHex(0x2B2340);
constexpr Color BUTTON_COLOR = Color::FromHex(0x4CAF50);
constexpr Color BAR_BACK_COLOR = Color::FromHex(0x1B1628);
constexpr Color BAR_FILL_COLOR = Color::FromHex(0x6FD3FF);
constexpr Color COIN_TEXT_COLOR = Color::FromHex(0xFFE27A);
constexpr Color GEM_TEXT_COLOR = Color::FromHex(0xB8F4FF);

// An inactive element under parent, its anchors, pivot, position and size in canvas units.
GameObject& CreateElement(Engine::World& world, std::string name, Transform* parent, Vector2 anchorMin,
                          Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject& object = world.CreateGameObject(std::move(name), parent, false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

GameObject& CreateCentered(Engine::World& world, std::string name, Transform* parent, Vector2 position, Vector2 size) {
    return CreateElement(world, std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// Anchors on opposite corners with no offset and no extra size make the element follow its
// parent's size.
GameObject& CreateFilling(Engine::World& world, std::string name, Transform* parent) {
    return CreateElement(world, std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Engine::UI::Image& AddImage(GameObject& object, std::string sprite, Color color, bool raycastTarget) {
    auto& image = object.AddComponent<Engine::UI::Image>(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

Engine::UI::Text& CreateLabel(Engine::World& world, std::string name, Transform* parent, Vector2 position, Vector2 size,
                              std::string_view text, float fontSize, Color color = Color::White()) {
    GameObject& object = CreateCentered(world, std::move(name), parent, position, size);
    auto& label = object.AddComponent<Engine::UI::Text>(std::string(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    // Labels are switched on at once, since they are shown or hidden with the object above them.
    object.SetActive(true);
    return label;
}

void SetText(const Engine::Handle<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* label = text.Get()) {
        label->SetText(value);
    }
}

void SetActive(const Engine::Handle<GameObject>& object, bool active) {
    if (GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

} // namespace

void WelcomeBackView::SetParts(const Parts& parts) {
    _awayText = parts.awayText;
    _coinText = parts.coinText;
    _gemText = parts.gemText;
    _stonesText = parts.stonesText;
    _figures = parts.figures;
    _playing = parts.progress;
    _progressBar = parts.progressBar;
    _fill = parts.fill;
    // The old button loses its listener before the handle and the id are overwritten, as both are
    // needed to remove it.
    if (Engine::UI::Button* old = _button.Get()) {
        old->OnClick().RemoveListener(_clickListener);
    }
    _button = parts.button;
    _clickListener = 0;
    if (parts.button) {
        Engine::Handle<WelcomeBackView> self(this);
        _clickListener = parts.button->OnClick().AddListener([self] {
            if (WelcomeBackView* view = self.Get()) {
                view->Dismiss();
            }
        });
    }
}

void WelcomeBackView::OpenOnPopupLayer() {
    // An active object counts as open, so repeated progress updates do not register the popup
    // again.
    if (GetGameObject().ActiveSelf()) {
        return;
    }
    if (Quill::Navigation::PopupManager* popups = Quill::Navigation::Navigation::Popup()) {
        popups->Register(VIEW_KEY);
    }
}

void WelcomeBackView::ShowPlaying() {
    SetActive(_figures, false);
    SetActive(_playing, true);
    SetActive(_progressBar, false);
    if (Engine::UI::Button* button = _button.Get()) {
        button->GetGameObject().SetActive(false);
    }
    OpenOnPopupLayer();
}

void WelcomeBackView::ShowProgress(double fraction) {
    _progress = std::clamp(fraction, 0.0, 1.0);
    if (RectTransform* fill = _fill.Get()) {
        // The fill's left anchor is at 0 and its size adds nothing, so the right anchor alone sets
        // the width: 0.25 on the 760 wide bar gives 190.
        fill->SetAnchorMax({static_cast<float>(_progress), 1});
    }
    // ShowPlaying hides the bar, so it has to run before the bar is switched on.
    ShowPlaying();
    SetActive(_progressBar, true);
}

void WelcomeBackView::ShowSummary(const Summary& summary) {
    // Set to 1 here so that ShownProgress reads as finished even when no ShowProgress call reached
    // the end.
    _progress = 1;
    SetText(_awayText, FormatText(AWAY_FORMAT, FormatDuration(summary.awayMs)));
    SetText(_coinText, FormatText(GAIN_FORMAT, HelperExtensions::FormatNumber3(summary.coin)));
    SetText(_gemText, FormatText(GAIN_FORMAT, HelperExtensions::FormatNumber3(summary.gems)));
    SetText(_stonesText, FormatText(STONES_FORMAT, std::to_string(summary.stonesBroken)));
    SetActive(_playing, false);
    SetActive(_figures, true);
    if (Engine::UI::Button* button = _button.Get()) {
        button->GetGameObject().SetActive(true);
    }
    OpenOnPopupLayer();
}

void WelcomeBackView::Dismiss() {
    Quill::Navigation::PopupManager* popups = Quill::Navigation::Navigation::Popup();
    // Closing acts on whichever view is active, so it is done only when that is this one.
    if (popups && popups->ActiveView() == this) {
        popups->CloseActiveContent();
    }
}

void WelcomeBackView::OnDestroy() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
}

std::string WelcomeBackView::FormatDuration(int64_t milliseconds) {
    // Negative input counts as 0. 7,530,000 ms is 7530 s, so 2 hours and 7530 / 60 % 60 = 5
    // minutes, giving "2h 5m" with the last 30 s dropped.
    const int64_t seconds = std::max<int64_t>(milliseconds, 0) / 1000;
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds / 60 % 60;
    // A second unit of zero is still written: exactly one hour reads "1h 0m".
    if (hours > 0) {
        return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + "m " + std::to_string(seconds % 60) + "s";
    }
    return std::to_string(seconds) + "s";
}

WelcomeBackView& CreateWelcomeBackView(Engine::World& world, Quill::Navigation::PopupManager& popupManager) {
    // This object stays inactive, which OpenOnPopupLayer reads as closed.
    GameObject& object = CreateFilling(world, WelcomeBackView::VIEW_KEY, &popupManager.GetTransform());
    AddImage(object, "", DIM_BACKGROUND, true); // keeps touches from the level
    WelcomeBackView& view = object.AddComponent<WelcomeBackView>();

    GameObject& window = CreateCentered(world, "WelcomeBackWindow", &object.GetTransform(), {0, 0}, {920, 1000});
    AddImage(window, "rounded", WINDOW_COLOR, true);
    Transform* root = &window.GetTransform();
    CreateLabel(world, "WelcomeBackTitleText", root, {0, 380}, {840, 120}, WelcomeBackView::TITLE, 84);

    WelcomeBackView::Parts parts;
    // The figures group, the progress group, its bar and the button are left inactive; the Show
    // methods pick which of them appear.
    GameObject& figures = CreateFilling(world, "WelcomeBackFigures", root);
    Transform* figureRoot = &figures.GetTransform();
    parts.awayText = &CreateLabel(world, "WelcomeBackAwayText", figureRoot, {0, 230}, {840, 80}, "", 52);
    parts.coinText =
        &CreateLabel(world, "WelcomeBackCoinText", figureRoot, {0, 100}, {840, 110}, "", 90, COIN_TEXT_COLOR);
    parts.gemText = &CreateLabel(world, "WelcomeBackGemText", figureRoot, {0, -30}, {840, 110}, "", 90, GEM_TEXT_COLOR);
    parts.stonesText = &CreateLabel(world, "WelcomeBackStonesText", figureRoot, {0, -150}, {840, 80}, "", 52);
    // Each icon shares the height of its amount, 100 for the coin and -30 for the gems, and sits
    // 250 left of the centre.
    for (const auto& [name, sprite, y] :
         {std::tuple{"WelcomeBackCoinIcon", "coin", 100.0f}, std::tuple{"WelcomeBackGemIcon", "gem", -30.0f}}) {
        GameObject& icon = CreateCentered(world, name, figureRoot, {-250, y}, {90, 90});
        AddImage(icon, sprite, Color::White(), false);
        icon.SetActive(true);
    }
    parts.figures = &figures;

    GameObject& progress = CreateCentered(world, "WelcomeBackProgress", root, {0, 0}, {760, 300});
    Transform* progressRoot = &progress.GetTransform();
    CreateLabel(world, "WelcomeBackProgressText", progressRoot, {0, 90}, {760, 80}, WelcomeBackView::PLAYING_TEXT, 46);
    GameObject& bar = CreateCentered(world, "WelcomeBackProgressBar", progressRoot, {0, -40}, {760, 70});
    AddImage(bar, "rounded", BAR_BACK_COLOR, false);
    // Both anchors start at x = 0, so the bar is empty until ShowProgress moves the right one.
    GameObject& fill =
        CreateElement(world, "WelcomeBackProgressFill", &bar.GetTransform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    AddImage(fill, "rounded", BAR_FILL_COLOR, false);
    fill.SetActive(true);
    parts.progress = &progress;
    parts.progressBar = &bar;
    parts.fill = fill.GetComponent<RectTransform>();

    GameObject& button = CreateCentered(world, "WelcomeBackButton", root, {0, -360}, {560, 170});
    // A raycast target, unlike the bar and the icons, so that touches reach the button.
    AddImage(button, "rounded", BUTTON_COLOR, true);
    parts.button = &button.AddComponent<Engine::UI::Button>();
    CreateLabel(world, "WelcomeBackButtonText", &button.GetTransform(), {0, 0}, {560, 170},
                WelcomeBackView::BUTTON_TEXT, 80);
    // Active inside the hidden view, so the window appears as soon as the view does.
    window.SetActive(true);

    view.SetParts(parts);
    // The manager has to hold the view before the first Show call, as OpenOnPopupLayer passes it
    // only the key.
    popupManager.Contents().Set(WelcomeBackView::VIEW_KEY, &view);
    return view;
}

} // namespace Game::UI
