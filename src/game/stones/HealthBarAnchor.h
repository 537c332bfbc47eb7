#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
namespace UI {
class Canvas;
class RectTransform;
} // namespace UI
} // namespace Engine

namespace Game::Entities {

// Keeps a stone's health bar over the stone on screen: the UI is laid out in screen space, so the bar's rectangle
// is moved each frame, after the walks and pans of the frame, to the main camera's projection of a point above its
// target. Without a main camera, or with the point behind it, the bar stays where it was.
class HealthBarAnchor final : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> target;
    Engine::Handle<Engine::UI::RectTransform> bar;
    Engine::Vector3 offset{0, 1.4f, 0}; // world units from the target's position

protected:
    void LateUpdate() override;

private:
    // True when the bar still stands where the last placement put it and that placement would put it there again:
    // the same screen point, the bar's anchors, pivot and anchored position as left, under the same canvas frame.
    bool StillPlaced(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) const;
    void RememberPlacement(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize);

    // What target, bar and the kept canvas gave when last read, kept while the fields name the same objects and no
    // object anywhere has been freed since (Object::FreedCount), so a bar that stays put reads no handle.
    uint64_t _resolvedAt = ~uint64_t{0};
    Engine::Handle<Engine::Transform> _resolvedTarget;
    Engine::Handle<Engine::UI::RectTransform> _resolvedBar;
    Engine::Transform* _followed = nullptr;
    Engine::UI::RectTransform* _rect = nullptr;
    const Engine::UI::Canvas* _placedCanvas = nullptr; // _placed.Canvas

    // The last projection, kept while the target, the offset and the camera's view stay the same.
    uint64_t _projectedPlacement = 0;
    uint64_t _projectedView = 0;
    Engine::Vector3 _projectedOffset;
    Engine::Vector3 _projected;

    // What the last placement was made from and what it left. Only bars laid out directly in a canvas are kept:
    // their parent frame follows the screen size and the canvas's own settings alone.
    struct Placement {
        const Engine::Transform* Parent = nullptr;
        Engine::Handle<Engine::UI::Canvas> Canvas;
        Engine::Vector2 Reference;
        float Match = 0;
        Engine::Vector2 ScreenSize;
        Engine::Vector2 Point;
        Engine::Vector2 AnchorMin, AnchorMax, Pivot, Anchored;
        bool Known = false;
    };
    Placement _placed;
};

} // namespace Game::Entities
