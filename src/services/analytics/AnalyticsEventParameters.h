/*
 * Builds the parameter lists for the level start, level completed and transaction events, and
 * hands finished events to a sink. The list builders are templates over Int, which appears in no
 * argument and so must be named by the caller, as in LevelStart<int64_t>(...). They only return
 * vectors; Send pairs such a list with an event name and passes the result on.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"

namespace AnalyticSystem::EventParameters {

// What the service-specific managers share: the parameters of the events that carry more than the level, named and
// ordered alike for every service. Int is the type a service takes whole numbers as; the amounts of a transaction
// always travel as 64-bit values.

template <typename Int>
AnalyticsParameter Number(const char* name, int32_t value) {
    // Int{value} picks the variant alternative, which a sink can report as the type: level 2 with
    // Int = int64_t is written to the file as "type":"int64","value":2. The braces reject
    // narrowing, so an Int smaller than 32 bits does not compile.
    return {name, Int{value}};
}

// Copies the characters, so the parameter stays valid after the caller's buffer is gone; a sink
// may keep the event or handle it later.
inline AnalyticsParameter Text(const char* name, std::string_view value) {
    return {name, std::string(value)};
}

inline void Send(IAnalyticsEventSink& sink, std::string name, std::vector<AnalyticsParameter> parameters) {
    sink.Write(AnalyticsEvent{std::move(name), std::move(parameters)});
}

// The order of the list is part of the event: AnalyticsEvent compares parameters in order and the
// file sink writes them as an array.
template <typename Int>
std::vector<AnalyticsParameter> LevelStart(int32_t level, int32_t movementSpeedUpgradeAmount,
                                           int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                           int32_t gemAmount) {
    return {Number<Int>("level", level), Number<Int>("movementSpeedUpgradeAmount", movementSpeedUpgradeAmount),
            Number<Int>("diggingSpeedUpgradeAmount", diggingSpeedUpgradeAmount),
            Number<Int>("incomeUpgradeAmount", incomeUpgradeAmount), Number<Int>("gemAmount", gemAmount)};
}

template <typename Int>
std::vector<AnalyticsParameter>
LevelCompleted(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount, int32_t spawnCount,
               int32_t movementSpeedUpgradeCount, int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
               int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount, int32_t mergeCount,
               std::string_view levelStartedAt, std::string_view levelCompletedAt) {
    return {Number<Int>("level", level),
            Number<Int>("brokenGlimmetsAmount", brokenGlimmetsAmount),
            Number<Int>("collectedGemCount", collectedGemCount),
            Number<Int>("spawnCount", spawnCount),
            Number<Int>("movementSpeedUpgradeCount", movementSpeedUpgradeCount),
            Number<Int>("diggingSpeedUpgradeCount", diggingSpeedUpgradeCount),
            Number<Int>("incomeUpgradeCount", incomeUpgradeCount),
            Number<Int>("upgradeButtonPressCount", upgradeButtonPressCount),
            Number<Int>("coinAmount", coinAmount),
            Number<Int>("gemAmount", gemAmount),
            Number<Int>("mergeCount", mergeCount),
            Text("levelStartedAt", levelStartedAt),
            Text("levelCompletedAt", levelCompletedAt)};
}

template <typename Int>
std::vector<AnalyticsParameter> Transaction(int32_t level, std::string_view type, int64_t amount, int64_t finalAmount,
                                            std::string_view source) {
    // Only level follows Int. The two amounts are already int64_t and select the 64-bit
    // alternative directly, so with Int = int32_t the level is 32-bit and the amounts stay 64-bit.
    return {Number<Int>("level", level),
            Text("type", type),
            {"amount", amount},
            {"finalAmount", finalAmount},
            Text("source", source)};
}

} // namespace AnalyticSystem::EventParameters
