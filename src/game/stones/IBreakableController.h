#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "data/records/BreakableStateContainer.h"
#include "data/utils/ListJsonCache.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Entities {
class IBreakable;
}

namespace Game::Controllers {

class IBreakableController {
public:
    virtual ~IBreakableController() = default;
    virtual const std::vector<Entities::IBreakable*>& Breakables() const = 0;
    virtual void Initialize(EventSystem::EventBus& eventBus,
                            const std::optional<Game::Scripts::Core::Models::BreakableState>& breakableState,
                            std::vector<Entities::IBreakable*> stones) = 0;
    virtual std::vector<Game::Scripts::Core::Models::BreakableInfo> GetStoneStates() const = 0;
    // What GetStoneStates gives, with the places that changed since the report before (see ListChanges); valid
    // until the next call or Initialize.
    virtual PlayerDataSystem::Utils::ListChanges<Game::Scripts::Core::Models::BreakableInfo> TakeStoneChanges() = 0;
};

} // namespace Game::Controllers
