#include "ui/game/HapticButton.h"

#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"

namespace Game::UI {

void HapticButton::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
}

void HapticButton::Awake() {
    ToggleButton::Awake();
    if (!_playerData) {
        _playerData =
            DependencyInjection::DependencyContainer::Instance().Resolve<Scripts::Core::Interfaces::IPlayerData>();
    }
    SetIsEnabled(_playerData && _playerData->HapticEnabled());
}

void HapticButton::OnClick() {
    if (_playerData) {
        _playerData->SetHapticEnabled(IsEnabled());
    }
}

void HapticButton::UpdateUi() {
    if (Engine::GameObject* disabled = _disabledImage.Get()) {
        disabled->SetActive(!IsEnabled());
    }
}

} // namespace Game::UI
