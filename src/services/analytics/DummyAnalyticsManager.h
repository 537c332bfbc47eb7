/*
 * Declares the logging implementation of the analytics interface, for use wherever an
 * IAnalyticsManager is expected but no event should leave the program. The service name is given
 * once at construction and marks each line, so several instances can be told apart in one log. All
 * the Send methods are overrides, so a signature that drifts from the interface fails to compile.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "services/analytics/IAnalyticsManager.h"

namespace AnalyticSystem {

// Sends nothing: writes one information line per call to the log,
//   "[<ServiceName>] - SendMergeEvent : level - 2"
// with each argument as "<parameter name> - <value>", joined by single spaces in parameter order.
class DummyAnalyticsManager final : public IAnalyticsManager {
public:
    // The name is taken by value and moved in, so the manager owns its text whatever the caller
    // does with the original. An empty name is accepted and shows as "[]".
    explicit DummyAnalyticsManager(std::string serviceName) : _serviceName(std::move(serviceName)) {}

    // The reference points into this object and is valid only as long as the manager lives.
    const std::string& ServiceName() const { return _serviceName; }

    void SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount, int32_t diggingSpeedUpgradeAmount,
                             int32_t incomeUpgradeAmount, int32_t gemAmount) override;
    // The first eleven arguments are all int32_t, so swapping two of them compiles without
    // complaint and logs values under the wrong names.
    void SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount,
                                 int32_t spawnCount, int32_t movementSpeedUpgradeCount,
                                 int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
                                 int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount,
                                 int32_t mergeCount, std::string_view levelStartedAt,
                                 std::string_view levelCompletedAt) override;
    void SendLevelFailEvent(int32_t level) override;
    // The views need to stay valid only during the call, because their text is copied into the log
    // line.
    void SendTransactionEvent(int32_t level, std::string_view type, int64_t amount, int64_t finalAmount,
                              std::string_view source) override;
    void SendInterstitialStartedEvent(int32_t level) override;
    void SendInterstitialFailedEvent(int32_t level) override;
    void SendInterstitialCompletedEvent(int32_t level) override;
    void SendRewardedAdFailedLoadingEvent(int32_t level) override;
    void SendRewardedClickedEvent(int32_t level) override;
    void SendRewardedShownEvent(int32_t level) override;
    void SendRewardedCompletedEvent(int32_t level) override;
    void SendRewardedFailedEvent(int32_t level) override;
    void SendBannerShownEvent(int32_t level) override;
    void SendNextLevelUIButtonPressedEvent(int32_t level) override;
    void SendSpawnedEvent(int32_t level) override;
    void SendMergeEvent(int32_t level) override;

private:
    std::string _serviceName;
};

} // namespace AnalyticSystem
