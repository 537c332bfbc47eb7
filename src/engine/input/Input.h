#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

class World;

enum class PointerPhase { Down, Drag, Up };

// One pointer event in screen pixels (origin bottom-left, y up). Button: 0 primary, 1 secondary, 2 middle.
// PointerId: -1 for the mouse, 0, 1, ... for touches.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    int Button = 0;
    Vector2 Position;
    int PointerId = -1;
};

// Keys the game reads for debug shortcuts: the letters, plus a few named keys.
enum class KeyCode : int {
    None = 0,
    A = 'A',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Space = 256,
    Escape,
    Return,
};

// The input queue of one world. The front end (or a test) queues events at any time; the frame's input step
// delivers them in order to the pointer handler (the UI's router, which passes what no UI element takes to the game
// world) and records key-downs, which GetKeyDown reports for the rest of that frame.
class Input {
public:
    explicit Input(World& world) : _world(&world) {}

    void QueuePointer(const PointerEvent& event) { _queuedPointers.push_back(event); }
    void QueuePointerDown(Vector2 position, int button = 0, int pointerId = -1) {
        QueuePointer({PointerPhase::Down, button, position, pointerId});
    }
    void QueuePointerDrag(Vector2 position, int button = 0, int pointerId = -1) {
        QueuePointer({PointerPhase::Drag, button, position, pointerId});
    }
    void QueuePointerUp(Vector2 position, int button = 0, int pointerId = -1) {
        QueuePointer({PointerPhase::Up, button, position, pointerId});
    }
    void QueueKeyDown(KeyCode key) { _queuedKeys.push_back(key); }

    // True during the frame whose input step delivered a key-down of key.
    // Asked for several keys by game code every frame, and almost every frame has none: inline, so that is a test.
    bool GetKeyDown(KeyCode key) const {
        return !_keysDownThisFrame.empty() &&
               std::find(_keysDownThisFrame.begin(), _keysDownThisFrame.end(), key) != _keysDownThisFrame.end();
    }

    // With multi-touch off (the default), only one pointer is tracked: while one is down, events of other pointer
    // ids are dropped.
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    using PointerHandler = std::function<void(const PointerEvent&)>;
    // One handler receives every delivered pointer event; the UI installs its router here. Returns the previous one.
    PointerHandler SetPointerHandler(PointerHandler handler);

    bool IsPointerDown() const { return _trackedPointer.has_value(); }
    Vector2 LastPointerPosition() const { return _lastPosition; }

    // Called by the frame loop's input step.
    void DispatchQueued();

private:
    [[maybe_unused]] World* _world; // the world this input belongs to, kept for its owner
    std::vector<PointerEvent> _queuedPointers;
    std::vector<KeyCode> _queuedKeys;
    std::vector<KeyCode> _keysDownThisFrame;
    PointerHandler _handler;
    bool _multiTouch = false;
    std::optional<int> _trackedPointer;
    Vector2 _lastPosition;
};

} // namespace Engine
