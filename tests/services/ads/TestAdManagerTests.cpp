/*
 * Checks when the test ad manager lets ads through and in what order it reports them. The fixture
 * joins callbacks, bus events and analytics in one Trace, so a single comparison covers the whole
 * sequence of an ad. Showing an ad completes within the call, with no frames stepped in between.
 * The cooldown, in contrast, runs down as the world is stepped, starting from the first interval
 * less the play time in PlayerData. Tests that look at one ad clear Trace after Initialize, which
 * itself adds "ready".
 */
#include "services/ads/TestAdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/events/Events.h"
#include "core/routines/RoutineController.h"
#include "services/ServicesTestSupport.h"
#include "services/ads/AdsTestSupport.h"
#include "services/analytics/AnalyticsManager.h"

namespace Game::Ads {
namespace {

using TraceLines = std::vector<std::string>;
namespace Events = EventSystem::Events;

class TestAdManagerTest : public ServicesTests::ServiceTest {
protected:
    TestAdManagerTest() : Sink(Trace), Analytics(&Sink), AdEvents(Bus, Trace) { Analytics.Initialize(); }

    // The full initialisation after the player has played timeSpent seconds.
    void Initialize(int64_t timeSpentSeconds = 0) {
        PlayerData.SetTimeSpent(std::chrono::seconds(timeSpentSeconds));
        Manager.Initialize(PlayerData, Remote, Analytics, Bus, [this] { Trace.push_back("ready"); });
    }
    // The text is captured by value, so the callback may outlive the argument; it must not outlive
    // the fixture, whose Trace it writes to.
    IAdManager::Callback Note(std::string text) {
        return [this, text] { Trace.push_back(text); };
    }
    std::vector<std::string> InfoLines() const { return Log.Messages(Engine::LogLevel::Info); }

    // Declared ahead of Sink and AdEvents, which hold references to it.
    TraceLines Trace;
    ServicesTests::TraceSink Sink;
    AnalyticSystem::AnalyticsManager Analytics;
    ServicesTests::FakeRemoteData Remote;
    ServicesTests::AdEventTrace AdEvents;
    // Declared last and so destroyed first, while the remote data, analytics and bus it was given
    // still exist.
    TestAdManager Manager;
};

// One availability check: the set-up, how long to play before it, and what it must answer and log.
struct AvailabilityCase {
    const char* Name;
    bool AdsEnabled;
    int32_t Level;
    int32_t FirstLevel;
    int64_t TimeSpent; // seconds played before the initialisation
    float Played;      // seconds played after it
    bool Available;
    // The exact info lines in order; empty when the interstitial is available.
    std::vector<std::string> Lines;
};

TEST_F(TestAdManagerTest, InterstitialsAreRationedByTheSwitchTheCooldownAndTheFirstLevel) {
    const std::string TIME = std::string(TestAdManager::REASON_TIME);
    const std::string LEVEL(TestAdManager::REASON_LEVEL);
    const std::string DISABLED(TestAdManager::ADS_DISABLED);
    // The cooldown starts at 90 less the time spent, so 60 s leave 30 and 200 s leave nothing to
    // wait for. After 89.75 s of frames exactly 0.25 is left and still refuses. A level equal to
    // the first level passes. Time and level are both logged when both refuse, time first, but the
    // disabled line replaces them.
    const AvailabilityCase cases[] = {
        {"fresh player at once", true, 1, 1, 0, 0, false, {TIME + "90"}},
        {"fresh player after 89.75 s", true, 1, 1, 0, 89.75f, false, {TIME + "0.25"}},
        {"fresh player after 90 s", true, 1, 1, 0, 90, true, {}},
        {"some play time already counted", true, 1, 1, 60, 0, false, {TIME + "30"}},
        {"more play time than the first interval", true, 1, 1, 200, 0, true, {}},
        {"below the first level", true, 1, 2, 90, 0, false, {LEVEL}},
        {"cooldown and level both", true, 2, 3, 0, 0, false, {TIME + "90", LEVEL}},
        {"ads switched off", false, 1, 2, 0, 0, false, {DISABLED}},
        {"ads switched off, nothing else in the way", false, 5, 1, 500, 0, false, {DISABLED}},
    };
    for (const AvailabilityCase& row : cases) {
        SCOPED_TRACE(row.Name);
        Engine::World world; // a fresh clock and routine worker per row
        // Declared after world, so each row's manager is gone before the clock it ran on.
        TestAdManager manager;
        Remote.AdsEnabled = row.AdsEnabled;
        Remote.FirstLevel = row.FirstLevel;
        PlayerData.SetLevel(row.Level);
        PlayerData.SetTimeSpent(std::chrono::seconds(row.TimeSpent));
        manager.Initialize(PlayerData, Remote, Analytics, Bus, nullptr);
        for (float left = row.Played; left > 0; left -= FRAME) {
            world.Step(FRAME);
        }
        // Drops what the set-up logged, so that just the lines of the check are compared.
        Log.Clear();
        EXPECT_EQ(manager.IsInterstitialAvailable(), row.Available);
        EXPECT_EQ(InfoLines(), row.Lines);
    }
}

TEST_F(TestAdManagerTest, BeforeTheFullInitialisationNothingIsShown) {
    bool ready = false;
    Manager.Initialize(Remote, [&ready] { ready = true; }); // the interface's: does nothing
    EXPECT_FALSE(ready);
    EXPECT_FALSE(Manager.IsInitialized());
    EXPECT_FALSE(Manager.IsInterstitialAvailable());
    EXPECT_TRUE(Log.Entries().empty()); // the check logs nothing when uninitialised

    Manager.ShowInterstitial(Note("closed"));
    Manager.ShowBanner();
    Manager.ShowRewarded(Note("rewarded"), Note("failed"));
    Manager.HideBanner();

    // A caller waiting on an ad is still answered: the interstitial's callback runs and the
    // rewarded ad reports failure, not success. HideBanner logs its line but leaves no event here.
    EXPECT_EQ(Trace, (TraceLines{"closed", "failed"}));
    EXPECT_EQ(Log.Messages(Engine::LogLevel::Info),
              (std::vector<std::string>{std::string(TestAdManager::INTERSTITIAL_REFUSED) + "0",
                                        std::string(TestAdManager::BANNER_HIDDEN)}));
    EXPECT_EQ(Log.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{std::string(TestAdManager::REWARDED_NOT_READY)}));
}

TEST_F(TestAdManagerTest, ARefusedInterstitialLogsWhyThenCallsItsCallbackOnce) {
    Initialize();
    Trace.clear();
    Log.Clear();
    Manager.ShowInterstitial(Note("closed"));

    EXPECT_EQ(Trace, (TraceLines{"closed"})); // no ad events, no analytics
    // The first line comes from the availability check, the second from the refusal itself. Both
    // give the full 90 s because no frame has been stepped.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{std::string(TestAdManager::REASON_TIME) + "90",
                                                     std::string(TestAdManager::INTERSTITIAL_REFUSED) + "90"}));
}

TEST_F(TestAdManagerTest, AShownInterstitialRunsItsSequenceAndResetsTheCooldown) {
    Initialize();
    Play(90);
    Trace.clear();
    Manager.ShowInterstitial(Note("closed"));

    // The callback runs between the shown and hidden events, so code in it still runs before
    // listeners hear that the ad is gone.
    EXPECT_EQ(Trace, (TraceLines{"analytics interstitial_started", "OnInterstitialAdShown", "closed",
                                 "OnInterstitialAdHidden"}));
    EXPECT_EQ(Sink.Events.back().Parameters,
              (std::vector<AnalyticSystem::AnalyticsParameter>{ServicesTests::Int64("level", 1)}));
    // Play moves the world's clock but not PlayerData's time spent, as no time counter runs in
    // this fixture. The time spent is still 0, giving the larger of 30 and 90 - 0.
    EXPECT_EQ(Manager.InterstitialCooldown(), 90); // the first interval less no play time, not the free time
    EXPECT_FALSE(Manager.IsAdVisible());

    Trace.clear();
    Manager.ShowInterstitial(Note("closed again"));
    // The refused second call adds no ad events yet still runs its callback, so the game can carry
    // on either way.
    EXPECT_EQ(Trace, (TraceLines{"closed again"}));
}

TEST_F(TestAdManagerTest, AfterAnAdTheCooldownIsTheLargerOfTheFreeTimeAndThePlayTimeOwed) {
    // Pairs of time spent and expected cooldown, the larger of 30 and 90 less the time spent: 30 s
    // gives 60, 60 s gives 30, and 75 s would leave 15 but is held at 30.
    const std::pair<int64_t, float> rows[] = {{0, 90}, {30, 60}, {60, 30}, {75, 30}, {500, 30}};
    for (const auto& [timeSpent, expected] : rows) {
        SCOPED_TRACE(timeSpent);
        PlayerData.SetTimeSpent(std::chrono::seconds(timeSpent));
        // Initialising the same manager again makes it take up the row's time spent.
        Manager.Initialize(PlayerData, Remote, Analytics, Bus, nullptr);
        Manager.ShowRewarded(nullptr, nullptr);
        EXPECT_EQ(Manager.InterstitialCooldown(), expected);
    }
}

TEST_F(TestAdManagerTest, ARewardedAdIgnoresTheRationingAndRunsItsSequence) {
    Remote.AdsEnabled = false;
    // The player is at level 1, so both the switch and the level would refuse an interstitial
    // here.
    Remote.FirstLevel = 10;
    Initialize();
    Trace.clear();
    Manager.ShowRewarded(Note("success"), Note("failed"));

    // The success callback comes before the success event and its analytics, and the hidden event
    // closes the sequence.
    EXPECT_EQ(Trace, (TraceLines{"analytics rewarded_clicked", "OnRewardedAdClicked", "OnRewardedAdShown",
                                 "analytics rewarded_shown", "success", "OnRewardedAdSuccess",
                                 "analytics rewarded_completed", "OnRewardedAdHidden"}));
    EXPECT_EQ(Manager.InterstitialCooldown(), 90);

    // The callbacks were cleared: a rewarded ad without new ones calls nothing old.
    Trace.clear();
    Manager.ShowRewarded(nullptr, nullptr);
    // Compares whole entries, so the traced "OnRewardedAdSuccess" does not count as a match.
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "success"), 0);
}

TEST_F(TestAdManagerTest, TheCooldownStandsStillUnderAnAdAndRunsAtTimeScaleZero) {
    Initialize();
    // Optional, so the comparison with 90 also fails if the handler never ran.
    std::optional<float> underTheAd;
    Bus.Subscribe<Events::OnRewardedAdShown>(EventSystem::ParameterlessHandler([this, &underTheAd] {
        // Runs inside ShowRewarded, between the shown and hidden events, so the world is stepped
        // while the ad is up.
        Play(10); // ten seconds pass while the ad covers the game
        underTheAd = Manager.InterstitialCooldown();
    }));
    Manager.ShowRewarded(nullptr, nullptr);
    EXPECT_EQ(underTheAd, 90);

    World.GetTime().SetTimeScale(0);
    Play(10);
    // The ad left 90 s, and ten seconds of real time take it to 80 although game time is frozen.
    EXPECT_EQ(Manager.InterstitialCooldown(), 80);
}

TEST_F(TestAdManagerTest, TheBannerShowsOnlyWhenInitialisedAndAdsAreOn) {
    Initialize();
    PlayerData.SetLevel(4);
    Trace.clear();
    Manager.ShowBanner();
    EXPECT_EQ(Trace, (TraceLines{"OnBannerAdShown", "analytics banner_shown"}));
    // The level was changed after the initialisation, so the event must read it when the banner is
    // shown.
    EXPECT_EQ(Sink.Events.back().Parameters,
              (std::vector<AnalyticSystem::AnalyticsParameter>{ServicesTests::Int64("level", 4)}));

    // Switched off after the initialisation: the manager has to ask the remote data at each call
    // and not keep an earlier answer.
    Remote.AdsEnabled = false;
    Trace.clear();
    Manager.ShowBanner();
    EXPECT_TRUE(Trace.empty());

    Log.Clear();
    Manager.HideBanner();
    // Hiding works with ads switched off, so a banner already on screen can still be removed.
    EXPECT_EQ(Trace, (TraceLines{"OnBannerAdHidden"}));
    EXPECT_TRUE(Log.Contains(TestAdManager::BANNER_HIDDEN));
}

TEST_F(TestAdManagerTest, TheFullInitialisationCallsItsCallbackAndTheRoutineGoesWithTheManager) {
    {
        TestAdManager manager;
        PlayerData.SetTimeSpent(std::chrono::seconds(0));
        manager.Initialize(PlayerData, Remote, Analytics, Bus, Note("ready"));
        EXPECT_TRUE(manager.IsInitialized());
        // The lookup is static and goes by key. The fixture's own Manager is not initialised in
        // this test, so the routine found belongs to the local one.
        EXPECT_TRUE(RoutineSystem::RoutineController::IsRoutineRunning(TestAdManager::INT_COOLDOWN_ROUTINE_KEY));
    }
    EXPECT_EQ(Trace, (TraceLines{"ready"}));
    // The destructor must stop the routine, or the next world step would run it against a
    // destroyed manager.
    EXPECT_FALSE(RoutineSystem::RoutineController::IsRoutineRunning(TestAdManager::INT_COOLDOWN_ROUTINE_KEY));
    Play(1); // nothing left that points at the manager
}

} // namespace
} // namespace Game::Ads
