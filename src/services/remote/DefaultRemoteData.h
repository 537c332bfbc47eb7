#pragma once

#include <cstdint>
#include <string_view>

namespace Game::Scripts::Core {

// The default of every remote value, used until remote configuration says otherwise. IsDebug has no default here:
// it is false wherever a default is needed.
struct DefaultRemoteData {
    DefaultRemoteData() = delete;

    static constexpr int32_t FirstInterstitialShowLevel = 1;
    static constexpr std::string_view LevelOrderByID = "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
    static constexpr int32_t LoopStartLevel = 2;
    static constexpr float TestFloat = 5.0f;
    static constexpr bool ShouldScaleUp = false;
    static constexpr bool IsAdsEnabled = true;
    static constexpr int32_t InterstitialFreeTime = 30;          // seconds
    static constexpr int32_t FirstInterstitialShowInterval = 90; // seconds
    static constexpr int32_t RewardedIntervalTime = 15;          // seconds
    static constexpr int32_t InterstitialIntervalTime = 90;      // seconds
    static constexpr bool IsBannerEnabled = true;
};

} // namespace Game::Scripts::Core
