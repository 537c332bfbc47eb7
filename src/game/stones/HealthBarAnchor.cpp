#include "game/stones/HealthBarAnchor.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Game::Entities {

void HealthBarAnchor::LateUpdate() {
    if (const uint64_t freed = Engine::Object::FreedCount();
        freed != _resolvedAt || !(target == _resolvedTarget) || !(bar == _resolvedBar)) {
        _resolvedAt = freed;
        _resolvedTarget = target;
        _resolvedBar = bar;
        _followed = target.Get();
        _rect = bar.Get();
        _placedCanvas = _placed.Canvas.Get();
    }
    Engine::Transform* followed = _followed;
    Engine::UI::RectTransform* rect = _rect;
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!followed || !rect || !camera) {
        return;
    }
    const uint64_t placement = followed->PlacementVersion();
    const uint64_t view = camera->ViewVersion();
    bool projectedAgain = false;
    if (placement != _projectedPlacement || view != _projectedView || !(offset == _projectedOffset)) {
        _projected = camera->WorldToScreenPoint(followed->Position() + offset);
        _projectedPlacement = placement;
        _projectedView = view;
        _projectedOffset = offset;
        projectedAgain = true;
    }
    const Engine::Vector3 screen = _projected;
    if (screen.z <= 0) {
        return;
    }
    const Engine::Vector2 screenSize = GetWorld().ScreenSize();
    if (!projectedAgain && StillPlaced(*rect, screenSize)) {
        return;
    }
    rect->SetScreenPosition({screen.x, screen.y});
    RememberPlacement(*rect, screenSize);
}

bool HealthBarAnchor::StillPlaced(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) const {
    if (!_placed.Known || !(_placed.Point == Engine::Vector2{_projected.x, _projected.y}) ||
        !(_placed.ScreenSize == screenSize) || rect.GetTransform().GetParent() != _placed.Parent) {
        return false;
    }
    const Engine::UI::Canvas* canvas = _placedCanvas;
    if (!canvas || !(canvas->ReferenceResolution() == _placed.Reference) ||
        canvas->MatchWidthOrHeight() != _placed.Match) {
        return false;
    }
    return rect.AnchorMin() == _placed.AnchorMin && rect.AnchorMax() == _placed.AnchorMax &&
           rect.Pivot() == _placed.Pivot && rect.AnchoredPosition() == _placed.Anchored;
}

void HealthBarAnchor::RememberPlacement(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) {
    const Engine::Transform* parent = rect.GetTransform().GetParent();
    Engine::UI::Canvas* canvas = parent ? parent->GetGameObject().GetComponent<Engine::UI::Canvas>() : nullptr;
    if (!canvas || rect.GetGameObject().GetComponent<Engine::UI::Canvas>()) {
        _placed.Known = false;
        return;
    }
    _placedCanvas = canvas;
    _placed = {parent,
               canvas,
               canvas->ReferenceResolution(),
               canvas->MatchWidthOrHeight(),
               screenSize,
               {_projected.x, _projected.y},
               rect.AnchorMin(),
               rect.AnchorMax(),
               rect.Pivot(),
               rect.AnchoredPosition(),
               true};
}

} // namespace Game::Entities
