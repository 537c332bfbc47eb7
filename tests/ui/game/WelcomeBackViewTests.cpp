// The welcome-back dialog on the popup layer and the offline-progress toggle of the settings.

#include "ui/game/WelcomeBackView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "ui/game/OfflineProgressButton.h"
#include "ui/navigation/PopupManager.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Game::UI::WelcomeBackView;

class WelcomeBackViewTest : public GameUiTest {
protected:
    // The base fixture has built World and Ui by the time this runs, and the view needs both. The
    // member is a reference, so the fixture does not own the view.
    WelcomeBackViewTest() : View(Game::UI::CreateWelcomeBackView(World, *Ui.popupManager)) {}

    std::string PopupKey() { return Ui.popupManager->ActiveViewKey(); }
    float FillWidth() { return Find("WelcomeBackProgressFill").GetComponent<Engine::UI::RectTransform>()->Size().x; }

    WelcomeBackView& View;
};

TEST_F(WelcomeBackViewTest, TheBarFollowsTheCatchUpWithoutFiguresOrButtonThenTheFiguresReplaceIt) {
    EXPECT_FALSE(IsActive("WelcomeBackView"));
    // Before the first ShowProgress there is only the text: the dialog is open, but the bar, the
    // figures and the button are all hidden.
    View.ShowPlaying();
    Frame();
    EXPECT_EQ(WelcomeBackView::VIEW_KEY, PopupKey());
    EXPECT_EQ(WelcomeBackView::PLAYING_TEXT, TextOf("WelcomeBackProgressText"));
    EXPECT_FALSE(IsActive("WelcomeBackProgressBar"));
    EXPECT_FALSE(IsActive("WelcomeBackFigures"));
    EXPECT_FALSE(IsActive("WelcomeBackButton"));

    View.ShowProgress(0.25);
    Frame();
    EXPECT_EQ(WelcomeBackView::VIEW_KEY, PopupKey());
    EXPECT_TRUE(IsActive("WelcomeBackProgressBar"));
    EXPECT_FALSE(IsActive("WelcomeBackFigures"));
    EXPECT_FALSE(IsActive("WelcomeBackButton"));
    EXPECT_FLOAT_EQ(190.0f, FillWidth()) << "a quarter of the bar's 760";
    View.ShowProgress(3); // past the end: full, not beyond
    Frame();
    EXPECT_FLOAT_EQ(760.0f, FillWidth());
    // ShowPlaying and both ShowProgress calls share one opening of the popup; a second
    // registration would wait in the queue and reopen the dialog after it was closed.
    EXPECT_EQ(0u, Ui.popupManager->QueuedCount()) << "showing it again opens nothing more";

    // The values are milliseconds away, coins, gems and stones. 7,200,000 ms is 2 h and 5 times
    // 60,000 ms is 5 min; 12,345 coins are shortened to 12.3K, with the decimal point the fixture
    // sets.
    View.ShowSummary({7'200'000 + 5 * 60'000, 12'345, 7, 33});
    Frame();
    EXPECT_FALSE(IsActive("WelcomeBackProgress"));
    EXPECT_EQ("AWAY FOR 2h 5m", TextOf("WelcomeBackAwayText"));
    EXPECT_EQ("+12.3K", TextOf("WelcomeBackCoinText"));
    EXPECT_EQ("+7", TextOf("WelcomeBackGemText"));
    EXPECT_EQ("STONES BROKEN: 33", TextOf("WelcomeBackStonesText"));
    EXPECT_EQ("CONTINUE", TextOf("WelcomeBackButtonText"));

    Tap("WelcomeBackButton");
    EXPECT_FALSE(IsActive("WelcomeBackView"));
    EXPECT_EQ("", PopupKey());
}

TEST_F(WelcomeBackViewTest, WhileOpenItTakesTheTouchesMeantForTheGamePanelUnderIt) {
    PlayerData.SetTutorialStep(7);
    Panels().Change(Quill::Navigation::ViewTypes::GamePanel);
    Frame();
    View.ShowSummary({120'000, 10, 0, 1});
    Frame();
    // One screen point serves both taps, so the open dialog is what differs between them.
    const Engine::UI::Rect settings = ScreenRect("SettingsButton");
    TapAt(settings.Center());
    EXPECT_EQ(0, Counts.SettingsButtonClicked);

    Tap("WelcomeBackButton");
    TapAt(settings.Center());
    EXPECT_EQ(1, Counts.SettingsButtonClicked) << "closed, it lets them through again";
}

// Units are cut off, not rounded: 59,999 ms is still 59s. A negative duration reads as zero. Hours
// are the largest unit, so 90,061,000 ms, which is 25 h, 1 min and 1 s, gives "25h 1m" and loses
// the second.
TEST(WelcomeBackViewFormat, ADurationShowsItsLargestTwoUnits) {
    const struct {
        int64_t ms;
        const char* text;
    } rows[] = {{-5000, "0s"},         {0, "0s"},
                {999, "0s"},           {59'999, "59s"},
                {60'000, "1m 0s"},     {3'599'000, "59m 59s"},
                {3'600'000, "1h 0m"},  {28'800'000, "8h 0m"},
                {90'061'000, "25h 1m"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ms);
        EXPECT_EQ(row.text, WelcomeBackView::FormatDuration(row.ms));
    }
}

class OfflineProgressButtonTest : public GameUiTest {
protected:
    void OpenSettings() {
        PlayerData.SetTutorialStep(7);
        Panels().Change(Quill::Navigation::ViewTypes::GamePanel);
        Frame();
        Tap("SettingsButton");
        // Twelve frames of 0.05 s for the settings to open before a test reads or taps the toggle.
        Wait(0.6f);
    }
};

TEST_F(OfflineProgressButtonTest, OnWhenNothingIsStoredAndEveryClickStoresTheFlip) {
    OpenSettings();
    // The off image is the visible sign of the state: hidden means on.
    EXPECT_FALSE(IsActive("OfflineProgressOffImage"));
    Tap("OfflineProgressButton");
    // The default of -1 tells a key that was not stored from a stored 0, which means off.
    EXPECT_EQ(0, store.GetInt("OfflineProgressEnabled", -1));
    EXPECT_TRUE(IsActive("OfflineProgressOffImage"));
    Tap("OfflineProgressButton");
    EXPECT_EQ(1, store.GetInt("OfflineProgressEnabled", -1));
    EXPECT_FALSE(IsActive("OfflineProgressOffImage"));
}

TEST_F(OfflineProgressButtonTest, AStoredOffShowsOffAndTheFirstClickTurnsItOn) {
    store.SetInt("OfflineProgressEnabled", 0); // before the toggle first wakes, as a stored setting is
    OpenSettings();
    EXPECT_TRUE(IsActive("OfflineProgressOffImage"));
    Tap("OfflineProgressButton");
    // The click flips the stored value. Had the toggle started from its default of on, this click
    // would have stored 0.
    EXPECT_EQ(1, store.GetInt("OfflineProgressEnabled", -1));
    EXPECT_FALSE(IsActive("OfflineProgressOffImage"));
}

} // namespace
} // namespace UiTests
