/*
 * Checks how the grid picks a free slot, restores a saved state, lists its occupied slots and
 * finds them by id. The first fixture builds slots from a layout string and logs the events the
 * grid fires; its listener puts nothing on the slots, so a restore is visible there only as spawn
 * events. The second goes the whole way from stored JSON through the player data to characters
 * standing on slots, and also checks what is written back to the store when entries are damaged.
 */
#include "game/grid/GridController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../characters/CharacterTestSupport.h"
#include "GridTestSupport.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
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
        // Subscribed before a grid is initialized, because the restore events are fired during
        // Initialize and would otherwise be missed.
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
                // The slot is not in the list yet, so size() is its index and the crate's level is
                // index + 1: in "O..O.M" the levels are 1, 4 and 6.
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
    // Declared last and so destroyed first, before the world that holds its slots and the bus it
    // was given.
    GridController Grid;
};

struct AvailableCase {
    const char* Layout;
    const char* Expected; // id of the slot a bought character goes to; "" for none
};
// In "OXL." slot 0 is occupied, 1 locked and 2 a lane slot, so the answer is "3". In "LM" there
// are only lane slots, so there is none, although the first is free.
constexpr AvailableCase AVAILABLE[] = {
    {"", ""},     {"L", ""},     {"LM", ""},    {"OOO", ""}, {"XXL", ""},
    {"X..", "1"}, {"O.X.", "1"}, {"OXL.", "3"}, {"L.", "1"}, {"M.O", "1"},
};

TEST_F(GridControllerTest, ABoughtCharacterGoesToTheFirstFreeUnlockedOrdinarySlot) {
    for (const AvailableCase& row : AVAILABLE) {
        SCOPED_TRACE(row.Layout);
        Build(row.Layout);
        // Starts as a valid but wrong pointer, so the null check below proves that a failed search
        // sets it and does not just leave it alone.
        Entities::IGridSlot* slot = &Testing::MakeSlot(World, "stale"); // overwritten either way
        const bool found = Grid.TryGetAvailableSlot(slot);
        // An empty expected id means no slot: both sides are true when none is expected and none
        // is found.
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
    // Saved as 3, 2, 0, 3, 9 but spawned as 0, 2, 3, so the slots set the order and not the
    // entries. Slot "3" gets level 2 from its first entry, not 5 from the second. The entry for
    // "9" is passed over without a message, and "initialized" comes after the last spawn.
    EXPECT_EQ((std::vector<std::string>{"spawn 0 4", "spawn 2 3", "spawn 3 2", "initialized"}), Listener.Log);
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(GridControllerTest, ASavedStateThatMatchesNoSlotOrNoStateRestoresNothing) {
    // No state at all, a state without entries, and one whose only entry names slot "7" while the
    // layout has "0" to "2". The grid must report itself initialized in each case.
    const std::optional<GridState> cases[] = {std::nullopt, GridState{}, GridState{{{"7", {0, 2}, false}}}};
    for (const std::optional<GridState>& saved : cases) {
        Listener.Log.clear();
        Build("..L", saved);
        EXPECT_EQ(std::vector<std::string>{"initialized"}, Listener.Log);
    }
}

TEST_F(GridControllerTest, SlotStatesListOccupiedSlotsInSlotOrderWithTheLaneFlag) {
    Build("O..O.M");
    // The 7 is the id the test crates carry; the second number is the level Build gave them. The
    // last flag is true because 'M' is a lane slot.
    const std::vector<SlotState> expected{{"0", {7, 1}, false}, {"3", {7, 4}, false}, {"5", {7, 6}, true}};
    EXPECT_EQ(expected, Grid.GetSlotStates());
    // The slots of the first layout are still occupied in the world, so an empty list shows that
    // the grid has dropped them.
    Build("..L");
    EXPECT_TRUE(Grid.GetSlotStates().empty());
}

TEST_F(GridControllerTest, ASlotIsFoundByItsIdFirstMatchFirst) {
    auto& first = Testing::MakeSlot(World, "4");
    auto& twin = Testing::MakeSlot(World, "4");
    Grid.Initialize(Bus, std::nullopt, {&Testing::MakeSlot(World, "1"), &first, &twin});
    EXPECT_EQ(&first, Grid.GetSlotWithId("4"));
    // "40" begins with the id "4", so this fails if ids are matched by prefix.
    EXPECT_EQ(nullptr, Grid.GetSlotWithId("40"));
    EXPECT_EQ(3u, Grid.GridSlots().size());
}

// A saved grid read from the store, as the level controller hands it over, with the character table of five levels.
class GridRestoreTest : public Testing::GameplayTest {
protected:
    static constexpr std::string_view KEY = Scripts::Core::Models::PrefKeys::GridStateContainer;

    std::vector<Entities::GridSlot*> RestoreFromText(const std::string& text, size_t slotCount) {
        // The text must be in the store before GridStateContainer() is called on the next line,
        // which reads the state from it.
        Store.SetString(KEY, text);
        return MakeGrid(std::vector<Testing::SlotSpec>(slotCount), PlayerData.GridStateContainer().GridState);
    }
    static int32_t LevelOn(const Entities::GridSlot* slot) {
        const Entities::IGridItem* item = slot->GridItem();
        // 0 can stand for an empty slot because valid levels start at 1.
        return item ? item->Level() : 0;
    }
};

TEST_F(GridRestoreTest, ASavedLevelNoCharacterCanHaveLeavesItsSlotEmptyAndTheRestOfTheGridIsRestoredAndStored) {
    const std::string text = R"({"GridState":{"slotStates":[)"
                             R"({"id":"0","cInfo":{"id":0},"isLaneGrid":false},)"
                             R"({"id":"1","cInfo":{"id":0,"level":3},"isLaneGrid":false},)"
                             R"({"id":"2","cInfo":{"id":0,"level":-4},"isLaneGrid":false},)"
                             R"({"id":"3","cInfo":{"id":0,"level":6},"isLaneGrid":false},)"
                             R"({"id":"4","cInfo":{"id":0,"level":5},"isLaneGrid":true}]}})";
    const std::vector<Entities::GridSlot*> slots = RestoreFromText(text, 5);

    // Slot 0 has no level in the text, -4 and 6 lie outside 1 to 5, and 5 is the highest level
    // still allowed. Only slots 1 and 4 are filled.
    EXPECT_EQ((std::vector<int32_t>{0, 3, 0, 0, 5}),
              (std::vector<int32_t>{LevelOn(slots[0]), LevelOn(slots[1]), LevelOn(slots[2]), LevelOn(slots[3]),
                                    LevelOn(slots[4])}));
    const std::vector<std::string> errors = Log.Messages(Engine::LogLevel::Error);
    // A missing level and a level of 0 look the same once read, hence "0 or none" for the entry
    // without one.
    const std::string expected[] = {R"(a character level from 1 to 5 on slot "0", got 0 or none)",
                                    R"(a character level from 1 to 5 on slot "2", got -4)",
                                    R"(a character level from 1 to 5 on slot "3", got 6)"};
    // Ends the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(std::size(expected), errors.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(errors[i]);
        EXPECT_NE(std::string::npos, errors[i].find(std::string("\"") + std::string(KEY) + "\""));
        EXPECT_NE(std::string::npos, errors[i].find(expected[i]));
    }
    EXPECT_EQ(text, Store.GetString(std::string(KEY) + ".corrupt", "")) << "the damaged text is kept aside";
    EXPECT_FALSE(Store.HasKey(std::string(KEY) + ".corrupt-2")) << "once, however many of its entries are damaged";
    for (const std::string& error : errors) {
        EXPECT_NE(std::string::npos, error.find(R"(moved to ")" + std::string(KEY) + R"(.corrupt")")) << error;
    }
    const auto stored = PlayerData.GridStateContainer().GridState;
    ASSERT_TRUE(stored.has_value()) << "the grid as restored is stored at once";
    // Entry "4" was saved with isLaneGrid true but comes back false: the flag is taken from the
    // slot as it is now, not from the saved text.
    EXPECT_EQ((std::vector<SlotState>{{"1", {0, 3}, false}, {"4", {0, 5}, false}}), stored->slotStates);
}

TEST_F(GridRestoreTest, AnUndamagedGridIsRestoredWithoutAWordAndLeftAsStored) {
    const std::string text = R"({"GridState":{"slotStates":[{"id":"1","cInfo":{"id":0,"level":5},"isLaneGrid":false},)"
                             R"({"id":"0","cInfo":{"id":0,"level":1},"isLaneGrid":false}]}})";
    const std::vector<Entities::GridSlot*> slots = RestoreFromText(text, 2);
    EXPECT_EQ(1, LevelOn(slots[0]));
    EXPECT_EQ(5, LevelOn(slots[1]));
    EXPECT_TRUE(Log.Entries().empty());
    // The text lists slot 1 before slot 0, while the grid lists its states in slot order. A
    // needless save would therefore change the text, and equality shows that nothing was written.
    EXPECT_EQ(text, Store.GetString(KEY, ""));
    EXPECT_FALSE(Store.HasKey(std::string(KEY) + ".corrupt"));
}

} // namespace
} // namespace Game::Controllers
