/*
 * Keeps an on/off state that flips on each click of a button, listening from OnEnable to
 * OnDisable.
 */
#include "ui/game/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Game::UI {

void ToggleButton::Awake() {
    if (!_button) {
        _button = GetComponent<Engine::UI::Button>();
    }
}

void ToggleButton::OnEnable() {
    // A listener id of 0 means none is attached; a second listener would flip the state back.
    if (Engine::UI::Button* button = _button.Get(); button && _clickListener == 0) {
        Engine::Handle<ToggleButton> self(this);
        _clickListener = button->OnClick().AddListener([self] {
            if (ToggleButton* toggle = self.Get()) {
                toggle->HandleClick();
            }
        });
    }
    UpdateUi();
}

void ToggleButton::OnDisable() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
    _clickListener = 0;
}

void ToggleButton::HandleClick() {
    // Flipped first, so both hooks already see the new state.
    _isEnabled = !_isEnabled;
    OnClick();
    UpdateUi();
}

} // namespace Game::UI
