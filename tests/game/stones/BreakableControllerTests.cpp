/*
 * Checks how the controller starts a level, either fresh from the stone table or from a saved
 * state, and how it handles saved values that a stone cannot have. The controller and spawner work
 * as a pair: the spawner has to be listening on the shared bus when the controller initializes, or
 * no stats reach the stones. Results are read from the stones, from the controller's collected
 * states, from the recorded events and log, and from the preference store, where a damaged save is
 * kept aside and replaced.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StoneTestSupport.h"
#include "data/PrefsManager.h"
#include "data/player/PrefKeys.h"
#include "engine/ui/Image.h"
#include "game/stones/BreakableController.h"
#include "game/stones/StoneSpawner.h"

namespace Game::Controllers {
namespace {

using Entities::BreakableTypes;
using Game::Scripts::Core::Models::BreakableInfo;
using Game::Scripts::Core::Models::BreakableState;
using Game::Scripts::Core::Models::BreakableStateContainer;
using Game::Scripts::Core::Models::PrefKeys;

class BreakableControllerTest : public Testing::MiningTest {
protected:
    // The spawner is initialized before the stones are spawned and before any test initializes the
    // controller. The event recorder is started here too, so Fired also covers whatever
    // initialization itself sends.
    BreakableControllerTest() : Spawner(&Table, &Controller, &Bus, Manager) {
        Spawner.Initialize();
        RecordStoneEvents();
        First = &SpawnStone("0", BreakableTypes::level1, {0, 0, 3});
        Gem = &SpawnStone("1", BreakableTypes::level2, {0, 0, 5.5f}, true);
        Unsaved = &SpawnStone("2", BreakableTypes::level2, {0, 0, 8});
        End = &SpawnEndStone("3", 100, {0, 0, 12.5f});
    }

    // The list order fixes the order of the states that the controller returns, so First is
    // states[0] and the end stone is states[3].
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
    // This line is logged when a saved state is restored, so a fresh start must not show it.
    EXPECT_FALSE(Log.ContainsSubstring("Breakables Count"));
    EXPECT_TRUE(Fired.empty());

    const std::vector<BreakableInfo> states = Controller.GetStoneStates();
    ASSERT_EQ(4u, states.size());
    // The stored level counts from 0, so level2 is saved as 1. Health and default health are both
    // the table's 25, and the flag at the end marks the gem.
    EXPECT_EQ((BreakableInfo{"1", {1, 25, 3, 25}, true}), states[1]);
    EXPECT_EQ((BreakableInfo{"3", {10, 100, 5, 100}, false}), states[3]);
}

TEST_F(BreakableControllerTest, AResumedLevelShowsSavedDamageAndBreaksBrokenStonesWithoutPayingAgain) {
    // The entries are out of level order, id 0 appears twice and id 2 is absent, so matching by
    // position would give wrong stats to several stones.
    const BreakableState saved{{{"3", {10, 70, 5, 100}, false},
                                {"0", {0, 4, 1, 10}, false},
                                {"1", {1, -2, 3, 25}, true},
                                {"0", {0, 9, 1, 10}, false}}};
    Controller.Initialize(Bus, saved, Level());

    EXPECT_TRUE(Log.Contains("Breakables Count4"));
    EXPECT_FLOAT_EQ(4, First->CurrentHealth()) << "the first saved entry of an id wins";
    // The saved 4 out of the table's 10 fills the bar to 0.4. Taking the second entry for id 0
    // would have given 0.9.
    EXPECT_FLOAT_EQ(0.4f, First->healthBarImage->FillAmount());
    EXPECT_FALSE(Gem->GetGameObject().ActiveSelf()) << "broken before the game was closed: broken again";
    EXPECT_FALSE(Gem->HasHealth());
    EXPECT_TRUE(Fired.empty()) << "no destruction, save or diamonds for a stone paid for before";
    EXPECT_FLOAT_EQ(25, Unsaved->CurrentHealth()) << "no saved entry: fresh stats, not an empty, broken state";
    EXPECT_FLOAT_EQ(70, End->CurrentHealth());

    const std::vector<BreakableInfo> states = Controller.GetStoneStates();
    ASSERT_EQ(4u, states.size());
    // The states follow the order of the level list, not that of the save, which began with id 3
    // and repeated id 0.
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}),
              (std::vector<std::string>{states[0].stoneId, states[1].stoneId, states[2].stoneId, states[3].stoneId}));
    EXPECT_FLOAT_EQ(-2, states[1].breakableStats.Health) << "broken ones are saved too";
    // The stone without a saved entry is included with its fresh stats, so the next save is
    // complete.
    EXPECT_FLOAT_EQ(25, states[2].breakableStats.Health);
}

TEST_F(BreakableControllerTest, ADisposedSpawnerNoLongerAppliesSavedStates) {
    Spawner.Dispose();
    Controller.Initialize(Bus, BreakableState{{{"0", {0, 4, 1, 10}, false}}}, {First});
    // With the spawner gone nothing hands out stats, so health stays at 0. The stone is not broken
    // by that either: its object remains active, since breaking a stone with no health is part of
    // applying its state.
    EXPECT_FLOAT_EQ(0, First->CurrentHealth());
    EXPECT_TRUE(First->GetGameObject().ActiveSelf());
}

struct DamagedStoneCase {
    const char* Name;
    BreakableInfo Saved;  // for the stone "0" (kind level1: 10 health, value 1) or the end stone "3" (100 health)
    const char* Expected; // what the error line says was expected; none: the state is applied
};
// Each ordered comparison with NaN is false, so a check that only asks whether health is greater
// than the limit would let it through. The row using it requires it to be rejected.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// A rejected row spoils one value and leaves the rest plausible, so the error text shows which
// rule caught it. Valid levels run from 0 to 5 and then jump to 10, which is why 7 is refused.
// Health has an upper limit but no lower one apart from having to be finite: -7 is accepted, minus
// infinity is not.
const DamagedStoneCase DAMAGED_STONES[] = {
    {"hurt", {"0", {0, 4, 1, 10}, false}, nullptr},
    {"broken with overkill", {"0", {0, -7, 1, 10}, false}, nullptr}, // a broken stone's health goes below 0
    {"level of no row",
     {"0", {7, 4, 1, 10}, false},
     R"(a stone level of the stone table (0, 1, 2, 3, 4, 5, 10) for stone "0", got 7)"},
    {"level at the 32-bit limit",
     {"0", {std::numeric_limits<int32_t>::max(), 4, 1, 10}, false},
     R"(a stone level of the stone table (0, 1, 2, 3, 4, 5, 10) for stone "0", got 2147483647)"},
    {"health above the default", {"0", {0, 12, 1, 10}, false}, R"(a health of at most 10 for stone "0", got 12)"},
    {"health not a number", {"0", {0, NaN, 1, 10}, false}, R"(a health of at most 10 for stone "0", got nan)"},
    {"health without end", {"0", {0, -INF, 1, 10}, false}, R"(a health of at most 10 for stone "0", got -inf)"},
    {"default health 0", {"0", {0, 0, 1, 0}, false}, R"(a default health above 0 and at most 10 for stone "0", got 0)"},
    {"default health past the stone's",
     {"0", {0, 4, 1, 1e30f}, false},
     R"(a default health above 0 and at most 10 for stone "0", got 1e+30)"},
    {"negative value", {"0", {0, 4, -1, 10}, false}, R"(an economic value of 0 or more for stone "0", got -1)"},
    {"endless value", {"0", {0, 4, INF, 10}, false}, R"(an economic value of 0 or more for stone "0", got inf)"},
    {"end stone hurt", {"3", {10, 60, 5, 100}, false}, nullptr},
    {"end stone past its health", {"3", {10, 150, 5, 100}, false}, R"(a health of at most 100 for stone "3", got 150)"},
};

// A saved stone with a value it cannot have is reported and starts fresh; the other stones keep their saved state.
TEST_F(BreakableControllerTest, ADamagedSavedStoneStartsFreshAndTheOthersKeepTheirState) {
    for (const DamagedStoneCase& row : DAMAGED_STONES) {
        SCOPED_TRACE(row.Name);
        // The log and the store are shared by all rows. Without clearing both, an error line or a
        // set-aside copy from an earlier row could satisfy the checks of a later one.
        Log.Clear();
        Store.DeleteAll();
        Entities::Stone& stone = SpawnStone("0", BreakableTypes::level1, {0, 0, 3});
        Entities::EndStone& end = SpawnEndStone("3", 100, {0, 0, 12.5f});
        // The saved id picks which of the two breakables gets the row's value. The other gets a
        // valid, damaged state, so it can show that one bad entry does not reset its neighbour.
        Entities::IBreakable& tested = row.Saved.stoneId == "0" ? static_cast<Entities::IBreakable&>(stone) : end;
        Entities::IBreakable& other = &tested == &stone ? static_cast<Entities::IBreakable&>(end) : stone;
        const BreakableInfo otherSaved =
            &other == &stone ? BreakableInfo{"0", {0, 3, 1, 10}, false} : BreakableInfo{"3", {10, 40, 5, 100}, false};
        BreakableStateContainer saved;
        saved.BreakableState = BreakableState{{row.Saved, otherSaved}};
        PlayerDataSystem::PrefsManager::SetObject(PrefKeys::BreakableStateContainer, saved);
        // The stored text is captured before Initialize, since a rejected entry makes the
        // controller overwrite this key. It is compared below with either the untouched key or the
        // set-aside copy.
        const std::string text = Store.GetString(PrefKeys::BreakableStateContainer, "");

        Controller.Initialize(Bus, saved.BreakableState, {&stone, &end});
        // The whole record is compared, not just the health, and this holds for accepted and
        // rejected rows alike.
        EXPECT_EQ(otherSaved, other.BreakableInfo());
        if (!row.Expected) {
            // The saved value must come through unchanged. For the overkill row this is -7, which
            // the stone keeps even after it has broken and left the level.
            EXPECT_EQ(row.Saved.breakableStats.Health, tested.BreakableInfo().breakableStats.Health);
            EXPECT_TRUE(Log.Messages(Engine::LogLevel::Error).empty());
            EXPECT_EQ(text, Store.GetString(PrefKeys::BreakableStateContainer, ""));
        } else {
            EXPECT_TRUE(ReportedOnce(PrefKeys::BreakableStateContainer, row.Expected));
            const float fresh = &tested == &stone ? 10.0f : 100.0f;
            EXPECT_FLOAT_EQ(fresh, tested.BreakableInfo().breakableStats.Health) << "fresh stats";
            // The damaged save is kept word for word under a second key, so the replacement
            // written to the main key loses nothing.
            EXPECT_EQ(text, Store.GetString(std::string(PrefKeys::BreakableStateContainer) + ".corrupt", ""));
            const auto stored =
                PlayerDataSystem::PrefsManager::GetObject<BreakableStateContainer>(PrefKeys::BreakableStateContainer)
                    .BreakableState;
            ASSERT_TRUE(stored.has_value()) << "the stones as restored are stored at once";
            // The replacement has to hold the fresh stats of the rejected stone together with the
            // saved ones of the other.
            EXPECT_EQ(Controller.GetStoneStates(), stored->breakableStates);
        }
        // A stone restored as broken is already back in its pool and inactive, so only active ones
        // are recycled here. This gives the next row's spawn a stone to reuse and keeps leftovers
        // out of the level.
        if (stone.GetGameObject().ActiveSelf()) {
            stone.Recycle();
        }
        if (end.GetGameObject().ActiveSelf()) {
            end.Recycle();
        }
    }
}

} // namespace
} // namespace Game::Controllers
