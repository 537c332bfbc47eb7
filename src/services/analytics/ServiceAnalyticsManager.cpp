/*
 * Turns each analytics call into one event with a lower-case, underscore-joined name and passes it
 * at once to the sink. Most events carry nothing but the level and go through SendLevelOnly; the
 * level start, level completed and transaction events take their parameters from the shared
 * EventParameters builders, instantiated with int64_t. The level is never part of a name, so one
 * name covers all levels and they are told apart by the parameter. No state is kept between calls,
 * and the order of events is simply the order in which the callers make them.
 */
#include "services/analytics/ServiceAnalyticsManager.h"

#include <string>
#include <utility>

#include "services/analytics/AnalyticsEventParameters.h"

namespace AnalyticSystem {

namespace {

using EventParameters::Send;

// The level as the one parameter, a 64-bit value.
void SendLevelOnly(IAnalyticsEventSink& sink, const char* name, int32_t level) {
    // The int32_t level widens to int64_t without loss. The name "merge" with level 7 sends
    // "merge" with level = 7, not a name for each level.
    Send(sink, name, {EventParameters::Number<int64_t>("level", level)});
}

} // namespace

void ServiceAnalyticsManager::SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount,
                                                  int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                                  int32_t gemAmount) {
    // The int64_t template argument selects the integer width of this service; the builder and
    // argument order are the same as for the 32-bit events.
    Send(_sink, "level_started",
         EventParameters::LevelStart<int64_t>(level, movementSpeedUpgradeAmount, diggingSpeedUpgradeAmount,
                                              incomeUpgradeAmount, gemAmount));
}

void ServiceAnalyticsManager::SendLevelCompletedEvent(
    int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount, int32_t spawnCount,
    int32_t movementSpeedUpgradeCount, int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
    int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount, int32_t mergeCount,
    std::string_view levelStartedAt, std::string_view levelCompletedAt) {
    // The arguments are passed by position and the counts share one type, so their order must
    // match the builder's; the compiler would not notice two swapped counts.
    Send(_sink, "level_completed",
         EventParameters::LevelCompleted<int64_t>(level, brokenGlimmetsAmount, collectedGemCount, spawnCount,
                                                  movementSpeedUpgradeCount, diggingSpeedUpgradeCount,
                                                  incomeUpgradeCount, upgradeButtonPressCount, coinAmount, gemAmount,
                                                  mergeCount, levelStartedAt, levelCompletedAt));
}

void ServiceAnalyticsManager::SendLevelFailEvent(int32_t level) {
    // The level is sent as a parameter here, whereas the app events put it only into the name of
    // their fail event.
    SendLevelOnly(_sink, "level_failed", level);
}

void ServiceAnalyticsManager::SendTransactionEvent(int32_t level, std::string_view type, int64_t amount,
                                                   int64_t finalAmount, std::string_view source) {
    // The source is appended unchanged: "shop" gives "transaction_shop", and capitals or spaces in
    // it would end up in the event name. The explicit std::string is needed because a literal and
    // a string_view cannot be joined with + directly.
    Send(_sink, "transaction_" + std::string(source),
         EventParameters::Transaction<int64_t>(level, type, amount, finalAmount, source));
}

void ServiceAnalyticsManager::SendInterstitialStartedEvent(int32_t level) {
    // The names are plain literals, separate from the method names, so changing one alters what is
    // reported without any compile error.
    SendLevelOnly(_sink, "interstitial_started", level);
}

void ServiceAnalyticsManager::SendInterstitialFailedEvent(int32_t level) {
    SendLevelOnly(_sink, "interstitial_failed", level);
}

void ServiceAnalyticsManager::SendInterstitialCompletedEvent(int32_t level) {
    SendLevelOnly(_sink, "interstitial_completed", level);
}

void ServiceAnalyticsManager::SendRewardedAdFailedLoadingEvent(int32_t level) {
    SendLevelOnly(_sink, "rewarded_ad_failed_loading", level);
}

void ServiceAnalyticsManager::SendRewardedClickedEvent(int32_t level) {
    SendLevelOnly(_sink, "rewarded_clicked", level);
}

void ServiceAnalyticsManager::SendRewardedShownEvent(int32_t level) {
    SendLevelOnly(_sink, "rewarded_shown", level);
}

void ServiceAnalyticsManager::SendRewardedCompletedEvent(int32_t level) {
    SendLevelOnly(_sink, "rewarded_completed", level);
}

void ServiceAnalyticsManager::SendRewardedFailedEvent(int32_t level) {
    SendLevelOnly(_sink, "rewarded_failed", level);
}

void ServiceAnalyticsManager::SendBannerShownEvent(int32_t level) {
    SendLevelOnly(_sink, "banner_shown", level);
}

void ServiceAnalyticsManager::SendNextLevelUIButtonPressedEvent(int32_t level) {
    SendLevelOnly(_sink, "next_level_ui_button_pressed", level);
}

void ServiceAnalyticsManager::SendSpawnedEvent(int32_t level) {
    SendLevelOnly(_sink, "spawned", level);
}

void ServiceAnalyticsManager::SendMergeEvent(int32_t level) {
    SendLevelOnly(_sink, "merge", level);
}

} // namespace AnalyticSystem
