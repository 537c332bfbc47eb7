#include "ui/game/SpawnerButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ViewTypes;

class SpawnerButtonTest : public GameUiTest {
protected:
    // The game panel open and the spawner button started.
    void Open() {
        Panels().Change(ViewTypes::GamePanel);
        Frame();
    }
    bool Clickable() { return Find("SpawnerButton").GetComponent<Engine::UI::Button>()->Interactable(); }
    float ButtonY() { return Find("SpawnerButton").GetComponent<Engine::UI::RectTransform>()->AnchoredPosition().y; }
};

// The fixture's spawner upgrade has the base price 14: 0, then 14 × 1.27ⁿ with the fraction dropped.
TEST_F(SpawnerButtonTest, ThePriceGrowsWithEachCharacterBought) {
    PlayerData.SetCoin(1000);
    Open();
    EXPECT_EQ("0", TextOf("SpawnerPriceText"));

    const char* prices[] = {"17", "22", "28"};
    int coin = 1000;
    const int paid[] = {0, 17, 22};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Tap("SpawnerButton");
        coin -= paid[i];
        EXPECT_EQ(prices[i], TextOf("SpawnerPriceText"));
        EXPECT_EQ(coin, PlayerData.Coin());
        EXPECT_EQ(i + 1, PlayerData.SpawnerCount());
    }
    EXPECT_EQ(3, Counts.AddButtonClicked);
    EXPECT_EQ(3, Counts.SaveLevelState); // each new character stored with the coin paid for it
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1}), Analytics.SpawnedLevels);
}

// Code that buys through the upgrade controller itself announces its own character; the button only follows.
TEST_F(SpawnerButtonTest, APurchaseMadeElsewhereRefreshesThePriceWithoutASecondCharacter) {
    PlayerData.SetCoin(100);
    Open();
    UpgradeController.UpgradeSpawnButton("0", 0);
    EXPECT_EQ("17", TextOf("SpawnerPriceText"));
    EXPECT_EQ(0, Counts.AddButtonClicked);
    EXPECT_TRUE(Analytics.SpawnedLevels.empty());

    Tap("SpawnerButton");
    EXPECT_EQ(1, Counts.AddButtonClicked);
    EXPECT_EQ("22", TextOf("SpawnerPriceText"));
}

TEST_F(SpawnerButtonTest, ThePriceFollowsTheCountOfCharactersBought) {
    Upgrades = Game::Models::UpgradeDataContainer(
        {Game::Models::UpgradeData{"0", "", "", -1, {100}}, Game::Models::UpgradeData{"1", "", "", 6, {2}},
         Game::Models::UpgradeData{"2", "", "", 6, {2}}, Game::Models::UpgradeData{"3", "", "", 6, {1}}});
    Open();
    struct Case {
        int32_t Count;
        const char* Price;
    };
    for (const Case row : {Case{0, "0"}, Case{1, "127"}, Case{2, "161"}, Case{27, "63.5K"}, Case{28, "8K"}}) {
        SCOPED_TRACE(row.Count);
        PlayerData.SetSpawnerCount(row.Count);
        EventBus.Fire(EventSystem::Events::OnLevelLoaded(1, 20)); // the button reads the table and the count again
        EXPECT_EQ(row.Price, TextOf("SpawnerPriceText"));
    }
    EXPECT_FLOAT_EQ(1.27f, Ui.spawnerButton->IncreaseMultiplier());
    PlayerData.SetSpawnerCount(27);
    EXPECT_EQ(63489, Ui.spawnerButton->GetCost());
}

TEST_F(SpawnerButtonTest, AFullGridDisablesTheButtonWhateverTheBalance) {
    PlayerData.SetCoin(100000);
    Open();
    EXPECT_TRUE(Clickable());

    Grid.Free = false;
    EventBus.Fire(EventSystem::Events::OnSaveLevelState()); // every drop saves
    EXPECT_FALSE(Clickable());
    Tap("SpawnerButton");
    EXPECT_EQ(0, PlayerData.SpawnerCount());
    EXPECT_EQ(0, Counts.AddButtonClicked);

    Grid.Free = true;
    PlayerData.SetCoin(100001); // a coin change checks again
    EXPECT_TRUE(Clickable());
}

TEST_F(SpawnerButtonTest, TheButtonIsClickableOnlyWhileTheCoinCoversThePrice) {
    PlayerData.SetSpawnerCount(1);
    PlayerData.SetCoin(16);
    Open();
    EXPECT_EQ("17", TextOf("SpawnerPriceText"));
    EXPECT_FALSE(Clickable());
    PlayerData.SetCoin(17);
    EXPECT_TRUE(Clickable());
}

// The grid fills in the same frame as the press, before any save has told the button.
TEST_F(SpawnerButtonTest, APressWithNoFreeSlotPaysNothing) {
    PlayerData.SetSpawnerCount(1);
    PlayerData.SetCoin(100);
    Open();
    Grid.Free = false;
    Tap("SpawnerButton");
    EXPECT_EQ(100, PlayerData.Coin());
    EXPECT_EQ(1, PlayerData.SpawnerCount());
    EXPECT_FALSE(Clickable());
}

TEST_F(SpawnerButtonTest, CompletingALevelStartsThePricesOver) {
    PlayerData.SetSpawnerCount(5);
    Open();
    EventBus.Fire(EventSystem::Events::OnLevelCompleted());
    EXPECT_EQ(0, PlayerData.SpawnerCount());
    EXPECT_EQ("0", TextOf("SpawnerPriceText"));

    // Also while the game panel is closed (the debug key completes a level from the start screen).
    PlayerData.SetSpawnerCount(4);
    Panels().Change(ViewTypes::MainPanel);
    EventBus.Fire(EventSystem::Events::OnLevelCompleted());
    EXPECT_EQ(0, PlayerData.SpawnerCount());
}

TEST_F(SpawnerButtonTest, APressDipsTheButtonAndBringsItBack) {
    Open();
    EXPECT_FLOAT_EQ(60.0f, ButtonY());
    Tap("SpawnerButton");
    EXPECT_LT(ButtonY(), 60.0f);
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(60.0f, ButtonY());
}

} // namespace
} // namespace UiTests
