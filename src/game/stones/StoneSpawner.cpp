/*
 * Connects the OnSpawnStone event to the stone it names: the handler gives the stone its saved
 * state and then tells it that its data is applied. Initialize and Dispose bracket the
 * subscription, with _subscribed keeping them paired.
 */
#include "game/stones/StoneSpawner.h"

#include "core/events/EventBus.h"
#include "game/stones/IBreakable.h"
#include "levels/objects/IDataAppliedCallbackReceiver.h"

namespace Game::Controllers {

StoneSpawner::StoneSpawner(const Game::Models::BreakableStatContainer* breakableStatContainer,
                           IBreakableController* breakableController, EventSystem::EventBus* eventBus,
                           PoolSystem::IPoolManager* poolManager)
    : ItemSpawner(eventBus, poolManager), _breakableStatContainer(breakableStatContainer),
      _breakableController(breakableController) {}

// The subscribed handler points at this object, so it has to leave the bus before the object goes;
// the bus must still exist then.
StoneSpawner::~StoneSpawner() {
    Dispose();
}

void StoneSpawner::Initialize() {
    if (_subscribed || !_eventBus) {
        return;
    }
    _eventBus->Subscribe<EventSystem::Events::OnSpawnStone>(EventSystem::Handler(this, &StoneSpawner::OnSpawnStone));
    _subscribed = true;
}

void StoneSpawner::Dispose() {
    if (!_subscribed) {
        return;
    }
    _eventBus->Unsubscribe<EventSystem::Events::OnSpawnStone>(EventSystem::Handler(this, &StoneSpawner::OnSpawnStone));
    _subscribed = false;
}

void StoneSpawner::OnSpawnStone(const EventSystem::Events::OnSpawnStone& spawn) {
    if (!spawn.Breakable || !spawn.BreakableInfo) {
        return;
    }
    // The state goes in first, because OnDataApplied is what makes the stone show it.
    spawn.Breakable->SetStoneStats(*spawn.BreakableInfo);
    if (auto* receiver = dynamic_cast<LevelSystem::IDataAppliedCallbackReceiver*>(spawn.Breakable)) {
        receiver->OnDataApplied();
    }
}

} // namespace Game::Controllers
