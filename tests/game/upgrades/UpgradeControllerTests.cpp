/*
 * Runs an upgrade controller over player data, an event bus and a table that the case supplies,
 * and checks what each call does to balances, stored levels, the spawner count, announcements and
 * the log. A case usually stores unusual levels first, calls Start, sets diamonds or coin and then
 * buys, because start-up itself adds missing states and repairs damaged ones. Diamond purchases
 * raise a level, while spawn purchases take coin and raise the spawner count. A refusal shows as
 * an unchanged balance and no new entry in the listener. The last case leaves Start out on
 * purpose.
 */
#include "game/upgrades/UpgradeController.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/support/StoreTest.h"

namespace {
using EventSystem::Handler;
using Game::Controllers::UpgradeController;
using Game::Models::UpgradeData;
using Game::Models::UpgradeDataContainer;
using Game::Models::UpgradeState;
namespace Events = EventSystem::Events;

struct UpgradeListener {
    std::vector<UpgradeState> States; // copies of what each OnUpgraded carried
    // The event carries a pointer, so the state is copied during the call; a recorded level then
    // stays what it was when announced, whatever later purchases do.
    void OnUpgraded(const Events::OnUpgraded& event) { States.push_back(*event.UpgradeState); }
};

// A first-run player data on an empty store, a bus with a listener, and a controller over a table of the case's
// choosing.
class UpgradeControllerTest : public DataTests::StoreTest {
protected:
    // Subscribing here, before a case can call Start, means that an announcement made during
    // start-up would be recorded too. The cases that expect an empty list after Start depend on
    // this.
    UpgradeControllerTest() {
        playerData.Init();
        eventBus.Subscribe<Events::OnUpgraded>(Handler(&listener, &UpgradeListener::OnUpgraded));
    }
    // The table must be filled before Initialize, which gives its entries their states. Levels
    // that start-up is meant to find have to be stored before this call; diamonds and coin can be
    // set after it.
    void Start(std::vector<UpgradeData> entries) {
        table = UpgradeDataContainer(std::move(entries));
        controller.Initialize(playerData, eventBus, table);
    }
    // The container is kept in a local so that the state pointer looked up in it can still be read
    // on the next line. The fallback of -100 matches no level used in these cases, so a missing
    // state cannot pass for a stored one.
    int32_t StoredLevel(std::string_view id) const {
        const auto container = playerData.UpgradeStateContainer();
        const UpgradeState* state = container.GetUpgradeState(id);
        return state ? state->level : -100; // none
    }

    // Members are destroyed in reverse order, so the controller goes before the player data, bus
    // and table it was initialized with. Keep it declared after them.
    Game::Scripts::Core::Models::PlayerData playerData;
    EventSystem::EventBus eventBus;
    UpgradeDataContainer table;
    UpgradeController controller;
    UpgradeListener listener;
};

// Name and description stay empty because no case here looks at them. Without a third argument the
// entry has no maximum level.
UpgradeData Entry(std::string id, std::vector<int32_t> costs, int32_t maxLevel = UpgradeData::NO_MAX_LEVEL) {
    return UpgradeData{std::move(id), "", "", maxLevel, std::move(costs)};
}

// Gives one "id@level" string per state in the dictionary's own order, so comparing two lists
// checks the order as well as the levels: id "2" at level 4 becomes "2@4".
std::vector<std::string> StoredIds(const Game::Scripts::Core::Interfaces::IPlayerData& playerData) {
    std::vector<std::string> ids;
    for (const auto& [id, state] : playerData.UpgradeStateContainer().UpgradeStateDictionary) {
        ids.push_back(id + "@" + std::to_string(state.level));
    }
    return ids;
}

TEST_F(UpgradeControllerTest, StartGivesEveryTableUpgradeAStateAtLevelOneAndKeepsStoredLevels) {
    auto stored = playerData.UpgradeStateContainer();
    stored.UpgradeStateDictionary.Set("2", UpgradeState{"2", 4});
    playerData.SetUpgradeStateContainer(stored);

    Start({Entry("0", {14}), Entry("1", {2}), Entry("2", {2}), Entry("3", {1})});

    // The three first-run states come first at level 0, then "2", which was stored before start-up
    // and keeps level 4. The missing table upgrades follow in table order at level 1.
    const std::vector<std::string> expected = {"movementSpeed@0", "digSpeed@0", "income@0", "2@4", "0@1", "1@1", "3@1"};
    EXPECT_EQ(expected, StoredIds(playerData));
    // A second pass over complete states must change nothing: no duplicates, no reordering, no
    // levels set back.
    UpgradeController::EnsureStates(playerData, table);
    EXPECT_EQ(expected, StoredIds(playerData));
    EXPECT_EQ((UpgradeState{"2", 4}), controller.GetUpgradeState("2"));
    EXPECT_EQ(std::nullopt, controller.GetUpgradeState("4"));
    EXPECT_TRUE(listener.States.empty());
}

// Stored levels are checked once, at start-up, before any character or button reads them: a level below 0 or above
// its entry's maximum is reported, with the stored text kept aside, and stored back at its first-run level.
TEST_F(UpgradeControllerTest, StartPutsDamagedLevelsBackToTheirFirstRunLevelsAndKeepsTheOthers) {
    auto stored = playerData.UpgradeStateContainer();
    // The first-run data already holds this id, so Set replaces its level in place and it stays
    // first in the lists expected below.
    stored.UpgradeStateDictionary.Set("movementSpeed", UpgradeState{"movementSpeed", -1});
    stored.UpgradeStateDictionary.Set("0", UpgradeState{"0", 2147483647}); // no maximum: any count will do
    stored.UpgradeStateDictionary.Set("1", UpgradeState{"1", -3});
    stored.UpgradeStateDictionary.Set("2", UpgradeState{"2", 9});
    stored.UpgradeStateDictionary.Set("3", UpgradeState{"3", 5}); // at its maximum
    // This id has no table entry, hence no maximum to check against; only the lower bound of 0 can
    // catch it.
    stored.UpgradeStateDictionary.Set("old", UpgradeState{"old", -2});
    playerData.SetUpgradeStateContainer(stored);
    const std::string key(Game::Scripts::Core::Models::PrefKeys::UpgradeStateContainer);
    // Read before Start, which overwrites the stored text with the repaired levels. This is the
    // damaged text that the copy kept aside has to equal.
    const std::string text = store.GetString(key, "");
    log.Clear();

    Start({Entry("0", {14}), Entry("1", {2}), Entry("2", {2}, /*maxLevel=*/5), Entry("3", {1}, /*maxLevel=*/5)});

    // The first-run level depends on the id: movementSpeed returns to 0, while "1", "2" and "old"
    // return to 1. The maximum is inclusive, so "3" keeps 5 of 5, while "2" with 9 of 5 is put
    // back.
    EXPECT_EQ((std::vector<std::string>{"movementSpeed@0", "digSpeed@0", "income@0", "0@2147483647", "1@1", "2@1",
                                        "3@5", "old@1"}),
              StoredIds(playerData));
    const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    const std::string expected[] = {R"(an upgrade level of 0 or more for upgrade "movementSpeed", got -1)",
                                    R"(an upgrade level of 0 or more for upgrade "1", got -3)",
                                    R"(an upgrade level from 0 to 5 for upgrade "2", got 9)",
                                    R"(an upgrade level of 0 or more for upgrade "old", got -2)"};
    // Must be an ASSERT: the loop indexes expected by the number of errors, and a surplus error
    // would read past the array.
    ASSERT_EQ(std::size(expected), errors.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(errors[i]);
        EXPECT_NE(std::string::npos, errors[i].find("\"" + key + "\""));
        EXPECT_NE(std::string::npos, errors[i].find(expected[i]));
    }
    // The copy holds the text from before the first repair, although four levels were damaged; a
    // copy taken between repairs would differ from it.
    EXPECT_EQ(text, store.GetString(key + ".corrupt", "")) << "the damaged text is kept aside";
    EXPECT_TRUE(listener.States.empty());

    log.Clear();
    UpgradeController::EnsureStates(playerData, table);
    EXPECT_TRUE(log.Entries().empty()) << "stored back repaired: nothing to report on the next start";
}

TEST_F(UpgradeControllerTest, EachPurchasePaysThePriceOfTheLevelItLeavesAndTheLastPriceRepeats) {
    Start({Entry("1", {10, 20, 30})});
    playerData.SetDiamond(1000);
    struct Step {
        int32_t DiamondsAfter;
        int32_t LevelAfter;
    };
    // Leaving level 1 costs 10, level 2 costs 20 and level 3 costs 30, so 1000 falls to 990, 970
    // and 940. Levels 4 and 5 have no price of their own and pay 30 again: 910, then 880.
    constexpr Step STEPS[] = {{990, 2}, {970, 3}, {940, 4}, {910, 5}, {880, 6}};
    for (const Step& step : STEPS) {
        SCOPED_TRACE(step.LevelAfter);
        controller.Upgrade("1");
        EXPECT_EQ(step.DiamondsAfter, playerData.Diamond());
        EXPECT_EQ(step.LevelAfter, StoredLevel("1"));
        // Stops the test here if nothing was announced, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(listener.States.empty());
        EXPECT_EQ((UpgradeState{"1", step.LevelAfter}), listener.States.back());
    }
    EXPECT_EQ(std::size(STEPS), listener.States.size());
    EXPECT_FALSE(controller.IsMaxLevel("1"));
}

TEST_F(UpgradeControllerTest, OnePurchaseOfFifteenDiamondsAtTenLeavesFiveAndAnnouncesOnce) {
    Start({Entry("3", {10})});
    playerData.SetDiamond(15);

    ASSERT_TRUE(controller.IsAffordable("3"));
    controller.Upgrade("3");
    EXPECT_EQ(5, playerData.Diamond());
    EXPECT_EQ(2, StoredLevel("3"));
    EXPECT_EQ((std::vector<UpgradeState>{{"3", 2}}), listener.States);

    EXPECT_FALSE(controller.IsAffordable("3"));
    controller.Upgrade("3"); // five diamonds do not pay ten
    EXPECT_EQ(5, playerData.Diamond());
    EXPECT_EQ(2, StoredLevel("3"));
    EXPECT_EQ(1u, listener.States.size());
}

TEST_F(UpgradeControllerTest, AtTheMaximumLevelNothingIsAffordableWhateverTheDiamonds) {
    Start({Entry("2", {1}, /*maxLevel=*/3)});
    playerData.SetDiamond(1000);
    controller.Upgrade("2");
    EXPECT_FALSE(controller.IsMaxLevel("2"));
    controller.Upgrade("2");

    // From level 1, two purchases at 1 diamond reach the maximum of 3 and leave 998. The third
    // call below must change neither number, although the diamonds would cover it.
    EXPECT_EQ(3, StoredLevel("2"));
    EXPECT_TRUE(controller.IsMaxLevel("2"));
    EXPECT_FALSE(controller.IsAffordable("2"));
    controller.Upgrade("2");
    EXPECT_EQ(3, StoredLevel("2"));
    EXPECT_EQ(998, playerData.Diamond());
    EXPECT_EQ(2u, listener.States.size());
}

TEST_F(UpgradeControllerTest, UpgradesWithoutDataOrStateAnswerNoAndPurchasesReportThem) {
    Start({Entry("1", {1}), Entry("2", {})});
    playerData.SetDiamond(50);
    // The states are emptied after Start because start-up would have created them again for both
    // table entries.
    auto stored = playerData.UpgradeStateContainer();
    stored.UpgradeStateDictionary = {};
    playerData.SetUpgradeStateContainer(stored); // "1" has data but no state now
    log.Clear();

    // After the emptying, movementSpeed has neither data nor state, yet it is reported as unknown:
    // missing data takes precedence over a missing state. Three calls per id give one warning per
    // id, so the two questions and the purchase do not each report.
    for (const char* id : {"movementSpeed", "1", "2"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(controller.IsMaxLevel(id));
        EXPECT_FALSE(controller.IsAffordable(id));
        controller.Upgrade(id);
    }
    EXPECT_EQ((std::vector<std::string>{std::string(UpgradeController::UNKNOWN_UPGRADE) + "\"movementSpeed\"",
                                        std::string(UpgradeController::NO_UPGRADE_STATE) + "\"1\"",
                                        std::string(UpgradeController::NO_UPGRADE_STATE) + "\"2\""}),
              log.Messages(Engine::LogLevel::Warning));
    EXPECT_EQ(50, playerData.Diamond());
    EXPECT_TRUE(listener.States.empty());

    // An entry without prices cannot be bought even with a state.
    UpgradeController::EnsureStates(playerData, table);
    // Entry "2" now has a state at level 1, but GetCost answers 0 for an empty price list. Taken
    // as a price, that 0 would make the upgrade free, so the missing prices have to be refused
    // separately.
    EXPECT_FALSE(controller.IsAffordable("2"));
    controller.Upgrade("2");
    EXPECT_EQ(1, StoredLevel("2"));
    EXPECT_TRUE(listener.States.empty());
}

TEST_F(UpgradeControllerTest, SpawnPurchasePaysCoinCountsTheCharacterAndAnnouncesTheUnchangedState) {
    Start({Entry("0", {14})});
    playerData.SetCoin(100);
    struct Step {
        int32_t Cost;
        int32_t CoinAfter;
        int32_t SpawnerCountAfter;
        size_t AnnouncementsAfter;
    };
    // The first character of a level is free; a price the coin cannot cover buys nothing.
    constexpr Step STEPS[] = {{0, 100, 1, 1}, {30, 70, 2, 2}, {71, 70, 2, 2}, {70, 0, 3, 3}, {1, 0, 3, 3}};
    // The coin goes 100, 100 (free), 70, 70 (71 is refused), 0 (exactly 70 is enough), 0. The
    // spawner count and the number of announcements rise only on the three purchases that go
    // through.
    for (const Step& step : STEPS) {
        SCOPED_TRACE(step.Cost);
        // Asked before the purchase, because the purchase changes the coin that the answer is
        // compared with.
        EXPECT_EQ(step.Cost <= playerData.Coin(), controller.IsAffordableFloat(step.Cost));
        controller.UpgradeSpawnButton("0", step.Cost);
        EXPECT_EQ(step.CoinAfter, playerData.Coin());
        EXPECT_EQ(step.SpawnerCountAfter, playerData.SpawnerCount());
        EXPECT_EQ(step.AnnouncementsAfter, listener.States.size());
    }
    for (const UpgradeState& announced : listener.States) {
        EXPECT_EQ((UpgradeState{"0", 1}), announced);
    }
    EXPECT_EQ(1, StoredLevel("0"));
    // A price the coin cannot cover is an ordinary refusal and logs nothing, unlike a missing
    // state or a negative cost.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UpgradeControllerTest, SpawnPurchaseWithoutAStateOrWithANegativeCostPaysNothing) {
    Start({Entry("0", {14})});
    playerData.SetCoin(100);

    controller.UpgradeSpawnButton("spawner", 10);
    // Any balance covers a cost of -5, and subtracting it would raise the coin to 105, so the sign
    // needs its own check.
    controller.UpgradeSpawnButton("0", -5);
    EXPECT_EQ(100, playerData.Coin());
    EXPECT_EQ(0, playerData.SpawnerCount());
    EXPECT_TRUE(listener.States.empty());
    EXPECT_EQ((std::vector<std::string>{std::string(UpgradeController::NO_UPGRADE_STATE) + "\"spawner\"",
                                        std::string(UpgradeController::NEGATIVE_COST) + "-5"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST_F(UpgradeControllerTest, CoinChecksUseTheWholeBigInteger) {
    Start({Entry("0", {14})});
    // This is 10^30, beyond 64-bit integers, and a double cannot tell it from its neighbours. The
    // checks one above and one below pass only if the comparison and the subtraction stay in big
    // integers.
    const mpz_class huge("1000000000000000000000000000000");
    playerData.SetCoin(huge);

    EXPECT_TRUE(controller.IsAffordableFloat(huge));
    EXPECT_FALSE(controller.IsAffordableFloat(huge + 1));
    controller.UpgradeSpawnButton("0", huge - 1);
    EXPECT_EQ(1, playerData.Coin());
}

TEST_F(UpgradeControllerTest, UseBeforeInitializeIsBrokenWiring) {
    // Only std::logic_error is caught; an exception of another type leaves the test body and fails
    // the test. The text is compared as well, so a logic_error with a different message does not
    // pass.
    const auto expectThrows = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(UpgradeController::NOT_INITIALIZED, error.what());
        }
    };
    expectThrows([&] { controller.GetUpgradeState("1"); });
    expectThrows([&] { controller.IsAffordable("1"); });
    expectThrows([&] { controller.Upgrade("1"); });
    expectThrows([&] { controller.UpgradeSpawnButton("0", 0); });
}

} // namespace
