#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class RectTransform;
}

namespace Game::UI {

// A bar that shows a fraction by its width: the value in [0, 1] times the full length, in whole canvas units.
class SlicedSlider final : public Engine::Component {
public:
    static constexpr float DEFAULT_LENGTH = 350; // canvas units

    SlicedSlider() = default;
    explicit SlicedSlider(float actualLength) : actualLength(actualLength) {}

    float Value() const { return value; }
    float ActualLength() const { return actualLength; }
    // value = v; the width becomes clamp(v, 0, 1) × the full length rounded to the nearest integer (halves to even),
    // set along the horizontal axis with the current anchors. A value that is not a number shows an empty bar.
    void SetValue(float v);

protected:
    void Awake() override;

private:
    float value = 0;
    float actualLength = DEFAULT_LENGTH;
    Engine::Handle<Engine::UI::RectTransform> _rectTransform;
};

} // namespace Game::UI
