/*
 * Hands a saved state to its buff when the spawn event arrives, between Initialize and Dispose.
 */
#include "game/buffs/AreaBuffSpawner.h"

#include "core/events/EventBus.h"
#include "game/buffs/IAreaBuff.h"
#include "levels/objects/IDataAppliedCallbackReceiver.h"

namespace Game::Controllers {

AreaBuffSpawner::AreaBuffSpawner(EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager)
    : ItemSpawner(eventBus, poolManager) {}

AreaBuffSpawner::~AreaBuffSpawner() {
    // Keeps the bus from calling a destroyed spawner; the bus must therefore outlive it while
    // subscribed.
    Dispose();
}

void AreaBuffSpawner::Initialize() {
    if (_subscribed || !_eventBus) {
        return;
    }
    _eventBus->Subscribe<EventSystem::Events::OnSpawnAreaBuff>(
        EventSystem::Handler(this, &AreaBuffSpawner::OnSpawnAreaBuff));
    _subscribed = true;
}

void AreaBuffSpawner::Dispose() {
    if (!_subscribed) {
        return;
    }
    _eventBus->Unsubscribe<EventSystem::Events::OnSpawnAreaBuff>(
        EventSystem::Handler(this, &AreaBuffSpawner::OnSpawnAreaBuff));
    _subscribed = false;
}

void AreaBuffSpawner::OnSpawnAreaBuff(const EventSystem::Events::OnSpawnAreaBuff& spawn) {
    if (!spawn.AreaBuff || !spawn.AreaBuffInfo) {
        return;
    }
    // The state is stored first because OnDataApplied reads it back from the buff.
    spawn.AreaBuff->SetAreaBuffStats(*spawn.AreaBuffInfo);
    // IAreaBuff does not offer the callback, so it is found by a cross-cast; a buff without it
    // just keeps the state.
    if (auto* receiver = dynamic_cast<LevelSystem::IDataAppliedCallbackReceiver*>(spawn.AreaBuff)) {
        receiver->OnDataApplied();
    }
}

} // namespace Game::Controllers
