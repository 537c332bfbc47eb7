/*
 * Keeps the level's slot list and answers searches over it by walking it in order. On Initialize
 * it turns saved entries into spawn events: it makes no characters itself, but fires one event per
 * usable entry and leaves the placing to whoever listens. Saving goes the other way, reading the
 * slots' present items back into states, and a restore that met damage uses that same reading to
 * write the repaired container.
 */
#include "game/grid/GridController.h"

#include <algorithm>
#include <limits>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
#include "game/grid/DamagedStateReport.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/tables/CharacterStatContainer.h"

namespace Game::Controllers {

namespace {

using Game::Scripts::Core::Models::GridState;
using Game::Scripts::Core::Models::GridStateContainer;
using Game::Scripts::Core::Models::PrefKeys;
using Game::Scripts::Core::Models::SlotState;

// The highest level a restored character may have: the character table's last level when the game scene has
// registered the table, else no bound.
int32_t HighestCharacterLevel() {
    // The row count serves as the last level, so 30 rows allow levels 1 to 30. An empty table
    // counts as no bound, since a limit of 0 would reject every saved character.
    auto& container = DependencyInjection::DependencyContainer::Instance();
    if (!container.IsRegistered<Game::Models::CharacterStatContainer>()) {
        return std::numeric_limits<int32_t>::max();
    }
    const size_t rows = container.Resolve<Game::Models::CharacterStatContainer>()->CharacterStatsList().size();
    return rows == 0 ? std::numeric_limits<int32_t>::max()
                     : static_cast<int32_t>(std::min<size_t>(rows, std::numeric_limits<int32_t>::max()));
}

// Where bought characters may go: lane slots never take them.
bool TakesNewCharacter(const Entities::IGridSlot& slot) {
    // Both availability queries share this test, so they cannot disagree.
    return !slot.IsLaneGrid() && slot.IsAvailable() && slot.IsEmpty();
}

} // namespace

void GridController::Initialize(EventSystem::EventBus& eventBus,
                                const std::optional<Game::Scripts::Core::Models::GridState>& gridState,
                                std::vector<Entities::IGridSlot*> gridSlots) {
    // All three members are replaced before any event fires, so a listener that asks the grid sees
    // the new level's slots.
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
    const std::vector<SlotState> saved = _gridState->slotStates;
    const int32_t highestLevel = HighestCharacterLevel();
    DamagedStateReport damage(PrefKeys::GridStateContainer);
    for (Entities::IGridSlot* slot : std::vector<Entities::IGridSlot*>(_gridSlots)) {
        // The walk goes over slots, not entries, so a second entry with the same id is never
        // reached, even when the first one is damaged.
        const auto entry = std::find_if(saved.begin(), saved.end(),
                                        [slot](const auto& state) { return state.slotId == slot->SlotId(); });
        if (entry == saved.end()) {
            continue;
        }
        if (const std::optional<std::string> fault = LevelFault(entry->gridInfo.level, highestLevel, slot->SlotId())) {
            damage.Report(*fault);
            continue;
        }
        _eventBus->Fire(EventSystem::Events::OnSpawnGridItem(slot, entry->gridInfo.level));
    }
    if (damage.Any()) {
        // Built from what now stands on the slots, so it must wait until the loop has fired every
        // spawn; storing earlier would lose the good entries still to come.
        GridStateContainer repaired;
        repaired.GridState = GridState{GetSlotStates()};
        damage.StoreRepaired(repaired);
    }
}

std::optional<std::string> GridController::LevelFault(int32_t level, int32_t highestLevel, std::string_view slotId) {
    // Without a table the limit is the largest int32_t, so only levels below 1 fail. With a limit
    // of 30, level 31 on slot "3" gives: a character level from 1 to 30 on slot "3", got 31.
    if (level >= 1 && level <= highestLevel) {
        return std::nullopt;
    }
    const std::string range = highestLevel == std::numeric_limits<int32_t>::max()
                                  ? "of 1 or more"
                                  : "from 1 to " + std::to_string(highestLevel);
    // A saved entry without a level reads as level 0.
    return "a character level " + range + " on slot \"" + std::string(slotId) + "\", got " +
           (level == 0 ? std::string("0 or none") : std::to_string(level));
}

bool GridController::TryGetAvailableSlot(Entities::IGridSlot*& gridSlot) const {
    const auto found = std::find_if(_gridSlots.begin(), _gridSlots.end(),
                                    [](const Entities::IGridSlot* slot) { return TakesNewCharacter(*slot); });
    // The caller's pointer is overwritten on failure too.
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
        // Empty slots leave no entry, which is why a slot without one is skipped on restore.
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
