#include "game/grid/GridController.h"

#include <algorithm>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"

namespace Game::Controllers {

namespace {

// Where bought characters may go: lane slots never take them.
bool TakesNewCharacter(const Entities::IGridSlot& slot) {
    return !slot.IsLaneGrid() && slot.IsAvailable() && slot.IsEmpty();
}

} // namespace

void GridController::Initialize(EventSystem::EventBus& eventBus,
                                const std::optional<Game::Scripts::Core::Models::GridState>& gridState,
                                std::vector<Entities::IGridSlot*> gridSlots) {
    _eventBus = &eventBus;
    _gridState = gridState;
    _gridSlots = std::move(gridSlots);
    if (_gridState) {
        RestoreSavedCharacters();
    }
    _eventBus->Fire(EventSystem::Events::OnGridInitialized());
}

void GridController::RestoreSavedCharacters() {
    // A copy: the spawner answers each event at once, and nothing it does may change what is being walked.
    const std::vector<Game::Scripts::Core::Models::SlotState> saved = _gridState->slotStates;
    for (Entities::IGridSlot* slot : std::vector<Entities::IGridSlot*>(_gridSlots)) {
        const auto entry = std::find_if(saved.begin(), saved.end(),
                                        [slot](const auto& state) { return state.slotId == slot->SlotId(); });
        if (entry != saved.end()) {
            _eventBus->Fire(EventSystem::Events::OnSpawnGridItem(slot, entry->gridInfo.level));
        }
    }
}

bool GridController::TryGetAvailableSlot(Entities::IGridSlot*& gridSlot) const {
    const auto found = std::find_if(_gridSlots.begin(), _gridSlots.end(),
                                    [](const Entities::IGridSlot* slot) { return TakesNewCharacter(*slot); });
    gridSlot = found == _gridSlots.end() ? nullptr : *found;
    return gridSlot != nullptr;
}

bool GridController::HasAvailableSlot() const {
    return std::any_of(_gridSlots.begin(), _gridSlots.end(),
                       [](const Entities::IGridSlot* slot) { return TakesNewCharacter(*slot); });
}

std::vector<Game::Scripts::Core::Models::SlotState> GridController::GetSlotStates() const {
    std::vector<Game::Scripts::Core::Models::SlotState> states;
    for (const Entities::IGridSlot* slot : _gridSlots) {
        if (const Entities::IGridItem* item = slot->GridItem()) {
            states.push_back({slot->SlotId(), item->GridInfo(), slot->IsLaneGrid()});
        }
    }
    return states;
}

Entities::IGridSlot* GridController::GetSlotWithId(std::string_view slotId) const {
    const auto found = std::find_if(_gridSlots.begin(), _gridSlots.end(),
                                    [slotId](const Entities::IGridSlot* slot) { return slot->SlotId() == slotId; });
    return found == _gridSlots.end() ? nullptr : *found;
}

} // namespace Game::Controllers
