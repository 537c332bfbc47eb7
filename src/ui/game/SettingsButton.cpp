/*
 * Stretches a background between its laid-out height and a longer one as the toggle switches.
 * Awake measures the closed length, UpdateUi glides to the length of the current state, and
 * SetEnabled jumps there. Both routes go through SetCurrentLength, which keeps the stored length
 * and the drawn height together.
 */
#include "ui/game/SettingsButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

void SettingsButton::Awake() {
    ToggleButton::Awake();
    if (Engine::UI::Image* background = _background.Get()) {
        if (auto* rect = background->GetComponent<Engine::UI::RectTransform>()) {
            _backgroundRectTransform = rect;
            _backgroundInitialSize = rect->SizeDelta();
            // The height found here becomes the closed length, so it has to be read before the
            // background is stretched.
            _currentLength = _actualLength = rect->Size().y;
        }
    }
}

void SettingsButton::ApplyHeight(float length) {
    if (Engine::UI::RectTransform* rect = _backgroundRectTransform.Get()) {
        // Only the drawn height is rounded; _currentLength keeps its fraction. A length of 150.6
        // draws 151 and stays 150.6.
        rect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, std::nearbyint(length));
    }
}

void SettingsButton::SetCurrentLength(float length) {
    _currentLength = length;
    ApplyHeight(length);
}

void SettingsButton::UpdateUi() {
    // Two glides would both write the length, so the running one goes first. The new one starts
    // from the length reached: switched off at 180 on the way from 100 to 230, it runs from 180
    // back to 100 over the full duration.
    _tween.Kill();
    const bool on = IsEnabled();
    const float target = on ? _enabledLength : _actualLength;
    Engine::Handle<SettingsButton> self(this);
    // Both callbacks go through a handle, so a step after the button is destroyed reads 0 and
    // writes nothing.
    _tween = GetWorld().GetSystem<Engine::TweenManager>().To([self] { return self ? self->_currentLength : 0.0f; },
                                                             [self](float length) {
                                                                 if (SettingsButton* button = self.Get()) {
                                                                     button->SetCurrentLength(length);
                                                                 }
                                                             },
                                                             target, _duration);
    _tween.SetEase(on ? _enableEase : _disablEase).SetUnscaledTime().SetTarget(this);
}

void SettingsButton::OnDisable() {
    ToggleButton::OnDisable();
    _tween.Kill();
    SetEnabled(false);
}

void SettingsButton::SetEnabled(bool isEnabled) {
    SetIsEnabled(isEnabled);
    // The length goes with the height: a glide that starts later starts from where the background really is, not
    // from where an interrupted one had left it.
    SetCurrentLength(isEnabled ? _enabledLength : _actualLength);
}

} // namespace Game::UI
