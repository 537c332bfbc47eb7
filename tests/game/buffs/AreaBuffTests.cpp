/*
 * Checks a single buff through its life: it collects the stones standing on it, opens and
 * announces itself once the last of them is broken, hides, and returns to its pool. Stones reach
 * it through physics steps, while breaks, level loads and activations travel over the event bus.
 * The last test runs the whole chain with a real character, from the first hit to the coins paid
 * out.
 */
#include <string>
#include <vector>

#include "../lanes/LaneTestSupport.h"
#include "AreaBuffTestSupport.h"
#include "engine/physics/Collider.h"
#include "game/buffs/BuffMaterial.h"
#include "levels/data/LevelDataMembers.h"

namespace Game::Entities {
namespace {

class AreaBuffTest : public Testing::BuffTest {
protected:
    static bool Shown(const Buff& buff) { return buff.visual->ActiveSelf(); }
    // One flag per entry of buffTypes, in order, so the position of the shown marker is the type.
    static std::vector<bool> Markers(const Buff& buff) {
        std::vector<bool> shown;
        for (const auto& marker : buff.buffTypes) {
            shown.push_back(marker->ActiveSelf());
        }
        return shown;
    }
};

TEST_F(AreaBuffTest, ABuffCoveringTwoStonesOpensWhenTheSecondBreaks) {
    Stone& three = StandingStone("3", {0, 0, 5});
    Stone& four = StandingStone("4", {0, 0, 7.5f});
    Stone& elsewhere = StandingStone("5", {0, 0, 10.5f});
    Stone& otherLane = StandingStone("6", {1.6f, 0, 5});
    // The buff spans z 4 to 8.5 and x -0.6 to 0.6. The stones at z 5 and 7.5 stand in it, the one
    // at 10.5 lies past its end, and the one at x 1.6 is beside it.
    Buff& buff = SpawnBuff("0", 1, 30, 4, 8.5f);
    buff.CreateAreaBuffStats();
    FixedStep();
    FixedStep();
    EXPECT_EQ((std::vector<std::string>{"3", "4"}), buff.StoneIDList()) << "touching counts, the rest does not";

    struct BreakCase {
        Stone* Broken;
        std::vector<std::string> Announced;
        bool Active;
    };
    // The rows build on each other, and Announced is the whole record so far. After "3" breaks,
    // "4" still covers the buff; "5" was not on its list; breaking "4" leaves none and opens it.
    const BreakCase breaks[] = {{&three, {}, false},
                                {&elsewhere, {}, false},
                                {&four, {"1 30"}, true},
                                {&otherLane, {"1 30", "1 30"}, true}}; // an open buff announces itself again
    for (const BreakCase& row : breaks) {
        SCOPED_TRACE(row.Broken->StoneId());
        Break(*row.Broken);
        FixedStep();
        EXPECT_EQ(row.Announced, Announced);
        EXPECT_EQ(row.Active, buff.IsActivated());
        EXPECT_EQ(!row.Active, Shown(buff));
        // Opening switches off both the visual and the collider.
        EXPECT_EQ(!row.Active, buff.collider->IsEnabled());
    }
    EXPECT_EQ((Game::Scripts::Core::Models::AreaBuffInfo{"0", {1, 30, true}}), buff.AreaBuffInfo());
}

TEST_F(AreaBuffTest, TheSaveOfTheBreakingHitHoldsTheBuffTheBreakOpened) {
    Stone& covering = StandingStone("0", {0, 0, 5});
    Buff& buff = SpawnBuff("0", 0, 20, 4, 6);
    buff.CreateAreaBuffStats();
    FixedStep();
    std::vector<bool> savedOpen;
    // Reads the buff at the very moment a save is asked for, as a save taken then would.
    Bus.Subscribe<EventSystem::Events::OnSaveLevelState>(
        EventSystem::ParameterlessHandler([&] { savedOpen.push_back(buff.AreaBuffInfo().areaBuffStats.IsActive); }));
    covering.GetHit(4, {});
    // The first hit leaves the stone standing, so its save sees a closed buff. The breaking hit
    // also asks for a save, and the buff must be open by then; if the save came first, the stored
    // level would lack the stone yet hold a closed buff.
    Break(covering);
    EXPECT_EQ((std::vector<bool>{false, true}), savedOpen);
}

TEST_F(AreaBuffTest, ABuffUnderNoStoneOpensOnTheFirstStoneBrokenAnywhere) {
    // Stands in another lane and far behind the buff, so it is not on the buff's list.
    Stone& far = StandingStone("0", {3.2f, 0, 20});
    Buff& buff = SpawnBuff("0", 2, 25, 4, 6);
    buff.CreateAreaBuffStats();
    FixedStep();
    EXPECT_TRUE(buff.StoneIDList().empty());
    EXPECT_TRUE(Announced.empty());
    // An empty list alone does not open the buff; it takes a broken stone to make it look. The
    // announcement comes within the break, without another physics step.
    Break(far);
    EXPECT_EQ(std::vector<std::string>{"2 25"}, Announced);
}

TEST_F(AreaBuffTest, AnInactiveBuffShowsItsKindAndScrollsEndlessly) {
    struct KindCase {
        int32_t Type;
        std::vector<bool> Markers;
        EffectType Announced;
    };
    // An unknown kind shows no marker and keeps the kind it had (a fresh buff's: movement speed).
    const KindCase cases[] = {{0, {true, false, false}, EffectType::MovementSpeed},
                              {2, {false, false, true}, EffectType::Income},
                              {7, {false, false, false}, EffectType::MovementSpeed}};
    for (const KindCase& row : cases) {
        SCOPED_TRACE(row.Type);
        Buff& buff = SpawnBuff("0", row.Type, 20, 4, 6);
        buff.CreateAreaBuffStats();
        EXPECT_EQ(row.Markers, Markers(buff));
        EXPECT_EQ(row.Announced, buff.GetEffectType());
        // The type is the index into materials, so the unknown kind is left out here.
        if (row.Type != 7) {
            ASSERT_EQ(buff.materials[static_cast<size_t>(row.Type)].Get(), buff.UsingMaterial());
            World.Run(0.5f, 0.05f);
            EXPECT_NEAR(-0.5f, buff.UsingMaterial()->MainTextureOffset().x, 0.03f);
            EXPECT_FLOAT_EQ(-0.05f, buff.UsingMaterial()->MainTextureOffset().y);
            // 0.5 s and 0.75 s make 1.25 s: one full round and a quarter, hence -0.25 and not
            // -1.25.
            World.Run(0.75f, 0.05f);
            EXPECT_NEAR(-0.25f, buff.UsingMaterial()->MainTextureOffset().x, 0.03f) << "starts over every second";
        }
        // The next row gets a buff from the pool again. The last row follows an income buff, so it
        // also shows that reuse sets the kind back to movement speed.
        buff.Recycle();
    }
}

TEST_F(AreaBuffTest, ALoadedLevelHearsItsOpenBuffsAgain) {
    Buff& open = SpawnBuff("0", 0, 40, 4, 6);
    // Restoring takes two calls: the stats first, then OnDataApplied, which acts on them and
    // announces an open buff.
    open.SetAreaBuffStats({"0", {0, 40, true}});
    open.OnDataApplied();
    Buff& closed = SpawnBuff("1", 1, 20, 10, 12);
    closed.CreateAreaBuffStats();
    EXPECT_EQ(std::vector<std::string>{"0 40"}, Announced) << "restored open: announced at once";
    EXPECT_FALSE(Shown(open));

    // Only the open buff speaks up again; the closed one stays silent and keeps its marker.
    Bus.Fire(EventSystem::Events::OnLevelLoaded(3, 30));
    EXPECT_EQ((std::vector<std::string>{"0 40", "0 40"}), Announced);
    EXPECT_TRUE(Shown(closed));
    EXPECT_EQ((std::vector<bool>{false, true, false}), Markers(closed));
}

TEST_F(AreaBuffTest, ABuffHandedOutAgainStartsClosedVisibleAndUnaware) {
    StandingStone("0", {0, 0, 5});
    Buff& buff = SpawnBuff("0", 1, 30, 4, 6);
    buff.CreateAreaBuffStats();
    FixedStep();
    buff.SetAreaBuffStats({"0", {1, 30, true}});
    buff.OnDataApplied();
    ASSERT_TRUE(buff.IsActivated());
    buff.Recycle();
    // An open buff that still listened would announce itself again on any broken stone, so a
    // single entry proves it stopped.
    Bus.Fire(EventSystem::Events::OnStoneDestruction("0"));
    EXPECT_EQ(std::vector<std::string>{"1 30"}, Announced) << "a buff in its pool hears nothing";

    Buff& again = SpawnBuff("0", 2, 10, 14, 16);
    ASSERT_EQ(&buff, &again);
    EXPECT_FALSE(again.IsActivated());
    EXPECT_TRUE(Shown(again));
    EXPECT_TRUE(again.collider->IsEnabled());
    // The physics step above had put the buff over stone "0"; that entry must not survive into the
    // next use, or the buff would wait for a stone of the old level.
    EXPECT_TRUE(again.StoneIDList().empty());
    again.CreateAreaBuffStats();
    EXPECT_EQ((Game::Scripts::Core::Models::AreaBuffInfo{"0", {2, 10, false}}), again.AreaBuffInfo());
}

TEST_F(AreaBuffTest, LevelDataSetsKindAndAmount) {
    Buff& buff = SpawnBuff("0", 0, 0, 4, 6);
    LevelSystem::LevelDataMemberList members;
    // Binds the names to this buff's own fields, so each Read below parses the text and writes
    // straight into the buff.
    buff.DeclareLevelData(members);
    std::string error;
    ASSERT_NE(nullptr, members.Find("typeData"));
    ASSERT_NE(nullptr, members.Find("increaseAmountData"));
    EXPECT_TRUE(members.Find("typeData")->Read("2", error)) << error;
    EXPECT_TRUE(members.Find("increaseAmountData")->Read("32.5", error)) << error;
    EXPECT_EQ(2, buff.typeData);
    EXPECT_FLOAT_EQ(32.5f, buff.increaseAmountData);
}

} // namespace
} // namespace Game::Entities

namespace Game::Entities {
namespace {

class AreaBuffIncomeTest : public Testing::RealCharacterTest {
protected:
    AreaBuffIncomeTest() : RealCharacterTest(Testing::BuffPools()) {}
};

TEST_F(AreaBuffIncomeTest, AnIncomeBuffOfTwentyFiveTurnsABagOfFortyIntoFiftyCoin) {
    Lane& lane = SpawnLane("0", 0);
    auto place = [this](const std::string& id, float z, float health) -> Stone& {
        Stone& stone = SpawnStone(id, BreakableTypes::level1, {0, 0, z});
        // Max and current health are both set to the given health, and every point of damage is
        // worth 2.5.
        stone.SetStoneStats({id, {0, health, 2.5f, health}, false});
        stone.OnDataApplied();
        return stone;
    };
    place("0", 3, 4);   // breaks on the first hit, which opens the buff
    place("1", 6, 100); // takes the other three
    // Stands clear of both stones, so by the rule for uncovered buffs the first break opens it.
    Buff* buff = Manager->GetPool<Buff>("buff")->Spawn(Engine::Vector3{4.8f, 0, 20}, {});
    buff->SetID("0");
    buff->typeData = static_cast<int32_t>(EffectType::Income);
    buff->increaseAmountData = 25;
    buff->CreateAreaBuffStats();

    MinerCharacter& character = PutCharacter(lane);
    // Damage 4 and capacity 16: the bag is full after four hits. One breaks stone "0", three take
    // 12 of the 100 of stone "1", and 16 points at 2.5 make 40; a quarter more is 50.
    character.SetCharacterStats({2, 1, 4, 16});
    // Stops at the first payment; 600 frames of 0.05 s cap the run at 30 s if none comes.
    for (int frame = 0; frame < 600 && Coin() == 0; ++frame) {
        World.Step(0.05f);
    }
    EXPECT_TRUE(buff->IsActivated());
    EXPECT_FLOAT_EQ(25, character.AreaBuffBonus(EffectType::Income));
    EXPECT_EQ(50, Coin()) << "4 hits of 4 at value 2.5, plus a quarter";
}

} // namespace
} // namespace Game::Entities
