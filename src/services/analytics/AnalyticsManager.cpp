/*
 * Fans each analytics call out to up to two sub-managers that share the same interface. The
 * constructor only stores the sinks; the two Initialize methods create the sub-managers, and every
 * Send method goes through Forward, which decides by the pointers alone. Events sent before a
 * sub-manager exists are not kept for it.
 */
#include "services/analytics/AnalyticsManager.h"

#include "services/analytics/AppEventsAnalyticsManager.h"
#include "services/analytics/ServiceAnalyticsManager.h"

namespace AnalyticSystem {

namespace {

// Hands one call to the app-events manager first, then to the service manager; a missing one is skipped.
template <typename Call>
void Forward(const std::unique_ptr<IAnalyticsManager>& appEvents, const std::unique_ptr<IAnalyticsManager>& service,
             Call&& call) {
    // call may run twice, so it is used as an lvalue here, and the lambdas passed in must not move
    // from what they capture. Both calls finish before Forward returns, which is why capturing the
    // arguments by reference works.
    if (appEvents) {
        call(*appEvents);
    }
    if (service) {
        call(*service);
    }
}

} // namespace

// Creates no sub-manager, so until an Initialize method runs every Send call does nothing.
AnalyticsManager::AnalyticsManager(IAnalyticsEventSink* serviceSink, IAnalyticsEventSink* appEventsSink)
    : _serviceSink(serviceSink), _appEventsSink(appEventsSink) {}

// Deletes the sub-managers through the interface, whose destructor is virtual. The sinks are left
// alone, but must still exist at this point because the sub-managers were given references to
// them.
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Initialize() {
    // The two flags are only reported through their getters. Forward does not consult them, so
    // changing a flag neither starts nor stops any events, and service analytics reads as enabled
    // even with no sink.
    _isAppEventsAnalyticsEnabled = false;
    _isServiceAnalyticsEnabled = true;
    // The second test makes a repeated Initialize keep the existing manager. Without a sink there
    // is nothing to dereference and the pointer stays empty.
    if (_serviceSink && !_serviceAnalyticsManager) {
        _serviceAnalyticsManager = std::make_unique<ServiceAnalyticsManager>(*_serviceSink);
    }
}

// Can be called before or after Initialize, since neither touches the other's sub-manager. From
// here on the app-events manager receives each call ahead of the service manager; the enabled flag
// is left as it is.
void AnalyticsManager::InitializeAppEventsAnalyticsManager() {
    if (_appEventsSink && !_appEventsAnalyticsManager) {
        _appEventsAnalyticsManager = std::make_unique<AppEventsAnalyticsManager>(*_appEventsSink);
    }
}

void AnalyticsManager::SendLevelStartEvent(int32_t level, int32_t movementSpeedUpgradeAmount,
                                           int32_t diggingSpeedUpgradeAmount, int32_t incomeUpgradeAmount,
                                           int32_t gemAmount) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager, [&](IAnalyticsManager& manager) {
        manager.SendLevelStartEvent(level, movementSpeedUpgradeAmount, diggingSpeedUpgradeAmount, incomeUpgradeAmount,
                                    gemAmount);
    });
}

// Eleven of the arguments are int32_t, so two swapped ones would still compile. Keep the order the
// same here, in the interface and in the sub-managers.
void AnalyticsManager::SendLevelCompletedEvent(int32_t level, int32_t brokenGlimmetsAmount, int32_t collectedGemCount,
                                               int32_t spawnCount, int32_t movementSpeedUpgradeCount,
                                               int32_t diggingSpeedUpgradeCount, int32_t incomeUpgradeCount,
                                               int32_t upgradeButtonPressCount, int32_t coinAmount, int32_t gemAmount,
                                               int32_t mergeCount, std::string_view levelStartedAt,
                                               std::string_view levelCompletedAt) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager, [&](IAnalyticsManager& manager) {
        manager.SendLevelCompletedEvent(level, brokenGlimmetsAmount, collectedGemCount, spawnCount,
                                        movementSpeedUpgradeCount, diggingSpeedUpgradeCount, incomeUpgradeCount,
                                        upgradeButtonPressCount, coinAmount, gemAmount, mergeCount, levelStartedAt,
                                        levelCompletedAt);
    });
}

void AnalyticsManager::SendLevelFailEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendLevelFailEvent(level); });
}

// The amounts stay 64-bit all the way through. The two views are passed on without copying, so
// their text must stay valid until this call returns.
void AnalyticsManager::SendTransactionEvent(int32_t level, std::string_view type, int64_t amount, int64_t finalAmount,
                                            std::string_view source) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager, [&](IAnalyticsManager& manager) {
        manager.SendTransactionEvent(level, type, amount, finalAmount, source);
    });
}

// Like the other events that carry just a level, this differs from its neighbours only in the
// method named inside the lambda. When adding one by copying, change that name too: a leftover one
// compiles and sends the wrong event to both sub-managers.
void AnalyticsManager::SendInterstitialStartedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendInterstitialStartedEvent(level); });
}

void AnalyticsManager::SendInterstitialFailedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendInterstitialFailedEvent(level); });
}

void AnalyticsManager::SendInterstitialCompletedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendInterstitialCompletedEvent(level); });
}

void AnalyticsManager::SendRewardedAdFailedLoadingEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendRewardedAdFailedLoadingEvent(level); });
}

void AnalyticsManager::SendRewardedClickedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendRewardedClickedEvent(level); });
}

void AnalyticsManager::SendRewardedShownEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendRewardedShownEvent(level); });
}

void AnalyticsManager::SendRewardedCompletedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendRewardedCompletedEvent(level); });
}

void AnalyticsManager::SendRewardedFailedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendRewardedFailedEvent(level); });
}

void AnalyticsManager::SendBannerShownEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendBannerShownEvent(level); });
}

void AnalyticsManager::SendNextLevelUIButtonPressedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendNextLevelUIButtonPressedEvent(level); });
}

void AnalyticsManager::SendSpawnedEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendSpawnedEvent(level); });
}

// The level is passed on unchecked, here as in the methods above; nothing in this class filters,
// counts or merges repeated events, so two calls give each sub-manager two.
void AnalyticsManager::SendMergeEvent(int32_t level) {
    Forward(_appEventsAnalyticsManager, _serviceAnalyticsManager,
            [&](IAnalyticsManager& manager) { manager.SendMergeEvent(level); });
}

} // namespace AnalyticSystem
