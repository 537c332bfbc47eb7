#pragma once

#include "core/events/Events.h"
#include "game/characters/ItemSpawner.h"
namespace Game::Models {
class BreakableStatContainer;
}

namespace Game::Controllers {

class IBreakableController;

// Answers OnSpawnStone while a saved level is restored: the stone takes its saved state and shows it.
class StoneSpawner final : public ItemSpawner {
public:
    StoneSpawner(const Game::Models::BreakableStatContainer* breakableStatContainer,
                 IBreakableController* breakableController, EventSystem::EventBus* eventBus,
                 PoolSystem::IPoolManager* poolManager);
    ~StoneSpawner() override;

    void Initialize() override; // subscribes to OnSpawnStone, once
    void Dispose() override;    // unsubscribes; also done on destruction

private:
    void OnSpawnStone(const EventSystem::Events::OnSpawnStone& spawn);

    const Game::Models::BreakableStatContainer* _breakableStatContainer;
    IBreakableController* _breakableController;
    bool _subscribed = false;
};

} // namespace Game::Controllers
