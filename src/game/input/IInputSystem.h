#pragma once

#include "core/events/EventHandler.h"
#include "game/input/PointerEventArgs.h"

namespace Game::Input {

// The game view's pointer events: presses, drags and releases that no UI element took. Subscribers remove what they
// added; a member handler is removed with a handler built anew from the same (object, member function):
//     inputSystem.SubscribePointerDown(EventSystem::Handler(this, &MainPanel::OnPointerDown));
class IInputSystem {
public:
    using PointerHandler = EventSystem::TypedHandler<PointerEventArgs>;

    virtual ~IInputSystem() = default;

    virtual void SubscribePointerDown(const PointerHandler& handler) = 0;
    virtual void UnsubscribePointerDown(const PointerHandler& handler) = 0;
    virtual void SubscribePointerDrag(const PointerHandler& handler) = 0;
    virtual void UnsubscribePointerDrag(const PointerHandler& handler) = 0;
    virtual void SubscribePointerUp(const PointerHandler& handler) = 0;
    virtual void UnsubscribePointerUp(const PointerHandler& handler) = 0;
};

} // namespace Game::Input
