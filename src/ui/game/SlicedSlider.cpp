/*
 * Turns a fraction into the width of a bar. The rect is looked up in Awake or by the first
 * SetValue, whichever comes first, so a value can be set before Awake has run.
 */
#include "ui/game/SlicedSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

void SlicedSlider::Awake() {
    if (!_rectTransform) {
        _rectTransform = GetComponent<Engine::UI::RectTransform>();
    }
}

void SlicedSlider::SetValue(float v) {
    value = v;
    if (!_rectTransform) {
        _rectTransform = GetComponent<Engine::UI::RectTransform>();
    }
    Engine::UI::RectTransform* rect = _rectTransform.Get();
    if (!rect) {
        return;
    }
    // NaN needs its own case because clamp would pass it through. With a length of 350, 0.25 gives
    // 87.5 and draws 88, while 1.4 draws the full 350 though Value() still returns 1.4.
    const float fraction = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    rect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, std::nearbyint(fraction * actualLength));
}

} // namespace Game::UI
