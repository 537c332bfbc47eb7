/*
 * Turns what was queued since the last input step into this frame's key-downs and handler calls,
 * filtering pointers down to one while multi-touch is off.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

Input::PointerHandler Input::SetPointerHandler(PointerHandler handler) {
    PointerHandler previous = std::move(_handler);
    _handler = std::move(handler);
    return previous;
}

void Input::DispatchQueued() {
    // Runs even with no key queued, which is what ends the previous frame's key-downs.
    _keysDownThisFrame.swap(_queuedKeys);
    _queuedKeys.clear();

    std::vector<PointerEvent> events;
    // Events the handler queues wait for the next call and leave this loop's list alone.
    events.swap(_queuedPointers);
    for (const PointerEvent& event : events) {
        if (!_multiTouch) {
            if (event.Phase == PointerPhase::Down) {
                if (_trackedPointer && *_trackedPointer != event.PointerId) {
                    continue;
                }
                _trackedPointer = event.PointerId;
            } else if (!_trackedPointer || *_trackedPointer != event.PointerId) {
                continue;
            }
            if (event.Phase == PointerPhase::Up) {
                _trackedPointer.reset();
            }
        }
        _lastPosition = event.Position;
        if (_handler) {
            _handler(event);
        }
    }
}

} // namespace Engine
