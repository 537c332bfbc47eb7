/*
 * Splits the pointer's x range into equal zones at creation, then lets an endless back-and-forth
 * tween move the pointer while the widget is enabled. The current zone is not stored:
 * GetMultiplier works it out from the pointer's x on each call, and OnTweenStep compares the
 * result with _lastMultiplier to decide whether listeners hear of it. Zone i pairs with
 * _multipliers[i], so the two vectors must keep the same length.
 */
#include "ui/game/HorizontalMultiplierElement.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

HorizontalMultiplierElement::HorizontalMultiplierElement(MultiplierElementParts parts,
                                                         HorizontalMultiplierSettings settings)
    : MultiplierElement(std::move(parts)), _settings(settings) {}

void HorizontalMultiplierElement::OnCreated() {
    // Cleared so that a repeated call replaces the zones; appending would break their pairing with
    // _multipliers.
    _multiplierRanges.clear();
    const size_t count = _multipliers.size();
    if (count > 0) {
        // With -100 to 100 and four multipliers the width is 50, which gives (-100, -50), (-50,
        // 0), (0, 50) and (50, 100).
        const float width = (_settings.maxX - _settings.minX) / static_cast<float>(count);
        // Each border from the start rather than by adding widths up, and the last zone ends exactly at MaxX:
        // summed widths fall short of it, and the pointer at its turn would read as in no zone.
        for (size_t i = 0; i < count; ++i) {
            const float from = _settings.minX + width * static_cast<float>(i);
            const float to = i + 1 == count ? _settings.maxX : _settings.minX + width * static_cast<float>(i + 1);
            _multiplierRanges.push_back({from, to});
        }
    }
    MultiplierElement::OnCreated();
}

void HorizontalMultiplierElement::OnEnable() {
    Engine::UI::RectTransform* arrow = _arrow.Get();
    if (!arrow) {
        return;
    }
    arrow->SetAnchoredPosition({_settings.minX, arrow->AnchoredPosition().y});
    // Read after the pointer is back at minX, so the starting zone counts as already reported.
    _lastMultiplier = GetMultiplier();
    Engine::Handle<Engine::UI::RectTransform> pointer(arrow);
    Engine::Handle<HorizontalMultiplierElement> self(this);
    // Being speed based, the tween takes units per second where a duration would stand: at the
    // default 10, one sweep over 200 units lasts 20 seconds. The callbacks look their handles up
    // on each call and do nothing once the object is gone.
    _tween = Engine::Tweens::To(
                 [pointer] {
                     const Engine::UI::RectTransform* rect = pointer.Get();
                     return rect ? rect->AnchoredPosition().x : 0.0f;
                 },
                 [pointer](float x) {
                     if (Engine::UI::RectTransform* rect = pointer.Get()) {
                         rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                     }
                 },
                 _settings.maxX, _settings.speed)
                 .SetSpeedBased()
                 .SetEase(_settings.ease)
                 .SetLoops(-1, Engine::LoopType::Yoyo)
                 .SetTarget(&arrow->GetGameObject())
                 .OnUpdate([self] {
                     if (HorizontalMultiplierElement* element = self.Get()) {
                         element->OnTweenStep();
                     }
                 });
}

void HorizontalMultiplierElement::OnDisable() {
    // With -1 loops the tween does not end by itself, so it is killed here.
    if (_tween.IsActive()) {
        _tween.Kill();
    }
    _tween = Engine::Tween();
}

void HorizontalMultiplierElement::OnTweenStep() {
    const float multiplier = GetMultiplier();
    // Compares multipliers, not zones: crossing between two neighbours that both carry 2 raises
    // nothing.
    if (multiplier != _lastMultiplier) {
        _lastMultiplier = multiplier;
        OnMultiplierChanged(multiplier);
    }
}

bool HorizontalMultiplierElement::IsActive() const {
    return _tween.IsPlaying();
}

void HorizontalMultiplierElement::SetIsActive(bool active) {
    if (!_tween.IsActive()) {
        return;
    }
    if (active) {
        _tween.Play();
    } else {
        _tween.Pause();
    }
}

float HorizontalMultiplierElement::GetMultiplier() const {
    const Engine::UI::RectTransform* arrow = _arrow.Get();
    if (!arrow) {
        return 1;
    }
    const float x = arrow->AnchoredPosition().x;
    for (size_t i = 0; i < _multiplierRanges.size(); ++i) {
        if (_multiplierRanges[i].x <= x && x <= _multiplierRanges[i].y) {
            return _multipliers[i];
        }
    }
    return 1;
}

} // namespace Game::UI
