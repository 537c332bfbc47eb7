/*
 * Simulates an ad service: no ad is displayed, but callbacks, bus events and analytics calls run
 * as if one had been, all within the Show call. Interstitials are rationed by a cooldown that a
 * routine counts down each frame, together with a minimum level and a remote switch. Both
 * interstitials and rewarded ads restart that cooldown. The longer Initialize must run first,
 * since it sets the pointers the other methods use and marks the manager as ready.
 */
#include "services/ads/TestAdManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/routines/Routine.h"
#include "core/routines/RoutineController.h"
#include "core/routines/RoutineWorker.h"
#include "core/routines/Waits.h"
#include "data/player/IPlayerData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/analytics/IAnalyticsManager.h"
#include "services/remote/IRemoteData.h"

namespace Game::Ads {

namespace {

namespace Events = EventSystem::Events;

// A cooldown in the log: the shortest text that reads back as the same float ("90", "89.5").
std::string CooldownText(float seconds) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    const auto result = std::to_chars(text, text + sizeof text, seconds);
    return std::string(text, result.ptr);
}

// Calls a pending callback once and clears it first, so a callback that asks for another ad may set a new one.
void CallOnce(IAdManager::Callback& pending) {
    if (IAdManager::Callback callback = std::exchange(pending, nullptr)) {
        callback();
    }
}

} // namespace

TestAdManager::~TestAdManager() {
    // Stops the routine only if this manager started it; the key is shared, so otherwise it would
    // end a routine that belongs to another manager.
    if (_startedRoutine) {
        RoutineSystem::RoutineController::StopRoutine(INT_COOLDOWN_ROUTINE_KEY);
    }
}

// Leaves the manager uninitialised and does not call onReady; readiness comes from the overload
// below.
void TestAdManager::Initialize(IRemoteData&, Callback) {}

void TestAdManager::Initialize(IPlayerData& playerData, IRemoteData& remoteData,
                               AnalyticSystem::IAnalyticsManager& analyticsManager, EventSystem::EventBus& eventBus,
                               Callback onReady) {
    // Kept as plain pointers, so all four objects must outlive the manager. They are set first
    // because the cooldown below already reads the player data.
    _playerData = &playerData;
    _remoteData = &remoteData;
    _analyticsManager = &analyticsManager;
    _eventBus = &eventBus;
    // With a first interval of 300 seconds and 120 already played, 180 remain; after 400 played
    // the difference is negative and is raised to 0.
    _intCooldown =
        std::max(static_cast<float>(_remoteData->FirstInterstitialShowInterval() - TimeSpentSeconds()), 0.0f);

    RoutineSystem::RoutineWorker& worker = RoutineSystem::RoutineWorker::Instance();
    // A second full initialisation keeps the running routine (the controller logs that the key is taken).
    const bool wasRunning = RoutineSystem::RoutineController::IsRoutineRunning(INT_COOLDOWN_ROUTINE_KEY);
    RoutineSystem::RoutineController::StartRoutine(std::string(INT_COOLDOWN_ROUTINE_KEY),
                                                   CooldownRoutine(this, &worker.GetWorld().GetTime()));
    // Stays true through a second initialisation, when the routine is already running, so the
    // destructor still stops it.
    _startedRoutine = _startedRoutine || !wasRunning;
    _isInitialized = true;
    if (onReady) {
        onReady();
    }
}

// Counts the cooldown down by each frame's real time while no ad is visible; never ends. It waits first, so the frame
// that started it does not count.
RoutineSystem::Routine TestAdManager::CooldownRoutine(TestAdManager* manager, const Engine::Time* time) {
    for (;;) {
        co_await RoutineSystem::WaitForNextFrame();
        // The last step may end just below zero, for example 0.01 - 0.016 = -0.006. Counting then
        // stops, and the availability check treats anything not above zero as ready.
        if (!manager->_isAdVisible && manager->_intCooldown > 0) {
            manager->_intCooldown -= time->UnscaledDeltaTime();
        }
    }
}

bool TestAdManager::IsInterstitialAvailable() {
    if (!_isInitialized) {
        return false;
    }
    if (!_remoteData->IsAdsEnabled()) {
        Engine::Log::Info(ADS_DISABLED);
        return false;
    }
    // Cooldown and level are both checked without an early return, so the log names both reasons
    // when both apply.
    bool available = true;
    if (_intCooldown > 0) {
        Engine::Log::Info(std::string(REASON_TIME) + CooldownText(_intCooldown));
        available = false;
    }
    if (Level() < _remoteData->FirstInterstitialShowLevel()) {
        Engine::Log::Info(REASON_LEVEL);
        available = false;
    }
    return available;
}

void TestAdManager::ShowInterstitial(Callback onClosed) {
    if (!IsInterstitialAvailable()) {
        Engine::Log::Info(std::string(INTERSTITIAL_REFUSED) + CooldownText(_intCooldown));
        // A refusal also calls onClosed, so a caller that waits for it before going on is never
        // left hanging.
        if (onClosed) {
            onClosed();
        }
        return;
    }
    _onInterstitialAdHiddenEvent = std::move(onClosed);
    _isAdVisible = true;
    _analyticsManager->SendInterstitialStartedEvent(Level());
    Fire<Events::OnInterstitialAdShown>();
    // The simulated ad closes at once.
    _intCooldown = ResetCooldown();
    // Runs after the cooldown is restarted but while the ad still counts as visible and before the
    // hidden event. A callback that asks for another interstitial therefore meets the new
    // cooldown.
    CallOnce(_onInterstitialAdHiddenEvent);
    Fire<Events::OnInterstitialAdHidden>();
    _isAdVisible = false;
}

void TestAdManager::ShowRewarded(Callback onSuccessful, Callback onFailed) {
    // Being initialised is the only condition: neither the ads switch nor the cooldown holds back
    // an ad the player asked for.
    if (!_isInitialized) {
        Engine::Log::Warning(REWARDED_NOT_READY);
        if (onFailed) {
            onFailed();
        }
        return;
    }
    _onRewardedAdSuccessfulEvent = std::move(onSuccessful);
    _onRewardedAdFailedEvent = std::move(onFailed);
    _analyticsManager->SendRewardedClickedEvent(Level());
    Fire<Events::OnRewardedAdClicked>();

    _isAdVisible = true;
    Fire<Events::OnRewardedAdShown>();
    _analyticsManager->SendRewardedShownEvent(Level());

    // The outcome is fixed at compile time by TEST_SUCCESS. In either branch the callback comes
    // first, then the bus event, then analytics.
    if constexpr (TEST_SUCCESS) {
        CallOnce(_onRewardedAdSuccessfulEvent);
        Fire<Events::OnRewardedAdSuccess>();
        _analyticsManager->SendRewardedCompletedEvent(Level());
    } else {
        CallOnce(_onRewardedAdFailedEvent);
        Fire<Events::OnRewardedAdFail>();
        _analyticsManager->SendRewardedFailedEvent(Level());
    }

    _isAdVisible = false;
    // A rewarded ad also pushes back the next interstitial. The reset precedes the hidden callback
    // and event, so listeners see the new cooldown.
    _intCooldown = ResetCooldown();
    CallOnce(_onRewardedAdHiddenEvent);
    Fire<Events::OnRewardedAdHidden>();
}

void TestAdManager::ShowBanner() {
    if (!_isInitialized || !_remoteData->IsAdsEnabled()) {
        return;
    }
    Fire<Events::OnBannerAdShown>();
    _analyticsManager->SendBannerShownEvent(Level());
}

void TestAdManager::HideBanner() {
    // Fired without checking that a banner was shown; before initialisation there is no bus and
    // only the log line remains.
    Fire<Events::OnBannerAdHidden>();
    Engine::Log::Info(BANNER_HIDDEN);
}

// The longer of the regular pause and what is left of the first interval. With a pause of 90 and
// an interval of 300, 100 seconds played gives max(90, 200) = 200, and 250 played gives max(90,
// 50) = 90.
float TestAdManager::ResetCooldown() const {
    return std::max(static_cast<float>(_remoteData->InterstitialFreeTime()),
                    static_cast<float>(_remoteData->FirstInterstitialShowInterval() - TimeSpentSeconds()));
}

int64_t TestAdManager::TimeSpentSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(_playerData->TimeSpent()).count();
}

// Needs the player data pointer, so callers check _isInitialized first.
int32_t TestAdManager::Level() const {
    return _playerData->Level();
}

// Before the full initialisation there is no bus to fire on.
template <typename Event>
void TestAdManager::Fire() {
    if (_eventBus) {
        _eventBus->Fire(Event{});
    }
}

} // namespace Game::Ads
