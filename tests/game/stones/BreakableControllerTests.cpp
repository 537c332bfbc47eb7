#include <optional>
#include <string>
#include <vector>

#include "StoneTestSupport.h"
#include "engine/ui/Image.h"
#include "game/stones/BreakableController.h"
#include "game/stones/StoneSpawner.h"

namespace Game::Controllers {
namespace {

using Entities::BreakableTypes;
using Game::Scripts::Core::Models::BreakableInfo;
using Game::Scripts::Core::Models::BreakableState;

class BreakableControllerTest : public Testing::MiningTest {
protected:
    BreakableControllerTest() : Spawner(&Table, &Controller, &Bus, Manager) {
        Spawner.Initialize();
        RecordStoneEvents();
        First = &SpawnStone("0", BreakableTypes::level1, {0, 0, 3});
        Gem = &SpawnStone("1", BreakableTypes::level2, {0, 0, 5.5f}, true);
        Unsaved = &SpawnStone("2", BreakableTypes::level2, {0, 0, 8});
        End = &SpawnEndStone("3", 100, {0, 0, 12.5f});
    }

    std::vector<Entities::IBreakable*> Level() const { return {First, Gem, Unsaved, End}; }

    BreakableController Controller;
    StoneSpawner Spawner;
    Entities::Stone* First;
    Entities::Stone* Gem;
    Entities::Stone* Unsaved;
    Entities::EndStone* End;
};

TEST_F(BreakableControllerTest, AFreshLevelGivesEveryBreakableItsTableStats) {
    Controller.Initialize(Bus, std::nullopt, Level());
    EXPECT_FLOAT_EQ(10, First->CurrentHealth());
    EXPECT_FLOAT_EQ(25, Gem->CurrentHealth());
    EXPECT_FLOAT_EQ(100, End->CurrentHealth());
    EXPECT_FALSE(Log.ContainsSubstring("Breakables Count"));
    EXPECT_TRUE(Fired.empty());

    const std::vector<BreakableInfo> states = Controller.GetStoneStates();
    ASSERT_EQ(4u, states.size());
    EXPECT_EQ((BreakableInfo{"1", {1, 25, 3, 25}, true}), states[1]);
    EXPECT_EQ((BreakableInfo{"3", {10, 100, 5, 100}, false}), states[3]);
}

TEST_F(BreakableControllerTest, AResumedLevelShowsSavedDamageAndBreaksBrokenStonesWithoutPayingAgain) {
    const BreakableState saved{{{"3", {10, 70, 5, 100}, false},
                                {"0", {0, 4, 1, 10}, false},
                                {"1", {1, -2, 3, 25}, true},
                                {"0", {0, 9, 1, 10}, false}}};
    Controller.Initialize(Bus, saved, Level());

    EXPECT_TRUE(Log.Contains("Breakables Count4"));
    EXPECT_FLOAT_EQ(4, First->CurrentHealth()) << "the first saved entry of an id wins";
    EXPECT_FLOAT_EQ(0.4f, First->healthBarImage->FillAmount());
    EXPECT_FALSE(Gem->GetGameObject().ActiveSelf()) << "broken before the game was closed: broken again";
    EXPECT_FALSE(Gem->HasHealth());
    EXPECT_TRUE(Fired.empty()) << "no destruction, save or diamonds for a stone paid for before";
    EXPECT_FLOAT_EQ(25, Unsaved->CurrentHealth()) << "no saved entry: fresh stats, not an empty, broken state";
    EXPECT_FLOAT_EQ(70, End->CurrentHealth());

    const std::vector<BreakableInfo> states = Controller.GetStoneStates();
    ASSERT_EQ(4u, states.size());
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}),
              (std::vector<std::string>{states[0].stoneId, states[1].stoneId, states[2].stoneId, states[3].stoneId}));
    EXPECT_FLOAT_EQ(-2, states[1].breakableStats.Health) << "broken ones are saved too";
    EXPECT_FLOAT_EQ(25, states[2].breakableStats.Health);
}

TEST_F(BreakableControllerTest, ADisposedSpawnerNoLongerAppliesSavedStates) {
    Spawner.Dispose();
    Controller.Initialize(Bus, BreakableState{{{"0", {0, 4, 1, 10}, false}}}, {First});
    EXPECT_FLOAT_EQ(0, First->CurrentHealth());
    EXPECT_TRUE(First->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace Game::Controllers
