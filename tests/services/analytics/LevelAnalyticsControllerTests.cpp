/*
 * Checks a controller that keeps a level's running counts by listening to game events and balance
 * changes, and stores its record in the player data after each change. The tests fire events on
 * the bus or set balances, then mostly read the stored record instead of the controller's own
 * copy. A new controller continues from whatever record the store holds, which is how the restart
 * and counter limit tests set up their state.
 */
#include "services/analytics/LevelAnalyticsController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/events/Events.h"
#include "data/records/UpgradeState.h"
#include "services/ServicesTestSupport.h"

namespace AnalyticSystem {
namespace {

namespace Events = EventSystem::Events;
using Game::Models::UpgradeState;

constexpr int32_t INT32_LIMIT = std::numeric_limits<int32_t>::max();

class LevelAnalyticsControllerTest : public ServicesTests::ServiceTest {
protected:
    // PlayerData and Bus belong to the base fixture, so they exist before the controller and
    // outlive it.
    LevelAnalyticsControllerTest() : Controller(std::make_unique<LevelAnalyticsController>(PlayerData, Bus)) {}

    ::LevelAnalyticsData Stored() const { return PlayerData.LevelAnalyticsData(); }
    // The app is closed and opened again: a new controller over the same store.
    void Restart() {
        // The old controller goes first. Assigning directly would build the new one while the old
        // was still listening, and both would be alive on the same bus for a while.
        Controller.reset();
        Controller = std::make_unique<LevelAnalyticsController>(PlayerData, Bus);
    }
    void Upgrade(const std::string& id) {
        // The event carries a pointer to this local, so it is valid only while Fire runs and a
        // listener must not keep it.
        const UpgradeState state{id, 2};
        Bus.Fire(Events::OnUpgraded(&state));
    }

    std::unique_ptr<LevelAnalyticsController> Controller;
};

TEST_F(LevelAnalyticsControllerTest, ARecordOpenedForALevelSurvivesARestartWithItsCounts) {
    Controller->Create(3, "2024-05-01 10:00:00");
    Bus.Fire(Events::OnCharacterLevelUp());
    Restart();
    // One merge before the restart and one after it make 2; a controller starting from an empty
    // record would end at 1.
    Bus.Fire(Events::OnCharacterLevelUp());

    const ::LevelAnalyticsData stored = Stored();
    EXPECT_EQ(stored.level, 3);
    EXPECT_EQ(stored.levelStartedAt, "2024-05-01 10:00:00");
    EXPECT_EQ(stored.mergeCount, 2);
    EXPECT_EQ(Controller->Data().mergeCount, 2);
}

TEST_F(LevelAnalyticsControllerTest, CountsMergesPurchasesBrokenStonesAndUpgradePanelsAndStoresEachChange) {
    Controller->Create(1, "2024-05-01 10:00:00");
    // The counters are named differently from the events that raise them: a character level-up
    // counts as a merge, the add button as a spawn, a destroyed stone as a broken glimmet and a
    // shown upgrade panel as a button press.
    Bus.Fire(Events::OnCharacterLevelUp());
    Bus.Fire(Events::OnCharacterLevelUp());
    Bus.Fire(Events::OnAddButtonClicked());
    Bus.Fire(Events::OnStoneDestruction("4"));
    EXPECT_EQ(Stored().brokenGlimmetsAmount, 1); // stored at once, not only at the end
    for (int i = 0; i < 3; ++i) {
        Bus.Fire(Events::OnUpgradePanelShown());
    }

    const ::LevelAnalyticsData stored = Stored();
    EXPECT_EQ(stored.mergeCount, 2);
    EXPECT_EQ(stored.spawnCount, 1);
    EXPECT_EQ(stored.brokenGlimmetsAmount, 1);
    EXPECT_EQ(stored.upgradeButtonPressCount, 3);
}

TEST_F(LevelAnalyticsControllerTest, UpgradesCountByKindForTableIdsAndNamesAndNowhereElse) {
    struct Row {
        const char* Id;
        int32_t Movement, Digging, Income;
    };
    // A table id and its name lead to the same counter, such as "2" and "digSpeed". The last three
    // rows match no kind and must leave all three counters at zero.
    const Row rows[] = {
        {"1", 1, 0, 0},        {"2", 0, 1, 0},      {"3", 0, 0, 1}, {"movementSpeed", 1, 0, 0},
        {"digSpeed", 0, 1, 0}, {"income", 0, 0, 1}, {"0", 0, 0, 0}, {"spawner", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Id);
        // The reset clears the counts of the row before, so each expected number is the effect of
        // a single upgrade.
        Controller->Reset();
        Upgrade(row.Id);
        const ::LevelAnalyticsData stored = Stored();
        EXPECT_EQ(stored.movementSpeedUpgradeCount, row.Movement);
        EXPECT_EQ(stored.diggingSpeedUpgradeCount, row.Digging);
        EXPECT_EQ(stored.incomeUpgradeCount, row.Income);
    }
}

TEST_F(LevelAnalyticsControllerTest, CoinAmountFollowsTheBalanceUpAndNeverDown) {
    Controller->Create(1, "2024-05-01 10:00:00");
    PlayerData.SetCoin(100);
    // The drop to 40 leaves the recorded 100 alone and the later 150 replaces it, so coinAmount
    // holds the highest balance seen.
    PlayerData.SetCoin(40);
    EXPECT_EQ(Stored().coinAmount, 100);
    PlayerData.SetCoin(150);
    EXPECT_EQ(Stored().coinAmount, 150);
}

TEST_F(LevelAnalyticsControllerTest, GemsRecordTheBalanceOnChangeAndOnArrival) {
    PlayerData.SetDiamond(7);
    EXPECT_EQ(Stored().gemAmount, 7);
    EXPECT_EQ(Stored().collectedGemCount, 0);
    // The collected count takes over the current balance, 7, and does not grow by one per event.
    // gemAmount, in contrast, follows the balance down as well, from 7 to 2.
    Bus.Fire(Events::OnGemCollected());
    EXPECT_EQ(Stored().collectedGemCount, 7);
    PlayerData.SetDiamond(2);
    EXPECT_EQ(Stored().gemAmount, 2);
}

TEST_F(LevelAnalyticsControllerTest, BalancesBeyond32BitsRecordTheLimitAndKeepTheBalance) {
    const mpz_class huge("5000000000");
    PlayerData.SetCoin(huge);
    PlayerData.SetDiamond(huge + 1);
    Bus.Fire(Events::OnGemCollected());

    // Only the 32-bit record is capped, at 2,147,483,647; the balances themselves are big integers
    // and keep their full value.
    EXPECT_EQ(PlayerData.Coin(), huge);
    EXPECT_EQ(PlayerData.Diamond(), huge + 1);
    const ::LevelAnalyticsData stored = Stored();
    EXPECT_EQ(stored.coinAmount, INT32_LIMIT);
    EXPECT_EQ(stored.gemAmount, INT32_LIMIT);
    EXPECT_EQ(stored.collectedGemCount, INT32_LIMIT);

    PlayerData.SetCoin(huge * 2); // still above the recorded limit: stays at the limit
    EXPECT_EQ(Stored().coinAmount, INT32_LIMIT);
}

TEST_F(LevelAnalyticsControllerTest, CountersStopAtThe32BitLimit) {
    ::LevelAnalyticsData full;
    full.mergeCount = INT32_LIMIT;
    full.brokenGlimmetsAmount = INT32_LIMIT;
    // This writes to the store behind the running controller's back, so the restart is needed for
    // the full counters to be loaded.
    PlayerData.SetLevelAnalyticsData(full);
    Restart();
    Bus.Fire(Events::OnCharacterLevelUp());
    Bus.Fire(Events::OnStoneDestruction("0"));
    // Adding one to a signed 32-bit maximum is undefined behaviour in C++, so the counter has to
    // stay where it is.
    EXPECT_EQ(Stored().mergeCount, INT32_LIMIT);
    EXPECT_EQ(Stored().brokenGlimmetsAmount, INT32_LIMIT);
}

TEST_F(LevelAnalyticsControllerTest, ResetStoresAnEmptyRecord) {
    Controller->Create(5, "2024-05-01 10:00:00");
    Bus.Fire(Events::OnCharacterLevelUp());
    Controller->Reset();

    const ::LevelAnalyticsData stored = Stored();
    EXPECT_EQ(stored.level, 0);
    EXPECT_EQ(stored.mergeCount, 0);
    // The start time is optional, and an empty record has no value there at all.
    EXPECT_FALSE(stored.levelStartedAt.has_value());
    EXPECT_EQ(Controller->Data().mergeCount, 0);
}

TEST_F(LevelAnalyticsControllerTest, AControllerThatIsGoneHearsNothing) {
    Controller.reset();
    // Destroying the controller must end its listening on the bus and on the balances, or this
    // line and the next would call into a destroyed object.
    Bus.Fire(Events::OnCharacterLevelUp());
    PlayerData.SetCoin(99);
    EXPECT_EQ(Stored().mergeCount, 0);
    EXPECT_EQ(Stored().coinAmount, 0);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 0u);
}

TEST(AnalyticsUpgradeType, MapsTableIdsAndNames) {
    EXPECT_EQ(AnalyticsUpgradeType("1"), "movementSpeed");
    EXPECT_EQ(AnalyticsUpgradeType("digSpeed"), "digSpeed");
    EXPECT_EQ(AnalyticsUpgradeType("3"), "income");
    // An id without a mapping gives an empty optional, which lets a caller skip it without
    // comparing names.
    EXPECT_EQ(AnalyticsUpgradeType("0"), std::nullopt);
}

} // namespace
} // namespace AnalyticSystem
