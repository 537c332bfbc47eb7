/*
 * Opens the level-end panel through the panel manager, lets time pass, taps its button, and reads
 * the results from the player data, the recorded analytics and the flow's count of returns to
 * main. The panel needs a LevelEndParams to open. Its button ignores taps until about a second
 * after the opening, so a test that wants a press to count has to wait before it taps. A press
 * that counts raises the level by one, whether the level was won or lost.
 */
#include "ui/game/LevelEndPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/game/LevelEndParams.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Game::UI::LevelEndParams;
using Quill::Navigation::ViewParams;
using Quill::Navigation::ViewTypes;

class LevelEndPanelTest : public GameUiTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void OpenLevelEnd(bool isSuccess) {
        ASSERT_TRUE(Panels().Change(std::make_shared<LevelEndParams>(isSuccess, 250)));
        Frame();
    }
    bool ButtonTakesPresses() { return Ui.levelEndPanel->LevelEndButton()->IsInteractable(); }
    std::string LevelLabel() { return Find("LevelEndLevelText").GetComponent<Engine::UI::Text>()->GetText(); }
};

TEST_F(LevelEndPanelTest, OpeningWithoutLevelEndParamsFailsAndOpensNothing) {
    Panels().Open(ViewTypes::GamePanel);

    try {
        Panels().Change(std::make_shared<ViewParams>(ViewTypes::LevelEndPanel));
        ADD_FAILURE() << "opened without LevelEndParams";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ("LevelEndParams is null!", error.what());
    }
    EXPECT_THROW(Panels().Open(ViewTypes::LevelEndPanel), std::invalid_argument);

    // The game panel was open before the refused attempts, yet no view is active after them: a
    // refusal does not bring the earlier panel back.
    EXPECT_EQ(nullptr, Panels().ActiveView());
    EXPECT_FALSE(IsActive("LevelEndPanel"));
}

TEST_F(LevelEndPanelTest, ShowsTheLevelAndTheOutcomeAndAdvancesEitherWay) {
    for (const bool isSuccess : {true, false}) {
        SCOPED_TRACE(isSuccess);
        // Read before the press, which changes it. The success pass goes from level 1 to 2, so the
        // failure pass starts at 2 and ends at 3.
        const int32_t level = PlayerData.Level();
        const size_t returns = static_cast<size_t>(Flow.ReturnsToMain);
        OpenLevelEnd(isSuccess);

        EXPECT_EQ("LEVEL " + std::to_string(level), LevelLabel());
        EXPECT_EQ(isSuccess, IsActive("SuccessPanel"));
        EXPECT_EQ(!isSuccess, IsActive("FailPanel"));
        EXPECT_EQ(isSuccess, Ui.levelEndPanel->CurrentParams()->IsSuccess());

        Wait(1.1f);
        Tap("LevelEndButton");

        EXPECT_EQ(level + 1, PlayerData.Level());
        EXPECT_EQ(level, Analytics.NextLevelPresses.back()); // the level just left
        EXPECT_EQ(returns + 1, static_cast<size_t>(Flow.ReturnsToMain));
    }
}

// The delay runs on real time: a frozen game clock does not hold the button back.
TEST_F(LevelEndPanelTest, TheButtonTakesNoPressForTheFirstSecondOfRealTime) {
    World.GetTime().SetTimeScale(0);
    OpenLevelEnd(true);

    Wait(0.5f);
    Tap("LevelEndButton");
    // The waits now total 0.85 s, still short of the second, so the next tap must be dropped as
    // well.
    Wait(0.35f);
    EXPECT_FALSE(ButtonTakesPresses());
    Tap("LevelEndButton");
    EXPECT_TRUE(Analytics.NextLevelPresses.empty());
    EXPECT_EQ(1, PlayerData.Level());

    Wait(0.15f);
    EXPECT_TRUE(ButtonTakesPresses());
    Tap("LevelEndButton");
    EXPECT_EQ((std::vector<int32_t>{1}), Analytics.NextLevelPresses);
}

TEST_F(LevelEndPanelTest, TwoQuickPressesAdvanceOnce) {
    PlayerData.SetLevel(5);
    OpenLevelEnd(true);
    Wait(1.1f);

    Tap("LevelEndButton");
    // Were this tap accepted too, the level would end at 7 and two presses would be recorded.
    Tap("LevelEndButton");

    EXPECT_EQ((std::vector<int32_t>{5}), Analytics.NextLevelPresses);
    EXPECT_EQ(6, PlayerData.Level());
    EXPECT_EQ(1, Flow.ReturnsToMain);
    EXPECT_FALSE(ButtonTakesPresses());
}

TEST_F(LevelEndPanelTest, EveryOpeningBlocksTheButtonForAFullSecondOfItsOwn) {
    OpenLevelEnd(true);
    Wait(0.6f);
    Panels().Change(ViewTypes::GamePanel);
    OpenLevelEnd(false); // reopened before the first opening's second was up

    // By now 1.2 s have passed since the first opening but only 0.6 s since the second. A delay
    // left over from the first would already have released the button.
    Wait(0.6f);
    EXPECT_FALSE(ButtonTakesPresses());
    Wait(0.45f);
    EXPECT_TRUE(ButtonTakesPresses());

    Tap("LevelEndButton");
    Panels().Change(ViewTypes::GamePanel);
    OpenLevelEnd(true); // blocked again after the press, until this opening's second is up
    EXPECT_FALSE(ButtonTakesPresses());
    Wait(1.05f);
    EXPECT_TRUE(ButtonTakesPresses());
}

} // namespace
} // namespace UiTests
