/*
 * Writes every analytics call to the log as a single readable line, which shows what would be
 * reported without any event sink. Each method lists its parameters as name and value pairs, the
 * Argument constructors turn each pair into text, and LogCall joins the texts behind the service
 * name and the operation. The methods keep no counts and change no state, so calls are independent
 * of each other and can come in any order. Operation and parameter names are string literals, so
 * renaming a method or parameter does not change the log until its literal is changed too.
 */
#include "services/analytics/DummyAnalyticsManager.h"

#include <initializer_list>
#include <string>

#include "engine/core/Log.h"

namespace AnalyticSystem {

namespace {

// One argument as "<parameter name> - <value>".
struct Argument {
    // Neither constructor is explicit, which lets the methods below write a plain {"level", level}
    // in a braced list. The value's type picks the overload: int32_t widens to int64_t without
    // loss, so counts and 64-bit amounts share this one.
    Argument(const char* name, int64_t value) : Text(std::string(name) + " - " + std::to_string(value)) {}
    // The view is copied into a string of its own, so the argument does not depend on the caller's
    // text once built. An empty value leaves the name followed by " - " and nothing more.
    Argument(const char* name, std::string_view value) : Text(std::string(name) + " - " + std::string(value)) {}
    std::string Text;
};

// Builds the whole line before logging it, so one call gives one log entry. With the service name
// "Demo", the operation "SendLevelFailEvent" and level 4, the line is "[Demo] - SendLevelFailEvent
// : level - 4".
void LogCall(const std::string& serviceName, const char* operation, std::initializer_list<Argument> arguments) {
    std::string line = "[" + serviceName + "] - " + operation + " : ";
    bool first = true;
    for (const Argument& argument : arguments) {
        // The space goes in front of each argument but the first, so the line never ends in a
        // separator. Two arguments come out as "level - 2 type - coin".
        if (!first) {
            line += ' ';
        }
        line += argument.Text;
        first = false;
    }
    Engine::Log::Info(line);
}

} // namespace

void DummyAnalyticsManager::SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount,
                                                int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                                int32_t gemAmount) {
    // The order of this list is the order in the log line, since LogCall walks it from front to
    // back.
    LogCall(_serviceName, "SendLevelStartEvent",
            {{"level", level},
             {"movementSpeedUpgradeAmount", movementSpeedUpgradeAmount},
             {"diggingSpeedUpgradeAmount", diggingSpeedUpgradeAmount},
             {"incomeUpgradeAmount", incomeUpgradeAmount},
             {"gemAmount", gemAmount}});
}

void DummyAnalyticsManager::SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount,
                                                    int32_t collectedGemCount, int32_t spawnCount,
                                                    int32_t movementSpeedUpgradeCount, int32_t diggingSpeedUpgradeCount,
                                                    int32_t incomeUpgradeCount, int32_t upgradeButtonPressCount,
                                                    int32_t coinAmount, int32_t gemAmount, int32_t mergeCount,
                                                    std::string_view levelStartedAt,
                                                    std::string_view levelCompletedAt) {
    // The counts go through the integer constructor and the two time stamps through the text one,
    // so the times appear exactly as the caller formatted them. A time contains a space itself, so
    // splitting the line at spaces does not separate the arguments.
    LogCall(_serviceName, "SendLevelCompletedEvent",
            {{"level", level},
             {"brokenGlimmetsAmount", brokenGlimmetsAmount},
             {"collectedGemCount", collectedGemCount},
             {"spawnCount", spawnCount},
             {"movementSpeedUpgradeCount", movementSpeedUpgradeCount},
             {"diggingSpeedUpgradeCount", diggingSpeedUpgradeCount},
             {"incomeUpgradeCount", incomeUpgradeCount},
             {"upgradeButtonPressCount", upgradeButtonPressCount},
             {"coinAmount", coinAmount},
             {"gemAmount", gemAmount},
             {"mergeCount", mergeCount},
             {"levelStartedAt", levelStartedAt},
             {"levelCompletedAt", levelCompletedAt}});
}

void DummyAnalyticsManager::SendLevelFailEvent(int32_t level) {
    // The outer braces are the argument list and the inner ones its single Argument; the other
    // calls that report only a level have the same shape.
    LogCall(_serviceName, "SendLevelFailEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendTransactionEvent(int32_t level, std::string_view type, int64_t amount,
                                                 int64_t finalAmount, std::string_view source) {
    // Unlike the event managers, which append the source to the event name, this keeps the
    // operation name fixed and shows the source as the last argument.
    LogCall(_serviceName, "SendTransactionEvent",
            {{"level", level}, {"type", type}, {"amount", amount}, {"finalAmount", finalAmount}, {"source", source}});
}

void DummyAnalyticsManager::SendInterstitialStartedEvent(int32_t level) {
    LogCall(_serviceName, "SendInterstitialStartedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendInterstitialFailedEvent(int32_t level) {
    LogCall(_serviceName, "SendInterstitialFailedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendInterstitialCompletedEvent(int32_t level) {
    LogCall(_serviceName, "SendInterstitialCompletedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendRewardedAdFailedLoadingEvent(int32_t level) {
    LogCall(_serviceName, "SendRewardedAdFailedLoadingEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendRewardedClickedEvent(int32_t level) {
    LogCall(_serviceName, "SendRewardedClickedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendRewardedShownEvent(int32_t level) {
    LogCall(_serviceName, "SendRewardedShownEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendRewardedCompletedEvent(int32_t level) {
    LogCall(_serviceName, "SendRewardedCompletedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendRewardedFailedEvent(int32_t level) {
    LogCall(_serviceName, "SendRewardedFailedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendBannerShownEvent(int32_t level) {
    LogCall(_serviceName, "SendBannerShownEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendNextLevelUIButtonPressedEvent(int32_t level) {
    LogCall(_serviceName, "SendNextLevelUIButtonPressedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendSpawnedEvent(int32_t level) {
    LogCall(_serviceName, "SendSpawnedEvent", {{"level", level}});
}

void DummyAnalyticsManager::SendMergeEvent(int32_t level) {
    LogCall(_serviceName, "SendMergeEvent", {{"level", level}});
}

} // namespace AnalyticSystem
