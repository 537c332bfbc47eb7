#include "ui/game/SoundButton.h"

#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"

namespace Game::UI {

void SoundButton::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
}

void SoundButton::Awake() {
    ToggleButton::Awake();
    if (!_playerData) {
        _playerData =
            DependencyInjection::DependencyContainer::Instance().Resolve<Scripts::Core::Interfaces::IPlayerData>();
    }
    SetIsEnabled(_playerData && _playerData->SoundEnabled());
}

void SoundButton::OnClick() {
    if (_playerData) {
        _playerData->SetSoundEnabled(IsEnabled());
    }
}

void SoundButton::UpdateUi() {
    if (Engine::GameObject* disabled = _disabledImage.Get()) {
        disabled->SetActive(!IsEnabled());
    }
}

} // namespace Game::UI
