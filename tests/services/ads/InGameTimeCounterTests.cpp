/*
 * Checks the counter that adds real play time to the player's stored total. Every test starts with
 * ten seconds stored, initialises the counter, steps the world in quarter-second frames and
 * compares the stored whole seconds. Ad events on the bus suspend the count, while flushing,
 * quitting and disposing write it out early. The last test hands the stored total to an ad
 * manager.
 */
#include "services/ads/InGameTimeCounter.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/events/Events.h"
#include "engine/app/Application.h"
#include "services/ServicesTestSupport.h"
#include "services/ads/AdsTestSupport.h"
#include "services/ads/TestAdManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace Game::Ads {
namespace {

namespace Events = EventSystem::Events;
using std::chrono::seconds;

class InGameTimeCounterTest : public ServicesTests::ServiceTest {
protected:
    // Counter is a member and so is built before this body runs; the ten seconds must therefore be
    // picked up after its construction.
    InGameTimeCounterTest() { PlayerData.SetTimeSpent(seconds(10)); }

    seconds Stored() const { return std::chrono::duration_cast<seconds>(PlayerData.TimeSpent()); }

    InGameTimeCounter Counter{PlayerData, Bus};
};

TEST_F(InGameTimeCounterTest, CountsRealTimeAndStoresItEveryFewSeconds) {
    Counter.Initialize();
    // Nineteen frames, one short of five seconds; the twentieth frame below completes the interval
    // and stores 10 + 5 = 15.
    Play(4.75f);
    EXPECT_EQ(Stored(), seconds(10)); // not yet a store interval
    Play(0.25f);
    EXPECT_EQ(Stored(), seconds(15));

    World.GetTime().SetTimeScale(0); // a frozen game is still played
    Play(5);
    EXPECT_EQ(Stored(), seconds(20));
    EXPECT_DOUBLE_EQ(Counter.CountedSeconds(), 20);
}

TEST_F(InGameTimeCounterTest, TimeUnderAnAdDoesNotCount) {
    Counter.Initialize();
    Bus.Fire(Events::OnInterstitialAdShown());
    EXPECT_TRUE(Counter.IsAdVisible());
    Play(8);
    Bus.Fire(Events::OnInterstitialAdHidden());
    Bus.Fire(Events::OnRewardedAdShown());
    Play(8);
    Bus.Fire(Events::OnRewardedAdHidden());
    EXPECT_FALSE(Counter.IsAdVisible());
    Play(1);
    // Ten stored seconds plus the one played after the ads; the 16 s under them are left out.
    EXPECT_DOUBLE_EQ(Counter.CountedSeconds(), 11);
}

TEST_F(InGameTimeCounterTest, FlushStoresWholeSecondsAndKeepsTheFraction) {
    Counter.Initialize();
    Play(2.5f);
    Counter.Flush(); // the game pauses
    EXPECT_EQ(Stored(), seconds(12));
    Play(0.5f);
    Counter.Flush();
    // 12.5 was stored as 12, and another 0.5 makes 13. Had the flush dropped the fraction, this
    // would still be 12.
    EXPECT_EQ(Stored(), seconds(13));
}

TEST_F(InGameTimeCounterTest, QuittingAndDisposingStoreTheCount) {
    Counter.Initialize();
    Play(3);
    Engine::Application::NotifyQuitting();
    Engine::Application::Reset();
    EXPECT_EQ(Stored(), seconds(13));

    Play(2);
    Counter.Dispose();
    // Counting went on after the quit notice: 13 + 2 = 15.
    EXPECT_EQ(Stored(), seconds(15));
    Play(10); // no longer counting
    EXPECT_EQ(Stored(), seconds(15));
    Bus.Fire(Events::OnInterstitialAdShown()); // no longer listening
    EXPECT_FALSE(Counter.IsAdVisible());
}

TEST_F(InGameTimeCounterTest, CountedPlayTimeShortensTheFirstInterstitialCooldown) {
    Counter.Initialize();
    Play(50); // 60 s of play in all
    Counter.Flush();

    AnalyticSystem::AnalyticsManager analytics;
    ServicesTests::FakeRemoteData remote;
    TestAdManager ads;
    ads.Initialize(PlayerData, remote, analytics, Bus, nullptr);
    // 10 + 50 = 60 s are stored, so 90 - 60 = 30 s of the first interval remain.
    EXPECT_EQ(ads.InterstitialCooldown(), 30);
}

} // namespace
} // namespace Game::Ads
