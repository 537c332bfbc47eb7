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

// The haptics on/off toggle: starts from the stored HapticEnabled, stores every flip, and shows its "off" picture
// exactly while haptics are off. The player data is injected, or else taken from the dependency container when the
// toggle is created.
class HapticButton final : public ToggleButton, public DependencyInjection::IInjectable {
public:
    HapticButton() = default;
    explicit HapticButton(Engine::GameObject* disabledImage) : _disabledImage(disabledImage) {}

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void Awake() override;
    void OnClick() override;
    void UpdateUi() override;

private:
    Engine::Handle<Engine::GameObject> _disabledImage;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
};

} // namespace Game::UI
