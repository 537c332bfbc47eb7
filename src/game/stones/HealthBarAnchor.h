#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
namespace UI {
class RectTransform;
}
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
    // The last projection, kept while the target, the offset and the camera's view stay the same.
    uint64_t _projectedPlacement = 0;
    uint64_t _projectedView = 0;
    Engine::Vector3 _projectedOffset;
    Engine::Vector3 _projected;
};

} // namespace Game::Entities
