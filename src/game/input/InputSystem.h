#pragma once

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "game/input/HandlerList.h"
#include "game/input/IInputSystem.h"

namespace Engine {
class Camera;
struct PointerEvent;
namespace UI {
class EventTrigger;
}
} // namespace Engine

namespace Game::Input {

// Turns the pointer events of a full-screen UI receiver (an EventTrigger behind every other UI element) into the game
// view's PointerDown, PointerDrag and PointerUp, each with the ray of the game camera through the pointer. Every
// button and every pointer counts. Registered by the game scene's installer as IInputSystem.
//
// It starts listening to the receiver when its object is first active (wire the camera and the receiver before) and
// stops when it is destroyed.
class InputSystem final : public Engine::Component, public IInputSystem {
public:
    InputSystem() = default;
    InputSystem(Engine::Camera* camera, Engine::UI::EventTrigger* eventTrigger)
        : _camera(camera), _eventTrigger(eventTrigger) {}

    void SubscribePointerDown(const PointerHandler& handler) override { _pointerDown.Add(handler); }
    void UnsubscribePointerDown(const PointerHandler& handler) override { _pointerDown.Remove(handler); }
    void SubscribePointerDrag(const PointerHandler& handler) override { _pointerDrag.Add(handler); }
    void UnsubscribePointerDrag(const PointerHandler& handler) override { _pointerDrag.Remove(handler); }
    void SubscribePointerUp(const PointerHandler& handler) override { _pointerUp.Add(handler); }
    void UnsubscribePointerUp(const PointerHandler& handler) override { _pointerUp.Remove(handler); }

    // Subscribers per event, for tests and the debug panel.
    size_t PointerDownCount() const { return _pointerDown.Count(); }
    size_t PointerDragCount() const { return _pointerDrag.Count(); }
    size_t PointerUpCount() const { return _pointerUp.Count(); }

    Engine::Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(Engine::Camera* camera) { _camera = camera; }
    Engine::UI::EventTrigger* GetEventTrigger() const { return _eventTrigger.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Relay(HandlerList<void(const PointerEventArgs&)>& handlers, const Engine::PointerEvent& event);

    Engine::Handle<Engine::Camera> _camera;
    Engine::Handle<Engine::UI::EventTrigger> _eventTrigger;
    Engine::ListenerId _downListener = 0; // on the receiver
    Engine::ListenerId _dragListener = 0;
    Engine::ListenerId _upListener = 0;
    HandlerList<void(const PointerEventArgs&)> _pointerDown;
    HandlerList<void(const PointerEventArgs&)> _pointerDrag;
    HandlerList<void(const PointerEventArgs&)> _pointerUp;
};

} // namespace Game::Input
