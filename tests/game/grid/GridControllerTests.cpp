#include "game/grid/GridController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/Log.h"

namespace Game::Controllers {
namespace {

using Scripts::Core::Models::GridState;
using Scripts::Core::Models::SlotState;
namespace Events = EventSystem::Events;

// Writes what the grid fires: "spawn <slot id> <level>" and "initialized".
struct GridListener {
    std::vector<std::string> Log;
    void OnSpawn(const Events::OnSpawnGridItem& e) {
        Log.push_back("spawn " + e.GridSlot->SlotId() + " " + std::to_string(e.Level));
    }
    void OnInitialized() { Log.push_back("initialized"); }
};

class GridControllerTest : public ::testing::Test {
protected:
    GridControllerTest() {
        Bus.Subscribe<Events::OnSpawnGridItem>(EventSystem::Handler(&Listener, &GridListener::OnSpawn));
        Bus.Subscribe<Events::OnGridInitialized>(EventSystem::Handler(&Listener, &GridListener::OnInitialized));
    }

    // One slot per letter, ids "0", "1", ...: '.' free, 'O' occupied, 'X' locked, 'L' a lane slot, 'M' an occupied
    // lane slot.
    void Build(const std::string& layout, const std::optional<GridState>& saved = {}) {
        std::vector<Entities::IGridSlot*> slots;
        for (char kind : layout) {
            const std::string id = std::to_string(slots.size());
            auto& slot = Testing::MakeSlot(World, id, {}, kind == 'X', kind == 'L' || kind == 'M');
            if (kind == 'O' || kind == 'M') {
                slot.AddToSlot(Testing::MakeCrate(World, static_cast<int32_t>(slots.size()) + 1));
            }
            slots.push_back(&slot);
        }
        Grid.Initialize(Bus, saved, slots);
    }

    Engine::CapturingLogSink Log;
    EventSystem::EventBus Bus;
    GridListener Listener;
    Engine::World World;
    GridController Grid;
};

struct AvailableCase {
    const char* Layout;
    const char* Expected; // id of the slot a bought character goes to; "" for none
};
constexpr AvailableCase AVAILABLE[] = {
    {"", ""},     {"L", ""},     {"LM", ""},    {"OOO", ""}, {"XXL", ""},
    {"X..", "1"}, {"O.X.", "1"}, {"OXL.", "3"}, {"L.", "1"}, {"M.O", "1"},
};

TEST_F(GridControllerTest, ABoughtCharacterGoesToTheFirstFreeUnlockedOrdinarySlot) {
    for (const AvailableCase& row : AVAILABLE) {
        SCOPED_TRACE(row.Layout);
        Build(row.Layout);
        Entities::IGridSlot* slot = &Testing::MakeSlot(World, "stale"); // overwritten either way
        const bool found = Grid.TryGetAvailableSlot(slot);
        EXPECT_EQ(std::string(row.Expected).empty(), !found);
        EXPECT_EQ(found, Grid.HasAvailableSlot());
        EXPECT_EQ(row.Expected, found ? slot->SlotId() : std::string());
        if (!found) {
            EXPECT_EQ(nullptr, slot);
        }
    }
}

TEST_F(GridControllerTest, RestoringSpawnsOnEachSlotWithASavedEntryInSlotOrderTakingTheFirstEntry) {
    // Slot "0" is locked and "2" occupied: restoring checks neither. "3" is saved twice, "9" names no slot.
    const GridState saved{
        {{"3", {0, 2}, false}, {"2", {0, 3}, false}, {"0", {0, 4}, false}, {"3", {0, 5}, false}, {"9", {0, 1}, false}}};
    Build("X.O.", saved);
    EXPECT_EQ((std::vector<std::string>{"spawn 0 4", "spawn 2 3", "spawn 3 2", "initialized"}), Listener.Log);
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(GridControllerTest, ASavedStateThatMatchesNoSlotOrNoStateRestoresNothing) {
    const std::optional<GridState> cases[] = {std::nullopt, GridState{}, GridState{{{"7", {0, 2}, false}}}};
    for (const std::optional<GridState>& saved : cases) {
        Listener.Log.clear();
        Build("..L", saved);
        EXPECT_EQ(std::vector<std::string>{"initialized"}, Listener.Log);
    }
}

TEST_F(GridControllerTest, SlotStatesListOccupiedSlotsInSlotOrderWithTheLaneFlag) {
    Build("O..O.M");
    const std::vector<SlotState> expected{{"0", {7, 1}, false}, {"3", {7, 4}, false}, {"5", {7, 6}, true}};
    EXPECT_EQ(expected, Grid.GetSlotStates());
    Build("..L");
    EXPECT_TRUE(Grid.GetSlotStates().empty());
}

TEST_F(GridControllerTest, ASlotIsFoundByItsIdFirstMatchFirst) {
    auto& first = Testing::MakeSlot(World, "4");
    auto& twin = Testing::MakeSlot(World, "4");
    Grid.Initialize(Bus, std::nullopt, {&Testing::MakeSlot(World, "1"), &first, &twin});
    EXPECT_EQ(&first, Grid.GetSlotWithId("4"));
    EXPECT_EQ(nullptr, Grid.GetSlotWithId("40"));
    EXPECT_EQ(3u, Grid.GridSlots().size());
}

} // namespace
} // namespace Game::Controllers
