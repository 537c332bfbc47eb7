// The player's hand on a real level: characters picked up, dragged and dropped through the engine's input queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "IntegrationTest.h"
#include "core/events/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/lanes/BasicMiner.h"

namespace Game::Integration {
namespace {

namespace Events = EventSystem::Events;

int CharactersOnTheGrid(const GameplayFixture& game) {
    int count = 0;
    for (Entities::IGridSlot* slot : game.Slots()) {
        count += GameplayFixture::CharacterOn(*slot) ? 1 : 0;
    }
    return count;
}

// Every slot a finger must reach, and the end stone, lie on the phone's screen from the camera's start position, in
// front of the camera: no level needs panning to play its grid.
TEST(PlayersHand, EverySlotAndTheEndStoneAreOnScreenFromTheStartPosition) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    const Engine::Vector2 screen = game.World().ScreenSize();
    for (int32_t level = 1; level <= 14; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        game.LoadLevel(level);
        std::vector<Engine::Vector3> points{game.EndStone()->GetTransform().Position()};
        for (Entities::IGridSlot* slot : game.Slots()) {
            points.push_back(GameplayFixture::SlotPosition(*slot));
        }
        for (const Engine::Vector3& point : points) {
            const Engine::Vector3 at = game.Camera().WorldToScreenPoint(point);
            EXPECT_GT(at.z, 0);
            EXPECT_TRUE(at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y)
                << "(" << point.x << ", " << point.z << ") is seen at (" << at.x << ", " << at.y << ")";
        }
    }
    ExpectQuiet(log);
}

// Level 1: a 3 × 4 grid (slots "0" to "11", front row first) and one lane, whose slot is "12".
TEST(PlayersHand, AnEqualCharacterDroppedOnAMiningOneMergesIntoTheNextLevelAndCallsItsMinerBackFast) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    game.PlayerData().SetCoin(17);
    game.LoadLevel(1);
    Entities::MinerCharacter* standing = game.Buy();
    Entities::MinerCharacter* dropped = game.Buy();
    ASSERT_TRUE(standing && dropped);
    Entities::IGridSlot* droppedFrom = dropped->GridSlot();
    game.Drag(*standing->GridSlot(), game.LaneSlot(0));
    ASSERT_EQ(standing, game.CharacterOn(game.LaneSlot(0)));

    int hits = 0;
    int levelUps = 0;
    game.Bus().Subscribe<Events::OnMinerHit>(EventSystem::ParameterlessHandler([&] { ++hits; }));
    game.Bus().Subscribe<Events::OnCharacterLevelUp>(EventSystem::ParameterlessHandler([&] { ++levelUps; }));
    ASSERT_TRUE(game.StepUntil([&] { return hits == 2; }, 30)) << "the first miner reaches its stone";
    auto* miner = dynamic_cast<Entities::BasicMiner*>(standing->SpawnedMiner());
    ASSERT_NE(nullptr, miner);
    ASSERT_FALSE(miner->IsReturningBase());
    const int savesBefore = game.SaveCount();

    game.Drag(*droppedFrom, game.LaneSlot(0));
    const int hitsAtDrop = hits;

    EXPECT_EQ(1, levelUps);
    EXPECT_EQ(standing, game.CharacterOn(game.LaneSlot(0))) << "the merged character stays where the target stood";
    EXPECT_EQ(2, standing->Level());
    EXPECT_EQ(nullptr, droppedFrom->GridItem());
    EXPECT_EQ(1, CharactersOnTheGrid(game));
    EXPECT_FALSE(dropped->GetGameObject().ActiveSelf()) << "the dropped character went back to its pool";
    EXPECT_LT(savesBefore, game.SaveCount());
    const auto saved = game.PlayerData().GridStateContainer().GridState;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((std::vector<SlotState>{{"12", {0, 2}, true}}), saved->slotStates);

    // Walking back at five times the new level's speed: (1.95 + 0.2 of upgrade "1" at level 1) × 5 = 10.75 units/s.
    ASSERT_TRUE(miner->IsReturningBase());
    EXPECT_FLOAT_EQ(2.15f, standing->MovementSpeed());
    const float z0 = miner->GetTransform().Position().z;
    game.Frames(2);
    const float z1 = miner->GetTransform().Position().z;
    EXPECT_NEAR(10.75f * 2 * GameplayFixture::FRAME, z0 - z1, 1e-4f);
    EXPECT_GT(z1, miner->StartPosition().z) << "still on its way";

    // Back home it pays its bag: one coin per hit of damage 1 on a level1 stone (value 1).
    ASSERT_TRUE(game.StepUntil([&] { return !standing->IsSpawnedMiner(); }, 5));
    EXPECT_EQ(hitsAtDrop, hits) << "a miner on its way back hits nothing";
    EXPECT_EQ(hits, game.Coin());
    ExpectQuiet(log);
}

// Level 2: slots "0" to "11", lanes' slots "12" and "13"; lane 0's first four stones broken, so its miner walks to
// z = 15. Its character is moved off the lane and merged away while that miner is still on its way home, and the
// pool hands the same character object out for the next purchase, which goes to lane 1.
//
// Disabled: the miner coming home reports to the character object it was launched for, now in its second life
// (Miner::OnRecycled calls EarnMoney and OnMinerReturned on it), which wipes that character's record of the miner it
// has out on lane 1; the character can then no longer call that miner back.
TEST(PlayersHand, ACharacterBoughtAgainFromThePoolKeepsTrackOfItsNewMiner) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    game.PlayerData().SetCoin(1000);
    SaveGrid(game, {{"12", {0, 1}, true}, {"0", {0, 1}, false}});
    LoadWithStones(game, 2, [](const Game::Scripts::Core::Models::BreakableInfo& stone) {
        return std::stoi(stone.stoneId) < 4 ? 0.0f : stone.breakableStats.Health;
    });
    Entities::MinerCharacter* first = game.CharacterOn(game.LaneSlot(0));
    ASSERT_TRUE(first && game.CharacterOn(*game.SlotWithId("0")));
    int hits = 0;
    game.Bus().Subscribe<Events::OnMinerHit>(EventSystem::ParameterlessHandler([&] { ++hits; }));
    ASSERT_TRUE(game.StepUntil([&] { return hits > 0; }, 30));
    auto* oldMiner = dynamic_cast<Entities::BasicMiner*>(first->SpawnedMiner());
    ASSERT_NE(nullptr, oldMiner);

    game.Drag(game.LaneSlot(0), *game.SlotWithId("1"));      // its miner walks home
    game.Drag(*game.SlotWithId("1"), *game.SlotWithId("0")); // merged away, back to the pool
    Entities::MinerCharacter* again = game.Buy();
    ASSERT_EQ(first, again) << "the pool hands out the character it took back";
    game.Drag(*again->GridSlot(), game.LaneSlot(1));
    ASSERT_TRUE(game.StepUntil([&] { return again->IsSpawnedMiner(); }, 5));
    auto* newMiner = dynamic_cast<Entities::BasicMiner*>(again->SpawnedMiner());
    ASSERT_TRUE(newMiner && newMiner != oldMiner);
    ASSERT_TRUE(oldMiner->GetGameObject().ActiveSelf()) << "the old miner is still on its way";

    ASSERT_TRUE(game.StepUntil([&] { return !oldMiner->GetGameObject().ActiveSelf(); }, 10));
    EXPECT_TRUE(again->IsSpawnedMiner());
    EXPECT_EQ(newMiner, again->SpawnedMiner());
    game.Drag(game.LaneSlot(1), *game.SlotWithId("1"));
    EXPECT_TRUE(newMiner->IsReturningBase()) << "taken off the lane, the character calls its miner back";
    ExpectQuiet(log);
}

} // namespace
} // namespace Game::Integration
