#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/records/GridStateContainer.h"

namespace EventSystem {
class EventBus;
}

namespace Game::Entities {
class IGridSlot;
}

namespace Game::Controllers {

// The level's slots, ordinary and lane slots in one list; restores saved characters and finds free slots.
class IGrid {
public:
    virtual ~IGrid() = default;

    virtual const std::vector<Entities::IGridSlot*>& GridSlots() const = 0;
    // After every level load: the level's slots and the saved grid state (none on a fresh level).
    virtual void Initialize(EventSystem::EventBus& eventBus,
                            const std::optional<Game::Scripts::Core::Models::GridState>& gridState,
                            std::vector<Entities::IGridSlot*> gridSlots) = 0;
    virtual bool TryGetAvailableSlot(Entities::IGridSlot*& gridSlot) const = 0;
    virtual bool HasAvailableSlot() const = 0;
    virtual std::vector<Game::Scripts::Core::Models::SlotState> GetSlotStates() const = 0;
    virtual Entities::IGridSlot* GetSlotWithId(std::string_view slotId) const = 0;
};

} // namespace Game::Controllers
