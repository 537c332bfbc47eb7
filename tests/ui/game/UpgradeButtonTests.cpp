/*
 * Drives the three upgrade rows of the upgrade panel with taps, gem changes and events, then reads
 * back their texts, fill and clickability. Prices come from the fixture's TestUpgradeTable, where
 * "1" is the MoveSpeed row, "2" the DigSpeed row and "3" the Income row. Gems and levels live in
 * PlayerData and UpgradeController, which the tests also change directly. OpenUpgradePanel has to
 * run before a row is read or tapped.
 */
#include "ui/game/UpgradeButton.h"

#include <gtest/gtest.h>

#include <string>

#include "data/records/UpgradeState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ViewTypes;

class UpgradeButtonTest : public GameUiTest {
protected:
    // The game panel at a finished tutorial, with the upgrade panel open and its buttons refreshed.
    void OpenUpgradePanel() {
        // Set before the panel change, so the game panel opens with the tutorial step already in
        // place.
        PlayerData.SetTutorialStep(7);
        Panels().Change(ViewTypes::GamePanel);
        Tap("UpgradeButton");
        // Three more frames of 0.05 s, on top of the one that Tap itself runs.
        Wait(0.15f);
    }
    bool Clickable(std::string_view name) { return Find(name).GetComponent<Engine::UI::Button>()->Interactable(); }
    float Fill(std::string_view name) { return Find(name).GetComponent<Engine::UI::Image>()->FillAmount(); }
};

TEST_F(UpgradeButtonTest, EachRowShowsItsPriceInGemsAndItsLevel) {
    // Enough for each first price (1, 2 and 2) taken alone, so all three buttons are clickable;
    // nothing is bought here.
    PlayerData.SetDiamond(5);
    OpenUpgradePanel();
    struct Row {
        const char* Kind;
        const char* Price;
    };
    for (const Row row :
         {Row{"Income", "1<sprite=0>"}, Row{"DigSpeed", "2<sprite=0>"}, Row{"MoveSpeed", "2<sprite=0>"}}) {
        SCOPED_TRACE(row.Kind);
        const std::string kind = row.Kind;
        EXPECT_EQ(row.Price, TextOf(kind + "UpgradePriceText"));
        // The percent sign stands in front of the number. Level 1 counts as zero, and each of the
        // five steps up to level 6 adds 20.
        EXPECT_EQ("%0", TextOf(kind + "UpgradeValue"));
        EXPECT_FLOAT_EQ(0.0f, Fill(kind + "UpgradeFill"));
        EXPECT_TRUE(Clickable(kind + "UpgradeButton"));
    }
}

// Income costs 1, 3, 6, 10 and 15 gems for levels 2 to 6, its top.
TEST_F(UpgradeButtonTest, BuyingWithGemsRaisesTheLevelUntilMax) {
    PlayerData.SetDiamond(100);
    OpenUpgradePanel();
    struct Step {
        const char* Value;
        const char* Price;
        int Diamond;
    };
    // Each entry holds the state after one tap: the new percentage, the price of the following
    // level and the gems left. From 100 gems the prices 1, 3, 6, 10 and 15 leave 99, 96, 90, 80
    // and 65.
    const Step steps[] = {{"%20", "3<sprite=0>", 99},
                          {"%40", "6<sprite=0>", 96},
                          {"%60", "10<sprite=0>", 90},
                          {"%80", "15<sprite=0>", 80},
                          {"%100", "MAX", 65}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Value);
        Tap("IncomeUpgradeButton");
        EXPECT_EQ(step.Value, TextOf("IncomeUpgradeValue"));
        EXPECT_EQ(step.Price, TextOf("IncomeUpgradePriceText"));
        EXPECT_EQ(step.Diamond, PlayerData.Diamond());
    }
    EXPECT_FLOAT_EQ(1.0f, Fill("IncomeUpgradeFill"));
    EXPECT_FALSE(Clickable("IncomeUpgradeButton"));
    EXPECT_EQ(6, UpgradeController.GetUpgradeState("3")->level);

    // A tap at the top level must neither take gems nor change the texts.
    Tap("IncomeUpgradeButton");
    EXPECT_EQ(65, PlayerData.Diamond());
    EXPECT_EQ("MAX", TextOf("IncomeUpgradePriceText"));
    EXPECT_EQ("%100", TextOf("IncomeUpgradeValue")); // the percentage still shows

    // The other rows are left alone.
    EXPECT_EQ("%0", TextOf("DigSpeedUpgradeValue"));
    EXPECT_EQ(1, UpgradeController.GetUpgradeState("2")->level);
}

TEST_F(UpgradeButtonTest, AButtonIsClickableOnlyWhileItsPriceIsCovered) {
    PlayerData.SetDiamond(1);
    OpenUpgradePanel();
    EXPECT_TRUE(Clickable("IncomeUpgradeButton"));
    EXPECT_FALSE(Clickable("DigSpeedUpgradeButton"));

    // No frame runs between this and the check, so the button has to follow the gem count within
    // the call itself.
    PlayerData.SetDiamond(2);
    EXPECT_TRUE(Clickable("DigSpeedUpgradeButton"));
    Tap("DigSpeedUpgradeButton");
    EXPECT_FALSE(Clickable("DigSpeedUpgradeButton")); // level 2 costs 4
    // The purchase used both gems, so even Income's price of 1 is no longer covered.
    EXPECT_FALSE(Clickable("IncomeUpgradeButton"));
}

TEST_F(UpgradeButtonTest, GainingGemsFiresOneCoinCollectedPerListeningButton) {
    OpenUpgradePanel();
    // Taken after the panel opens, so that events fired during the setup do not count.
    const int before = Counts.CoinCollected;
    PlayerData.SetDiamond(3);
    EXPECT_EQ(before + 3, Counts.CoinCollected);
}

TEST_F(UpgradeButtonTest, ALevelLoadRefreshesTheButtons) {
    OpenUpgradePanel();
    // A copy is edited and stored back, which puts the row at level 3 without going through
    // UpgradeController.Upgrade.
    Game::Scripts::Core::Models::UpgradeStateContainer states = PlayerData.UpgradeStateContainer();
    states.UpgradeStateDictionary.Set("1", Game::Models::UpgradeState{"1", 3});
    PlayerData.SetUpgradeStateContainer(states);
    EventBus.Fire(EventSystem::Events::OnLevelLoaded(2, 30));
    // Level 3 is two steps of 20 percent, and the next price is the third of 2, 4, 7, 11, 16.
    EXPECT_EQ("%40", TextOf("MoveSpeedUpgradeValue"));
    EXPECT_EQ("7<sprite=0>", TextOf("MoveSpeedUpgradePriceText"));
}

// A destroyed button used to stay on the bus, and the next upgrade reached it.
TEST_F(UpgradeButtonTest, ADestroyedButtonNoLongerHearsUpgrades) {
    PlayerData.SetDiamond(10);
    OpenUpgradePanel();
    World.Destroy(Find("IncomeUpgrade"));
    // Lets the destruction finish before the upgrade is made.
    Frame();
    // Called on the controller because the row that would be tapped is gone; 10 gems cover the
    // price of 1. The gem change after it gives listeners a second occasion to react.
    UpgradeController.Upgrade("3");
    PlayerData.SetDiamond(20);
    EXPECT_EQ(2, UpgradeController.GetUpgradeState("3")->level);
}

} // namespace
} // namespace UiTests
