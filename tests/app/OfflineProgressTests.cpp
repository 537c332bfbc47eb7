// The time away: how a start plans it from the stored quit time, how play keeps that time in the store, and how a
// catch-up played in slices shows its bar and then the welcome-back view, or nothing.

#include "app/OfflineProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "ui/game/WelcomeBackView.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PopupManager.h"

namespace Game::App {
namespace {

constexpr int64_t HOUR = 3'600'000;
constexpr int64_t NOW = 1'800'000'000'000; // a wall time in 2027

TEST(OfflineProgressPlan, PlaysTheWholeFramesOfTheGapUpToTheCapAndNothingForAClockSetBack) {
    const struct {
        const char* name;
        std::optional<int64_t> quit;
        CatchUpPlan plan;
    } rows[] = {
        {"never saved", std::nullopt, {NOW, 0, 0}},
        {"saved just now", NOW, {NOW, 0, 0}},
        {"clock set back", NOW + HOUR, {NOW, 0, 0}},
        {"part of a frame", NOW - 16, {NOW - 16, 0, 16}},
        {"one frame", NOW - 17, {NOW - 17, 1, 17}},
        {"a second and a bit", NOW - 1'020, {NOW - 1'020, 61, 1'020}},
        {"two hours", NOW - 2 * HOUR, {NOW - 2 * HOUR, 432'000, 2 * HOUR}},
        {"the cap", NOW - 8 * HOUR, {NOW - 8 * HOUR, 1'728'000, 8 * HOUR}},
        // Past the cap the catch-up starts the cap before now: a kill mid-way leaves at most the rest of the cap.
        {"a day", NOW - 24 * HOUR, {NOW - 8 * HOUR, 1'728'000, 24 * HOUR}},
        {"a quit time of 0", 0, {NOW - 8 * HOUR, 1'728'000, NOW}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.plan, OfflineProgress::MakePlan(row.quit, NOW));
    }
    EXPECT_EQ((CatchUpPlan{NOW - 60'000, 3'600, HOUR}), OfflineProgress::MakePlan(NOW - HOUR, NOW, 60'000));
    EXPECT_EQ((CatchUpPlan{NOW, 0, HOUR}), OfflineProgress::MakePlan(NOW - HOUR, NOW, -5)) << "a cap below 0 plays 0";
}

TEST(OfflineProgressPlan, OnlyAWholeNumberStoredAsTextIsAQuitTime) {
    const struct {
        const char* name;
        std::optional<std::string> text;
        std::optional<int64_t> time;
    } rows[] = {
        {"missing", std::nullopt, std::nullopt},    {"empty", "", std::nullopt},
        {"a word", "soon", std::nullopt},           {"trailing text", "1700000000000ms", std::nullopt},
        {"a fraction", "17.5", std::nullopt},       {"too large", "99999999999999999999", std::nullopt},
        {"a time", "1700000000000", 1700000000000}, {"before 1970", "-5", -5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::InMemoryPreferences store;
        if (row.text) {
            store.SetString("QuitTime", *row.text);
        }
        EXPECT_EQ(row.time, OfflineProgress::StoredQuitTime(store));
    }
    Engine::InMemoryPreferences numberStore;
    numberStore.SetInt("QuitTime", 5);
    EXPECT_EQ(std::nullopt, OfflineProgress::StoredQuitTime(numberStore)) << "a number of another type";
}

TEST(OfflineProgressPlan, TheViewNeedsAMinuteAwayAndSomethingEarned) {
    const struct {
        int64_t awayMs;
        int coin, gems, stones;
        bool shown;
    } rows[] = {{59'999, 100, 1, 1, false}, {60'000, 0, 0, 0, false}, {60'000, 1, 0, 0, true},
                {60'000, 0, 1, 0, true},    {60'000, 0, 0, 1, true},  {8 * HOUR, 5, 0, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.awayMs << " " << row.coin << " " << row.gems << " " << row.stones);
        CatchUpReport report;
        report.awayMs = row.awayMs;
        report.coin = row.coin;
        report.gems = row.gems;
        report.stonesBroken = row.stones;
        EXPECT_EQ(row.shown, OfflineProgress::WorthShowing(report));
    }
}

// A session on a store of the test's, with a wall clock the test moves.
class OfflineSessionTest : public ::testing::Test {
protected:
    GameOptions Options() {
        GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.store = &store;
        options.tutorial = false;
        options.skipIntro = true;
        options.wallClock = [this] { return now; };
        return options;
    }
    void Frame() { session.Frame(1.0f / 60); }
    std::string QuitTime() const { return store.GetString("QuitTime"); }

    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    int64_t now = NOW;
    GameSession session;
};

TEST_F(OfflineSessionTest, PlayWritesTheClockAtMostOnceASecondAndExactlyAtAPauseAndAQuit) {
    session.Start(Options());
    Frame();
    EXPECT_EQ(std::to_string(NOW), QuitTime());
    now += 999;
    Frame();
    EXPECT_EQ(std::to_string(NOW), QuitTime()) << "less than a second on";
    now += 1;
    Frame();
    EXPECT_EQ(std::to_string(NOW + 1'000), QuitTime());
    now += 250;
    session.Flush(Engine::FlushReason::Pause);
    EXPECT_EQ(std::to_string(NOW + 1'250), QuitTime());
    now += 250;
    session.Quit();
    EXPECT_EQ(std::to_string(NOW + 1'500), QuitTime());
}

TEST_F(OfflineSessionTest, WithTheSettingOffNothingIsPlayedAndTheClockIsStoredAsItRuns) {
    store.SetString("QuitTime", std::to_string(NOW - HOUR));
    OfflineProgress::SetEnabled(store, false);
    session.Start(Options());
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    ASSERT_NE(nullptr, session.GameScene());
    EXPECT_EQ(0, session.Offline()->Plan().frames);
    EXPECT_FALSE(session.Offline()->IsPending());
    EXPECT_EQ(nullptr, session.WelcomeBack());
    EXPECT_EQ(std::to_string(NOW), QuitTime());
}

TEST_F(OfflineSessionTest, ADamagedQuitTimeIsReportedPlaysNothingAndIsReplacedByTheClock) {
    store.SetString("QuitTime", "yesterday");
    session.Start(Options());
    Frame();
    EXPECT_EQ(0, session.Offline()->Plan().frames);
    const std::vector<std::string> warnings = log.Messages(Engine::LogLevel::Warning);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(std::string(OfflineProgress::DAMAGED_QUIT_TIME) + "'yesterday'; no time away is played", warnings[0]);
    EXPECT_EQ(std::to_string(NOW), QuitTime());
}

TEST_F(OfflineSessionTest, SlicesCoverTheGameShowTheBarOnceHalfASecondHasPassedAndCloseWhenNothingWasEarned) {
    store.SetString("QuitTime", std::to_string(NOW - 600'000)); // ten minutes on a level with no miner
    GameOptions options = Options();
    options.catchUpSliceFrames = 6'000;
    session.Start(options);
    Frame(); // the game scene comes up, and the first slice plays
    ASSERT_TRUE(session.Offline()->IsRunning());
    EXPECT_EQ(6'000, session.Offline()->PlayedFrames());
    UI::WelcomeBackView* view = session.WelcomeBack();
    ASSERT_NE(nullptr, view);
    const auto shown = [this](const char* name) {
        const Engine::GameObject* object = session.World().ActiveScene().Find(name);
        return object && object->ActiveInHierarchy();
    };
    EXPECT_TRUE(view->GetGameObject().ActiveSelf()) << "it covers the game from the first slice on";
    EXPECT_EQ(UI::WelcomeBackView::VIEW_KEY, Quill::Navigation::Navigation::Popup()->ActiveViewKey());
    EXPECT_TRUE(shown("WelcomeBackProgressText"));
    EXPECT_FALSE(shown("WelcomeBackProgressBar"));
    EXPECT_FALSE(shown("WelcomeBackButton"));
    EXPECT_EQ(std::to_string(NOW - 600'000 + 100'000), QuitTime()) << "the state stands 100 s after the quit";

    now += 400;
    Frame();
    EXPECT_FALSE(shown("WelcomeBackProgressBar")) << "0.4 s: no bar yet";
    now += 100;
    Frame();
    EXPECT_TRUE(shown("WelcomeBackProgressBar"));
    EXPECT_DOUBLE_EQ(0.5, view->ShownProgress());

    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_TRUE(session.Offline()->IsFinished());
    EXPECT_EQ(36'000, session.Offline()->PlayedFrames());
    EXPECT_FALSE(view->GetGameObject().ActiveSelf()) << "nothing earned: the bar goes and no figures come";
    EXPECT_EQ("", Quill::Navigation::Navigation::Popup()->ActiveViewKey());
    EXPECT_EQ(std::to_string(now), QuitTime());
}

} // namespace
} // namespace Game::App
