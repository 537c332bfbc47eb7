#pragma once

#include "core/events/Events.h"
#include "game/characters/ItemSpawner.h"

namespace Game::Controllers {

// Answers OnCharacterSpawn: a miner from the pool "miner" at the lane's spawn point, unrotated, launched for the
// character on that lane.
class MinerSpawner final : public ItemSpawner {
public:
    static constexpr const char* MINER_POOL = "miner";

    MinerSpawner(EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager);
    ~MinerSpawner() override;

    void Initialize() override; // subscribes to OnCharacterSpawn, once
    void Dispose() override;    // unsubscribes; also done on destruction

private:
    void OnCharacterSpawn(const EventSystem::Events::OnCharacterSpawn& spawn);

    bool _subscribed = false;
};

} // namespace Game::Controllers
