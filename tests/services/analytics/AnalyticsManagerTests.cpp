/*
 * Checks how calls on one analytics interface become events for two services, and how
 * AnalyticsManager passes a call on to both. The service and app events managers write into
 * capturing sinks, so the tests compare exact event names, parameter types and order, while the
 * dummy manager is checked through its log lines. One table of level calls drives all three.
 * AnalyticsManager sets up its service side in Initialize and its app events side in a separate
 * call, and each side needs a sink to report to.
 */
#include "services/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/ServicesTestSupport.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AppEventsAnalyticsManager.h"
#include "services/analytics/DummyAnalyticsManager.h"
#include "services/analytics/ServiceAnalyticsManager.h"

namespace AnalyticSystem {
namespace {

using ServicesTests::Int32;
using ServicesTests::Int64;
using ServicesTests::Text;

// One call of the interface with level 7, and what each service makes of it.
struct LevelEventCase {
    // The method name without its Send prefix and Event suffix. The dummy manager's test rebuilds
    // the full name from it, so "Merge" has to stand for SendMergeEvent.
    const char* Operation;
    // Takes the interface by reference so that the same row can drive the service, app events and
    // dummy managers.
    std::function<void(IAnalyticsManager&)> Send;
    // This name does not contain the level, while AppEvent ends in "-Level-7". Changing the level
    // sent by a row therefore means changing its AppEvent text and the 7 in the tests that use the
    // table.
    const char* ServiceEvent;
    const char* AppEvent;
};

// The table is built on the first call and then shared by reference. A row added here is picked up
// by three tests, so it needs the right names for all of them.
const std::vector<LevelEventCase>& LevelEventCases() {
    static const std::vector<LevelEventCase> cases{
        {"InterstitialStarted", [](IAnalyticsManager& m) { m.SendInterstitialStartedEvent(7); }, "interstitial_started",
         "Interstitial-Start-Level-7"},
        {"InterstitialFailed", [](IAnalyticsManager& m) { m.SendInterstitialFailedEvent(7); }, "interstitial_failed",
         "Interstitial-Failed-Level-7"},
        {"InterstitialCompleted", [](IAnalyticsManager& m) { m.SendInterstitialCompletedEvent(7); },
         "interstitial_completed", "Interstitial-Completed-Level-7"},
        {"RewardedAdFailedLoading", [](IAnalyticsManager& m) { m.SendRewardedAdFailedLoadingEvent(7); },
         "rewarded_ad_failed_loading", "Rewarded-Ad-Failed-Loading-Level-7"},
        {"RewardedClicked", [](IAnalyticsManager& m) { m.SendRewardedClickedEvent(7); }, "rewarded_clicked",
         "Rewarded-Clicked-Level-7"},
        {"RewardedShown", [](IAnalyticsManager& m) { m.SendRewardedShownEvent(7); }, "rewarded_shown",
         "Rewarded-Shown-Level-7"},
        {"RewardedCompleted", [](IAnalyticsManager& m) { m.SendRewardedCompletedEvent(7); }, "rewarded_completed",
         "Rewarded-Completed-Level-7"},
        {"RewardedFailed", [](IAnalyticsManager& m) { m.SendRewardedFailedEvent(7); }, "rewarded_failed",
         "Rewarded-Failed-Level-7"},
        {"BannerShown", [](IAnalyticsManager& m) { m.SendBannerShownEvent(7); }, "banner_shown",
         "Banner-Shown-Level-7"},
        {"NextLevelUIButtonPressed", [](IAnalyticsManager& m) { m.SendNextLevelUIButtonPressedEvent(7); },
         "next_level_ui_button_pressed", "Next-Level-UI-Button-Pressed-Level-7"},
        {"Spawned", [](IAnalyticsManager& m) { m.SendSpawnedEvent(7); }, "spawned", "Spawned-Level-7"},
        {"Merge", [](IAnalyticsManager& m) { m.SendMergeEvent(7); }, "merge", "Merge-Level-7"},
    };
    return cases;
}

TEST(ServiceAnalyticsManager, LevelEventsCarryTheLevelAsA64BitInteger) {
    for (const LevelEventCase& row : LevelEventCases()) {
        SCOPED_TRACE(row.Operation);
        // A new sink and manager for each row keep earlier events out, so the comparison also
        // proves that one call sends exactly one event.
        CapturingAnalyticsSink sink;
        ServiceAnalyticsManager manager(sink);
        row.Send(manager);
        EXPECT_EQ(sink.Events(), (std::vector<AnalyticsEvent>{{row.ServiceEvent, {Int64("level", 7)}}}));
    }
}

TEST(AppEventsAnalyticsManager, LevelEventsNameTheLevelAndCarryItAsA32BitInteger) {
    for (const LevelEventCase& row : LevelEventCases()) {
        SCOPED_TRACE(row.Operation);
        CapturingAnalyticsSink sink;
        AppEventsAnalyticsManager manager(sink);
        row.Send(manager);
        // The level travels twice here, as text at the end of the name and as a parameter, and the
        // parameter is 32-bit where the service's is 64-bit.
        EXPECT_EQ(sink.Events(), (std::vector<AnalyticsEvent>{{row.AppEvent, {Int32("level", 7)}}}));
    }
}

// The counts run from 11 to 20 without repeats, so two swapped arguments show up as wrong numbers
// under their names. Three tests spell out these values and must change along with them.
void SendLevelSummary(IAnalyticsManager& manager) {
    manager.SendLevelCompletedEvent(4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "2024-05-01 10:00:00",
                                    "2024-05-01 10:20:00");
}

TEST(ServiceAnalyticsManager, LevelStartAndSummaryCarryEveryCountInOrder) {
    CapturingAnalyticsSink sink;
    ServiceAnalyticsManager manager(sink);
    manager.SendLevelStartEvent(3, 2, 1, 4, 250);
    SendLevelSummary(manager);
    manager.SendLevelFailEvent(5);

    // The start event names its upgrade values "...UpgradeAmount" while the summary names them
    // "...UpgradeCount", so the key lists are not interchangeable. Comparing the whole list also
    // fixes the order of the three events.
    const std::vector<AnalyticsEvent> expected{
        {"level_started",
         {Int64("level", 3), Int64("movementSpeedUpgradeAmount", 2), Int64("diggingSpeedUpgradeAmount", 1),
          Int64("incomeUpgradeAmount", 4), Int64("gemAmount", 250)}},
        {"level_completed",
         {Int64("level", 4), Int64("brokenGlimmetsAmount", 11), Int64("collectedGemCount", 12), Int64("spawnCount", 13),
          Int64("movementSpeedUpgradeCount", 14), Int64("diggingSpeedUpgradeCount", 15),
          Int64("incomeUpgradeCount", 16), Int64("upgradeButtonPressCount", 17), Int64("coinAmount", 18),
          Int64("gemAmount", 19), Int64("mergeCount", 20), Text("levelStartedAt", "2024-05-01 10:00:00"),
          Text("levelCompletedAt", "2024-05-01 10:20:00")}},
        {"level_failed", {Int64("level", 5)}},
    };
    EXPECT_EQ(sink.Events(), expected);
}

TEST(AppEventsAnalyticsManager, LevelStartAndSummaryCarryEveryCountInOrderAndFailCarriesNothing) {
    CapturingAnalyticsSink sink;
    AppEventsAnalyticsManager manager(sink);
    manager.SendLevelStartEvent(3, 2, 1, 4, 250);
    SendLevelSummary(manager);
    manager.SendLevelFailEvent(5);

    // The keys match the service's, but the integers are 32-bit. The failure event has the level
    // only in its name and an empty parameter list, unlike level_failed, which carries it as a
    // parameter.
    const std::vector<AnalyticsEvent> expected{
        {"Start-Level",
         {Int32("level", 3), Int32("movementSpeedUpgradeAmount", 2), Int32("diggingSpeedUpgradeAmount", 1),
          Int32("incomeUpgradeAmount", 4), Int32("gemAmount", 250)}},
        {"Completed-Level",
         {Int32("level", 4), Int32("brokenGlimmetsAmount", 11), Int32("collectedGemCount", 12), Int32("spawnCount", 13),
          Int32("movementSpeedUpgradeCount", 14), Int32("diggingSpeedUpgradeCount", 15),
          Int32("incomeUpgradeCount", 16), Int32("upgradeButtonPressCount", 17), Int32("coinAmount", 18),
          Int32("gemAmount", 19), Int32("mergeCount", 20), Text("levelStartedAt", "2024-05-01 10:00:00"),
          Text("levelCompletedAt", "2024-05-01 10:20:00")}},
        {"Fail-Level-5", {}},
    };
    EXPECT_EQ(sink.Events(), expected);
}

TEST(AnalyticsManager, TransactionsAreNamedAfterTheirSourceWith64BitAmounts) {
    CapturingAnalyticsSink sink;
    // Passing one sink for both sides collects both events in a single list, in the order they
    // were sent.
    AnalyticsManager manager(&sink, &sink);
    manager.Initialize();
    // Initialize alone does not turn on the app events side; without this call the
    // Transaction_shop event would be absent.
    manager.InitializeAppEventsAnalyticsManager();
    // Both amounts exceed 32 bits. Cut to 32 bits, 5,000,000,000 would arrive as 705,032,704, so
    // the app events side must use Int64 for amounts even though it sends the level as Int32.
    manager.SendTransactionEvent(2, "coin", 5'000'000'000, 6'000'000'000, "shop");

    // The source appears both as the suffix of the event name and as the last parameter. The two
    // names differ in the case of their first letter.
    const std::vector<AnalyticsEvent> expected{
        {"Transaction_shop",
         {Int32("level", 2), Text("type", "coin"), Int64("amount", 5'000'000'000), Int64("finalAmount", 6'000'000'000),
          Text("source", "shop")}},
        {"transaction_shop",
         {Int64("level", 2), Text("type", "coin"), Int64("amount", 5'000'000'000), Int64("finalAmount", 6'000'000'000),
          Text("source", "shop")}},
    };
    EXPECT_EQ(sink.Events(), expected);
}

TEST(AnalyticsManager, TheStandardSetUpReportsToTheServiceOnly) {
    CapturingAnalyticsSink service;
    CapturingAnalyticsSink appEvents;
    // Both sinks are supplied, which shows that having a sink is not enough to enable app events;
    // only the explicit set-up call does that.
    AnalyticsManager manager(&service, &appEvents);
    manager.Initialize();
    EXPECT_TRUE(manager.IsServiceAnalyticsEnabled());
    EXPECT_FALSE(manager.IsAppEventsAnalyticsEnabled());

    manager.SendLevelFailEvent(5);

    EXPECT_EQ(service.Events(), (std::vector<AnalyticsEvent>{{"level_failed", {Int64("level", 5)}}}));
    EXPECT_TRUE(appEvents.Events().empty());
}

TEST(AnalyticsManager, AppEventsHearEveryCallBeforeTheService) {
    // A shared sink records the order across the two sides, which two separate sinks could not
    // show.
    CapturingAnalyticsSink shared;
    AnalyticsManager manager(&shared, &shared);
    manager.Initialize();
    manager.InitializeAppEventsAnalyticsManager();

    manager.SendLevelFailEvent(5);
    manager.SendMergeEvent(2);

    std::vector<std::string> names;
    for (const AnalyticsEvent& event : shared.Events()) {
        names.push_back(event.Name);
    }
    // The names alternate, so a call reaches both sides before the next call is handled. Sending
    // all app events first would give the two capitalised names in a row.
    EXPECT_EQ(names, (std::vector<std::string>{"Fail-Level-5", "level_failed", "Merge-Level-2", "merge"}));
}

TEST(AnalyticsManager, WithoutSinksNothingIsCreatedAndCallsGoNowhere) {
    // Without sinks both set-up calls must still be accepted. The test has no expectations and
    // passes if every call returns normally.
    AnalyticsManager manager;
    manager.Initialize();
    manager.InitializeAppEventsAnalyticsManager();
    manager.SendMergeEvent(1); // nothing to reach, nothing to fail
    SendLevelSummary(manager);
}

TEST(AppEventsAnalyticsManager, TellsItsCallbackAtOnceThatItIsReady) {
    CapturingAnalyticsSink sink;
    const AppEventsAnalyticsManager* told = nullptr;
    // The check follows straight after construction, so the callback has to run inside the
    // constructor. Comparing addresses proves that it receives this very object.
    AppEventsAnalyticsManager manager(sink, [&told](AppEventsAnalyticsManager& ready) { told = &ready; });
    EXPECT_EQ(told, &manager);
}

TEST(DummyAnalyticsManager, WritesOneLineNamingTheServiceTheOperationAndEachArgument) {
    // The capture has to exist before the manager is used, because the log is the only output
    // these calls leave behind.
    Engine::CapturingLogSink log;
    DummyAnalyticsManager manager("Test");
    EXPECT_EQ(manager.ServiceName(), "Test");

    manager.SendMergeEvent(2);
    manager.SendTransactionEvent(3, "gem", 10, 40, "shop");
    manager.SendLevelStartEvent(1, 2, 3, 4, 5);
    SendLevelSummary(manager);

    // Four lines are expected; neighbouring literals without a comma join into one string. Each
    // argument appears as "name - value", separated by single spaces, so the text depends on the
    // parameter names as well as the values.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info),
              (std::vector<std::string>{
                  "[Test] - SendMergeEvent : level - 2",
                  "[Test] - SendTransactionEvent : level - 3 type - gem amount - 10 finalAmount - 40 source - shop",
                  "[Test] - SendLevelStartEvent : level - 1 movementSpeedUpgradeAmount - 2 "
                  "diggingSpeedUpgradeAmount - 3 incomeUpgradeAmount - 4 gemAmount - 5",
                  "[Test] - SendLevelCompletedEvent : level - 4 brokenGlimmetsAmount - 11 collectedGemCount - 12 "
                  "spawnCount - 13 movementSpeedUpgradeCount - 14 diggingSpeedUpgradeCount - 15 "
                  "incomeUpgradeCount - 16 upgradeButtonPressCount - 17 coinAmount - 18 gemAmount - 19 "
                  "mergeCount - 20 levelStartedAt - 2024-05-01 10:00:00 levelCompletedAt - 2024-05-01 10:20:00",
              }));
}

TEST(DummyAnalyticsManager, NamesEachLevelOperationInItsLine) {
    for (const LevelEventCase& row : LevelEventCases()) {
        SCOPED_TRACE(row.Operation);
        // A capture made anew in each pass holds only the current row's message, which lets the
        // test compare the complete list.
        Engine::CapturingLogSink log;
        DummyAnalyticsManager manager("Test");
        row.Send(manager);
        // The row "Merge" gives "[Test] - SendMergeEvent : level - 7".
        EXPECT_EQ(log.Messages(Engine::LogLevel::Info),
                  (std::vector<std::string>{"[Test] - Send" + std::string(row.Operation) + "Event : level - 7"}));
    }
}

} // namespace
} // namespace AnalyticSystem
