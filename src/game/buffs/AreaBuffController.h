#pragma once

#include <optional>
#include <vector>

#include "game/buffs/IAreaBuffController.h"

namespace Game::Controllers {

// The level's area buffs. Gives them their level data on a fresh level, or their saved states (through
// OnSpawnAreaBuff, which the area buff spawner answers) on a resumed one.
class AreaBuffController final : public IAreaBuffController {
public:
    // With a saved state, a buff that has no saved entry starts from its level data.
    void Initialize(EventSystem::EventBus& eventBus,
                    const std::optional<Game::Scripts::Core::Models::AreaBuffState>& areaBuffState,
                    std::vector<Entities::IAreaBuff*> areaBuffs) override;
    const std::vector<Entities::IAreaBuff*>& AreaBuffs() const override { return _areaBuffs; }
    // Every buff's info in AreaBuffs order.
    std::vector<Game::Scripts::Core::Models::AreaBuffInfo> GetAreaBuffStates() const override;

private:
    EventSystem::EventBus* _eventBus = nullptr;
    std::optional<Game::Scripts::Core::Models::AreaBuffState> _areaBuffState;
    std::vector<Entities::IAreaBuff*> _areaBuffs; // the level's; valid until the next Initialize
};

} // namespace Game::Controllers
