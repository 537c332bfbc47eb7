/*
 * Checks what the game panel shows as player data and events change while it is open, closed or
 * reopened. The upgrade button follows the tutorial step, the upgrade panel follows taps, and the
 * marker follows collected rewards. The panel listens to the tutorial only while it is open and
 * the button is still locked.
 */
#include "ui/game/GamePanel.h"

#include <gtest/gtest.h>

#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ViewTypes;

using GamePanelTest = GameUiTest;

TEST_F(GamePanelTest, TheUpgradeButtonWaitsForTheTutorialToPassStepFour) {
    PlayerData.SetTutorialStep(3);
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("UpgradeButton"));
    EXPECT_TRUE(Ui.gamePanel->IsListening());

    // Step 4 is the last one that keeps the button hidden; step 5 is the first that shows it and
    // ends the listening.
    PlayerData.SetTutorialStep(4);
    EXPECT_FALSE(IsActive("UpgradeButton"));
    PlayerData.SetTutorialStep(5); // without reopening
    EXPECT_TRUE(IsActive("UpgradeButton"));
    EXPECT_FALSE(Ui.gamePanel->IsListening());

    Panels().Change(ViewTypes::GamePanel);
    EXPECT_TRUE(IsActive("UpgradeButton"));
    EXPECT_FALSE(Ui.gamePanel->IsListening());
}

TEST_F(GamePanelTest, ClosingThePanelStopsWatchingTheTutorial) {
    Panels().Change(ViewTypes::GamePanel);
    Panels().Change(ViewTypes::MainPanel);
    EXPECT_FALSE(Ui.gamePanel->IsListening());
    PlayerData.SetTutorialStep(6);
    // Reads the button's own flag, so the closed panel above it cannot account for the result.
    EXPECT_FALSE(Find("UpgradeButton").ActiveSelf());
}

TEST_F(GamePanelTest, TheUpgradePanelOpensAndClosesFromItsButtonsAndStartsHiddenAtEachOpening) {
    PlayerData.SetTutorialStep(7);
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("UpgradePanel"));

    Tap("UpgradeButton");
    EXPECT_TRUE(IsActive("UpgradePanel"));
    EXPECT_EQ(1, Counts.UpgradePanelShown);

    Tap("BackButton");
    EXPECT_FALSE(IsActive("UpgradePanel"));
    EXPECT_EQ(1, Counts.UpgradePanelHidden);

    // Leaves the upgrade panel open on purpose, so the reopening has something to hide.
    Tap("UpgradeButton");
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("UpgradePanel"));
}

// The marker is checked when the panel opens and whenever coin or gems are collected, not on every balance change.
TEST_F(GamePanelTest, TheMarkerShowsWhenACollectedRewardMakesAnUpgradeAffordable) {
    PlayerData.SetTutorialStep(7);
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("UpgradeIndicator"));

    EventBus.Fire(EventSystem::Events::OnMoveRewardsDiamond({540, 900, 0}, 1, 1, {}));
    EXPECT_FALSE(IsActive("UpgradeIndicator")); // the gem is stored, still on its way
    Wait(2.0f);
    EXPECT_TRUE(IsActive("UpgradeIndicator")); // income costs 1

    // The marker goes stale here and stays so until the next check, which is the reopening.
    PlayerData.SetDiamond(0);
    EXPECT_TRUE(IsActive("UpgradeIndicator"));
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("UpgradeIndicator"));
}

TEST_F(GamePanelTest, AClosedPanelNoLongerChecksTheMarker) {
    PlayerData.SetTutorialStep(7);
    Panels().Change(ViewTypes::GamePanel);
    Panels().Change(ViewTypes::MainPanel);
    // Fifty gems cover the upgrade that costs 1, so only the closed panel explains a hidden
    // marker.
    PlayerData.SetDiamond(50);
    EventBus.Fire(EventSystem::Events::OnCoinCollected());
    EXPECT_FALSE(Find("UpgradeIndicator").ActiveSelf());
}

} // namespace
} // namespace UiTests
