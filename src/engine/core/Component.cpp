/*
 * Keeps a component's enable and disable hooks in step with its effective state. SetEnabled leads
 * to RefreshEnabledState, which acts only on a change and queues a component that has not started.
 * InvokeStart then runs Start once.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    RefreshEnabledState();
}

void Component::InvokeAwake() {
    if (_awakened) {
        return;
    }
    _awakened = true;
    Awake();
}

void Component::RefreshEnabledState() {
    const bool shouldBeEnabled = _enabled && !_destroyMarked && _gameObject->ActiveInHierarchy();
    if (shouldBeEnabled == _enableInvoked) {
        return;
    }
    // Set before the hooks run, so an OnEnable that disables its own component gets a matching
    // OnDisable.
    _enableInvoked = shouldBeEnabled;
    if (shouldBeEnabled) {
        OnEnable();
        if (!_started) {
            GetWorld().QueueStart(*this);
        } else {
            GetWorld().ComponentEnabled(*this);
        }
    } else {
        OnDisable();
        GetWorld().UnlistAll(*this); // out of the per-frame lists at once, also while one is walked
    }
}

void Component::InvokeStart() {
    // A component disabled while queued is skipped here, and is queued again when next enabled.
    if (_started || !IsActiveAndEnabled()) {
        return;
    }
    _started = true;
    GetWorld().NoteTickers(*this);
    Start();
}

} // namespace Engine
