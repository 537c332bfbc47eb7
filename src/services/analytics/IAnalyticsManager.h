#pragma once

#include <cstdint>
#include <string_view>

namespace AnalyticSystem {

// Every analytics event of the game. Implementations only format and forward: the callers decide what is counted and
// when an event is sent. level and the counts are 32-bit, amount and finalAmount 64-bit. Main thread only.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual void SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount,
                                     int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                     int32_t gemAmount) = 0;
    // levelStartedAt and levelCompletedAt: local times "yyyy-MM-dd HH:mm:ss".
    virtual void SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount,
                                         int32_t spawnCount, int32_t movementSpeedUpgradeCount,
                                         int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
                                         int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount,
                                         int32_t mergeCount, std::string_view levelStartedAt,
                                         std::string_view levelCompletedAt) = 0;
    virtual void SendLevelFailEvent(int32_t level) = 0;
    virtual void SendTransactionEvent(int32_t level, std::string_view type, int64_t amount, int64_t finalAmount,
                                      std::string_view source) = 0;
    virtual void SendInterstitialStartedEvent(int32_t level) = 0;
    virtual void SendInterstitialFailedEvent(int32_t level) = 0;
    virtual void SendInterstitialCompletedEvent(int32_t level) = 0;
    virtual void SendRewardedAdFailedLoadingEvent(int32_t level) = 0;
    virtual void SendRewardedClickedEvent(int32_t level) = 0;
    virtual void SendRewardedShownEvent(int32_t level) = 0;
    virtual void SendRewardedCompletedEvent(int32_t level) = 0;
    virtual void SendRewardedFailedEvent(int32_t level) = 0;
    virtual void SendBannerShownEvent(int32_t level) = 0;
    virtual void SendNextLevelUIButtonPressedEvent(int32_t level) = 0;
    virtual void SendSpawnedEvent(int32_t level) = 0;
    virtual void SendMergeEvent(int32_t level) = 0;
};

} // namespace AnalyticSystem
