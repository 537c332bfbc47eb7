#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
}

namespace EventSystem {
class EventBus;
namespace Events {
struct OnLevelLoaded;
}
} // namespace EventSystem

namespace Game::Input {

// Puts the camera back where it started for every level: remembers the main camera's position when created, and
// moves the camera there on each OnLevelLoaded from its first frame on (the first level's load, during the scene's
// set-up, finds the camera there already).
class CameraController final : public Engine::Component {
public:
    CameraController() = default;
    explicit CameraController(Engine::Camera* camera) : _camera(camera) {}

    Engine::Vector3 DefaultCameraPosition() const { return _defaultCameraPosition; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded(const EventSystem::Events::OnLevelLoaded& event);

    Engine::Handle<Engine::Camera> _camera; // the main camera unless wired
    EventSystem::EventBus* _eventBus = nullptr;
    Engine::Vector3 _defaultCameraPosition;
};

} // namespace Game::Input
