/*
 * Creates the panel's UI objects in layers: a label is an element with text, and a button is an
 * element with an image and a label as its child. Each object starts inactive and is activated
 * only once its components are set.
 */
#include "ui/debug/DebugUiElements.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI::Debug::detail {

Engine::GameObject& CreateElement(Engine::World& world, std::string name, Engine::Transform* parent,
                                  const Placement& placement) {
    Engine::GameObject& object = world.CreateGameObject(std::move(name), parent, false);
    auto& rect = object.AddComponent<Engine::UI::RectTransform>();
    rect.SetAnchors(placement.AnchorMin, placement.AnchorMax);
    rect.SetPivot(placement.Pivot);
    rect.SetAnchoredPosition(placement.Position);
    // The size is relative to the anchors: with both at one point, as in TopLeft, it is the box's
    // size; with stretched anchors it is added to the parent's span, so 0 fills the parent and -8
    // is 8 units narrower.
    rect.SetSizeDelta(placement.Size);
    return object;
}

Engine::UI::Text& CreateLabel(Engine::World& world, std::string name, Engine::Transform* parent,
                              const Placement& placement, std::string text, float fontSize, Engine::Color color) {
    Engine::GameObject& object = CreateElement(world, std::move(name), parent, placement);
    auto& label = object.AddComponent<Engine::UI::Text>(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    object.SetActive(true);
    return label;
}

Engine::UI::Button& CreateButton(Engine::World& world, std::string name, Engine::Transform* parent,
                                 const Placement& placement, std::string text, float fontSize, Engine::Color color) {
    // Taken before name is moved into CreateElement below.
    const std::string labelName = name + "Text";
    Engine::GameObject& object = CreateElement(world, std::move(name), parent, placement);
    object.AddComponent<Engine::UI::Image>().SetColor(color);
    auto& button = object.AddComponent<Engine::UI::Button>();
    // Must stay the first child, because ButtonLabel looks only at child 0.
    CreateLabel(world, labelName, &object.GetTransform(), FULL, std::move(text), fontSize);
    object.SetActive(true);
    return button;
}

// Returns null when the button has no child or the first one carries no text.
Engine::UI::Text* ButtonLabel(Engine::UI::Button& button) {
    Engine::Transform& transform = button.GetTransform();
    return transform.ChildCount() > 0 ? transform.GetChild(0).GetGameObject().GetComponent<Engine::UI::Text>()
                                      : nullptr;
}

} // namespace Game::UI::Debug::detail
