#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/game/ToggleButton.h"

namespace Engine::UI {
class Image;
class RectTransform;
} // namespace Engine::UI

namespace Game::UI {

// The settings toggle, whose background stretches down to make room for the sound and haptics toggles while it is
// on: its height glides from the length it was laid out with to the enabled length and back, over the duration on
// real time. Disabling it (the game panel closing) snaps it back shut.
class SettingsButton final : public ToggleButton {
public:
    static constexpr float DEFAULT_ENABLED_LENGTH = 230; // canvas units
    static constexpr float DEFAULT_DURATION = 0.5f;      // seconds

    SettingsButton() = default;
    explicit SettingsButton(Engine::UI::Image* background, float enabledLength = DEFAULT_ENABLED_LENGTH)
        : _background(background), _enabledLength(enabledLength) {}

    float CurrentLength() const { return _currentLength; }
    // Also resizes the background: its height becomes the length rounded to the nearest integer (halves to even),
    // along the vertical axis with its current anchors.
    void SetCurrentLength(float length);
    float EnabledLength() const { return _enabledLength; }
    float ActualLength() const { return _actualLength; }

    // Sets the state and puts the background at once at its length for it.
    void SetEnabled(bool isEnabled);

    void SetEases(Engine::Ease enableEase, Engine::Ease disableEase) {
        _enableEase = enableEase;
        _disablEase = disableEase;
    }
    void SetDuration(float seconds) { _duration = seconds; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnClick() override {}
    // Glides the background to the length of the current state.
    void UpdateUi() override;

private:
    void ApplyHeight(float length);

    Engine::Handle<Engine::UI::Image> _background;
    Engine::Ease _enableEase = Engine::Ease::Linear;
    Engine::Ease _disablEase = Engine::Ease::Linear;
    float _duration = DEFAULT_DURATION;
    Engine::Handle<Engine::UI::RectTransform> _backgroundRectTransform;
    Engine::Vector2 _backgroundInitialSize;
    float _currentLength = 0;
    float _actualLength = 0; // the height it was laid out with: its length while off
    float _enabledLength = DEFAULT_ENABLED_LENGTH;
    Engine::Tween _tween;
};

} // namespace Game::UI
