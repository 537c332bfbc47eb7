#pragma once

#include <functional>

namespace Game::Scripts::Core::Interfaces {
class IRemoteData;
}

namespace Game::Ads {

// How the game asks for ads: banners, interstitials between plays (rationed) and rewarded ads watched on request.
// Main thread only.
class IAdManager {
public:
    using Callback = std::function<void()>;

    virtual ~IAdManager() = default;

    // Held for callers; the manager itself never calls them.
    virtual const Callback& OnRewardedSuccess() const = 0;
    virtual void SetOnRewardedSuccess(Callback callback) = 0;
    virtual const Callback& OnRewardedFail() const = 0;
    virtual void SetOnRewardedFail(Callback callback) = 0;
    virtual const Callback& OnInterstitialClosed() const = 0;
    virtual void SetOnInterstitialClosed(Callback callback) = 0;

    virtual void Initialize(Scripts::Core::Interfaces::IRemoteData& remoteData, Callback onReady) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Calls onClosed (may be empty) exactly once, whether the ad was shown or refused.
    virtual void ShowInterstitial(Callback onClosed) = 0;
    virtual void ShowRewarded(Callback onSuccessful, Callback onFailed) = 0;
};

} // namespace Game::Ads
