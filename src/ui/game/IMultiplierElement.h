#pragma once

#include <functional>

#include "engine/core/ListenerList.h"

namespace Game::UI {

// A widget that sweeps a pointer over zones of reward multipliers and tells which multiplier lies under it. A screen
// that offers "stop the pointer for a bigger reward" listens to the change notification or reads GetMultiplier at
// the moment the player stops it.
class IMultiplierElement {
public:
    using MultiplierListener = std::function<void(float multiplier)>;

    virtual ~IMultiplierElement() = default;

    // Called with the new multiplier each time the one under the pointer changes. The listener is removed with the
    // id, by whoever added it, before it dies.
    virtual Engine::ListenerId SubscribeMultiplierChanged(MultiplierListener listener) = 0;
    virtual void UnsubscribeMultiplierChanged(Engine::ListenerId id) = 0;
    // Whether the pointer moves; false holds it where it is.
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    virtual float GetMultiplier() const = 0;
};

} // namespace Game::UI
