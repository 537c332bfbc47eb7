#pragma once

#include "core/events/Events.h"

namespace EventSystem {
class EventBus;
}
namespace PoolSystem {
class IPoolManager;
}
namespace Game::Models {
class BreakableStatContainer;
}

namespace Game::Controllers {

class IBreakableController;

// Answers OnSpawnStone while a saved level is restored: the stone takes its saved state and shows it.
class StoneSpawner final {
public:
    StoneSpawner(EventSystem::EventBus& eventBus, PoolSystem::IPoolManager& poolManager,
                 const Game::Models::BreakableStatContainer& breakableStatContainer,
                 IBreakableController& breakableController);
    ~StoneSpawner();
    StoneSpawner(const StoneSpawner&) = delete;
    StoneSpawner& operator=(const StoneSpawner&) = delete;

    void Initialize(); // subscribes to OnSpawnStone
    void Dispose();    // unsubscribes; also done on destruction

private:
    void OnSpawnStone(const EventSystem::Events::OnSpawnStone& spawn);

    EventSystem::EventBus* _eventBus;
    PoolSystem::IPoolManager* _poolManager;
    const Game::Models::BreakableStatContainer* _breakableStatContainer;
    IBreakableController* _breakableController;
    bool _subscribed = false;
};

} // namespace Game::Controllers
