#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
class Transform;
class World;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Engine

// Small builders of the debug panel's UI objects, shared by the panel's builder and its host.
namespace Game::UI::Debug::detail {

// Where an element sits in its parent: anchors, pivot, anchored position and size delta, in canvas units.
struct Placement {
    Engine::Vector2 AnchorMin{0.5f, 0.5f};
    Engine::Vector2 AnchorMax{0.5f, 0.5f};
    Engine::Vector2 Pivot{0.5f, 0.5f};
    Engine::Vector2 Position;
    Engine::Vector2 Size{100, 100};
};

constexpr Placement FULL{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A box whose top-left corner is (x, -down) from its parent's top-left corner.
constexpr Placement TopLeft(float x, float down, Engine::Vector2 size) {
    return {{0, 1}, {0, 1}, {0, 1}, {x, -down}, size};
}

constexpr Engine::Color PANEL_COLOR{0.07f, 0.08f, 0.11f, 0.94f};
constexpr Engine::Color BUTTON_COLOR = Engine::Color::FromHex(0x3B4456);
constexpr Engine::Color TAB_COLOR = Engine::Color::FromHex(0x2A3140);
constexpr Engine::Color TAB_SHOWN_COLOR = Engine::Color::FromHex(0x3D7BD9);
constexpr Engine::Color ACTION_COLOR = Engine::Color::FromHex(0x2E7D4F);
constexpr Engine::Color DANGER_COLOR = Engine::Color::FromHex(0xB23A3A);
constexpr Engine::Color NOTE_COLOR = Engine::Color::FromHex(0xAAB4C8);

// An inactive object with a rect transform under parent; the caller adds its components and activates it.
Engine::GameObject& CreateElement(Engine::World& world, std::string name, Engine::Transform* parent,
                                  const Placement& placement);
// An active label filling placement.
Engine::UI::Text& CreateLabel(Engine::World& world, std::string name, Engine::Transform* parent,
                              const Placement& placement, std::string text, float fontSize,
                              Engine::Color color = Engine::Color::White());
// An active button: a coloured image with a label on it ("<name>Text").
Engine::UI::Button& CreateButton(Engine::World& world, std::string name, Engine::Transform* parent,
                                 const Placement& placement, std::string text, float fontSize, Engine::Color color);
// The label CreateButton put on a button.
Engine::UI::Text* ButtonLabel(Engine::UI::Button& button);

} // namespace Game::UI::Debug::detail
