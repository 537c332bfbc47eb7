// A level's life on real assets: finished by its end stone, left and resumed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "IntegrationTest.h"
#include "core/events/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/buffs/Buff.h"
#include "game/stones/Stone.h"

namespace Game::Integration {
namespace {

using Game::Scripts::Core::Models::AreaBuffInfo;
using Game::Scripts::Core::Models::BreakableInfo;

// One move of a simple player: buy when the coin allows, else fill an empty lane slot or merge onto a lane's
// character, else merge two equal characters of the grid. False when there was nothing to do.
bool PlayOneMove(GameplayFixture& game) {
    if (game.Buy()) {
        return true;
    }
    std::vector<Entities::IGridSlot*> grid;
    std::vector<Entities::IGridSlot*> lanes;
    for (Entities::IGridSlot* slot : game.Slots()) {
        (slot->IsLaneGrid() ? lanes : grid).push_back(slot);
    }
    for (Entities::IGridSlot* lane : lanes) {
        const Entities::MinerCharacter* mining = GameplayFixture::CharacterOn(*lane);
        for (Entities::IGridSlot* slot : grid) {
            const Entities::MinerCharacter* waiting = GameplayFixture::CharacterOn(*slot);
            if (waiting && (!mining || waiting->Level() == mining->Level())) {
                game.Drag(*slot, *lane);
                return true;
            }
        }
    }
    for (size_t i = 0; i < grid.size(); ++i) {
        for (size_t j = i + 1; j < grid.size(); ++j) {
            const Entities::MinerCharacter* a = GameplayFixture::CharacterOn(*grid[i]);
            const Entities::MinerCharacter* b = GameplayFixture::CharacterOn(*grid[j]);
            if (a && b && a->Level() == b->Level()) {
                game.Drag(*grid[j], *grid[i]);
                return true;
            }
        }
    }
    return false;
}

// The whole loop from an empty grid: buying, merging, placing, mining, panning levels; one move a second.
TEST(LevelFlow, APlayerWhoBuysMergesAndPlacesFinishesTheFirstLevels) {
    constexpr float MOVE_SECONDS = 1;
    constexpr float MAX_SECONDS = 600;
    for (int32_t level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Engine::CapturingLogSink log;
        GameplayFixture game;
        game.LoadLevel(level);
        int merges = 0;
        game.Bus().Subscribe<EventSystem::Events::OnCharacterLevelUp>(
            EventSystem::ParameterlessHandler([&] { ++merges; }));
        for (float t = 0; t < MAX_SECONDS && game.LevelCompletedCount() == 0; t += MOVE_SECONDS) {
            PlayOneMove(game);
            game.Step(MOVE_SECONDS);
        }
        EXPECT_EQ(1, game.LevelCompletedCount());
        EXPECT_LT(0, merges);
        EXPECT_EQ(0, game.Coin());
        ExpectQuiet(log);
    }
}

// Level 2: two lanes, slots "12" and "13", each with a level-8 character (damage 61): the 80 health of the end stone
// goes in two hits.
TEST(LevelFlow, TheEndStonesBreakCompletesTheLevelOnceAndTheNextLevelStartsEmpty) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    SaveGrid(game, {{"12", {0, 8}, true}, {"13", {0, 8}, true}});
    game.LoadLevel(2);
    std::vector<Entities::MinerCharacter*> miners{game.CharacterOn(game.LaneSlot(0)),
                                                  game.CharacterOn(game.LaneSlot(1))};
    ASSERT_TRUE(miners[0] && miners[1]);

    ASSERT_TRUE(game.StepUntil([&] { return game.LevelCompletedCount() > 0; }, 120));
    EXPECT_FALSE(game.EndStone()->HasHealth());
    const int savesAtTheEnd = game.SaveCount();
    game.Step(10); // the miners walk back and the lanes are gone

    EXPECT_EQ(1, game.LevelCompletedCount());
    EXPECT_EQ(savesAtTheEnd, game.SaveCount()) << "nothing is saved once the level is won";
    EXPECT_EQ(0, game.Coin()) << "the bags of miners walking back are lost";
    for (Entities::MinerCharacter* character : miners) {
        EXPECT_FALSE(character->IsSpawnedMiner());
    }
    for (size_t lane = 0; lane < game.LaneList().size(); ++lane) {
        EXPECT_FALSE(game.LaneAt(lane).GetGameObject().ActiveSelf()) << "lane " << lane << " went back to its pool";
    }
    const auto grid = game.PlayerData().GridStateContainer().GridState;
    ASSERT_TRUE(grid.has_value());
    EXPECT_TRUE(grid->slotStates.empty());
    EXPECT_FALSE(game.PlayerData().BreakableStateContainer().BreakableState.has_value());
    EXPECT_FALSE(game.PlayerData().AreaBuffStateContainer().AreaBuffState.has_value());

    // The next level, from the same pools: no characters, every stone at its table health, the buff closed.
    game.LoadLevel(3);
    for (Entities::IGridSlot* slot : game.Slots()) {
        EXPECT_EQ(nullptr, slot->GridItem()) << "slot " << slot->SlotId();
    }
    for (Entities::IBreakable* breakable : game.BreakableList()) {
        if (auto* stone = dynamic_cast<Entities::Stone*>(breakable)) {
            SCOPED_TRACE("stone " + stone->StoneId());
            EXPECT_FLOAT_EQ(game.Tables().Breakables.GetBreakableStats(stone->breakableType).Health,
                            stone->CurrentHealth());
            EXPECT_TRUE(stone->GetGameObject().ActiveSelf());
        }
    }
    ASSERT_EQ(1u, game.AreaBuffList().size());
    EXPECT_FALSE(dynamic_cast<Entities::Buff&>(*game.AreaBuffList()[0]).IsActivated());
    EXPECT_EQ(0, game.SpawnerPrice()) << "the first character of a level is free again";
    EXPECT_NE(nullptr, game.Buy());
    ExpectQuiet(log);
}

// Level 13, its stones gone but for one health of the end stone at z = 35: the miner of lane 0 breaks it with its
// first hit and is called back 34 units away at 5 × 2.2 units/s. The player continues as soon as the level-end panel
// lets them (0.5 s until it opens, 1 s until its button takes a press), before that miner is home.
//
// Disabled: going to the next level recycles the characters before the miners (their pools' order), the recycled
// characters forget that their level was won, and the miners recycled after them pay their bags into the new level.
TEST(LevelFlow, ContinuingBeforeTheMinersAreHomeBringsNoCoinIntoTheNextLevel) {
    constexpr float EARLIEST_CONTINUE = 1.5f;
    Engine::CapturingLogSink log;
    GameplayFixture game;
    SaveGrid(game, {{"16", {0, 1}, true}}); // a 4 × 4 grid, then the lanes' slots
    LoadWithStones(game, 13, [&](const BreakableInfo& stone) {
        return stone.stoneId == game.EndStone()->StoneId() ? 1.0f : 0.0f;
    });
    Entities::MinerCharacter* character = game.CharacterOn(game.LaneSlot(0));
    ASSERT_NE(nullptr, character);
    ASSERT_TRUE(game.StepUntil([&] { return game.LevelCompletedCount() > 0; }, 60));
    game.Step(EARLIEST_CONTINUE);
    ASSERT_TRUE(character->IsSpawnedMiner()) << "the miner that broke the end stone is still on its way";

    game.LoadLevel(14);
    EXPECT_EQ(0, game.Coin());
    ExpectQuiet(log);
}

// What a level looks like to the save: characters by slot, every stone's health, every buff.
struct LevelState {
    std::vector<SlotState> Grid;
    std::vector<BreakableInfo> Stones;
    std::vector<AreaBuffInfo> Buffs;
};

LevelState StateOf(GameplayFixture& game) {
    return {game.Grid().GetSlotStates(), game.Breakables().GetStoneStates(), game.AreaBuffs().GetAreaBuffStates()};
}

// Level 5: a 3 × 4 grid ("0" to "11"), lanes' slots "12" to "14"; lane 0's income buff opens on the fourth trip of a
// level-4 character.
TEST(LevelFlow, ALevelLeftMidwayResumesInAFreshWorldWithItsGridStonesAndBuffs) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    LevelState left;
    {
        GameplayFixture game(&store);
        SaveGrid(game, {{"0", {0, 2}, false}, {"1", {0, 2}, false}, {"5", {0, 1}, false}, {"12", {0, 4}, true}});
        game.LoadLevel(5);
        Entities::MinerCharacter* digger = game.CharacterOn(game.LaneSlot(0));
        ASSERT_NE(nullptr, digger);
        ASSERT_TRUE(game.StepUntil([&] { return digger->AreaBuffBonus(Entities::EffectType::Income) > 0; }, 120));
        game.Drag(*game.SlotWithId("1"), *game.SlotWithId("0")); // a merge
        game.Drag(*game.SlotWithId("5"), *game.SlotWithId("7")); // a move
        game.Step(2.5f);                                         // more hits, each saved
        left = StateOf(game);
    }
    EXPECT_EQ((std::vector<SlotState>{{"0", {0, 3}, false}, {"7", {0, 1}, false}, {"12", {0, 4}, true}}), left.Grid);
    const auto broken = std::count_if(left.Stones.begin(), left.Stones.end(),
                                      [](const BreakableInfo& s) { return s.breakableStats.Health <= 0; });
    const auto damaged = std::count_if(left.Stones.begin(), left.Stones.end(), [](const BreakableInfo& s) {
        return s.breakableStats.Health > 0 && s.breakableStats.Health < s.breakableStats.DefaultHealth;
    });
    EXPECT_EQ(4, broken) << "lane 0's first four stones";
    EXPECT_EQ(1, damaged) << "the fifth, under way";
    ASSERT_EQ(2u, left.Buffs.size());
    EXPECT_TRUE(left.Buffs[0].areaBuffStats.IsActive);
    EXPECT_FALSE(left.Buffs[1].areaBuffStats.IsActive);

    GameplayFixture game(&store);
    int diamondRewards = 0;
    game.Bus().Subscribe<EventSystem::Events::OnMoveRewardsDiamond>(
        EventSystem::ParameterlessHandler([&] { ++diamondRewards; }));
    game.LoadLevel(game.PlayerData().Level());
    const LevelState resumed = StateOf(game);
    EXPECT_EQ(left.Grid, resumed.Grid);
    EXPECT_EQ(left.Stones, resumed.Stones);
    EXPECT_EQ(left.Buffs, resumed.Buffs);
    for (Entities::IBreakable* breakable : game.BreakableList()) {
        auto* stone = dynamic_cast<Entities::Stone*>(breakable);
        if (stone) {
            SCOPED_TRACE("stone " + stone->StoneId());
            EXPECT_EQ(stone->BreakableInfo().breakableStats.Health, stone->CurrentHealth());
            EXPECT_EQ(stone->HasHealth(), stone->GetGameObject().ActiveSelf()) << "broken stones are gone";
        }
    }
    EXPECT_EQ(0, diamondRewards);
    // The open buff announced itself again, so the restored characters mine with its bonus.
    for (const char* slot : {"0", "7", "12"}) {
        SCOPED_TRACE(slot);
        Entities::MinerCharacter* character = game.CharacterOn(*game.SlotWithId(slot));
        ASSERT_NE(nullptr, character);
        EXPECT_FLOAT_EQ(25, character->AreaBuffBonus(Entities::EffectType::Income));
    }
    ExpectQuiet(log);
}

// Level 2, a save damaged in two entries: a character of level 0 on slot "1" and a stone with twice the health it
// starts with. The level is built with the rest (one error line for each damaged entry), and a restart before anything
// else was saved finds the rest again, with nothing more to report.
TEST(LevelFlow, ADamagedSaveEntryIsReportedOnceAndTheRestOfTheSaveSurvivesARestart) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    std::vector<BreakableInfo> expected;
    const auto check = [&expected](GameplayFixture& game) {
        const Entities::MinerCharacter* kept = game.CharacterOn(*game.SlotWithId("0"));
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(2, kept->Level());
        EXPECT_EQ(nullptr, game.SlotWithId("1")->GridItem()) << "the damaged entry's slot starts empty";
        EXPECT_EQ(expected, game.Breakables().GetStoneStates());
    };
    {
        GameplayFixture game(&store);
        game.LoadLevel(2);
        std::vector<BreakableInfo> stones = game.Breakables().GetStoneStates();
        ASSERT_GE(stones.size(), 2u);
        expected = stones;
        stones[0].breakableStats.Health = expected[0].breakableStats.Health = 4;
        stones[1].breakableStats.Health = 2 * stones[1].breakableStats.DefaultHealth;
        Game::Scripts::Core::Models::BreakableStateContainer saved;
        saved.BreakableState = Game::Scripts::Core::Models::BreakableState{stones};
        game.PlayerData().SetBreakableStateContainer(saved);
        SaveGrid(game, {{"0", {0, 2}, false}, {"1", {0, 0}, false}});
        log.Clear();

        game.LoadLevel(2);
        EXPECT_EQ(2u, log.Count(Engine::LogLevel::Error));
        check(game);
    }
    log.Clear();
    GameplayFixture game(&store);
    game.LoadLevel(game.PlayerData().Level());
    check(game);
    ExpectQuiet(log);
}

} // namespace
} // namespace Game::Integration
