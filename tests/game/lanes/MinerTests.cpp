/*
 * Follows a miner's trip from launch to payout: it walks to one unit before a stone, hits until
 * the bag is full or it is called back, walks home and hands the bag to its character. The fixture
 * notes bag, target and z during OnMinerHit events, while Character collects payouts and returns.
 * Tests that loop over rows share one world, so they count hits and returns on top of earlier rows
 * and recycle a stone before placing its replacement.
 */
#include <string>
#include <vector>

#include "LaneTestSupport.h"
#include "engine/animation/Animator.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/lanes/MinerBag.h"

namespace Game::Entities {
namespace {

class MinerTest : public Testing::LaneTest {
protected:
    MinerTest() {
        Bus.Subscribe<EventSystem::Events::OnMinerHit>(EventSystem::ParameterlessHandler([this] {
            BasicMiner* miner = OutMiner();
            if (!miner) {
                return;
            }
            // The event comes after the hit is added to the bag, so the first entry is already 24
            // for damage 3 at value 8.
            BagAtHit.push_back(miner->BagMoney());
            const Stone* target = miner->TargetStone();
            TargetAtHit.push_back(target ? target->StoneId() : "end");
            ZAtHit.push_back(miner->GetTransform().Position().z);
        }));
    }
    bool Returned(int trips = 1) const { return Character->Returns >= trips; }

    std::vector<float> BagAtHit;
    std::vector<std::string> TargetAtHit;
    std::vector<float> ZAtHit;
};

TEST_F(MinerTest, ATripEndsWhenTheBagHoldsTheCapacityAndPaysDamageTimesValuePerHit) {
    struct TripCase {
        float Damage;
        int32_t Capacity;
        float Value;
        std::vector<float> Bag; // after each hit
    };
    // A trip ends once damage times hits reaches the capacity: 3, 6, 9, 12 against 10 takes four
    // hits, and the overshoot is paid in full, 12 * 8 = 96. With damage 4 the third hit reaches 12
    // exactly and pays 12 * 2.5 = 30.
    const TripCase trips[] = {{3, 10, 8, {24, 48, 72, 96}}, {4, 12, 2.5f, {10, 20, 30}}};
    int trip = 0;
    for (const TripCase& row : trips) {
        SCOPED_TRACE(row.Capacity);
        Character->Stats = {2, 1, row.Damage, row.Capacity};
        Stone& stone = PlaceStone(std::to_string(trip), 3, {0, 100, row.Value, 100});
        BagAtHit.clear();
        Log.Clear();
        ASSERT_TRUE(RunUntil([&] { return Returned(trip + 1); }, 30));
        EXPECT_EQ(row.Bag, BagAtHit);
        EXPECT_EQ(std::vector<float>{row.Bag.back()}, std::vector<float>{Character->Earned.at(trip)});
        EXPECT_FLOAT_EQ(100 - row.Damage * row.Bag.size(), stone.CurrentHealth());
        EXPECT_EQ(0u, Log.Count(Engine::LogLevel::Info)) << "a hit that leaves room in the bag is debug chatter";
        stone.Recycle();
        ++trip;
    }
    EXPECT_EQ(96 + 30, Character->Coin);
}

TEST_F(MinerTest, AStoneBrokenOnTheSecondOfFourHitsSendsTheMinerOnToTheNextStone) {
    Character->Stats = {2, 1, 3, 12};
    // Health 6 breaks on the second hit of 3, leaving room for 6 of the capacity of 12; the other
    // two hits go to the stone behind it at value 2.
    PlaceStone("0", 3, {0, 6, 1, 10});
    Stone& second = PlaceStone("1", 6, {0, 100, 2, 100});
    std::vector<std::string> destroyed;
    Bus.Subscribe<EventSystem::Events::OnStoneDestruction>(
        EventSystem::TypedHandler<EventSystem::Events::OnStoneDestruction>(
            [&](const EventSystem::Events::OnStoneDestruction& e) { destroyed.push_back(e.ID); }));

    ASSERT_TRUE(RunUntil([&] { return Returned(); }, 30));
    EXPECT_EQ((std::vector<std::string>{"0", "0", "1", "1"}), TargetAtHit);
    EXPECT_EQ((std::vector<float>{2, 2, 5, 5}), ZAtHit) << "one unit before each stone";
    EXPECT_EQ(std::vector<std::string>{"0"}, destroyed);
    EXPECT_FLOAT_EQ(94, second.CurrentHealth());
    EXPECT_EQ(std::vector<float>{3 + 3 + 6 + 6}, Character->Earned);
}

TEST_F(MinerTest, CalledBackFastItWalksFiveTimesAsFastAndStillPaysItsBag) {
    struct ReturnCase {
        bool IsFast;
        float Seconds; // from z 10 back to the spawn point at z 1, at movement speed 2
    };
    // Two hits put 6 of 100 in the bag, so the miner is still working when called. It walks the 9
    // units from z 10 to z 1 at 2 per second in 4.5 s, or at 10 per second in 0.9 s; the runs
    // below look 0.1 s before and after that moment.
    const ReturnCase cases[] = {{false, 4.5f}, {true, 0.9f}};
    int trip = 0;
    for (const ReturnCase& row : cases) {
        SCOPED_TRACE(row.IsFast);
        Character->Stats = {2, 1, 3, 100};
        Stone& stone = PlaceStone(std::to_string(trip), 11, {0, 100, 2, 100});
        const int hitsBefore = Hits;
        ASSERT_TRUE(RunUntil([&] { return Hits == hitsBefore + 2; }, 30));
        BasicMiner* miner = OutMiner();
        ASSERT_NE(nullptr, miner);
        miner->ReturnBase(row.IsFast);
        EXPECT_FLOAT_EQ(180, miner->minerVisual->LocalEulerAngles().y) << "it faces back";
        Run(row.Seconds - 0.1f);
        EXPECT_FALSE(Returned(trip + 1));
        Run(0.2f);
        EXPECT_TRUE(Returned(trip + 1));
        EXPECT_FLOAT_EQ(12, Character->Earned.at(trip));
        EXPECT_FLOAT_EQ(0, miner->minerVisual->LocalEulerAngles().y);
        stone.Recycle();
        ++trip;
    }
}

TEST_F(MinerTest, TheMinerThatBreaksTheEndStoneCompletesTheLevelAndItsBagEarnsNothing) {
    Character->Stats = {2, 1, 3, 10};
    std::vector<int> completions;
    // Records how many hit events had been counted when the level completed: 1, because completion
    // fires before the second hit's own event.
    Bus.Subscribe<EventSystem::Events::OnLevelCompleted>(
        EventSystem::ParameterlessHandler([&] { completions.push_back(Hits); }));
    PlaceEndStone("0", 12.5f, 6);

    ASSERT_TRUE(RunUntil([&] { return !completions.empty(); }, 30));
    EXPECT_EQ(std::vector<int>{1}, completions) << "completed during the second hit";
    BasicMiner* miner = OutMiner();
    ASSERT_NE(nullptr, miner);
    EXPECT_TRUE(miner->IsReturningBase());
    EXPECT_FALSE(TheLane->GetGameObject().ActiveSelf()) << "the lane went back to its pool";

    ASSERT_TRUE(RunUntil([&] { return Returned(); }, 1.2f)) << "called back fast: 10.5 units at 10 per second";
    EXPECT_EQ(std::vector<float>{30}, Character->Earned);
    EXPECT_EQ(0, Character->Coin);
    EXPECT_EQ(2, Hits);
    EXPECT_EQ((std::vector<float>{11.5f, 11.5f}), ZAtHit) << "one unit before the end stone, on the lane's x";
}

TEST_F(MinerTest, AMinerThatFindsNothingAheadWalksBackAndClosesItsLane) {
    // With no stone ahead the miner turns back with an empty bag; the character is still paid,
    // with 0, and the lane stays cleared even when a stone is placed later.
    Run(3);
    EXPECT_EQ(1, Launches);
    EXPECT_EQ(1, Character->Returns);
    EXPECT_TRUE(TheLane->IsLaneCleared());
    EXPECT_EQ(0, Hits);
    EXPECT_EQ(std::vector<float>{0}, Character->Earned);
    PlaceStone("0", 3, {0, 10, 1, 10});
    Run(3);
    EXPECT_EQ(1, Launches) << "a cleared lane sends no more miners";
}

TEST_F(MinerTest, ItShowsTheBodyOfItsCharactersLevelAndFillsItsBag) {
    struct BodyCase {
        int32_t Level;
        std::string Body;
    };
    // Levels past the last body show that last one: BODY_COUNT + 5 gives Body10.
    const BodyCase cases[] = {{1, "Body1"}, {7, "Body7"}, {CharacterPrefabs::BODY_COUNT + 5, "Body10"}};
    PlaceStone("0", 3, {0, 1000, 1, 1000});
    for (const BodyCase& row : cases) {
        SCOPED_TRACE(row.Level);
        // Set while no miner is out; after a return the lane needs two more frames to launch, so
        // the next miner sees the new level.
        Character->SetLevel(row.Level);
        Character->Stats = {2, 1, 3, 12};
        const int trips = Character->Returns;
        ASSERT_TRUE(RunUntil([&] { return OutMiner() != nullptr; }, 5));
        BasicMiner* miner = OutMiner();
        ASSERT_NE(nullptr, miner->CurrentBody());
        EXPECT_EQ(row.Body, miner->CurrentBody()->GetGameObject().GetName());
        EXPECT_TRUE(miner->CurrentBody()->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(MinerBag::EMPTY, miner->bag->GetBlendShapeWeight(0));
        const int hitsBefore = Hits;
        ASSERT_TRUE(RunUntil([&] { return Hits == hitsBefore + 2; }, 10));
        EXPECT_FLOAT_EQ(50, miner->bag->GetBlendShapeWeight(0)) << "6 of 12";
        ASSERT_TRUE(RunUntil([&] { return Character->Returns > trips; }, 10));
    }
}

TEST_F(MinerTest, AMinerWithoutACharacterWalksAtSpeedOneAndCreditsNothing) {
    Slot->ClearSlot();
    PlaceStone("0", 4, {0, 10, 1, 10});
    BasicMiner* miner = Manager->GetPool<BasicMiner>("miner")->Spawn(Engine::Vector3{0, 0, 1}, {});
    miner->Initialize(nullptr, {0, 0, 1}, TheLane, Bus);
    // At speed 1 it goes from z 1 to 2.9 in 1.9 s, just short of its stop at z 3 before the stone.
    // The tolerance of 0.06 is a little over one frame's walk of 0.05.
    Run(1.9f);
    EXPECT_TRUE(miner->IsMoving());
    EXPECT_NEAR(2.9f, miner->GetTransform().Position().z, 0.06f);
    ASSERT_TRUE(RunUntil([&] { return !miner->GetGameObject().ActiveSelf(); }, 10));
    EXPECT_TRUE(Character->Earned.empty());
    EXPECT_FALSE(TheLane->IsSpawnedCharacter());
}

} // namespace
} // namespace Game::Entities
