#include <optional>
#include <string>
#include <vector>

#include "AreaBuffTestSupport.h"
#include "game/buffs/AreaBuffController.h"
#include "game/buffs/AreaBuffSpawner.h"

namespace Game::Controllers {
namespace {

using Game::Scripts::Core::Models::AreaBuffInfo;
using Game::Scripts::Core::Models::AreaBuffState;

class AreaBuffControllerTest : public Testing::BuffTest {
protected:
    AreaBuffControllerTest() : Spawner(&Bus, Manager) {
        Spawner.Initialize();
        Speed = &SpawnBuff("0", 0, 20, 4, 6);
        Income = &SpawnBuff("1", 2, 25, 9, 11);
        Dig = &SpawnBuff("2", 1, 30, 14, 16);
    }
    std::vector<Entities::IAreaBuff*> Level() const { return {Speed, Income, Dig}; }

    AreaBuffController Controller;
    AreaBuffSpawner Spawner;
    Entities::Buff* Speed;
    Entities::Buff* Income;
    Entities::Buff* Dig;
};

TEST_F(AreaBuffControllerTest, AFreshLevelTakesKindAndAmountFromTheLevelData) {
    Controller.Initialize(Bus, std::nullopt, Level());
    EXPECT_TRUE(Announced.empty());
    EXPECT_EQ((std::vector<AreaBuffInfo>{{"0", {0, 20, false}}, {"1", {2, 25, false}}, {"2", {1, 30, false}}}),
              Controller.GetAreaBuffStates());
}

TEST_F(AreaBuffControllerTest, AResumedLevelRestoresSavedBuffsAndStartsUnsavedOnesFromTheLevelData) {
    const AreaBuffState saved{{{"1", {2, 25, true}}, {"0", {0, 35, false}}, {"1", {2, 99, false}}}};
    Controller.Initialize(Bus, saved, Level());
    EXPECT_EQ(std::vector<std::string>{"2 25"}, Announced) << "the open income buff announces itself";
    EXPECT_TRUE(Income->IsActivated());
    EXPECT_FALSE(Income->visual->ActiveSelf());
    EXPECT_FLOAT_EQ(35, Speed->IncreaseAmount()) << "the saved amount wins";
    EXPECT_EQ((std::vector<AreaBuffInfo>{{"0", {0, 35, false}}, {"1", {2, 25, true}}, {"2", {1, 30, false}}}),
              Controller.GetAreaBuffStates());
}

} // namespace
} // namespace Game::Controllers
