#pragma once

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "frontend/ScreenMapping.h"

namespace Frontend {

// Turns SDL's mouse, touch and key events into the engine's input queue. The left mouse button is the finger; other
// buttons are not used. One pointer at a time, as the game plays with one finger: while the mouse or a finger is
// down, other fingers and the mouse are ignored until it lifts. Touches count as pointer 0, the mouse as -1. Mouse
// events that SDL makes up from touches are ignored (the touches themselves come through). A press over the bars
// around a fixed-size screen is ignored; drags and the release of a press go through wherever they are.
// Keys: the letters, space, escape and return, without auto-repeat.
class InputBridge {
public:
    static constexpr int MOUSE_POINTER = -1;
    static constexpr int TOUCH_POINTER = 0;

    // How window points map onto the engine's screen; the shell sets it whenever the window changes.
    void SetMapping(const ScreenMapping& mapping) { _mapping = mapping; }
    const ScreenMapping& Mapping() const { return _mapping; }

    // Queues what the event means to the game; true when it was input this bridge used.
    bool Handle(const SDL_Event& event, Engine::Input& input);
    // Lifts a pointer that is down, at its last position (the window lost focus mid-drag, say).
    void ReleasePointer(Engine::Input& input);

    bool IsPointerDown() const { return _source != Source::None; }
    Engine::Vector2 LastPosition() const { return _last; }

    static Engine::KeyCode MapKey(SDL_Keycode key); // None for keys the game does not read

private:
    enum class Source { None, Mouse, Finger };

    void Press(Engine::Vector2 window, Source source, int pointer, Engine::Input& input);
    void Move(Engine::Vector2 window, Engine::Input& input);
    void Lift(Engine::Vector2 window, Engine::Input& input);
    Engine::Vector2 FingerPoint(float x, float y) const; // SDL gives finger positions as shares of the window

    ScreenMapping _mapping = ScreenMapping::Make({1, 1}, {1, 1});
    Source _source = Source::None;
    SDL_FingerID _finger = 0;
    int _pointer = MOUSE_POINTER;
    Engine::Vector2 _last; // engine screen
};

} // namespace Frontend
