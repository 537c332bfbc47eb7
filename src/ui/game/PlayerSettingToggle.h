#pragma once

#include "core/di/IInjectable.h"
#include "engine/core/Object.h"
#include "ui/game/ToggleButton.h"

namespace Engine {
class GameObject;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}

namespace Game::UI {

// An on/off toggle for one of the player's stored settings: starts from the stored value, stores every flip, and
// shows its "off" picture exactly while the setting is off. The player data is injected, or else taken from the
// dependency container when the toggle is created. Subclasses say which stored value it is.
class PlayerSettingToggle : public ToggleButton, public DependencyInjection::IInjectable {
public:
    PlayerSettingToggle() = default;
    explicit PlayerSettingToggle(Engine::GameObject* disabledImage) : _disabledImage(disabledImage) {}

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void Awake() override;
    void OnClick() override;
    void UpdateUi() override;

    virtual bool Stored(const Scripts::Core::Interfaces::IPlayerData& playerData) const = 0;
    virtual void Store(Scripts::Core::Interfaces::IPlayerData& playerData, bool enabled) const = 0;

private:
    Engine::Handle<Engine::GameObject> _disabledImage;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
};

} // namespace Game::UI
