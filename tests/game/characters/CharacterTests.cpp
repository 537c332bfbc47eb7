/*
 * Checks a character from hand-out to return: its speeds and earnings, merging, looks, its miner,
 * and what it forgets in the pool. Numbers come from three sources that are combined on request:
 * the table row of its level, the upgrade levels in the player data and the area buff bonuses
 * heard over the bus. The upgrade levels are read when it is spawned, so tests set them before
 * calling Spawn. Moving, clearing or levelling a character also reaches the miner it has out,
 * which a fake miner records as fast or normal returns.
 */
#include "game/characters/Character.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Visual.h"
#include "engine/ui/Text.h"
#include "game/buffs/EffectType.h"
#include "game/characters/CharacterBody.h"
#include "game/grid/GridTestSupport.h"

namespace Game::Entities {
namespace {

using Testing::FakeMiner;
namespace Events = EventSystem::Events;

class CharacterTest : public Testing::GameplayTest {
protected:
    CharacterTest() {
        // Slots 0 to 2 are ordinary grid slots and 3 is the lane slot; the tests below pick them
        // by index.
        Slots = MakeGrid({{{-1.4f, 0, -3.2f}}, {{0, 0, -3.2f}}, {{1.4f, 0, -3.2f}}, {{0, 0, 0}, false, true}});
        Bus.Subscribe<Events::OnCharacterLevelUp>(EventSystem::Handler(&LevelUps, &LevelUpCounter::On));
    }

    MinerCharacter& Spawn(size_t slot, int32_t level) { return *Spawner->SpawnCharacter(*Slots[slot], level); }
    // Puts a miner out for character, as its lane and the miner spawner do.
    static void SendMiner(MinerCharacter& character, FakeMiner& miner) {
        // Both calls are needed: attending tells the character which miner it is, and
        // OnMinerSpawned marks it as out. Without the second, nobody is called back.
        character.OnMinerSpawned();
        character.AttendMinerSpawned(miner);
    }

    using LevelUpCounter = Testing::EventCounter<Events::OnCharacterLevelUp>;
    LevelUpCounter LevelUps;
    std::vector<GridSlot*> Slots;
};

// Both speeds follow one formula: the row's speed plus 0.2 per upgrade level, and then the buff's
// percent of that sum on top. The buff therefore raises the upgrade's share too: (1.0 + 0.4) with
// 25 % gives 1.75, not 1.65.
struct SpeedCase {
    int32_t Level;
    int32_t MovementUpgrade, DiggingUpgrade;
    float MovementBuff, DiggingBuff;
    float Movement, Digging;
};
const SpeedCase SPEEDS[] = {
    {1, 1, 1, 0, 0, 2.2f, 1.2f},     // upgrades start at level 1: +0.2 already
    {1, 1, 1, 50, 0, 3.3f, 1.2f},    // 2.2 + 50 % of it
    {1, 3, 2, 0, 25, 2.6f, 1.75f},   // 1.4 + 25 % of it
    {3, 1, 1, 20, 100, 3.0f, 2.72f}, // row 2: 2.3 + 0.2 = 2.5, +20 %; 1.16 + 0.2 = 1.36, doubled
    {9, 2, 1, 0, 0, 3.0f, 1.52f},    // past the table: the last row, 2.6 + 0.4
};

TEST_F(CharacterTest, SpeedsAreTheTableRowPlusUpgradesPlusTheBuffsPercentInSinglePrecision) {
    for (const SpeedCase& row : SPEEDS) {
        SCOPED_TRACE(row.Level);
        // Has to come before Spawn, which is when the character reads these levels.
        SetUpgradeLevels(row.MovementUpgrade, row.DiggingUpgrade, 1);
        MinerCharacter& character = Spawn(0, row.Level);
        character.SetAreaBuffBonus(EffectType::MovementSpeed, row.MovementBuff);
        character.SetAreaBuffBonus(EffectType::DiggingSpeed, row.DiggingBuff);
        EXPECT_FLOAT_EQ(row.Movement, character.MovementSpeed());
        EXPECT_FLOAT_EQ(row.Digging, character.DiggingSpeed());
        const Models::CharacterStats& table = Stats.GetCharacterStats(row.Level);
        // Upgrades and buffs leave damage and capacity alone: they stay those of the table row.
        EXPECT_EQ(table.Damage, character.Damage());
        EXPECT_EQ(table.Capacity, character.Capacity());
        character.RecycleTemp();
    }
}

// Speeds are asked for every frame: they use the levels read when the character was handed out, and read the store
// again only when one of its upgrades is announced bought. A level changed behind its back shows only then.
TEST_F(CharacterTest, SpeedsKeepTheUpgradeLevelsReadAtSpawnUntilOneOfThemIsAnnouncedBought) {
    SetUpgradeLevels(2, 3, 1);
    MinerCharacter& character = Spawn(0, 1);
    // Changes the store without an announcement, so the character must go on with 2, 3 and 1.
    SetUpgradeLevels(5, 6, 3);
    struct AnnounceCase {
        const char* Id; // none: an announcement without a state
        float Movement, Digging;
        long Gain; // of EarnMoney(10.9)
    };
    // The gain follows the income level in the same way: 10.9 pays 10 at level 1; at level 3 it is
    // 10.9 and 20 %, 13.08, so 13.
    const AnnounceCase announcements[] = {
        {"", 2.4f, 1.6f, 10},     // nothing announced yet: the levels of the spawn, 2.0 + 0.4 and 1.0 + 0.6
        {"0", 2.4f, 1.6f, 10},    // a character bought: no upgrade of its own changed
        {"1", 3.0f, 2.2f, 13},    // all three read again: 2.0 + 1.0, 1.0 + 1.2, 20 % more income
        {nullptr, 3.0f, 2.2f, 13} // read again, the same
    };
    for (const AnnounceCase& row : announcements) {
        SCOPED_TRACE(row.Id ? row.Id : "no state");
        if (!row.Id) {
            // An announcement may carry no state at all; the character must cope with null and
            // keep the right speeds.
            Bus.Fire(Events::OnUpgraded(nullptr));
        } else if (*row.Id) {
            // Names only the movement upgrade, yet digging and income change as well: one known id
            // makes the character read all three levels anew.
            const Models::UpgradeState state{row.Id, 5};
            Bus.Fire(Events::OnUpgraded(&state));
        }
        // Asking repeatedly must give the same answer, with no bonus added twice.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FLOAT_EQ(row.Movement, character.MovementSpeed());
            EXPECT_FLOAT_EQ(row.Digging, character.DiggingSpeed());
        }
        // Starting from zero, the balance is exactly this row's gain.
        PlayerData.SetCoin(0);
        character.EarnMoney(10.9f);
        EXPECT_EQ(row.Gain, PlayerData.Coin());
    }

    // Plants text that cannot be parsed. A query that went to the store would stumble over it, so
    // unchanged speeds and an empty log show that none does.
    Store.SetString(Scripts::Core::Models::PrefKeys::UpgradeStateContainer, "{damaged");
    EXPECT_FLOAT_EQ(3.0f, character.MovementSpeed());
    EXPECT_FLOAT_EQ(2.2f, character.DiggingSpeed());
    EXPECT_TRUE(Log.Entries().empty()) << "a speed query does not read the store";
}

TEST_F(CharacterTest, AnUpgradeWithoutAStateCountsAsAtItsStartingLevel) {
    MinerCharacter& character = Spawn(0, 1); // the first-run upgrades have no ids "1", "2", "3"
    // A missing state counts as level 1, which gives both speeds their 0.2 and the income no
    // bonus.
    EXPECT_FLOAT_EQ(2.2f, character.MovementSpeed());
    EXPECT_FLOAT_EQ(1.2f, character.DiggingSpeed());
    character.EarnMoney(10.9f);
    EXPECT_EQ(10, PlayerData.Coin());
}

// The gain is the bag times 1 plus the percentages, cut to a whole number. The buff's percent and
// 10 for each income level above 1 are added up first: a buff of 10 and level 3 make 30 %.
struct EarnCase {
    float Value;
    float IncomeBuff;
    int32_t IncomeUpgrade;
    bool LevelCompleted;
    long Gain;
};
// A bag worth less than one coin pays nothing, since nothing is rounded up. The 3e9 row matters
// because converting a float beyond the range of the integer type is undefined in C++, so the
// limit has to be applied before the conversion.
const EarnCase EARNINGS[] = {
    {10.9f, 0, 1, false, 10},       // fraction dropped
    {10.9f, 10, 1, false, 11},      // 11.99
    {10.9f, 0, 2, false, 11},       // the income upgrade's 10 % per level above 1
    {10.9f, 10, 3, false, 14},      // (10 + 20) % of 10.9 on top: 14.17
    {40, 25, 1, false, 50},         // an income buff of 25
    {0.99f, 0, 1, false, 0},        //
    {3e9f, 0, 1, false, INT32_MAX}, // beyond 32 bits: saturated, not wrapped
    {10.9f, 10, 3, true, 0},        // the level is over: the bag is lost
};

TEST_F(CharacterTest, EarnedMoneyIsTheBagPlusTheIncomePercentTruncated) {
    for (const EarnCase& row : EARNINGS) {
        SCOPED_TRACE(row.Value);
        SetUpgradeLevels(1, 1, row.IncomeUpgrade);
        // A balance above zero shows that earnings are added to it and do not replace it.
        PlayerData.SetCoin(100);
        MinerCharacter& character = Spawn(0, 1);
        character.SetAreaBuffBonus(EffectType::Income, row.IncomeBuff);
        if (row.LevelCompleted) {
            // Comes after Spawn, since handing a character out clears its completed mark.
            Bus.Fire(Events::OnLevelCompleted());
        }
        character.EarnMoney(row.Value);
        // Summed as mpz_class because 100 plus INT32_MAX no longer fits into 32 bits.
        EXPECT_EQ(mpz_class(100) + row.Gain, PlayerData.Coin());
        character.RecycleTemp();
    }
}

TEST_F(CharacterTest, OnlyAnotherCharacterOfTheSameLevelIsMergeable) {
    MinerCharacter& five = Spawn(0, 5);
    MinerCharacter& otherFive = Spawn(1, 5);
    MinerCharacter& four = Spawn(2, 4);
    // Has the same level and the same grid item interface but is no character, so comparing levels
    // alone would wrongly allow the merge.
    Testing::Crate& crate = Testing::MakeCrate(World, 5);
    struct MergeCase {
        const char* Name;
        const IGridItem& Other;
        bool Mergeable;
    };
    const MergeCase cases[] = {{"itself", five, false},
                               {"level 4", four, false},
                               {"a crate of level 5", crate, false},
                               {"level 5", otherFive, true}};
    for (const MergeCase& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Mergeable, five.IsMergeableWith(row.Other));
    }
}

TEST_F(CharacterTest, ALevelShowsItsOwnLookWithItsGearItsNumberAndTheSpawnEffect) {
    struct LookCase {
        int32_t Level;
        size_t Body;
        size_t Props;
    };
    // The look is the body at index level minus 1 and stops at the last one: level 4 shows body 3,
    // while 10 and 15 both show body 9. The number shown is not capped, so level 15 still reads
    // "15".
    const LookCase cases[] = {{1, 0, 0}, {4, 3, 3}, {10, 9, 5}, {15, 9, 5}};
    for (const LookCase& row : cases) {
        SCOPED_TRACE(row.Level);
        MinerCharacter& character = Spawn(0, row.Level);
        // The true asks for inactive children too; only one body is active at a time, so the
        // others would be missing from the list.
        const std::vector<CharacterBody*> bodies =
            character.GetGameObject().GetComponentsInChildren<CharacterBody>(true);
        ASSERT_EQ(size_t(CharacterPrefabs::BODY_COUNT), bodies.size());
        EXPECT_EQ(bodies[row.Body], character.CurrentBody());
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(i == row.Body, bodies[i]->GetGameObject().ActiveSelf()) << "body " << i;
            for (const auto& prop : bodies[i]->Props()) {
                // Asks for the state in the hierarchy because gear is hidden along with the body
                // it hangs on.
                EXPECT_EQ(i == row.Body, prop->ActiveInHierarchy()) << prop->GetName();
            }
        }
        EXPECT_EQ(row.Props, bodies[row.Body]->Props().size());
        EXPECT_EQ(std::to_string(row.Level), character.LevelText()->GetText());
        EXPECT_EQ(std::to_string(row.Level), character.GetComponent<Engine::Visual>()->Label);
        EXPECT_TRUE(character.SpawnParticle()->IsPlaying());
        EXPECT_EQ(Stats.GetCharacterStats(row.Level), character.GetCharacterStats());
        character.RecycleTemp();
    }
}

TEST_F(CharacterTest, LevellingUpTakesTheNextRowAndLookAndCallsAMinerThatIsOutBackFast) {
    MinerCharacter& character = Spawn(3, 2);
    FakeMiner miner;
    SendMiner(character, miner);
    character.LevelUp();
    EXPECT_EQ(3, character.Level());
    EXPECT_EQ(Stats.GetCharacterStats(3), character.GetCharacterStats());
    EXPECT_TRUE(character.MergeParticle()->IsPlaying());
    // Body names count from 1 like the levels, while the list of bodies counts from 0.
    EXPECT_EQ("Body_3", character.CurrentBody()->GetGameObject().GetName());
    EXPECT_EQ("3", character.LevelText()->GetText());
    // True stands for a fast return.
    EXPECT_EQ(std::vector<bool>{true}, miner.Returns);
    EXPECT_EQ(1, LevelUps.Count);

    // From here on the character holds no miner, so the next level-up must not touch the old one.
    character.OnMinerReturned();
    EXPECT_FALSE(character.IsSpawnedMiner());
    EXPECT_EQ(nullptr, character.SpawnedMiner());
    character.LevelUp();
    EXPECT_EQ(std::vector<bool>{true}, miner.Returns) << "no miner out, nobody to call";
    EXPECT_EQ(2, LevelUps.Count);
}

TEST_F(CharacterTest, ClearingItsSlotOrAnImmediateReturnCallsAnOutMinerBackFast) {
    MinerCharacter& character = Spawn(3, 1);
    FakeMiner miner;
    character.AttendMinerSpawned(miner);
    // The miner is known but not yet marked as out, so neither this call nor OnClear may reach it.
    character.ReturnSpawnedMinerImmediate();
    character.OnClear();
    EXPECT_TRUE(miner.Returns.empty()) << "attended but not launched: nothing is out";
    character.OnMinerSpawned();
    // Calling a miner back does not mark it as returned; only OnMinerReturned does. That is why
    // clearing the slot below calls it a second time.
    character.ReturnSpawnedMinerImmediate();
    Slots[3]->ClearSlot();
    EXPECT_EQ((std::vector<bool>{true, true}), miner.Returns);
}

TEST_F(CharacterTest, PutDownOffTheLaneSlotItCallsItsMinerBackAtNormalSpeed) {
    struct MoveCase {
        const char* Name;
        size_t From, To;
        bool MinerOut;
        std::vector<bool> Returns;
    };
    // A call back takes three things at once: the character stood on the lane slot, it is put down
    // elsewhere, and its miner is out. Each of the other rows lacks one of them.
    const MoveCase cases[] = {
        {"lane slot to a grid slot", 3, 1, true, {false}},
        {"back onto the lane slot", 3, 3, true, {}},
        {"between grid slots", 0, 1, true, {}},
        {"off the lane slot with nobody out", 3, 1, false, {}},
    };
    for (const MoveCase& row : cases) {
        SCOPED_TRACE(row.Name);
        MinerCharacter& character = Spawn(row.From, 1);
        FakeMiner miner;
        if (row.MinerOut) {
            SendMiner(character, miner);
        }
        // Picking up remembers the slot it stood on. The order matters: Deselect compares that
        // slot with the one AddToSlot has just given it.
        character.Select();
        EXPECT_TRUE(character.GetAnimator()->GetBool("IsSelected"));
        EXPECT_EQ(Slots[row.From], character.LastGridSlot());
        Slots[row.To]->AddToSlot(character);
        character.Deselect();
        EXPECT_FALSE(character.GetAnimator()->GetBool("IsSelected"));
        EXPECT_EQ(row.Returns, miner.Returns);
        // Empties both slots for the next row; where From and To are the same, the second call
        // meets an empty slot.
        Slots[row.From]->GetFromSlot();
        Slots[row.To]->GetFromSlot();
        character.RecycleTemp();
    }
}

TEST_F(CharacterTest, EachKindOfAreaBuffReplacesTheBonusOfThatKindOnEveryCharacter) {
    MinerCharacter& onGrid = Spawn(0, 1);
    MinerCharacter& onLane = Spawn(3, 2);
    // Both characters hear the bus themselves, wherever they stand. Each kind has its own value,
    // so the second movement bonus replaces only the first, and kind 7 touches none.
    Bus.Fire(Events::ActivateAreaBuff(EffectType::MovementSpeed, 20));
    Bus.Fire(Events::ActivateAreaBuff(EffectType::MovementSpeed, 30));
    Bus.Fire(Events::ActivateAreaBuff(EffectType::DiggingSpeed, 15));
    Bus.Fire(Events::ActivateAreaBuff(EffectType::Income, 40));
    Bus.Fire(Events::ActivateAreaBuff(static_cast<EffectType>(7), 99));
    for (const MinerCharacter* character : {&onGrid, &onLane}) {
        EXPECT_EQ(30, character->AreaBuffBonus(EffectType::MovementSpeed)) << "the last announcement wins";
        EXPECT_EQ(15, character->AreaBuffBonus(EffectType::DiggingSpeed));
        EXPECT_EQ(40, character->AreaBuffBonus(EffectType::Income));
    }
}

TEST_F(CharacterTest, ReturnedToItsPoolItForgetsItsLevelsStateAndStopsListening) {
    MinerCharacter& character = Spawn(3, 2);
    FakeMiner miner;
    SendMiner(character, miner);
    character.Select();
    Bus.Fire(Events::ActivateAreaBuff(EffectType::Income, 40));
    Bus.Fire(Events::OnLevelCompleted());
    EXPECT_TRUE(character.IsLevelCompleted());
    // Clearing the slot is what calls the miner back, the one fast return checked below; going
    // back to the pool must not add another.
    Slots[3]->ClearSlot();
    character.RecycleTemp();

    EXPECT_FALSE(character.GetGameObject().ActiveSelf());
    EXPECT_TRUE(character.IsLevelCompleted()) << "a won level stays won until the object is handed out again, so "
                                                 "miners still walking home earn nothing";
    EXPECT_FALSE(character.IsSpawnedMiner());
    EXPECT_EQ(nullptr, character.SpawnedMiner());
    EXPECT_EQ(nullptr, character.CurrentBody());
    EXPECT_EQ(nullptr, character.LastGridSlot());
    EXPECT_EQ(nullptr, character.GridSlot());
    EXPECT_EQ(Models::CharacterStats(), character.GetCharacterStats());
    // The character still holds 40 from before, so a value of 10 would show that it was listening
    // from the pool.
    Bus.Fire(Events::ActivateAreaBuff(EffectType::Income, 10));
    EXPECT_EQ(40, character.AreaBuffBonus(EffectType::Income)) << "no longer listening; the bonus stays";
    EXPECT_EQ(std::vector<bool>{true}, miner.Returns);
    EXPECT_EQ(&character, &Spawn(1, 0)) << "the pool hands the same object out again";
    // The completed mark is cleared on hand-out and not on return to the pool.
    EXPECT_FALSE(character.IsLevelCompleted());
}

TEST_F(CharacterTest, ASlotReturnedToItsPoolClearsItselfAndTellsItsCharacter) {
    MinerCharacter& character = Spawn(1, 1);
    FakeMiner miner;
    SendMiner(character, miner);
    // The slot goes back while the character still stands on it. The slot empties itself first and
    // tells the character, which calls its miner home fast, just as for ClearSlot.
    Pools->GetPool<GridSlot>("grid_slot")->Recycle(*Slots[1]);
    EXPECT_TRUE(Slots[1]->IsEmpty());
    EXPECT_EQ(std::vector<bool>{true}, miner.Returns);
}

TEST_F(CharacterTest, TheTemplateIsPickedOnTheCharacterLayerAndAnimatesSelection) {
    MinerCharacter& character = Spawn(0, 1);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Character"), character.GetGameObject().GetLayer());
    ASSERT_NE(nullptr, character.Collider());
    EXPECT_EQ(CharacterPrefabs::PICK_SIZE, character.Collider()->Size());
    EXPECT_TRUE(character.GetAnimator()->HasParameter("IsSelected"));
    character.Select();
    // The animator changes state when the world steps, not when the parameter is set.
    World.Step(0.02f);
    EXPECT_TRUE(character.GetAnimator()->IsInState("Selected"));
    // Each level's look has its own colour.
    for (int level = 2; level <= CharacterPrefabs::BODY_COUNT; ++level) {
        // Compares neighbours only, so two levels further apart could still share a colour.
        EXPECT_NE(CharacterPrefabs::BodyColor(level - 1), CharacterPrefabs::BodyColor(level)) << level;
    }
    // Levels past the last look keep its colour, just as they keep its body.
    EXPECT_EQ(CharacterPrefabs::BodyColor(CharacterPrefabs::BODY_COUNT), CharacterPrefabs::BodyColor(40));
}

} // namespace
} // namespace Game::Entities
