/*
 * Connects a toggle to one player setting, which subclasses read and write through Stored and
 * Store. Awake has to settle the player data before it asks for the stored value, and later clicks
 * write through the same pointer.
 */
#include "ui/game/PlayerSettingToggle.h"

#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"

namespace Game::UI {

void PlayerSettingToggle::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
}

void PlayerSettingToggle::Awake() {
    ToggleButton::Awake();
    if (!_playerData) {
        _playerData =
            DependencyInjection::DependencyContainer::Instance().Resolve<Scripts::Core::Interfaces::IPlayerData>();
    }
    // Without player data the toggle starts off, and OnClick then stores nothing.
    SetIsEnabled(_playerData && Stored(*_playerData));
}

void PlayerSettingToggle::OnClick() {
    if (_playerData) {
        Store(*_playerData, IsEnabled());
    }
}

void PlayerSettingToggle::UpdateUi() {
    if (Engine::GameObject* disabled = _disabledImage.Get()) {
        disabled->SetActive(!IsEnabled());
    }
}

} // namespace Game::UI
