/*
 * Plays a press as two tweens in sequence on the object's own height, to posToY and back to
 * posDefaultY. Both heights are read once, by Start or the first press, and reading and writing
 * pick the same coordinate, anchored or local.
 */
#include "ui/game/ButtonClickAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

namespace {

// The height a press moves, on a UI element's anchored position or a plain object's local position.
void SetHeight(Engine::GameObject& object, float y) {
    if (auto* rect = object.GetComponent<Engine::UI::RectTransform>()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    } else {
        Engine::Transform& transform = object.GetTransform();
        Engine::Vector3 position = transform.LocalPosition();
        position.y = y;
        transform.SetLocalPosition(position);
    }
}

} // namespace

float ButtonClickAnimation::HeightOf(const Engine::Transform& transform) {
    if (const auto* rect = transform.GetComponent<Engine::UI::RectTransform>()) {
        return rect->AnchoredPosition().y;
    }
    return transform.LocalPosition().y;
}

void ButtonClickAnimation::Start() {
    ReadReferencePoints();
}

// Also on the first press, which may come before Start in the frame the button first shows.
void ButtonClickAnimation::ReadReferencePoints() {
    if (_read) {
        return;
    }
    // Set before the handles are looked at: a missing reference point leaves its height at 0 and
    // is not tried again.
    _read = true;
    if (const Engine::Transform* from = fromTransform.Get()) {
        posDefaultY = HeightOf(*from);
    }
    if (const Engine::Transform* to = toTransform.Get()) {
        posToY = HeightOf(*to);
    }
}

void ButtonClickAnimation::PlayButtonAnimation() {
    ReadReferencePoints();
    // Two sequences would otherwise write the same height. The return goes to the stored
    // posDefaultY, not to the height found at the press, so rapid presses cannot shift the resting
    // place.
    seq.Kill();
    auto& tweens = GetWorld().GetSystem<Engine::TweenManager>();
    // The tweens hold a handle, so one that outlives the object reads 0 and writes nothing.
    Engine::Handle<Engine::GameObject> self(&GetGameObject());
    const auto height = [self] { return self ? HeightOf(self->GetTransform()) : 0.0f; };
    const auto setHeight = [self](float y) {
        if (Engine::GameObject* object = self.Get()) {
            SetHeight(*object, y);
        }
    };
    seq = tweens.CreateSequence();
    seq.Append(tweens.To(height, setHeight, posToY, PRESS_SECONDS))
        .Append(tweens.To(height, setHeight, posDefaultY, PRESS_SECONDS));
    seq.SetUnscaledTime().SetTarget(this);
}

} // namespace Game::UI
