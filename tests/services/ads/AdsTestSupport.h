#pragma once

#include <string>
#include <vector>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "services/ServicesTestSupport.h"
#include "services/remote/IRemoteData.h"

namespace ServicesTests {

// Remote values a test can set; the defaults of the table to start with.
struct FakeRemoteData final : Game::Scripts::Core::Interfaces::IRemoteData {
    // Calls back before returning, so a caller must be ready for onReady to run inside this call.
    // An empty function is skipped.
    void Initialize(std::function<void()> onReady) override {
        if (onReady) {
            onReady();
        }
    }
    bool IsDebug() const override { return false; }
    int32_t FirstInterstitialShowLevel() const override { return FirstLevel; }
    std::string LevelOrderByID() const override { return "1"; }
    int32_t LoopStartLevel() const override { return 1; }
    float TestFloat() const override { return 5; }
    bool ShouldScaleUp() const override { return false; }
    bool IsAdsEnabled() const override { return AdsEnabled; }
    int32_t InterstitialFreeTime() const override { return FreeTime; }
    int32_t FirstInterstitialShowInterval() const override { return FirstInterval; }
    int32_t RewardedIntervalTime() const override { return 15; }
    int32_t InterstitialIntervalTime() const override { return 90; }
    bool IsBannerEnabled() const override { return true; }

    int32_t FirstLevel = 1;
    bool AdsEnabled = true;
    // With the defaults, 60 s of play leave 90 - 60 = 30 s of the first interval, which is just
    // this free time.
    int32_t FreeTime = 30;
    int32_t FirstInterval = 90;
};

// Writes the name of every ad event fired on the bus into a trace.
class AdEventTrace {
public:
    AdEventTrace(EventSystem::EventBus& bus, std::vector<std::string>& trace) : _bus(bus), _trace(trace) {
        Follow<EventSystem::Events::OnInterstitialAdShown>("OnInterstitialAdShown");
        Follow<EventSystem::Events::OnInterstitialAdHidden>("OnInterstitialAdHidden");
        Follow<EventSystem::Events::OnRewardedAdClicked>("OnRewardedAdClicked");
        Follow<EventSystem::Events::OnRewardedAdShown>("OnRewardedAdShown");
        Follow<EventSystem::Events::OnRewardedAdSuccess>("OnRewardedAdSuccess");
        Follow<EventSystem::Events::OnRewardedAdFail>("OnRewardedAdFail");
        Follow<EventSystem::Events::OnRewardedAdHidden>("OnRewardedAdHidden");
        Follow<EventSystem::Events::OnBannerAdShown>("OnBannerAdShown");
        Follow<EventSystem::Events::OnBannerAdHidden>("OnBannerAdHidden");
    }

private:
    template <typename Event>
    void Follow(const char* name) {
        // The handler keeps this object's address and the name pointer, so the trace object must
        // stay in place while the bus fires, and names should be literals.
        _bus.Subscribe<Event>(EventSystem::ParameterlessHandler([this, name] { _trace.push_back(name); }));
    }

    EventSystem::EventBus& _bus;
    std::vector<std::string>& _trace;
};

} // namespace ServicesTests
