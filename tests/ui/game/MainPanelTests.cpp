/*
 * Opens the main panel and touches the screen, then checks which levels the flow was told to
 * start. While the panel is open, a touch on open ground closes it first and starts the current
 * level second. A touch that lands on a button, or comes while the panel is closed, starts
 * nothing.
 */
#include "ui/game/MainPanel.h"

#include <gtest/gtest.h>

#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ViewTypes;

// Open ground in the middle of the screen, where only the game view's receiver takes a touch.
constexpr Engine::Vector2 OPEN_GROUND{540, 1100};

using MainPanelTest = GameUiTest;

TEST_F(MainPanelTest, TheUpgradeBlockShowsFromLevelTwoOn) {
    struct Row {
        int32_t Level;
        bool Shown;
    };
    // The last row returns to level 1 after the block was shown, so an opening has to hide it
    // again, not just leave it as it was.
    for (const Row row : {Row{1, false}, Row{2, true}, Row{7, true}, Row{1, false}}) {
        SCOPED_TRACE(row.Level);
        PlayerData.SetLevel(row.Level);
        ASSERT_TRUE(Panels().Change(ViewTypes::MainPanel));
        EXPECT_EQ(row.Shown, IsActive("Upgrades"));
    }
}

TEST_F(MainPanelTest, TheFirstTouchClosesThePanelThenStartsTheLevel) {
    PlayerData.SetLevel(3);
    Panels().Open(ViewTypes::MainPanel);
    Frame();

    TapAt(OPEN_GROUND);

    EXPECT_EQ((std::vector<int32_t>{3}), Flow.StartedLevels);
    EXPECT_EQ((std::vector<bool>{true}), Flow.ManagerIdleAtStart); // closed before the level starts
    EXPECT_FALSE(IsActive("MainPanel"));

    TapAt(OPEN_GROUND); // no longer listening
    EXPECT_EQ(1u, Flow.StartedLevels.size());
}

TEST_F(MainPanelTest, ItListensToTouchesOnlyWhileOpen) {
    // One touch comes before the panel was ever opened and the other after it was left, so both
    // ends of the listening are covered.
    TapAt(OPEN_GROUND);
    Panels().Open(ViewTypes::MainPanel);
    Panels().Change(ViewTypes::GamePanel);
    TapAt(OPEN_GROUND);

    EXPECT_TRUE(Flow.StartedLevels.empty());
}

TEST_F(MainPanelTest, ATouchTakenByAButtonDoesNotStartTheLevel) {
    Panels().Open(ViewTypes::MainPanel);
    Tap("DebugActivationButton");

    EXPECT_TRUE(Flow.StartedLevels.empty());
    EXPECT_TRUE(IsActive("MainPanel"));
}

} // namespace
} // namespace UiTests
