#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/GridStateContainer.h"
#include "game/grid/IGrid.h"

namespace Game::Controllers {

// The level's slots, ordinary and lane slots in one list in load order. Made once by the game scene's installer and
// registered as IGrid; the level controller calls Initialize after every level load, which replaces the slots, the
// bus and the saved state. The slots belong to the level; the list is valid until the next Initialize.
class GridController final : public IGrid {
public:
    const std::vector<Entities::IGridSlot*>& GridSlots() const override { return _gridSlots; }
    // Stores the arguments, restores the saved characters (each slot with the first saved entry of its id fires
    // OnSpawnGridItem, locked or occupied alike; entries naming no slot are ignored), then fires OnGridInitialized.
    //
    // An entry whose level no character can have (below 1, or past the character table when one is registered:
    // play reaches no such level) is damaged data: it is reported under "GridStateContainer" (DamagedStateReport),
    // its slot starts empty, the other entries are restored, and the grid as restored is stored at once.
    void Initialize(EventSystem::EventBus& eventBus,
                    const std::optional<Game::Scripts::Core::Models::GridState>& gridState,
                    std::vector<Entities::IGridSlot*> gridSlots) override;
    // The first slot in list order that is not locked, is empty and is no lane slot; false and none otherwise.
    bool TryGetAvailableSlot(Entities::IGridSlot*& gridSlot) const override;
    bool HasAvailableSlot() const override;
    // One state per occupied slot, in list order.
    std::vector<Game::Scripts::Core::Models::SlotState> GetSlotStates() const override;
    Entities::IGridSlot* GetSlotWithId(std::string_view slotId) const override;

private:
    void RestoreSavedCharacters();
    // Why a saved level cannot be restored on the slot, or none.
    static std::optional<std::string> LevelFault(int32_t level, int32_t highestLevel, std::string_view slotId);

    EventSystem::EventBus* _eventBus = nullptr;
    std::optional<Game::Scripts::Core::Models::GridState> _gridState;
    std::vector<Entities::IGridSlot*> _gridSlots;
};

} // namespace Game::Controllers
