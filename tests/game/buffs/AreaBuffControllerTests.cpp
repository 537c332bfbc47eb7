/*
 * Runs the area buff controller over three buffs spawned from a pool and checks which state each
 * buff ends up with. Every test hands Initialize the bus, an optional saved state and the buffs in
 * level order, then reads the result through GetAreaBuffStates or from the buffs. A saved entry
 * goes over the level data, and a buff without a usable entry falls back to its level data. The
 * damaged cases also go through the preference store, where the kept copy of the text and the
 * repaired state are looked up.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "AreaBuffTestSupport.h"
#include "data/PrefsManager.h"
#include "data/player/PrefKeys.h"
#include "game/buffs/AreaBuffController.h"
#include "game/buffs/AreaBuffSpawner.h"

namespace Game::Controllers {
namespace {

using Game::Scripts::Core::Models::AreaBuffInfo;
using Game::Scripts::Core::Models::AreaBuffState;
using Game::Scripts::Core::Models::AreaBuffStateContainer;
using Game::Scripts::Core::Models::PrefKeys;

class AreaBuffControllerTest : public Testing::BuffTest {
protected:
    AreaBuffControllerTest() : Spawner(&Bus, Manager) {
        Spawner.Initialize();
        // Ids and types differ on purpose from here on: buff "1" has type 2 and buff "2" has type
        // 1, so mixing up the two numbers shows in the expected lists.
        Speed = &SpawnBuff("0", 0, 20, 4, 6);
        Income = &SpawnBuff("1", 2, 25, 9, 11);
        Dig = &SpawnBuff("2", 1, 30, 14, 16);
    }
    // Sets the order of GetAreaBuffStates: the expected lists follow this order, not that of the
    // save.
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
    // The save is out of level order, names "1" twice and lacks "2". The first entry for "1"
    // counts (25, open, not 99), "0" takes 35 instead of 20, and "2" keeps its 30 from the level
    // data.
    const AreaBuffState saved{{{"1", {2, 25, true}}, {"0", {0, 35, false}}, {"1", {2, 99, false}}}};
    Controller.Initialize(Bus, saved, Level());
    EXPECT_EQ(std::vector<std::string>{"2 25"}, Announced) << "the open income buff announces itself";
    EXPECT_TRUE(Income->IsActivated());
    EXPECT_FALSE(Income->visual->ActiveSelf());
    EXPECT_FLOAT_EQ(35, Speed->IncreaseAmount()) << "the saved amount wins";
    EXPECT_EQ((std::vector<AreaBuffInfo>{{"0", {0, 35, false}}, {"1", {2, 25, true}}, {"2", {1, 30, false}}}),
              Controller.GetAreaBuffStates());
}

struct DamagedBuffCase {
    Game::Models::AreaBuffStats Saved; // for the income buff "1" (level data: type 2, 25 %)
    const char* Expected;              // what the error line says was expected; none: the state is applied
};
// NaN needs its own row because every ordered comparison with it is false, so a plain check for
// less than 0 would let it pass.
const DamagedBuffCase DAMAGED_BUFFS[] = {
    {{2, 40, true}, nullptr},
    {{0, 0, false}, nullptr}, // another kind and no bonus: odd, but a state the buff can have
    {{3, 25, true}, R"(an effect type from 0 to 2 for area buff "1", got 3)"},
    {{-1, 25, false}, R"(an effect type from 0 to 2 for area buff "1", got -1)"},
    {{2, -5, true}, R"(a bonus of 0 percent or more for area buff "1", got -5)"},
    {{2, std::numeric_limits<float>::quiet_NaN(), true}, R"(a bonus of 0 percent or more for area buff "1", got nan)"},
    {{2, std::numeric_limits<float>::infinity(), true}, R"(a bonus of 0 percent or more for area buff "1", got inf)"},
};

// A saved buff with a kind or bonus it cannot have is reported and starts from its level data, closed; the other
// buffs keep their saved state, and the buffs as restored are stored at once.
TEST_F(AreaBuffControllerTest, ADamagedSavedBuffStartsFromItsLevelDataAndTheOthersKeepTheirState) {
    for (const DamagedBuffCase& row : DAMAGED_BUFFS) {
        SCOPED_TRACE(row.Expected ? row.Expected : "applied");
        // The rows share one set of buffs, so Initialize has to overwrite what the row before
        // left: the first leaves income open at 40, the second expects it closed at 0. Log and
        // store are emptied so that the checks see this row alone.
        Log.Clear();
        Store.DeleteAll();
        AreaBuffStateContainer saved;
        saved.AreaBuffState = AreaBuffState{{{"0", {0, 35, true}}, {"1", row.Saved}, {"2", {1, 30, false}}}};
        PlayerDataSystem::PrefsManager::SetObject(PrefKeys::AreaBuffStateContainer, saved);
        const std::string text = Store.GetString(PrefKeys::AreaBuffStateContainer, "");

        // The state is passed in memory; the stored text only serves the comparisons below.
        Controller.Initialize(Bus, saved.AreaBuffState, Level());
        EXPECT_EQ((AreaBuffInfo{"0", {0, 35, true}}), Speed->AreaBuffInfo());
        if (!row.Expected) {
            EXPECT_EQ((AreaBuffInfo{"1", row.Saved}), Income->AreaBuffInfo());
            EXPECT_TRUE(Log.Messages(Engine::LogLevel::Error).empty());
            // A state that can be applied leaves the stored text as it was.
            EXPECT_EQ(text, Store.GetString(PrefKeys::AreaBuffStateContainer, ""));
            continue;
        }
        EXPECT_TRUE(ReportedOnce(PrefKeys::AreaBuffStateContainer, row.Expected));
        EXPECT_EQ((AreaBuffInfo{"1", {2, 25, false}}), Income->AreaBuffInfo()) << "from the level data";
        // The text as it was before the repair is kept under the key with ".corrupt" appended.
        EXPECT_EQ(text, Store.GetString(std::string(PrefKeys::AreaBuffStateContainer) + ".corrupt", ""));
        const auto stored =
            PlayerDataSystem::PrefsManager::GetObject<AreaBuffStateContainer>(PrefKeys::AreaBuffStateContainer)
                .AreaBuffState;
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(Controller.GetAreaBuffStates(), stored->areaBuffStates);
    }
}

} // namespace
} // namespace Game::Controllers
