#pragma once

#include "services/remote/IRemoteData.h"

namespace Game::Scripts::Core {

// Fixed values, ready at once: the defaults, with IsDebug set. What the start-up registers.
class TestRemoteData final : public Interfaces::IRemoteData {
public:
    // Calls onReady before returning.
    void Initialize(std::function<void()> onReady) override;

    bool IsDebug() const override;
    int32_t FirstInterstitialShowLevel() const override;
    std::string LevelOrderByID() const override;
    int32_t LoopStartLevel() const override;
    float TestFloat() const override;
    bool ShouldScaleUp() const override;
    bool IsAdsEnabled() const override;
    int32_t InterstitialFreeTime() const override;
    int32_t FirstInterstitialShowInterval() const override;
    int32_t RewardedIntervalTime() const override;
    int32_t InterstitialIntervalTime() const override;
    bool IsBannerEnabled() const override;
};

} // namespace Game::Scripts::Core
