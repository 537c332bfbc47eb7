/*
 * Drives three indicator objects from two sources, both of which end in Show: the saved buff
 * states, read once per Initialize, and the ActivateAreaBuff events that come later. Initialize
 * works in a fixed order: hide, drop the earlier subscription, restore, subscribe.
 */
#include "ui/game/AreaBuffPanel.h"

#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"
#include "game/buffs/EffectType.h"

namespace Game::UI {

void AreaBuffPanel::Initialize(EventSystem::EventBus* eventBus, Scripts::Core::Interfaces::IPlayerData* playerData) {
    for (const auto& indicator : {movement, digging, income}) {
        if (Engine::GameObject* object = indicator.Get()) {
            object->SetActive(false);
        }
    }
    // Must run while _eventBus still holds the earlier bus, so the handler is removed from the bus
    // it was added to. A repeated Initialize then leaves one subscription, not two.
    StopListening();
    _eventBus = eventBus;
    _playerData = playerData;
    if (_playerData) {
        const Scripts::Core::Models::AreaBuffStateContainer saved = _playerData->AreaBuffStateContainer();
        if (saved.AreaBuffState) {
            for (const Scripts::Core::Models::AreaBuffInfo& buff : saved.AreaBuffState->areaBuffStates) {
                if (buff.areaBuffStats.IsActive) {
                    Show(buff.areaBuffStats.Type);
                }
            }
        }
    }
    if (_eventBus) {
        _eventBus->Subscribe<EventSystem::Events::ActivateAreaBuff>(
            EventSystem::Handler(this, &AreaBuffPanel::OnActivateAreaBuff));
        _listening = true;
    }
}

void AreaBuffPanel::OnActivateAreaBuff(const EventSystem::Events::ActivateAreaBuff& e) {
    Show(static_cast<int32_t>(e.EffectType));
}

void AreaBuffPanel::Show(int32_t effectType) {
    Engine::GameObject* indicator = nullptr;
    switch (static_cast<Entities::EffectType>(effectType)) {
    case Entities::EffectType::MovementSpeed:
        indicator = movement.Get();
        break;
    case Entities::EffectType::DiggingSpeed:
        indicator = digging.Get();
        break;
    case Entities::EffectType::Income:
        indicator = income.Get();
        break;
    }
    // Still null for a type outside the switch or when the handle has no object; the other
    // indicators keep their state either way.
    if (indicator) {
        indicator->SetActive(true);
    }
}

void AreaBuffPanel::StopListening() {
    // The flag makes a second call do nothing, as when Initialize follows OnDisable.
    if (_listening && _eventBus) {
        _eventBus->Unsubscribe<EventSystem::Events::ActivateAreaBuff>(
            EventSystem::Handler(this, &AreaBuffPanel::OnActivateAreaBuff));
    }
    _listening = false;
}

void AreaBuffPanel::OnDisable() {
    StopListening();
}

} // namespace Game::UI
