#pragma once

#include "core/events/Events.h"
#include "game/characters/ItemSpawner.h"

namespace Game::Controllers {

// Answers OnSpawnAreaBuff while a saved level is restored: the buff takes its saved state and shows it.
class AreaBuffSpawner final : public ItemSpawner {
public:
    AreaBuffSpawner(EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager);
    ~AreaBuffSpawner() override;

    void Initialize() override; // subscribes to OnSpawnAreaBuff, once
    void Dispose() override;    // unsubscribes; also done on destruction

private:
    void OnSpawnAreaBuff(const EventSystem::Events::OnSpawnAreaBuff& spawn);

    bool _subscribed = false;
};

} // namespace Game::Controllers
