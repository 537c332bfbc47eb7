#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine::UI {

// Base of what a canvas draws (images, text labels). It fills its object's rect transform. A graphic that is a
// raycast target takes the pointer events that land on it, for the nearest button or event trigger at or above its
// object, and keeps them from whatever lies behind it (other UI, then the game world).
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    Color _color = Color::White();
    bool _raycastTarget;
};

} // namespace Engine::UI
