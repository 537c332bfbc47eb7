#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Game::Scripts::Core::Interfaces {

// The game's tuning values that remote configuration may change: the order of the levels, the level play loops back
// to, and the ad rules. Each key is the property's name. Registered once, by the intro scene's installer; read by the
// installers, the level controller, the ad manager and the debug options. Main thread only.
class IRemoteData {
public:
    virtual ~IRemoteData() = default;

    // Prepares the values, then calls onReady (may be empty). Before onReady the values are the defaults.
    virtual void Initialize(std::function<void()> onReady) = 0;

    virtual bool IsDebug() const = 0;
    virtual int32_t FirstInterstitialShowLevel() const = 0; // no interstitial below this level
    virtual std::string LevelOrderByID() const = 0;         // comma-separated level ids in play order
    virtual int32_t LoopStartLevel() const = 0;             // where play continues after the last level
    virtual float TestFloat() const = 0;
    virtual bool ShouldScaleUp() const = 0;
    virtual bool IsAdsEnabled() const = 0;            // master switch for interstitials and banners
    virtual int32_t InterstitialFreeTime() const = 0; // seconds: least time between an ad and the next interstitial
    virtual int32_t FirstInterstitialShowInterval() const = 0; // seconds of play before the first interstitial
    virtual int32_t RewardedIntervalTime() const = 0;          // seconds
    virtual int32_t InterstitialIntervalTime() const = 0;      // seconds
    virtual bool IsBannerEnabled() const = 0;
};

} // namespace Game::Scripts::Core::Interfaces
