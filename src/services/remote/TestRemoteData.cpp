#include "services/remote/TestRemoteData.h"

#include "services/remote/DefaultRemoteData.h"

namespace Game::Scripts::Core {

void TestRemoteData::Initialize(std::function<void()> onReady) {
    if (onReady) {
        onReady();
    }
}

bool TestRemoteData::IsDebug() const {
    return true;
}
int32_t TestRemoteData::FirstInterstitialShowLevel() const {
    return 1;
}
std::string TestRemoteData::LevelOrderByID() const {
    return "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
}
int32_t TestRemoteData::LoopStartLevel() const {
    return 2;
}
float TestRemoteData::TestFloat() const {
    return 5.0f;
}
bool TestRemoteData::ShouldScaleUp() const {
    return false;
}
bool TestRemoteData::IsAdsEnabled() const {
    return DefaultRemoteData::IsAdsEnabled;
}
int32_t TestRemoteData::InterstitialFreeTime() const {
    return DefaultRemoteData::InterstitialFreeTime;
}
int32_t TestRemoteData::FirstInterstitialShowInterval() const {
    return DefaultRemoteData::FirstInterstitialShowInterval;
}
int32_t TestRemoteData::RewardedIntervalTime() const {
    return DefaultRemoteData::RewardedIntervalTime;
}
int32_t TestRemoteData::InterstitialIntervalTime() const {
    return DefaultRemoteData::InterstitialIntervalTime;
}
bool TestRemoteData::IsBannerEnabled() const {
    return DefaultRemoteData::IsBannerEnabled;
}

} // namespace Game::Scripts::Core
