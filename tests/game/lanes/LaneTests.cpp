/*
 * Pins down when a lane sends a miner and how it leaves play and comes back. A lane checks its
 * countdown, slot, pause and cleared state, flags itself through IsSpawnedCharacter, and fires
 * OnCharacterSpawn one frame later; LaunchFrames notes the frame numbers of those events so that
 * tests can compare exact timing. The first tests use the fake character and slot, one checks that
 * LaneController keeps its list, and the last runs a trip with a real character.
 */
#include <string>
#include <vector>

#include "LaneTestSupport.h"
#include "engine/effects/ParticleEffect.h"
#include "game/lanes/LaneController.h"

namespace Game::Entities {
namespace {

class LaneTest : public Testing::LaneTest {
protected:
    LaneTest() {
        // The miner has one unit to walk from the spawn point to its stop at z 2. With 1000 health
        // and hits of 3 the stone outlasts these tests, so miners keep finding a target.
        PlaceStone("0", 3, {0, 1000, 1, 1000});
        Bus.Subscribe<EventSystem::Events::OnCharacterSpawn>(
            EventSystem::TypedHandler<EventSystem::Events::OnCharacterSpawn>(
                [this](const EventSystem::Events::OnCharacterSpawn& e) {
                    EXPECT_EQ(Character, e.Character);
                    EXPECT_EQ(TheLane, e.ConnectedLane);
                    EXPECT_EQ(TheLane->characterSpawnPoint.Get(), e.SpawnPoint.Get());
                    EXPECT_TRUE(Character->IsSpawnedMiner()) << "told before the miner is sent";
                    LaunchFrames.push_back(World.GetTime().FrameCount());
                }));
    }

    std::vector<int64_t> LaunchFrames;
};

TEST_F(LaneTest, TheFirstMinerLeavesOneFrameAfterTheCountdownPassesHalfASecond) {
    // Frames of a quarter second: the countdown reads 0, 0.25, 0.5 (not past) and 0.75 at the checks of frames 1 to 4.
    for (int frame = 1; frame <= 4; ++frame) {
        World.Step(0.25f);
        EXPECT_TRUE(LaunchFrames.empty()) << frame;
    }
    // The frame 4 check reads 0.75 and sets the lane's flag, but the character is told in frame 5,
    // when the event is fired.
    EXPECT_TRUE(TheLane->IsSpawnedCharacter()) << "checked in frame 4";
    EXPECT_FALSE(Character->IsSpawnedMiner());
    World.Step(0.25f);
    EXPECT_EQ(std::vector<int64_t>{5}, LaunchFrames);
    BasicMiner* miner = OutMiner();
    ASSERT_NE(nullptr, miner);
    EXPECT_EQ((Engine::Vector3{0, 0, 1}), miner->StartPosition()) << "at the lane's spawn point";
    EXPECT_EQ(Character, miner->Character());
    EXPECT_EQ(TheLane, miner->ConnectedLane());
    EXPECT_EQ(Character->Stats, miner->CharacterStats());
}

TEST_F(LaneTest, NothingLeavesWithoutAFreeCharacterOnTheSlotOrWhileTheLaneIsPausedOrCleared) {
    struct BlockCase {
        std::string Why;
        void (*Block)(Lane& lane, Testing::FakeSlot& slot, Testing::FakeCharacter& character);
    };
    const BlockCase cases[] = {
        {"empty slot", [](Lane&, Testing::FakeSlot& slot, Testing::FakeCharacter&) { slot.GetFromSlot(); }},
        {"miner out", [](Lane&, Testing::FakeSlot&, Testing::FakeCharacter& c) { c.OnMinerSpawned(); }},
        {"paused", [](Lane& lane, Testing::FakeSlot&, Testing::FakeCharacter&) { lane.SetPaused(true); }},
        {"cleared", [](Lane& lane, Testing::FakeSlot&, Testing::FakeCharacter&) { lane.OnLaneCleared(); }},
    };
    for (const BlockCase& row : cases) {
        SCOPED_TRACE(row.Why);
        // The pooled lane is handed out again to drop the pause and cleared flags of the row
        // before, OnMinerReturned undoes the miner-out row, and the character goes back on the
        // slot the lane still uses.
        TheLane->Recycle();
        TheLane = Manager->GetPool<Lane>("lane")->Spawn(Engine::Vector3{0, 0, 0}, {});
        Character->OnMinerReturned();
        Slot->GetFromSlot();
        Slot->AddToSlot(*Character);
        row.Block(*TheLane, *Slot, *Character);
        Run(2);
        EXPECT_TRUE(LaunchFrames.empty());
        EXPECT_FALSE(TheLane->IsSpawnedCharacter());
    }
}

TEST_F(LaneTest, APausedLaneLetsItsMinerFinishAndSendsTheNextOnlyOnceResumed) {
    // Waiting for the first hit puts the pause in the middle of a trip: the bag needs four hits to
    // fill.
    ASSERT_TRUE(RunUntil([&] { return Hits == 1; }, 5));
    TheLane->SetPaused(true);
    ASSERT_TRUE(RunUntil([&] { return Character->Returns == 1; }, 20)) << "the miner out finishes its trip";
    Run(3);
    EXPECT_EQ(1u, LaunchFrames.size());
    TheLane->SetPaused(false);
    ASSERT_TRUE(RunUntil([&] { return LaunchFrames.size() == 2; }, 1));
}

TEST_F(LaneTest, AMinerBackIsFollowedByTheNextAfterTheCountdownAndTheCoinsBurst) {
    ASSERT_TRUE(RunUntil([&] { return Character->Returns == 1; }, 20));
    EXPECT_TRUE(TheLane->coinParticle->IsPlaying());
    EXPECT_FALSE(TheLane->IsSpawnedCharacter());
    const int64_t back = World.GetTime().FrameCount();
    ASSERT_TRUE(RunUntil([&] { return LaunchFrames.size() == 2; }, 1));
    // The lane sees its miner back on the next frame, with the countdown already past half a
    // second, and fires on the one after: returned in frame n, launched in n + 2.
    EXPECT_EQ(back + 2, LaunchFrames[1]) << "the countdown ran on while the miner was out";
}

TEST_F(LaneTest, ACharacterThatLeavesTheSlotDuringTheFrameOfDelayGetsNoMiner) {
    while (!TheLane->IsSpawnedCharacter()) {
        World.Step(FRAME);
    }
    // The flag is set but the event is not fired yet; the lane looks at the slot again in the next
    // frame, finds it empty and takes the flag back.
    Slot->GetFromSlot();
    World.Step(FRAME);
    EXPECT_TRUE(LaunchFrames.empty());
    EXPECT_FALSE(Character->IsSpawnedMiner());
    EXPECT_FALSE(TheLane->IsSpawnedCharacter()) << "free to send for the next character";
    Slot->AddToSlot(*Character);
    ASSERT_TRUE(RunUntil([&] { return LaunchFrames.size() == 1; }, 1));
}

TEST_F(LaneTest, OnLevelCompletedTheLaneCallsItsMinerBackAndGoesBackToItsPool) {
    ASSERT_TRUE(RunUntil([&] { return Hits == 1; }, 5));
    Bus.Fire(EventSystem::Events::OnLevelCompleted());
    EXPECT_TRUE(OutMiner()->IsReturningBase());
    EXPECT_FALSE(TheLane->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Slot->IsEmpty()) << "its slot was cleared";
    EXPECT_EQ(1u, PoolOf<Lane>("lane").InactiveCount());
    // Called back fast, it has one unit to walk at five times speed 2, about 0.1 s. The bag
    // reaches the character after LevelCompleted was set, so Coin stays 0.
    ASSERT_TRUE(RunUntil([&] { return Character->Returns == 1; }, 1));
    EXPECT_EQ(0, Character->Coin);
    Bus.Fire(EventSystem::Events::OnLevelCompleted());
    EXPECT_EQ(1u, PoolOf<Lane>("lane").InactiveCount()) << "a lane in its pool hears nothing";
}

TEST_F(LaneTest, ALaneHandedOutAgainStartsFresh) {
    TheLane->SetPaused(true);
    TheLane->OnLaneCleared();
    Run(1);
    TheLane->Recycle();
    EXPECT_EQ(1, Character->Clears) << "recycling clears the slot";
    Lane* again = Manager->GetPool<Lane>("lane")->Spawn(Engine::Vector3{1.6f, 0, 0}, {});
    ASSERT_EQ(TheLane, again);
    EXPECT_FALSE(again->IsPaused());
    EXPECT_FALSE(again->IsLaneCleared());
    EXPECT_FALSE(again->IsSpawnedCharacter());
    EXPECT_FALSE(again->IsLevelCompleted());
    EXPECT_FLOAT_EQ(0, again->Countdown());
    Slot->AddToSlot(*Character);
    ASSERT_TRUE(RunUntil([&] { return LaunchFrames.size() == 1; }, 1));
}

TEST(LaneController, KeepsTheLanesOfTheLevel) {
    Controllers::LaneController controller;
    EventSystem::EventBus bus;
    EXPECT_TRUE(controller.Lanes().empty());
    // Null entries will do because the controller is expected to hold the pointers and not use
    // them.
    std::vector<ILane*> lanes{nullptr, nullptr};
    controller.Initialize(bus, lanes);
    EXPECT_EQ(lanes, controller.Lanes());
}

} // namespace
} // namespace Game::Entities

namespace Game::Entities {
namespace {

class LaneWithCharacterTest : public Testing::RealCharacterTest {};

TEST_F(LaneWithCharacterTest, ACharacterPutOnTheLanesOwnSlotEarnsItsMinersBagAsCoin) {
    Lane& lane = SpawnLane("0", 1.6f);
    ASSERT_TRUE(lane.GetGridSlot().IsLaneGrid());
    Stone& stone = SpawnStone("0", BreakableTypes::level1, {1.6f, 0, 3});
    // Value 2, damage 3 and capacity 12 give four hits and 4 * 3 * 2 = 24 coin; the stone drops
    // from 100 to 88.
    stone.SetStoneStats({"0", {0, 100, 2, 100}, false});
    stone.OnDataApplied();
    MinerCharacter& character = PutCharacter(lane);

    World.Run(0.6f, 0.05f);
    ASSERT_TRUE(character.IsSpawnedMiner());
    auto* miner = dynamic_cast<BasicMiner*>(character.SpawnedMiner());
    ASSERT_NE(nullptr, miner);
    EXPECT_EQ((Engine::Vector3{1.6f, 0, 1}), miner->StartPosition());
    EXPECT_FLOAT_EQ(2.2f, character.MovementSpeed());

    // At most 20 s of frames, stopping on the one that pays, so the checks below see the lane
    // before it sends again.
    for (int frame = 0; frame < 400 && Coin() == 0; ++frame) {
        World.Step(0.05f);
    }
    EXPECT_EQ(4 * 3 * 2, Coin()) << "four hits of 3 at value 2";
    EXPECT_FALSE(character.IsSpawnedMiner());
    EXPECT_FLOAT_EQ(100 - 12, stone.CurrentHealth());
    EXPECT_FALSE(lane.IsSpawnedCharacter());
}

} // namespace
} // namespace Game::Entities
