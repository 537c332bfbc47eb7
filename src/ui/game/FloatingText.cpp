/*
 * Lets a pooled label drift by a distance and then return to its pool. One tween, kept in _float,
 * does the moving: on the anchored position if the object has a RectTransform, on the transform
 * otherwise. Its completion recycles the label, and recycling stops the tween.
 */
#include "ui/game/FloatingText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void FloatingText::Awake() {
    if (!_text) {
        _text = GetComponent<Engine::UI::Text>();
    }
}

std::string FloatingText::text() const {
    const Engine::UI::Text* label = _text.Get();
    return label ? label->GetText() : std::string();
}

void FloatingText::SetText(std::string value) {
    if (Engine::UI::Text* label = _text.Get()) {
        label->SetText(std::move(value));
    }
}

void FloatingText::SetColor(Engine::Color color) {
    if (Engine::UI::Text* label = _text.Get()) {
        label->SetColor(color);
    }
}

void FloatingText::Float(Engine::Vector3 delta, float duration, Engine::Ease ease) {
    // A drift still running would pull against the new one and recycle the label when it ended,
    // halfway through the new drift.
    _float.Kill();
    if (auto* rect = GetComponent<Engine::UI::RectTransform>()) {
        Engine::Handle<Engine::UI::RectTransform> target(rect);
        _float = GetWorld().GetSystem<Engine::TweenManager>().To(
            [target] {
                const Engine::Vector2 at = target ? target->AnchoredPosition() : Engine::Vector2{};
                return Engine::Vector3{at.x, at.y, 0};
            },
            [target](Engine::Vector3 at) {
                if (Engine::UI::RectTransform* moved = target.Get()) {
                    moved->SetAnchoredPosition({at.x, at.y});
                }
            },
            Engine::Vector3{delta.x, delta.y, 0}, duration);
        _float.SetTarget(rect);
    } else {
        _float = Engine::Tweens::Move(GetTransform(), delta, duration);
    }
    Engine::Handle<FloatingText> self(this);
    _float.SetRelative().SetEase(ease).OnComplete([self] {
        // A label that came from no pool stays where its drift ended.
        if (FloatingText* floating = self.Get(); floating && floating->GetPool()) {
            floating->Recycle();
        }
    });
}

void FloatingText::OnRecycled() {
    BasePoolObject::OnRecycled();
    // A tween left running would go on moving the label after the pool had handed it out again.
    _float.Kill();
}

} // namespace Game::UI
