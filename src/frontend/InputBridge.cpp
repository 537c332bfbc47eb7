/*
 * Translates SDL events into queued pointer and key input, following a single pointer from press
 * to lift. Handle filters each event against _source, which records who holds the pointer, then
 * passes window positions to Press, Move or Lift. Those convert the position to engine screen
 * coordinates and queue it. Press claims the pointer, and Lift or ReleasePointer gives it up.
 */
#include "frontend/InputBridge.h"

namespace Frontend {

Engine::KeyCode InputBridge::MapKey(SDL_Keycode key) {
    // SDL's letter codes are consecutive, and this relies on the engine's being so too: SDLK_c is
    // 2 past SDLK_a and becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::A) + (key - SDLK_a));
    }
    switch (key) {
    case SDLK_SPACE:
        return Engine::KeyCode::Space;
    case SDLK_ESCAPE:
        return Engine::KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Engine::KeyCode::Return;
    default:
        return Engine::KeyCode::None;
    }
}

Engine::Vector2 InputBridge::FingerPoint(float x, float y) const {
    return {x * _mapping.Window.x, y * _mapping.Window.y};
}

void InputBridge::Press(Engine::Vector2 window, Source source, int pointer, Engine::Input& input) {
    const Engine::Vector2 screen = _mapping.WindowToScreen(window);
    // Returning before _source is set leaves the pointer unclaimed, so the motion and release that
    // follow a press on the bars are ignored as well.
    if (!_mapping.IsOnScreen(screen)) {
        return;
    }
    _source = source;
    _pointer = pointer;
    _last = screen;
    input.QueuePointerDown(screen, 0, pointer);
}

void InputBridge::Move(Engine::Vector2 window, Engine::Input& input) {
    _last = _mapping.WindowToScreen(window);
    input.QueuePointerDrag(_last, 0, _pointer);
}

void InputBridge::Lift(Engine::Vector2 window, Engine::Input& input) {
    _last = _mapping.WindowToScreen(window);
    input.QueuePointerUp(_last, 0, _pointer);
    _source = Source::None;
}

// There is no event to take a position from, so the lift is queued at _last. Clearing _source
// makes the real release, if it still arrives, count for nothing; a second call does nothing
// either.
void InputBridge::ReleasePointer(Engine::Input& input) {
    if (_source != Source::None) {
        input.QueuePointerUp(_last, 0, _pointer);
        _source = Source::None;
    }
}

bool InputBridge::Handle(const SDL_Event& event, Engine::Input& input) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        // A press while another pointer is down queues nothing, yet still counts as handled.
        if (_source == Source::None) {
            Press({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, Source::Mouse,
                  MOUSE_POINTER, input);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || _source != Source::Mouse) {
            return false;
        }
        Move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, input);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            _source != Source::Mouse) {
            return false;
        }
        Lift({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, input);
        return true;
    case SDL_FINGERDOWN:
        if (_source == Source::None) {
            // Stored even if Press then rejects the point; the id is compared only while _source
            // is Finger.
            _finger = event.tfinger.fingerId;
            Press(FingerPoint(event.tfinger.x, event.tfinger.y), Source::Finger, TOUCH_POINTER, input);
        }
        return true;
    case SDL_FINGERMOTION:
        // A second finger has another id, so it can neither drag nor lift the pointer the first
        // one holds.
        if (_source != Source::Finger || event.tfinger.fingerId != _finger) {
            return false;
        }
        Move(FingerPoint(event.tfinger.x, event.tfinger.y), input);
        return true;
    case SDL_FINGERUP:
        if (_source != Source::Finger || event.tfinger.fingerId != _finger) {
            return false;
        }
        Lift(FingerPoint(event.tfinger.x, event.tfinger.y), input);
        return true;
    case SDL_KEYDOWN: {
        const Engine::KeyCode key = MapKey(event.key.keysym.sym);
        // Holding a key makes SDL repeat the key-down event; just the first one is queued.
        if (event.key.repeat || key == Engine::KeyCode::None) {
            return false;
        }
        input.QueueKeyDown(key);
        return true;
    }
    default:
        return false;
    }
}

} // namespace Frontend
