#pragma once

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Game::UI {

// Base of the on/off buttons: each click flips IsEnabled, then OnClick stores or acts on it and UpdateUi shows it.
// The button is the one on its own scene object unless the builder gives another. Clicks are heard only while the
// toggle is enabled, and every enable shows the current state.
//
// Subclasses that override a hook call the base first.
class ToggleButton : public Engine::Component {
public:
    bool IsEnabled() const { return _isEnabled; }
    Engine::UI::Button* GetButton() const { return _button.Get(); }
    void SetButton(Engine::UI::Button* button) { _button = button; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnClick() = 0;
    virtual void UpdateUi() = 0;

    void SetIsEnabled(bool isEnabled) { _isEnabled = isEnabled; }

private:
    void HandleClick();

    Engine::Handle<Engine::UI::Button> _button;
    Engine::ListenerId _clickListener = 0;
    bool _isEnabled = false;
};

} // namespace Game::UI
