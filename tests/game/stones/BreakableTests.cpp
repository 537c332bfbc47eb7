/*
 * Drives single stones and end stones through their life: taking stats, being hit, showing a look
 * and a health bar, breaking, paying diamonds and going back to a pool for reuse. A stone needs
 * CreateStoneStats, or SetStoneStats followed by OnDataApplied, before its health and display mean
 * anything. Events sent by the stones are collected in Fired in the order they were sent, and the
 * tests clear that list before a step whose events they compare. Because pools reuse objects, a
 * test that loops over cases also shows that nothing remains from the previous case.
 */
#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "StoneTestSupport.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/random/GameRandom.h"
#include "game/stones/BreakableVisual.h"
#include "levels/data/LevelDataMembers.h"

namespace Game::Entities {
namespace {

using Game::Scripts::Core::Models::BreakableInfo;

class BreakableTest : public Testing::MiningTest {
protected:
    BreakableTest() { RecordStoneEvents(); }

    // Whether the stone shows its health bar, and how full it is.
    template <typename T>
    static bool BarShown(const Breakable<T>& stone) {
        // Both images have their own object and both must be active; a frame without a fill does
        // not count as a bar.
        return stone.outerImage->GetGameObject().ActiveSelf() && stone.healthBarImage->GetGameObject().ActiveSelf();
    }
    template <typename T>
    static size_t ShownLook(const Breakable<T>& stone) {
        // The number of looks serves as the mark for none found. It can never be a valid index,
        // and it also lets the loop notice a second active look.
        size_t shown = stone.breakableVisuals.size();
        for (size_t i = 0; i < stone.breakableVisuals.size(); ++i) {
            if (stone.breakableVisuals[i]->GetGameObject().ActiveSelf()) {
                EXPECT_EQ(stone.breakableVisuals.size(), shown) << "one look at a time";
                shown = i;
            }
        }
        return shown;
    }
};

TEST_F(BreakableTest, AStoneOfTenHitForFourShowsSixtyThenTwentyPercentAndBreaksOnTheThirdHit) {
    Stone& stone = SpawnStone("7", BreakableTypes::level1, {0, 0, 3});
    std::vector<float> savedHealth;
    // The health is read while the save event is being handled, not afterwards, so the list shows
    // what a save made at that moment would contain.
    Bus.Subscribe<EventSystem::Events::OnSaveLevelState>(
        EventSystem::ParameterlessHandler([&] { savedHealth.push_back(stone.BreakableInfo().breakableStats.Health); }));
    stone.CreateStoneStats();
    Engine::RaycastHit hit;
    const int32_t breakable = Engine::LayerMask::GetMask({StonePrefabs::BREAKABLE_LAYER});
    // The ray starts at z 0 and runs along positive z towards the stone at z 3. The mask limits it
    // to the breakable layer, so hitting something else cannot pass for finding the stone.
    ASSERT_TRUE(
        World.GetPhysics().Raycast({{0, 0.5f, 0}, {0, 0, 1}}, hit, Engine::Physics::INFINITE_DISTANCE, breakable));
    EXPECT_EQ(&stone.GetGameObject(), &hit.GetGameObject());

    struct HitCase {
        float Fill;
        bool Standing;
        std::vector<std::string> Fired;
    };
    // From 10 health, hits of 4 leave 6, 2 and -2, so the bar shows 0.6 and 0.2 and the third hit
    // breaks the stone. The destruction event must come before the save.
    const HitCase hits[] = {{0.6f, true, {"OnSaveLevelState"}},
                            {0.2f, true, {"OnSaveLevelState"}},
                            {0.0f, false, {"OnStoneDestruction 7", "OnSaveLevelState"}}};
    for (const HitCase& row : hits) {
        SCOPED_TRACE(row.Fill);
        Fired.clear();
        stone.GetHit(4, {0, 0, 2});
        EXPECT_EQ(row.Fired, Fired);
        EXPECT_EQ(row.Standing, stone.HasHealth());
        // The bar is checked only while the stone stands; after the last hit its object is
        // inactive, and the fill of that row is just a label for the trace.
        if (row.Standing) {
            EXPECT_TRUE(BarShown(stone));
            EXPECT_FLOAT_EQ(row.Fill, stone.healthBarImage->FillAmount());
        }
    }
    EXPECT_EQ((std::vector<float>{6, 2, -2}), savedHealth) << "each save already holds the hit that fired it";
    EXPECT_FALSE(
        World.GetPhysics().Raycast({{0, 0.5f, 0}, {0, 0, 1}}, hit, Engine::Physics::INFINITE_DISTANCE, breakable))
        << "miners' rays no longer find it";
    EXPECT_FALSE(stone.GetGameObject().ActiveSelf()) << "a broken stone goes back to its pool";
    EXPECT_EQ(1u, PoolOf<Stone>("stone").InactiveCount());

    Fired.clear();
    stone.GetHit(4, {0, 0, 2});
    EXPECT_TRUE(Fired.empty()) << "a broken stone takes no more hits";
    // Health is not clamped at 0, and the ignored hit must not lower it further to -6.
    EXPECT_FLOAT_EQ(-2, stone.BreakableInfo().breakableStats.Health);
    EXPECT_TRUE(Log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(BreakableTest, AFreshStoneShowsItsLevelLookAndNoBar) {
    struct FreshCase {
        BreakableTypes Type;
        float Health;
        std::string Label;
    };
    const FreshCase cases[] = {
        {BreakableTypes::level1, 10, "1"}, {BreakableTypes::level4, 140, "4"}, {BreakableTypes::level6, 720, "6"}};
    for (const FreshCase& row : cases) {
        SCOPED_TRACE(row.Label);
        Stone& stone = SpawnStone("0", row.Type, {0, 0, 3});
        stone.CreateStoneStats();
        EXPECT_FLOAT_EQ(row.Health, stone.CurrentHealth());
        EXPECT_FLOAT_EQ(row.Health, stone.BreakableInfo().breakableStats.DefaultHealth);
        EXPECT_FALSE(BarShown(stone));
        EXPECT_EQ(row.Label, stone.levelText->GetText());
        // The kinds count from 0, so level1 has the value 0 and uses look 0, while its label shows
        // 1.
        EXPECT_EQ(static_cast<size_t>(row.Type), ShownLook(stone));
        EXPECT_TRUE(stone.collider->IsEnabled());
        EXPECT_FALSE(stone.glowParticle->IsPlaying());
        // The stone goes back before the next case, so later cases can get a reused object and
        // must replace its look, label and bar.
        stone.Recycle();
    }
}

TEST_F(BreakableTest, ALevelBeyondTheLooksTakesTheNearestLookAndTheBarFollowsTheTable) {
    struct LookCase {
        int32_t Level;
        float Health;
        size_t Look;
        float Fill; // 0: no bar
    };
    // Level 10 is the end stone's row: the bar runs to the state's own default health (50), not the table's 100.
    // The 32-bit maximum reads the last row (the end stone's, 100) and is shown one higher without wrapping.
    const LookCase cases[] = {{-1, 5, 0, 0.5f},
                              {8, 50, 5, 0.5f},
                              {10, 25, 5, 0.5f},
                              {2, 60, 2, 0},
                              {std::numeric_limits<int32_t>::max(), 25, 5, 0.25f}};
    for (const LookCase& row : cases) {
        SCOPED_TRACE(row.Level);
        Stone& stone = SpawnStone("3", BreakableTypes::level1, {0, 0, 3});
        // Setting the stats directly bypasses the table, which makes levels without a row possible
        // here. OnDataApplied then brings the display in line with them.
        stone.SetStoneStats(BreakableInfo{"3", {row.Level, row.Health, 2, 50}, false});
        stone.OnDataApplied();
        // There are six looks, 0 to 5: level -1 takes the first, and 8, 10 and the maximum take
        // the last.
        EXPECT_EQ(row.Look, ShownLook(stone));
        EXPECT_EQ(row.Fill > 0, BarShown(stone));
        if (row.Fill > 0) {
            // Level -1 is measured against the first row's 10, so 5 fills half. Level 8 has no row
            // and is measured against 100, so 50 fills half although it equals the state's default
            // health. Level 2 stands at its table health of 60 and therefore shows no bar.
            EXPECT_FLOAT_EQ(row.Fill, stone.healthBarImage->FillAmount());
        }
        // The level is widened to 64 bits before adding 1, since the maximum would overflow in 32
        // bits. Its label is 2147483648.
        EXPECT_EQ(std::to_string(int64_t{row.Level} + 1), stone.levelText->GetText());
        stone.Recycle();
    }
}

TEST_F(BreakableTest, AGemStonePaysOneToThreeDiamondsOnceAtItsScreenPosition) {
    std::set<int32_t> amounts;
    std::vector<Engine::Vector3> points;
    Bus.Subscribe<EventSystem::Events::OnMoveRewardsDiamond>(
        EventSystem::TypedHandler<EventSystem::Events::OnMoveRewardsDiamond>(
            [&](const EventSystem::Events::OnMoveRewardsDiamond& e) {
                amounts.insert(e.RewardAmount);
                points.push_back(e.RewardSpawnPoint);
                // The stone passes no completion callback with the reward.
                EXPECT_FALSE(e.OnMoveRewardsCompleted);
            }));
    // If the three amounts are equally likely, 40 rolls miss one of them less than once in a
    // million runs, so the set comparison below can ask for exactly 1, 2 and 3.
    for (int i = 0; i < 40; ++i) {
        Stone& stone = SpawnStone("1", BreakableTypes::level1, {1.6f, 0, 6}, true);
        stone.CreateStoneStats();
        EXPECT_TRUE(stone.glowParticle->IsPlaying());
        Fired.clear();
        stone.GetHit(10, {1.6f, 0, 5});
        // The first hit takes all 10 health. The second reaches a stone that is already broken and
        // must add neither events nor another payment.
        stone.GetHit(10, {1.6f, 0, 5});
        // These are the destruction, the save and the diamonds, in that order, so the payment
        // comes after the state has been saved.
        ASSERT_EQ(3u, Fired.size());
        // The event name is 20 characters long; cutting the entry there ignores the details that
        // follow it.
        EXPECT_EQ("OnMoveRewardsDiamond", Fired[2].substr(0, 20));
    }
    EXPECT_EQ((std::set<int32_t>{1, 2, 3}), amounts);
    // The reward starts at the stone's own position at z 6, not at the hit point at z 5. Only x
    // and y are compared, as these place it on screen.
    const Engine::Vector3 expected = MainCamera->WorldToScreenPoint({1.6f, 0, 6});
    EXPECT_FLOAT_EQ(expected.x, points.front().x);
    EXPECT_FLOAT_EQ(expected.y, points.front().y);

    Fired.clear();
    Stone& plain = SpawnStone("2", BreakableTypes::level1, {0, 0, 3});
    plain.CreateStoneStats();
    plain.GetHit(10, {});
    EXPECT_EQ((std::vector<std::string>{"OnStoneDestruction 2", "OnSaveLevelState"}), Fired);
}

TEST_F(BreakableTest, GemRollsFollowTheSeedOfTheGamesRandomSource) {
    const auto roll = [this](GameRandom& random) {
        // Each call has to displace the source of the call before, as all three rolls run in the
        // same test.
        Container().ForceRegister(random);
        Fired.clear();
        for (int i = 0; i < 24; ++i) {
            Stone& stone = SpawnStone("1", BreakableTypes::level1, {0, 0, 3}, true);
            stone.CreateStoneStats();
            stone.GetHit(10, {});
        }
        std::vector<std::string> rewards;
        // The whole text of each reward entry is kept, because the rolled amount in it is what
        // tells two sequences apart.
        std::copy_if(Fired.begin(), Fired.end(), std::back_inserter(rewards),
                     [](const std::string& fired) { return fired.starts_with("OnMoveRewardsDiamond"); });
        EXPECT_EQ(24u, rewards.size());
        return rewards;
    };
    GameRandom first(1234);
    GameRandom again(1234);
    GameRandom other(4321);
    // Two separate sources with the same seed must give the same 24 rewards. A single source used
    // twice would have moved on and proved nothing.
    const std::vector<std::string> rolled = roll(first);
    EXPECT_EQ(rolled, roll(again));
    EXPECT_NE(rolled, roll(other));
    // The missing fallback warning backs up that the rolls came from the registered sources.
    EXPECT_FALSE(Log.Contains(GameRandom::NOT_REGISTERED));
}

TEST_F(BreakableTest, TheEndStoneTakesItsLevelHealthAndCompletesTheLevelOnce) {
    struct EndCase {
        int32_t LevelHealth;
        float Health;
    };
    // A positive level health is used as it is. With 0 or a negative number the end stone takes
    // the 100 of its table row instead.
    const EndCase cases[] = {{250, 250}, {0, 100}, {-5, 100}};
    for (const EndCase& row : cases) {
        SCOPED_TRACE(row.LevelHealth);
        EndStone& endStone = SpawnEndStone("9", row.LevelHealth, {0, 0, 12.5f});
        endStone.CreateStoneStats();
        EXPECT_FLOAT_EQ(row.Health, endStone.CurrentHealth());
        // The level comes from the end stone's table row even when the health is overridden by the
        // level.
        EXPECT_EQ(10, endStone.BreakableInfo().breakableStats.Level);
        EXPECT_FLOAT_EQ(5, endStone.EconomicValue());
        EXPECT_FALSE(endStone.canvas->IsEnabled()) << "no display before the first hit";
        endStone.Recycle();
    }

    EndStone& endStone = SpawnEndStone("9", 250, {0, 0, 12.5f});
    endStone.CreateStoneStats();
    Fired.clear();
    endStone.GetHit(100, {0, 0, 11.5f});
    EXPECT_TRUE(endStone.canvas->IsEnabled());
    EXPECT_FALSE(endStone.levelText->GetGameObject().ActiveSelf());
    // After the first hit 150 of 250 remain, which is 0.6. Measured against 100 the bar would be
    // over full.
    EXPECT_FLOAT_EQ(0.6f, endStone.healthBarImage->FillAmount()) << "runs to its own 250, not the table's 100";
    // This leaves exactly 1 health, so the stone still stands. The next hit brings it to exactly
    // 0, which must already count as broken, and the hit of 50 after that is ignored.
    endStone.GetHit(149, {0, 0, 11.5f});
    EXPECT_TRUE(endStone.HasHealth());
    endStone.GetHit(1, {0, 0, 11.5f});
    endStone.GetHit(50, {0, 0, 11.5f});
    EXPECT_EQ((std::vector<std::string>{"OnSaveLevelState", "OnSaveLevelState", "OnStoneDestruction 9",
                                        "OnSaveLevelState", "OnLevelCompleted"}),
              Fired)
        << "the level state is saved before the level completes, and only once";
    EXPECT_TRUE(endStone.HasAnnouncedCompletion());
}

TEST_F(BreakableTest, LevelDataSetsKindGemsAndEndStoneHealth) {
    Stone& stone = SpawnStone("0", BreakableTypes::level1, {});
    EndStone& endStone = SpawnEndStone("1", 0, {});
    LevelSystem::LevelDataMemberList stoneMembers, endMembers;
    // Each declared member is tied to the field of its stone, so reading a text through the list
    // below changes the stone itself.
    stone.DeclareLevelData(stoneMembers);
    endStone.DeclareLevelData(endMembers);
    std::string error;
    ASSERT_NE(nullptr, stoneMembers.Find("breakableType"));
    // The number in the level data is the kind's value counted from 0, so 3 stands for level4.
    EXPECT_TRUE(stoneMembers.Find("breakableType")->Read("3", error)) << error;
    EXPECT_TRUE(stoneMembers.Find("HasHardCurrency")->Read("true", error)) << error;
    ASSERT_NE(nullptr, endMembers.Find("EndStoneHealth"));
    EXPECT_TRUE(endMembers.Find("EndStoneHealth")->Read("7000", error)) << error;
    // An end stone also declares the kind it shares with ordinary stones, so level data that names
    // it is accepted.
    EXPECT_TRUE(endMembers.Find("breakableType")->Read("6", error)) << error;
    EXPECT_EQ(BreakableTypes::level4, stone.breakableType);
    EXPECT_TRUE(stone.HasHardCurrency());
    EXPECT_EQ(7000, endStone.EndStoneHealth);
}

TEST_F(BreakableTest, AStoneTakenFromItsPoolAgainStartsStanding) {
    Stone& stone = SpawnStone("4", BreakableTypes::level2, {0, 0, 3});
    stone.CreateStoneStats();
    // A hit of 30 exceeds the 25 health of a level2 stone, so this one hit breaks it and sends it
    // to the pool.
    stone.GetHit(30, {});
    ASSERT_FALSE(stone.GetGameObject().ActiveSelf());
    EXPECT_TRUE(stone.collider->IsEnabled()) << "back on for its next level";
    EXPECT_TRUE(stone.canvas->IsEnabled());

    Stone& again = SpawnStone("0", BreakableTypes::level3, {0, 0, 8});
    // The rest of the test depends on getting the same object back; with a new one it would say
    // nothing about leftovers from the earlier life.
    ASSERT_EQ(&stone, &again);
    again.CreateStoneStats();
    EXPECT_TRUE(again.HasHealth());
    EXPECT_FALSE(again.IsDestroyed());
    // The stone left the pool with -5 health and the id 4. Both must be replaced by the new kind's
    // 60 and the new id.
    EXPECT_FLOAT_EQ(60, again.CurrentHealth());
    EXPECT_EQ("0", again.BreakableInfo().stoneId);
    EXPECT_TRUE(again.collider->IsEnabled());
    EXPECT_TRUE(again.visualParent->ActiveSelf());
}

} // namespace
} // namespace Game::Entities
