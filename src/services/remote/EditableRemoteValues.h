/*
 * Keeps the current remote values in memory: a getter returns its field, a setter overwrites it,
 * and the next read sees the new value. The fields begin at the DefaultRemoteData constants, so an
 * object can be read before anything has been loaded. A derived class writes through the same
 * setters as the debug options, so whichever write comes last wins. There is no lock, so reads and
 * writes belong on one thread.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "services/remote/DefaultRemoteData.h"
#include "services/remote/IEditableRemoteData.h"

namespace Game::Scripts::Core {

// The twelve remote values as plain fields, starting at their defaults, with the debug options' setters: what every
// remote-data variant keeps. A variant adds only how it prepares the values (Initialize) and the IsDebug it starts
// with.
class EditableRemoteValues : public Interfaces::IEditableRemoteData {
public:
    bool IsDebug() const override { return _isDebug; }
    int32_t FirstInterstitialShowLevel() const override { return _firstInterstitialShowLevel; }
    // Returns a copy, so text a caller has already taken does not change when SetLevelOrderByID
    // runs later.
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

    // The setters store what they are given, with no range check and no notice to readers; a
    // caller that needs limits applies them first.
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

protected:
    // Protected, so only a derived class can construct this part, and it must choose the starting
    // IsDebug.
    explicit EditableRemoteValues(bool isDebug) : _isDebug(isDebug) {}

private:
    // Has no initializer here, unlike the fields below; the constructor is what sets it.
    bool _isDebug;
    int32_t _firstInterstitialShowLevel = DefaultRemoteData::FirstInterstitialShowLevel;
    // Braces are needed because std::string converts from a string_view only explicitly; the text
    // is copied into the field.
    std::string _levelOrderById{DefaultRemoteData::LevelOrderByID};
    int32_t _loopStartLevel = DefaultRemoteData::LoopStartLevel;
    float _testFloat = DefaultRemoteData::TestFloat;
    bool _shouldScaleUp = DefaultRemoteData::ShouldScaleUp;
    bool _isAdsEnabled = DefaultRemoteData::IsAdsEnabled;
    int32_t _interstitialFreeTime = DefaultRemoteData::InterstitialFreeTime;
    int32_t _firstInterstitialShowInterval = DefaultRemoteData::FirstInterstitialShowInterval;
    int32_t _rewardedIntervalTime = DefaultRemoteData::RewardedIntervalTime;
    int32_t _interstitialIntervalTime = DefaultRemoteData::InterstitialIntervalTime;
    bool _isBannerEnabled = DefaultRemoteData::IsBannerEnabled;
};

} // namespace Game::Scripts::Core
