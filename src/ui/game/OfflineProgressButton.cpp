/*
 * Ties a toggle to the offline progress setting: Awake loads it from the current preferences,
 * OnClick writes back the state the toggle then has, and UpdateUi mirrors that state in the
 * picture.
 */
#include "ui/game/OfflineProgressButton.h"

#include "app/OfflineProgress.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"

namespace Game::UI {

void OfflineProgressButton::Awake() {
    ToggleButton::Awake();
    SetIsEnabled(App::OfflineProgress::IsEnabled(Engine::Preferences::Current()));
}

void OfflineProgressButton::OnClick() {
    App::OfflineProgress::SetEnabled(Engine::Preferences::Current(), IsEnabled());
}

void OfflineProgressButton::UpdateUi() {
    if (Engine::GameObject* disabled = _disabledImage.Get()) {
        disabled->SetActive(!IsEnabled());
    }
}

} // namespace Game::UI
