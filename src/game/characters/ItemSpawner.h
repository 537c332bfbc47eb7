#pragma once

namespace EventSystem {
class EventBus;
}
namespace PoolSystem {
class IPoolManager;
}

namespace Game::Controllers {

// Base of the plain objects that turn spawn events into pooled objects (characters, miners, stones, area buffs).
// Made once by the game controller, which keeps them for the process's life: Initialize subscribes to the events the
// spawner answers, Dispose unsubscribes them. The bus and the pool manager are services that outlive the spawner.
class ItemSpawner {
public:
    ItemSpawner(EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager)
        : _eventBus(eventBus), _poolManager(poolManager) {}
    virtual ~ItemSpawner() = default;
    ItemSpawner(const ItemSpawner&) = delete;
    ItemSpawner& operator=(const ItemSpawner&) = delete;

    virtual void Initialize() = 0;
    virtual void Dispose() = 0;

protected:
    EventSystem::EventBus* _eventBus;
    PoolSystem::IPoolManager* _poolManager;
};

} // namespace Game::Controllers
