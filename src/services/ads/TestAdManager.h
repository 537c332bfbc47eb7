#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "services/ads/IAdManager.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace AnalyticSystem {
class IAnalyticsManager;
}
namespace RoutineSystem {
class Routine;
}
namespace Engine {
class Time;
}

namespace Game::Ads {

// Simulates an ad network: every ad shows and closes at once and goes through the full sequence of callbacks, game
// events and analytics events of a shown ad. Interstitials are rationed by a cooldown that counts down in real time
// while no ad is visible (a frozen game still counts), by a first level and by the ads switch; rewarded ads are not
// rationed.
//
// The interface's Initialize does nothing: only the manager's own full Initialize, given the services it reports to,
// makes it ready. Until then interstitials are refused (their callback still called), banners are not shown and
// rewarded ads are refused with a log line and their failure callback.
class TestAdManager final : public IAdManager {
public:
    using IPlayerData = Game::Scripts::Core::Interfaces::IPlayerData;
    using IRemoteData = Game::Scripts::Core::Interfaces::IRemoteData;

    static constexpr bool TEST_SUCCESS = true; // the outcome of every rewarded ad
    static constexpr std::string_view INT_COOLDOWN_ROUTINE_KEY = "int_cooldown_routine";

    static constexpr std::string_view ADS_DISABLED = "Cannot show interstitial ad. Ads are disabled.";
    static constexpr std::string_view REASON_TIME = "Cannot show interstitial ad. Reason: Time. Cooldown: ";
    static constexpr std::string_view REASON_LEVEL = "Cannot show interstitial ad. Reason Level";
    static constexpr std::string_view INTERSTITIAL_REFUSED =
        "Cannot show interstitial ad. Cooldown is not over or ads are disabled. Cooldown: ";
    static constexpr std::string_view BANNER_HIDDEN = "Banner hidden.";
    static constexpr std::string_view REWARDED_NOT_READY =
        "Cannot show rewarded ad. The ad manager is not initialized.";

    TestAdManager() = default;
    ~TestAdManager() override; // stops the cooldown routine
    TestAdManager(const TestAdManager&) = delete;
    TestAdManager& operator=(const TestAdManager&) = delete;

    const Callback& OnRewardedSuccess() const override { return _onRewardedSuccess; }
    void SetOnRewardedSuccess(Callback callback) override { _onRewardedSuccess = std::move(callback); }
    const Callback& OnRewardedFail() const override { return _onRewardedFail; }
    void SetOnRewardedFail(Callback callback) override { _onRewardedFail = std::move(callback); }
    const Callback& OnInterstitialClosed() const override { return _onInterstitialClosed; }
    void SetOnInterstitialClosed(Callback callback) override { _onInterstitialClosed = std::move(callback); }

    // Does nothing; onReady is not called.
    void Initialize(IRemoteData& remoteData, Callback onReady) override;
    // The full initialisation: keeps the services (which must outlive the manager), sets the cooldown to the play
    // time still owed before the first interstitial, starts the cooldown routine under INT_COOLDOWN_ROUTINE_KEY (a
    // world must be alive), then calls onReady (may be empty).
    void Initialize(IPlayerData& playerData, IRemoteData& remoteData,
                    AnalyticSystem::IAnalyticsManager& analyticsManager, EventSystem::EventBus& eventBus,
                    Callback onReady);
    bool IsInitialized() const { return _isInitialized; }

    // Whether an interstitial may be shown now; logs each reason it may not.
    bool IsInterstitialAvailable();

    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(Callback onClosed) override;
    void ShowRewarded(Callback onSuccessful, Callback onFailed) override;

    float InterstitialCooldown() const { return _intCooldown; } // seconds
    bool IsAdVisible() const { return _isAdVisible; }

private:
    static RoutineSystem::Routine CooldownRoutine(TestAdManager* manager, const Engine::Time* time);
    float ResetCooldown() const;
    int64_t TimeSpentSeconds() const;
    int32_t Level() const;
    template <typename Event>
    void Fire();

    bool _isInitialized = false;
    IPlayerData* _playerData = nullptr;
    IRemoteData* _remoteData = nullptr;
    AnalyticSystem::IAnalyticsManager* _analyticsManager = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    float _intCooldown = 0; // seconds before an interstitial may be shown
    bool _isAdVisible = false;
    bool _startedRoutine = false;

    Callback _onRewardedSuccess;
    Callback _onRewardedFail;
    Callback _onInterstitialClosed;

    // Called once by the next ad of their kind, then cleared.
    Callback _onInterstitialAdHiddenEvent;
    Callback _onRewardedAdSuccessfulEvent;
    Callback _onRewardedAdFailedEvent;
    Callback _onRewardedAdHiddenEvent; // nothing sets it
};

} // namespace Game::Ads
