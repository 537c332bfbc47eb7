#pragma once

#include <cstdint>
#include <string>

#include "services/remote/IRemoteData.h"

namespace Game::Scripts::Core::Interfaces {

// Remote data whose values can be changed while the game runs, for the debug options' live editing. Readers keep
// reading through IRemoteData and see a change at their next read: the level controller's loop start at the next
// level it prepares, the ad manager's rules at its next check. A change lasts for the run; the next start reads the
// configuration again.
class IEditableRemoteData : public IRemoteData {
public:
    virtual void SetIsDebug(bool value) = 0;
    virtual void SetFirstInterstitialShowLevel(int32_t value) = 0;
    virtual void SetLevelOrderByID(std::string value) = 0;
    virtual void SetLoopStartLevel(int32_t value) = 0;
    virtual void SetTestFloat(float value) = 0;
    virtual void SetShouldScaleUp(bool value) = 0;
    virtual void SetIsAdsEnabled(bool value) = 0;
    virtual void SetInterstitialFreeTime(int32_t value) = 0;
    virtual void SetFirstInterstitialShowInterval(int32_t value) = 0;
    virtual void SetRewardedIntervalTime(int32_t value) = 0;
    virtual void SetInterstitialIntervalTime(int32_t value) = 0;
    virtual void SetIsBannerEnabled(bool value) = 0;
};

} // namespace Game::Scripts::Core::Interfaces
