/*
 * Sets out how the area buffs are set up and read back: Initialize takes the event bus, an earlier
 * state that may be absent and the buffs as raw pointers, while GetAreaBuffStates returns plain
 * records by value.
 */
#pragma once

#include <optional>
#include <vector>

#include "data/records/AreaBuffStateContainer.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Entities {
class IAreaBuff;
}

namespace Game::Controllers {

class IAreaBuffController {
public:
    virtual ~IAreaBuffController() = default;
    virtual void Initialize(EventSystem::EventBus& eventBus,
                            const std::optional<Game::Scripts::Core::Models::AreaBuffState>& areaBuffState,
                            std::vector<Entities::IAreaBuff*> areaBuffs) = 0;
    virtual const std::vector<Entities::IAreaBuff*>& AreaBuffs() const = 0;
    virtual std::vector<Game::Scripts::Core::Models::AreaBuffInfo> GetAreaBuffStates() const = 0;
};

} // namespace Game::Controllers
