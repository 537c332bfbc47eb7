#pragma once

#include "engine/core/ListenerList.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerTarget.h"

namespace Engine::UI {

// Passes the raw pointer events it takes on to listeners: on a full-screen clear image at the back of a canvas it
// hands the game every touch that no button took. Every pointer button and every pointer id counts.
class EventTrigger final : public PointerTarget {
public:
    ListenerList<const PointerEvent&>& OnPointerDown() { return _down; }
    ListenerList<const PointerEvent&>& OnDrag() { return _drag; }
    ListenerList<const PointerEvent&>& OnPointerUp() { return _up; }

protected:
    void HandlePointerDown(const PointerEvent& event) override { _down.Invoke(event); }
    void HandlePointerDrag(const PointerEvent& event) override { _drag.Invoke(event); }
    void HandlePointerUp(const PointerEvent& event, bool) override { _up.Invoke(event); }

private:
    ListenerList<const PointerEvent&> _down;
    ListenerList<const PointerEvent&> _drag;
    ListenerList<const PointerEvent&> _up;
};

} // namespace Engine::UI
