/*
 * Passes the receiver's UI pointer events on to the game's own subscribers. Awake puts a listener
 * for down, drag and up on the trigger, and each goes through Relay, which packs the event with a
 * camera ray and calls the matching handler list.
 */
#include "game/input/InputSystem.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"

namespace Game::Input {

void InputSystem::Awake() {
    Engine::UI::EventTrigger* trigger = _eventTrigger.Get();
    if (!trigger) {
        return;
    }
    // The ids are kept because OnDestroy removes the listeners by them; the lambdas capture this
    // and must not outlive it.
    _downListener =
        trigger->OnPointerDown().AddListener([this](const Engine::PointerEvent& e) { Relay(_pointerDown, e); });
    _dragListener = trigger->OnDrag().AddListener([this](const Engine::PointerEvent& e) { Relay(_pointerDrag, e); });
    _upListener = trigger->OnPointerUp().AddListener([this](const Engine::PointerEvent& e) { Relay(_pointerUp, e); });
}

void InputSystem::OnDestroy() {
    if (Engine::UI::EventTrigger* trigger = _eventTrigger.Get()) {
        trigger->OnPointerDown().RemoveListener(_downListener);
        trigger->OnDrag().RemoveListener(_dragListener);
        trigger->OnPointerUp().RemoveListener(_upListener);
    }
}

void InputSystem::Relay(HandlerList<void(const PointerEventArgs&)>& handlers, const Engine::PointerEvent& event) {
    if (handlers.Count() == 0) {
        return;
    }
    PointerEventArgs args;
    args.Sender = this;
    args.Button = event.Button;
    args.PointerId = event.PointerId;
    args.ScreenPosition = event.Position;
    Engine::Camera* camera = _camera.Get();
    if (!camera) {
        camera = Engine::Camera::Main(GetWorld()); // an unwired input system looks through the main camera
    }
    // Without any camera the event still goes out, with the ray left at its default.
    if (camera) {
        args.Ray = camera->ScreenPointToRay(event.Position);
    }
    handlers.Invoke(args);
}

} // namespace Game::Input
