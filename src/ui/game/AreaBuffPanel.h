#pragma once

#include "core/events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Engine {
class GameObject;
}

namespace Game::UI {

// The indicators of the area buffs that are on in the level: movement speed, digging speed and income. Each opening
// of the game panel starts from the saved level (Initialize); a buff that switches on later shows its indicator at
// once. Indicators are hidden only by the next Initialize.
class AreaBuffPanel final : public Engine::Component {
public:
    AreaBuffPanel() = default;
    AreaBuffPanel(Engine::GameObject* movement, Engine::GameObject* digging, Engine::GameObject* income)
        : movement(movement), digging(digging), income(income) {}

    // Hides the three, shows those of the saved area buffs that are on, and listens to ActivateAreaBuff until
    // disabled. Either service may be none: then nothing is restored, or nothing is heard.
    void Initialize(EventSystem::EventBus* eventBus, Scripts::Core::Interfaces::IPlayerData* playerData);

protected:
    void OnDisable() override;

private:
    void OnActivateAreaBuff(const EventSystem::Events::ActivateAreaBuff& e);
    void StopListening();
    void Show(int32_t effectType); // 0 movement, 1 digging, 2 income; other types are ignored

    Engine::Handle<Engine::GameObject> movement;
    Engine::Handle<Engine::GameObject> digging;
    Engine::Handle<Engine::GameObject> income;
    EventSystem::EventBus* _eventBus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    bool _listening = false;
};

} // namespace Game::UI
