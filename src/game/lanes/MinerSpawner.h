#pragma once

#include "core/events/Events.h"

namespace EventSystem {
class EventBus;
}
namespace PoolSystem {
class IPoolManager;
}

namespace Game::Controllers {

// Answers OnCharacterSpawn: a miner from the pool "miner" at the lane's spawn point, unrotated, launched for the
// character on that lane.
class MinerSpawner final {
public:
    static constexpr const char* MINER_POOL = "miner";

    MinerSpawner(EventSystem::EventBus& eventBus, PoolSystem::IPoolManager& poolManager);
    ~MinerSpawner();
    MinerSpawner(const MinerSpawner&) = delete;
    MinerSpawner& operator=(const MinerSpawner&) = delete;

    void Initialize(); // subscribes to OnCharacterSpawn
    void Dispose();    // unsubscribes; also done on destruction

private:
    void OnCharacterSpawn(const EventSystem::Events::OnCharacterSpawn& spawn);

    EventSystem::EventBus* _eventBus;
    PoolSystem::IPoolManager* _poolManager;
    bool _subscribed = false;
};

} // namespace Game::Controllers
