/*
 * Checks how characters get onto the grid: bought through the add button, restored from a saved
 * grid, or asked for on a given slot. The spawner works from bus events, picks the slot, takes a
 * character from the pool and gives it the row of its level. It also remembers the area buffs
 * announced in the current level, so that a character spawned later starts with them; a finished
 * or newly prepared level wipes that memory. The last test stands apart from the fixture and
 * compares the pool asset with the registered templates.
 */
#include "game/characters/CharacterSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "core/events/Events.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolTemplates.h"
#include "game/buffs/EffectType.h"

namespace Game::Controllers {
namespace {

using Entities::EffectType;
using Entities::GridSlot;
using Entities::MinerCharacter;
using Scripts::Core::Models::GridState;
using Scripts::Core::Models::SlotState;
namespace Events = EventSystem::Events;

class CharacterSpawnerTest : public Testing::GameplayTest {
protected:
    CharacterSpawnerTest() {
        // Counts placements on any slot, including those a test makes while setting up.
        Bus.Subscribe<Events::OnGridItemPlaced>(EventSystem::Handler(&Placed, &PlacedCounter::On));
    }

    // Lane slot, locked, free, occupied, free: a row of slots along x.
    std::vector<GridSlot*> MixedRow() {
        // The flags are locked, then lane. By index: 0 is the lane slot, 1 is locked, 2 and 4 are
        // free, and 3 gets a character below.
        std::vector<GridSlot*> slots = MakeGrid({{{0, 0, 0}, false, true},
                                                 {{-1.4f, 0, -3.2f}, true},
                                                 {{0, 0, -3.2f}},
                                                 {{1.4f, 0, -3.2f}},
                                                 {{-1.4f, 0, -4.6f}}});
        Spawner->SpawnCharacter(*slots[3], 2);
        return slots;
    }

    using PlacedCounter = Testing::EventCounter<Events::OnGridItemPlaced>;
    PlacedCounter Placed;
};

TEST_F(CharacterSpawnerTest, ABoughtCharacterOfLevelOneLandsOnEachFreeOrdinarySlotInTurn) {
    std::vector<GridSlot*> slots = MixedRow();
    // A turned slot shows that the character takes over the rotation as well as the position.
    slots[2]->GetTransform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    // Drops whatever the set-up of the row counted, so that only purchases are left.
    Placed.Count = 0;

    Bus.Fire(Events::OnAddButtonClicked());
    MinerCharacter* bought = On(slots[2]);
    ASSERT_NE(nullptr, bought);
    EXPECT_EQ(1, bought->Level());
    EXPECT_EQ(slots[2], bought->GridSlot());
    EXPECT_EQ(slots[2]->GetTransform().Position(), bought->GetTransform().Position());
    // Two unit quaternions of the same rotation have a dot product of 1.
    EXPECT_FLOAT_EQ(1, Engine::Quaternion::Dot(slots[2]->GetTransform().Rotation(), bought->GetTransform().Rotation()));
    EXPECT_EQ(Stats.GetCharacterStats(1), bought->GetCharacterStats());
    EXPECT_EQ(1, Placed.Count);

    Bus.Fire(Events::OnAddButtonClicked());
    EXPECT_NE(nullptr, On(slots[4]));
    // Slots 2 and 4 are taken by now, so the third purchase finds nothing. A full grid is a normal
    // case: the count stays at 2 and nothing is logged.
    Bus.Fire(Events::OnAddButtonClicked());
    EXPECT_EQ(2, Placed.Count) << "no free ordinary slot is left: nothing is spawned";
    EXPECT_TRUE(slots[0]->IsEmpty()) << "never the lane slot";
    EXPECT_TRUE(slots[1]->IsEmpty()) << "never a locked slot";
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(CharacterSpawnerTest, ARestoredGridStandsAsItWasSavedLockedAndLaneSlotsIncluded) {
    // Slot "1" appears twice and its first entry, level 3, wins over level 5. It is also a locked
    // slot, and "0" is the lane slot: a purchase would use neither, but a restored grid fills
    // both.
    const GridState saved{{{"1", {0, 3}, false}, {"0", {0, 2}, true}, {"1", {0, 5}, false}, {"4", {0, 1}, false}}};
    std::vector<GridSlot*> slots = MakeGrid(
        {{{0, 0, 0}, false, true}, {{-1.4f, 0, -3.2f}, true}, {{0, 0, -3.2f}}, {{1.4f, 0, -3.2f}}, {{-1.4f, 0, -4.6f}}},
        saved);
    // The states come back in slot order, whatever the order of the save, and the empty slots "2"
    // and "3" are left out.
    const std::vector<SlotState> expected{{"0", {0, 2}, true}, {"1", {0, 3}, false}, {"4", {0, 1}, false}};
    EXPECT_EQ(expected, Grid.GetSlotStates());
    EXPECT_EQ(slots[1]->GetTransform().Position(), On(slots[1])->GetTransform().Position());
    EXPECT_EQ(Stats.GetCharacterStats(3), On(slots[1])->GetCharacterStats());
}

TEST_F(CharacterSpawnerTest, ACharacterSpawnedWhileBuffsAreActiveTakesTheirBonusesAtOnce) {
    struct MemoryCase {
        const char* Name;
        void (*Between)(EventSystem::EventBus& bus); // what happens after the announcements, before the purchase
        float Movement, Digging, Income;
    };
    // Movement is announced at 20 and then 30 and ends at 30, not 50: a later announcement
    // replaces the earlier one of its kind. Completing or preparing a level forgets all kinds, and
    // the unknown kind 5 changes none.
    const MemoryCase cases[] = {
        {"announced in this level", [](EventSystem::EventBus&) {}, 30, 15, 0},
        {"the level completed", [](EventSystem::EventBus& bus) { bus.Fire(Events::OnLevelCompleted()); }, 0, 0, 0},
        {"a new level prepared", [](EventSystem::EventBus& bus) { bus.Fire(Events::OnPrepareLevel()); }, 0, 0, 0},
        {"an unknown kind announced",
         [](EventSystem::EventBus& bus) { bus.Fire(Events::ActivateAreaBuff(static_cast<EffectType>(5), 70)); }, 30, 15,
         0},
    };
    for (const MemoryCase& row : cases) {
        SCOPED_TRACE(row.Name);
        std::vector<GridSlot*> slots = MakeGrid({{{0, 0, -3.2f}}});
        Bus.Fire(Events::ActivateAreaBuff(EffectType::MovementSpeed, 20));
        Bus.Fire(Events::ActivateAreaBuff(EffectType::MovementSpeed, 30));
        Bus.Fire(Events::ActivateAreaBuff(EffectType::DiggingSpeed, 15));
        row.Between(Bus);
        Bus.Fire(Events::OnAddButtonClicked());
        MinerCharacter* bought = On(slots[0]);
        ASSERT_NE(nullptr, bought);
        EXPECT_EQ(row.Movement, bought->AreaBuffBonus(EffectType::MovementSpeed));
        EXPECT_EQ(row.Digging, bought->AreaBuffBonus(EffectType::DiggingSpeed));
        EXPECT_EQ(row.Income, bought->AreaBuffBonus(EffectType::Income));
        // Puts the spawner back to a blank state: the slot lets go of the character before it
        // returns to the pool, and the completed level clears the remembered bonuses.
        slots[0]->ClearSlot();
        bought->RecycleTemp();
        Bus.Fire(Events::OnLevelCompleted());
    }
}

// Stands in for the level controller: builds the level while it is prepared, and its buffs announce themselves.
struct LevelBuilder {
    EventSystem::EventBus* Bus;
    void OnPrepareLevel() { Bus->Fire(Events::ActivateAreaBuff(EffectType::Income, 25)); }
};

TEST_F(CharacterSpawnerTest, BuffsAnnouncedWhileALevelIsBuiltOutliveItsPreparation) {
    LevelBuilder builder{&Bus};
    // The spawner has been listening since the fixture was built, so it hears OnPrepareLevel as
    // well. The buff is announced from inside that event, and clearing the memory must not take it
    // along.
    Bus.Subscribe<Events::OnPrepareLevel>(EventSystem::Handler(&builder, &LevelBuilder::OnPrepareLevel));
    Bus.Fire(Events::OnPrepareLevel());
    EXPECT_EQ(25, Spawner->ActiveAreaBuff(EffectType::Income));
    // The builder lives on this test's stack and has to be off the bus before it goes. An equal
    // handler, made from the same object and method, is enough to find the subscription.
    Bus.Unsubscribe<Events::OnPrepareLevel>(EventSystem::Handler(&builder, &LevelBuilder::OnPrepareLevel));
}

TEST_F(CharacterSpawnerTest, APooledCharacterReusedInTheNextLevelCarriesNoBonusFromTheLastOne) {
    std::vector<GridSlot*> slots = MakeGrid({{{0, 0, -3.2f}}});
    Bus.Fire(Events::OnAddButtonClicked());
    MinerCharacter* first = On(slots[0]);
    Bus.Fire(Events::ActivateAreaBuff(EffectType::MovementSpeed, 50));
    EXPECT_EQ(50, first->AreaBuffBonus(EffectType::MovementSpeed));
    // Does two things here: the spawner forgets the 50, and the character on the grid is marked as
    // finished with its level.
    Bus.Fire(Events::OnLevelCompleted());
    Pools->RecycleAll();

    slots = MakeGrid({{{0, 0, -3.2f}}});
    Bus.Fire(Events::OnAddButtonClicked());
    ASSERT_EQ(first, On(slots[0])) << "the same pooled object";
    // A recycled character keeps its old bonus, so handing it out must overwrite the 50 with what
    // the spawner remembers, which is now nothing.
    EXPECT_EQ(0, first->AreaBuffBonus(EffectType::MovementSpeed));
    EXPECT_FALSE(first->IsLevelCompleted());
}

TEST_F(CharacterSpawnerTest, ADisposedSpawnerAnswersNothing) {
    std::vector<GridSlot*> slots = MakeGrid({{{0, 0, -3.2f}}});
    Spawner->Dispose();
    Bus.Fire(Events::OnAddButtonClicked());
    // Both ways in are tried, the purchase and the request for a given slot and level.
    Bus.Fire(Events::OnSpawnGridItem(slots[0], 3));
    EXPECT_TRUE(slots[0]->IsEmpty());
    // Disposing is not final: Initialize takes up the events again on the same object.
    Spawner->Initialize();
    Bus.Fire(Events::OnSpawnGridItem(slots[0], 3));
    EXPECT_EQ(3, On(slots[0])->Level());
}

TEST_F(CharacterSpawnerTest, WithoutACharacterPoolNothingIsSpawnedAndThePoolLookupSaysSo) {
    Engine::GameObject& object = World.CreateGameObject("SlotsOnly", nullptr, false);
    // Offers slots only. The slots used below come from the fixture's own pool manager, so the
    // missing character pool is the single thing that differs.
    auto& slotsOnly = object.AddComponent<PoolSystem::PoolManager>(
        std::vector<PoolSystem::PoolContainer>{{{{"grid_slot_2", "GridSlot"}}}});
    object.SetActive(true);
    // Left without Initialize and called directly, so that it does not answer bus events next to
    // the fixture's spawner.
    CharacterSpawner spawner(&Stats, &Grid, &Bus, &slotsOnly);
    std::vector<GridSlot*> slots = MakeGrid({{{0, 0, -3.2f}}});
    // A failed spawn gives null and must leave the slot empty, so the slot stays usable.
    EXPECT_EQ(nullptr, spawner.SpawnCharacter(*slots[0], 1));
    EXPECT_TRUE(Log.Contains("There is not a valid pool with TemplateId: character_miner!"));
    EXPECT_TRUE(slots[0]->IsEmpty());
}

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadAsset(const std::string& relative) {
    std::ifstream file(std::filesystem::path(GLIMMET_SOURCE_DIR) / "assets" / relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GridPoolContainers, NameTheRegisteredTemplatesOfSlotsAndCharacters) {
    // There is no fixture here to register the templates, and the check for each prefab name below
    // depends on it.
    Entities::GridPrefabs::Register();
    Entities::CharacterPrefabs::Register();
    struct EntryCase {
        const char* File;
        const char* TemplateId;
        const char* Prefab;
    };
    // These are the same ids and prefab names the test fixture builds its pools from, so the tests
    // and the asset cannot drift apart unnoticed.
    const EntryCase cases[] = {{"Data/Pools/Grid.json", "grid_slot", "GridSlot"},
                               {"Data/Pools/Grid.json", "character_miner", "CharacterMiner"}};
    for (const EntryCase& row : cases) {
        SCOPED_TRACE(row.File);
        std::string error;
        const std::optional<PoolSystem::PoolContainer> container =
            PoolSystem::PoolContainer::FromJson(ReadAsset(row.File), error);
        ASSERT_TRUE(container) << error;
        // Exactly one: a missing entry fails, and so does a duplicate.
        EXPECT_TRUE(std::count(container->PoolDataList.begin(), container->PoolDataList.end(),
                               PoolSystem::PoolData{row.TemplateId, row.Prefab}) == 1);
        EXPECT_TRUE(PoolSystem::PoolTemplates::Has(row.Prefab));
    }
}

} // namespace
} // namespace Game::Controllers
