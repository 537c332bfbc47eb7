/*
 * Turns each analytics call into one named event and passes it at once to the sink given at
 * construction. Names are capitalised words joined by hyphens. Events about a single level go
 * through SendLevelEvent, which puts the level both in the name and in the parameters, while the
 * start, completed, fail and transaction events build their own names. The shared EventParameters
 * builders are instantiated with int32_t here, which is what sets this format's integer width
 * apart from the 64-bit one used for the analytics service.
 */
#include "services/analytics/AppEventsAnalyticsManager.h"

#include <string>
#include <utility>

#include "services/analytics/AnalyticsEventParameters.h"

namespace AnalyticSystem {

namespace {

using EventParameters::Send;

// "<prefix>-Level-<level>" with the level as its one parameter, a 32-bit value.
void SendLevelEvent(IAnalyticsEventSink& sink, const char* prefix, int32_t level) {
    // Prefix "Merge" with level 7 gives the event "Merge-Level-7" with the parameter level = 7, so
    // each level has an event name of its own.
    Send(sink, std::string(prefix) + "-Level-" + std::to_string(level),
         {EventParameters::Number<int32_t>("level", level)});
}

} // namespace

// The callback runs synchronously inside the constructor, after the sink has been set, so it can
// already send events through the manager it receives. If it throws, the construction fails with
// that exception.
AppEventsAnalyticsManager::AppEventsAnalyticsManager(
    IAnalyticsEventSink& sink, const std::function<void(AppEventsAnalyticsManager&)>& onInitialized)
    : _sink(sink) {
    // Calling an empty std::function throws std::bad_function_call, so the check is what makes the
    // callback optional.
    if (onInitialized) {
        onInitialized(*this);
    }
}

void AppEventsAnalyticsManager::SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount,
                                                    int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                                    int32_t gemAmount) {
    // The name stays the same for every level; the level is told apart only by the value passed to
    // the builder.
    Send(_sink, "Start-Level",
         EventParameters::LevelStart<int32_t>(level, movementSpeedUpgradeAmount, diggingSpeedUpgradeAmount,
                                              incomeUpgradeAmount, gemAmount));
}

void AppEventsAnalyticsManager::SendLevelCompletedEvent(
    int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount, int32_t spawnCount,
    int32_t movementSpeedUpgradeCount, int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
    int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount, int32_t mergeCount,
    std::string_view levelStartedAt, std::string_view levelCompletedAt) {
    Send(_sink, "Completed-Level",
         EventParameters::LevelCompleted<int32_t>(level, brokenGlimmetsAmount, collectedGemCount, spawnCount,
                                                  movementSpeedUpgradeCount, diggingSpeedUpgradeCount,
                                                  incomeUpgradeCount, upgradeButtonPressCount, coinAmount, gemAmount,
                                                  mergeCount, levelStartedAt, levelCompletedAt));
}

void AppEventsAnalyticsManager::SendLevelFailEvent(int32_t level) {
    // The level appears only in the name: level 7 sends "Fail-Level-7" with an empty parameter
    // list. SendLevelEvent is not used because it would add the level as a parameter.
    Send(_sink, "Fail-Level-" + std::to_string(level), {});
}

void AppEventsAnalyticsManager::SendTransactionEvent(int32_t level, std::string_view type, int64_t amount,
                                                     int64_t finalAmount, std::string_view source) {
    // A source of "shop" gives "Transaction_shop", joined by an underscore and not a hyphen. The
    // source is also handed to the builder, and the level goes there alone, not into the name.
    Send(_sink, "Transaction_" + std::string(source),
         EventParameters::Transaction<int32_t>(level, type, amount, finalAmount, source));
}

void AppEventsAnalyticsManager::SendInterstitialStartedEvent(int32_t level) {
    // The prefix is "Interstitial-Start", not "Started", so level 3 is sent as
    // "Interstitial-Start-Level-3".
    SendLevelEvent(_sink, "Interstitial-Start", level);
}

void AppEventsAnalyticsManager::SendInterstitialFailedEvent(int32_t level) {
    SendLevelEvent(_sink, "Interstitial-Failed", level);
}

void AppEventsAnalyticsManager::SendInterstitialCompletedEvent(int32_t level) {
    SendLevelEvent(_sink, "Interstitial-Completed", level);
}

void AppEventsAnalyticsManager::SendRewardedAdFailedLoadingEvent(int32_t level) {
    SendLevelEvent(_sink, "Rewarded-Ad-Failed-Loading", level);
}

void AppEventsAnalyticsManager::SendRewardedClickedEvent(int32_t level) {
    SendLevelEvent(_sink, "Rewarded-Clicked", level);
}

void AppEventsAnalyticsManager::SendRewardedShownEvent(int32_t level) {
    SendLevelEvent(_sink, "Rewarded-Shown", level);
}

void AppEventsAnalyticsManager::SendRewardedCompletedEvent(int32_t level) {
    SendLevelEvent(_sink, "Rewarded-Completed", level);
}

void AppEventsAnalyticsManager::SendRewardedFailedEvent(int32_t level) {
    SendLevelEvent(_sink, "Rewarded-Failed", level);
}

void AppEventsAnalyticsManager::SendBannerShownEvent(int32_t level) {
    SendLevelEvent(_sink, "Banner-Shown", level);
}

void AppEventsAnalyticsManager::SendNextLevelUIButtonPressedEvent(int32_t level) {
    SendLevelEvent(_sink, "Next-Level-UI-Button-Pressed", level);
}

void AppEventsAnalyticsManager::SendSpawnedEvent(int32_t level) {
    SendLevelEvent(_sink, "Spawned", level);
}

void AppEventsAnalyticsManager::SendMergeEvent(int32_t level) {
    SendLevelEvent(_sink, "Merge", level);
}

} // namespace AnalyticSystem
