#include "game/stones/HealthBarAnchor.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Game::Entities {

void HealthBarAnchor::LateUpdate() {
    Engine::Transform* followed = target.Get();
    Engine::UI::RectTransform* rect = bar.Get();
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!followed || !rect || !camera) {
        return;
    }
    const uint64_t placement = followed->PlacementVersion();
    const uint64_t view = camera->ViewVersion();
    if (placement != _projectedPlacement || view != _projectedView || !(offset == _projectedOffset)) {
        _projected = camera->WorldToScreenPoint(followed->Position() + offset);
        _projectedPlacement = placement;
        _projectedView = view;
        _projectedOffset = offset;
    }
    const Engine::Vector3 screen = _projected;
    if (screen.z > 0) {
        rect->SetScreenPosition({screen.x, screen.y});
    }
}

} // namespace Game::Entities
