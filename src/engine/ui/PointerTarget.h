#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace Engine::UI {

class PointerRouter;

// Base of components that take pointer events from the UI's router (buttons, event triggers). A press on a raycast
// target goes to the pointer targets of the nearest object at or above it that has any active and enabled ones;
// that object keeps the pointer's drags and its release, wherever they land.
class PointerTarget : public Component {
protected:
    friend class PointerRouter;

    virtual void HandlePointerDown(const PointerEvent&) {}
    virtual void HandlePointerDrag(const PointerEvent&) {}
    // releasedOverTarget: the release landed on this same object (what a button needs to click).
    virtual void HandlePointerUp(const PointerEvent&, bool /*releasedOverTarget*/) {}
};

} // namespace Engine::UI
