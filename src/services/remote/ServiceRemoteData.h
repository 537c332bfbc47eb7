#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "services/remote/IEditableRemoteData.h"

namespace RemoteConfig {
class MainThreadQueue;
class RemoteConfigService;
template <typename T>
class ServiceTask;
} // namespace RemoteConfig

namespace Game::Scripts::Core {

// The remote values from the remote-configuration service. Initialize registers the defaults, sets the fetch
// settings, fetches and activates, and copies the values into the properties; each of those waits resumes on the main
// thread through the main-thread queue, so the values are ready a few pumps (frames) later, when onReady is called.
//
// A remote value that does not convert to its property's type logs one warning naming the key and keeps the default;
// a fetch that fails (a missing or broken file) logs one warning naming the file, and the defaults stay.
class ServiceRemoteData final : public Interfaces::IEditableRemoteData {
public:
    static constexpr int FETCH_TIMEOUT_MS = 10000;
    static constexpr int MINIMUM_FETCH_INTERVAL_MS = 0;

    // service: the remote-configuration service (its default instance when none); queue: where the waits resume
    // (the main queue when none). Both must outlive this object.
    explicit ServiceRemoteData(RemoteConfig::RemoteConfigService* service = nullptr,
                               RemoteConfig::MainThreadQueue* queue = nullptr);
    ~ServiceRemoteData() override;
    ServiceRemoteData(const ServiceRemoteData&) = delete;
    ServiceRemoteData& operator=(const ServiceRemoteData&) = delete;

    // Once; a second call returns at once without calling its onReady.
    void Initialize(std::function<void()> onReady) override;

    bool IsDebug() const override { return _isDebug; }
    int32_t FirstInterstitialShowLevel() const override { return _firstInterstitialShowLevel; }
    std::string LevelOrderByID() const override { return _levelOrderById; }
    int32_t LoopStartLevel() const override { return _loopStartLevel; }
    float TestFloat() const override { return _testFloat; }
    bool ShouldScaleUp() const override { return _shouldScaleUp; }
    bool IsAdsEnabled() const override { return _isAdsEnabled; }
    int32_t InterstitialFreeTime() const override { return _interstitialFreeTime; }
    int32_t FirstInterstitialShowInterval() const override { return _firstInterstitialShowInterval; }
    int32_t RewardedIntervalTime() const override { return _rewardedIntervalTime; }
    int32_t InterstitialIntervalTime() const override { return _interstitialIntervalTime; }
    bool IsBannerEnabled() const override { return _isBannerEnabled; }

    // The debug options' live edits; a fetch still running when one is made overwrites it when it completes.
    void SetIsDebug(bool value) override { _isDebug = value; }
    void SetFirstInterstitialShowLevel(int32_t value) override { _firstInterstitialShowLevel = value; }
    void SetLevelOrderByID(std::string value) override { _levelOrderById = std::move(value); }
    void SetLoopStartLevel(int32_t value) override { _loopStartLevel = value; }
    void SetTestFloat(float value) override { _testFloat = value; }
    void SetShouldScaleUp(bool value) override { _shouldScaleUp = value; }
    void SetIsAdsEnabled(bool value) override { _isAdsEnabled = value; }
    void SetInterstitialFreeTime(int32_t value) override { _interstitialFreeTime = value; }
    void SetFirstInterstitialShowInterval(int32_t value) override { _firstInterstitialShowInterval = value; }
    void SetRewardedIntervalTime(int32_t value) override { _rewardedIntervalTime = value; }
    void SetInterstitialIntervalTime(int32_t value) override { _interstitialIntervalTime = value; }
    void SetIsBannerEnabled(bool value) override { _isBannerEnabled = value; }

private:
    struct Flow; // the state the waits of one Initialize share

    bool GetBool(std::string_view key, bool fallback) const;
    int32_t GetInt(std::string_view key, int32_t fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void OnFetchStepDone(Flow& flow, const RemoteConfig::ServiceTask<RemoteConfig::ServiceTask<bool>>& step);
    void ReadValues();

    RemoteConfig::RemoteConfigService* _service;
    RemoteConfig::MainThreadQueue* _queue;
    RemoteConfig::RemoteConfigService* _frc = nullptr; // the service, kept by Initialize
    bool _initialized = false;
    std::shared_ptr<char> _lifetime; // posted continuations hold it weakly and do nothing once this object is gone

    bool _isDebug = false;
    int32_t _firstInterstitialShowLevel;
    std::string _levelOrderById;
    int32_t _loopStartLevel;
    float _testFloat;
    bool _shouldScaleUp = false;
    bool _isAdsEnabled;
    int32_t _interstitialFreeTime;
    int32_t _firstInterstitialShowInterval;
    int32_t _rewardedIntervalTime;
    int32_t _interstitialIntervalTime;
    bool _isBannerEnabled;
};

} // namespace Game::Scripts::Core
