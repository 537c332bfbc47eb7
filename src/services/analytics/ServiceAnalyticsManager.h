/*
 * Declares the analytics implementation that reports through an event sink under names shared by
 * all levels. It holds nothing but a reference to that sink, so it is cheap to create and leaves
 * the delivery of events to the sink.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "services/analytics/IAnalyticsManager.h"

namespace AnalyticSystem {

// A forward declaration is enough because the class only stores and accepts a reference, which
// spares users of this header the sink's own header.
class IAnalyticsEventSink;

// Reports to the analytics service: snake-case event names ("level_started", "merge", ...), integer parameters as
// 64-bit integers and the time stamps, type and source as texts.
class ServiceAnalyticsManager final : public IAnalyticsManager {
public:
    // The sink is borrowed, not owned, so it must outlive the manager. Being explicit, the
    // constructor keeps a sink from turning into a manager unnoticed.
    explicit ServiceAnalyticsManager(IAnalyticsEventSink& sink) : _sink(sink) {}

    void SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount, int32_t diggingSpeedUpgradeAmount,
                             int32_t incomeUpgradeAmount, int32_t gemAmount) override;
    void SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount,
                                 int32_t spawnCount, int32_t movementSpeedUpgradeCount,
                                 int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
                                 int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount,
                                 int32_t mergeCount, std::string_view levelStartedAt,
                                 std::string_view levelCompletedAt) override;
    void SendLevelFailEvent(int32_t level) override;
    // The source shapes the event name as well as being a parameter, so each distinct source
    // produces a separate event.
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
    // A reference member cannot be rebound, so a manager reports to the same sink for its whole
    // life and cannot be assigned to.
    IAnalyticsEventSink& _sink;
};

} // namespace AnalyticSystem
