/*
 * Shows or hides a warning line according to whether the current preferences can be saved.
 * BuildSaveNotice makes an outer object that carries the component and stays active, and an inner
 * one with the text. Refresh switches only the inner one, so the checks go on while the line is
 * hidden.
 */
#include "ui/game/SaveNotice.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace {

constexpr float FONT_SIZE = 34;
constexpr float HEIGHT = 60;
constexpr float TOP_MARGIN = 24;
constexpr Engine::Color COLOR = Engine::Color::FromHex(0xFF8A80); // a soft red, readable on the dark sky

} // namespace

SaveNotice::SaveNotice(Engine::UI::Text* label) : _label(label) {}

void SaveNotice::Refresh() {
    const bool failing = !Engine::Preferences::Current().CanSave();
    Engine::UI::Text* label = _label.Get();
    // The label is touched only when the state changes. _shown starts false to match the hidden
    // text; if the label is gone, _shown keeps its last value.
    if (!label || failing == _shown) {
        return;
    }
    _shown = failing;
    label->GetGameObject().SetActive(failing);
}

SaveNotice& BuildSaveNotice(Engine::World& world, Engine::UI::Canvas& canvas) {
    Engine::GameObject& holder =
        world.CreateGameObject(std::string(SaveNotice::OBJECT_NAME), &canvas.GetGameObject().GetTransform(), false);
    auto& holderRect = holder.AddComponent<Engine::UI::RectTransform>();
    // Stretched along the canvas's top edge and hung from its own top: with a margin of 24 and a
    // height of 60, the strip covers 24 to 84 units below the edge.
    holderRect.SetAnchors({0, 1}, {1, 1});
    holderRect.SetPivot({0.5f, 1});
    holderRect.SetAnchoredPosition({0, -TOP_MARGIN});
    holderRect.SetSizeDelta({0, HEIGHT});

    Engine::GameObject& textObject =
        world.CreateGameObject(std::string(SaveNotice::TEXT_OBJECT_NAME), &holder.GetTransform(), false);
    auto& rect = textObject.AddComponent<Engine::UI::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is relative, so the text is 80 units narrower than the
    // strip.
    rect.SetSizeDelta({-80, 0});
    auto& label = textObject.AddComponent<Engine::UI::Text>(std::string(SaveNotice::TEXT));
    label.SetFontSize(FONT_SIZE);
    label.SetColor(COLOR);
    label.SetAlignment(Engine::UI::TextAlignment::Center);

    SaveNotice& notice = holder.AddComponent<SaveNotice>(&label);
    holder.SetActive(true);
    return notice;
}

} // namespace Game::UI
