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
    const Engine::Vector3 screen = camera->WorldToScreenPoint(followed->Position() + offset);
    if (screen.z > 0) {
        rect->SetScreenPosition({screen.x, screen.y});
    }
}

} // namespace Game::Entities
