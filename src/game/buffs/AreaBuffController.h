#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/buffs/IAreaBuffController.h"

namespace Game::Controllers {

// The level's area buffs. Gives them their level data on a fresh level, or their saved states (through
// OnSpawnAreaBuff, which the area buff spawner answers) on a resumed one.
class AreaBuffController final : public IAreaBuffController {
public:
    // With a saved state, a buff that has no saved entry starts from its level data. So does one whose entry is
    // damaged (StateFault): that entry is reported under "AreaBuffStateContainer" (DamagedStateReport), the others
    // are applied, and the buffs as restored are stored at once.
    void Initialize(EventSystem::EventBus& eventBus,
                    const std::optional<Game::Scripts::Core::Models::AreaBuffState>& areaBuffState,
                    std::vector<Entities::IAreaBuff*> areaBuffs) override;
    const std::vector<Entities::IAreaBuff*>& AreaBuffs() const override { return _areaBuffs; }
    // Every buff's info in AreaBuffs order.
    std::vector<Game::Scripts::Core::Models::AreaBuffInfo> GetAreaBuffStates() const override;

    // Why a saved buff state cannot be applied, or none: its type must be an effect type (0 movement speed, 1 digging
    // speed, 2 income) and its bonus a number of 0 percent or more.
    static std::optional<std::string> StateFault(const Game::Scripts::Core::Models::AreaBuffInfo& info);

private:
    EventSystem::EventBus* _eventBus = nullptr;
    std::optional<Game::Scripts::Core::Models::AreaBuffState> _areaBuffState;
    std::vector<Entities::IAreaBuff*> _areaBuffs; // the level's; valid until the next Initialize
};

} // namespace Game::Controllers
