#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "services/analytics/IAnalyticsManager.h"

namespace AnalyticSystem {

class IAnalyticsEventSink;

// The registered analytics manager: forwards every call unchanged to the app-events manager, if there is one, then
// to the service manager, if there is one. Each sub-manager writes to its own sink; a sub-manager whose sink is
// missing is not created. The standard set-up (Initialize) creates the service manager only.
class AnalyticsManager final : public IAnalyticsManager {
public:
    // The sinks are not owned and must outlive the manager; either may be none.
    explicit AnalyticsManager(IAnalyticsEventSink* serviceSink = nullptr, IAnalyticsEventSink* appEventsSink = nullptr);
    ~AnalyticsManager() override;

    // The standard set-up: service analytics on (its manager created when its sink exists), app events off.
    void Initialize();
    // Creates the app-events manager (when its sink exists). Not part of the standard set-up.
    void InitializeAppEventsAnalyticsManager();

    bool IsAppEventsAnalyticsEnabled() const { return _isAppEventsAnalyticsEnabled; }
    bool IsServiceAnalyticsEnabled() const { return _isServiceAnalyticsEnabled; }

    void SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount, int32_t diggingSpeedUpgradeAmount,
                             int32_t incomeUpgradeAmount, int32_t gemAmount) override;
    void SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount,
                                 int32_t spawnCount, int32_t movementSpeedUpgradeCount,
                                 int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
                                 int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount,
                                 int32_t mergeCount, std::string_view levelStartedAt,
                                 std::string_view levelCompletedAt) override;
    void SendLevelFailEvent(int32_t level) override;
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
    IAnalyticsEventSink* _serviceSink;
    IAnalyticsEventSink* _appEventsSink;
    bool _isAppEventsAnalyticsEnabled = false;
    bool _isServiceAnalyticsEnabled = false;
    std::unique_ptr<IAnalyticsManager> _appEventsAnalyticsManager; // none unless created
    std::unique_ptr<IAnalyticsManager> _serviceAnalyticsManager;   // none unless created
};

} // namespace AnalyticSystem
