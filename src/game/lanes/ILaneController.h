/*
 * Lets a level hand over its event bus and lanes together, and lets callers read the list of lanes
 * back.
 */
#pragma once

#include <vector>

namespace EventSystem {
class EventBus;
}
namespace Game::Entities {
class ILane;
}

namespace Game::Controllers {

class ILaneController {
public:
    virtual ~ILaneController() = default;
    virtual const std::vector<Entities::ILane*>& Lanes() const = 0;
    virtual void Initialize(EventSystem::EventBus& eventBus, std::vector<Entities::ILane*> lanes) = 0;
};

} // namespace Game::Controllers
