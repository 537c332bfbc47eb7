/*
 * Puts the camera back where it stood at the start whenever a level has loaded. Awake records the
 * position, Start resolves the event bus and subscribes, and OnLevelLoaded moves the camera back,
 * undoing any sliding done in the level before.
 */
#include "game/input/CameraController.h"

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

namespace Game::Input {

using EventSystem::Handler;

void CameraController::Awake() {
    // A camera given to the constructor is kept; the main camera fills in for a missing one.
    if (_camera.IsNone()) {
        _camera = Engine::Camera::Main(GetWorld());
    }
    if (Engine::Camera* camera = _camera.Get()) {
        _defaultCameraPosition = camera->GetTransform().Position();
    }
}

void CameraController::Start() {
    _eventBus = DependencyInjection::DependencyContainer::Instance().Resolve<EventSystem::EventBus>();
    if (_eventBus) {
        _eventBus->Subscribe<EventSystem::Events::OnLevelLoaded>(Handler(this, &CameraController::OnLevelLoaded));
    }
}

void CameraController::OnDestroy() {
    if (_eventBus) {
        _eventBus->Unsubscribe<EventSystem::Events::OnLevelLoaded>(Handler(this, &CameraController::OnLevelLoaded));
    }
}

void CameraController::OnLevelLoaded(const EventSystem::Events::OnLevelLoaded&) {
    if (Engine::Camera* camera = _camera.Get()) {
        camera->GetTransform().SetPosition(_defaultCameraPosition);
    }
}

} // namespace Game::Input
