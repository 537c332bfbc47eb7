#include "ui/game/CurrencyElement.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pool/BasicPoolObject.h"
#include "core/pool/Pool.h"
#include "data/player/PrefKeys.h"
#include "engine/core/Transform.h"
#include "ui/game/LevelEndParams.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

namespace Events = EventSystem::Events;
using Quill::Navigation::ViewTypes;

constexpr Engine::Vector3 STONE_ON_SCREEN{540, 900, 0};
constexpr float WHOLE_FLIGHT = 2.2f; // the last of three icons lands after 0.15 + 0.5 + 0.2 + 1 s

class CurrencyElementTest : public GameUiTest {
protected:
    CurrencyElementTest() { Panels().Change(ViewTypes::GamePanel); }

    PoolSystem::Pool<PoolSystem::BasicPoolObject>& IconPool(const char* id) {
        return *Container.Resolve<PoolSystem::Pool<PoolSystem::BasicPoolObject>>(id);
    }
    void FireGems(int32_t gems, int32_t icons) {
        EventBus.Fire(Events::OnMoveRewardsDiamond(STONE_ON_SCREEN, gems, icons, [this] { ++Completions; }));
    }
    // Frames until the first gem icon lands, at most the whole flight; the seconds waited.
    float UntilFirstGemLands() {
        float waited = 0;
        while (Counts.GemCollected == 0 && waited < WHOLE_FLIGHT) {
            Frame();
            waited += 0.05f;
        }
        return waited;
    }
    bool GemCounterCounts() { return Ui.currencyElement->DiamondAnimator()->IsCounting(); }

    int Completions = 0;
};

TEST_F(CurrencyElementTest, TheCountersShowTheStoredBalancesWhenShown) {
    PlayerData.SetCoin(1500);
    PlayerData.SetDiamond(mpz_class("2500000000000000000"));
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_EQ("1.5K", TextOf("CoinText"));
    EXPECT_EQ("2500QT", TextOf("GemText"));
}

TEST_F(CurrencyElementTest, ABalanceChangePulsesTheIconAndCountsTheLabel) {
    PlayerData.SetCoin(800);
    Frame();
    Frame();
    Engine::Transform& icon = Find("CoinIcon").GetTransform();
    EXPECT_GT(icon.LocalScale().x, 1.0f);
    const int64_t midway = std::stoll(TextOf("CoinText"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 800);

    Wait(0.5f);
    EXPECT_EQ("800", TextOf("CoinText"));
    EXPECT_FLOAT_EQ(1.0f, icon.LocalScale().x);
}

TEST_F(CurrencyElementTest, ABalancePastTheCountedRangeIsShownWithoutCounting) {
    PlayerData.SetCoin(mpz_class("3000000000"));
    EXPECT_EQ("3B", TextOf("CoinText"));
}

// The gems are stored as the stone breaks; the counter counts up when the first icon lands.
TEST_F(CurrencyElementTest, GemsAreStoredAtOnceAndCountedWhenTheFirstIconLands) {
    FireGems(3, 3);

    EXPECT_EQ(3, PlayerData.Diamond());
    EXPECT_EQ(DataTests::Stored(std::string("3")), At(Game::Scripts::Core::Models::PrefKeys::Diamond));
    EXPECT_EQ(3u, IconPool("diamond").ActiveCount());
    EXPECT_EQ("0", TextOf("GemText"));

    const float landed = UntilFirstGemLands();
    EXPECT_NEAR(1.75f, landed, 0.06f); // 0.05 + 0.5 + 0.2 + 1 s for the first icon
    EXPECT_EQ(1, Counts.GemCollected);
    EXPECT_TRUE(GemCounterCounts());
    EXPECT_EQ(0, Completions);

    Wait(WHOLE_FLIGHT - landed + 0.6f);
    EXPECT_EQ("3", TextOf("GemText"));
    EXPECT_EQ(3, Counts.CoinSpawned);
    EXPECT_EQ(3, Counts.GemCollected);
    EXPECT_EQ(1, Counts.CoinCollected); // once, at the last icon
    EXPECT_EQ(1, Completions);
    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
    EXPECT_EQ(3, PlayerData.Diamond()); // credited once
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(CurrencyElementTest, TheIconsFlyFromTheStoneToTheGemIcon) {
    FireGems(1, 1);
    const Engine::Transform& gemIcon = Find("GemIcon").GetTransform();
    ASSERT_EQ(1u, gemIcon.ChildCount()); // the flying icon rides on the counter's icon
    Engine::GameObject* icon = &gemIcon.GetChild(0).GetGameObject();
    const auto screen = [icon] { return icon->GetComponent<Engine::UI::RectTransform>()->ScreenPosition(); };
    EXPECT_NEAR(STONE_ON_SCREEN.x, screen().x, 0.01f);
    EXPECT_NEAR(STONE_ON_SCREEN.y, screen().y, 0.01f);
    const Engine::Vector2 target = Find("GemIcon").GetComponent<Engine::UI::RectTransform>()->ScreenPosition();
    const float start = (target - Engine::Vector2{STONE_ON_SCREEN.x, STONE_ON_SCREEN.y}).Magnitude();

    Wait(0.55f); // spread by at most 100 units each way, then waiting to fly in
    EXPECT_LE((screen() - Engine::Vector2{STONE_ON_SCREEN.x, STONE_ON_SCREEN.y}).Magnitude(), 142.0f);
    Wait(1.05f); // nearly in
    EXPECT_LT((target - screen()).Magnitude(), 0.3f * start);
    Wait(0.2f);
    EXPECT_EQ(0u, gemIcon.ChildCount()); // landed and back under its pool
}

TEST_F(CurrencyElementTest, ARewardOfNoIconsFliesNothingCreditsNothingAndNeverCompletes) {
    FireGems(2, 0);
    Wait(WHOLE_FLIGHT);
    EXPECT_EQ(0, PlayerData.Diamond());
    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
    EXPECT_EQ(0, Completions);
    EXPECT_EQ("0", TextOf("GemText"));
}

TEST_F(CurrencyElementTest, AOneIconRewardCountsAndCompletesOnTheSameArrival) {
    FireGems(2, 1);
    UntilFirstGemLands();
    EXPECT_TRUE(GemCounterCounts());
    EXPECT_EQ(1, Completions);
    EXPECT_EQ(1, Counts.GemCollected);
    Wait(0.6f);
    EXPECT_EQ("2", TextOf("GemText"));
}

TEST_F(CurrencyElementTest, ACoinRewardIsStoredAtOnceAndCountedOnArrival) {
    EventBus.Fire(Events::OnMoveRewards(STONE_ON_SCREEN, 250, 2, [this] { ++Completions; }));
    EXPECT_EQ(250, PlayerData.Coin());
    EXPECT_EQ(2u, IconPool("coin").ActiveCount());
    EXPECT_EQ("0", TextOf("CoinText"));
    Wait(WHOLE_FLIGHT + 0.6f);
    EXPECT_EQ("250", TextOf("CoinText"));
    EXPECT_EQ(3, Counts.CoinCollected); // a landing each, and once more for the reward at the last
    EXPECT_EQ(1, Completions);
}

// A level change returns every pooled object and reopens the game panel while the icons are on their way.
TEST_F(CurrencyElementTest, GemsSurviveALevelChangeDuringTheFlight) {
    FireGems(3, 3);
    Wait(0.7f);

    Pools->RecycleAll();
    Panels().Change(ViewTypes::GamePanel);

    EXPECT_EQ(3, PlayerData.Diamond());
    EXPECT_EQ("3", TextOf("GemText")); // shown at once: nothing is on its way any more
    EXPECT_EQ(1, Completions);
    Wait(WHOLE_FLIGHT);
    EXPECT_EQ(3, PlayerData.Diamond());
    EXPECT_EQ("3", TextOf("GemText"));
    EXPECT_EQ(1, Completions);
    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

// The level-end panel replaces the game panel without a level load: the icons go back to their pool all the same.
TEST_F(CurrencyElementTest, IconsInFlightGoBackToTheirPoolWhenTheCountersClose) {
    FireGems(2, 2);
    Wait(0.3f);
    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(true, 0));

    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
    EXPECT_EQ(2u, IconPool("diamond").InactiveCount());
    EXPECT_EQ(2, PlayerData.Diamond());
    EXPECT_EQ(1, Completions);

    Panels().Change(ViewTypes::GamePanel);
    EXPECT_EQ("2", TextOf("GemText"));
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

// The pools gave their icons back (a level disposed) and the next reward takes them again mid-flight.
TEST_F(CurrencyElementTest, ANewRewardTakingBackIconsOfAnUnfinishedOneEndsTheOldOne) {
    FireGems(2, 2);
    Wait(0.3f);
    Pools->RecycleAll();
    int laterCompletions = 0;
    EventBus.Fire(Events::OnMoveRewardsDiamond(STONE_ON_SCREEN, 1, 2, [&] { ++laterCompletions; }));
    EXPECT_EQ(1, Completions); // the first reward ended when its icons were taken

    Wait(WHOLE_FLIGHT + 0.6f);
    EXPECT_EQ(1, laterCompletions);
    EXPECT_EQ(3, PlayerData.Diamond());
    EXPECT_EQ("3", TextOf("GemText"));
    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(CurrencyElementTest, ARewardWhileTheCountersAreClosedIsCreditedAndCompletesAtOnce) {
    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(true, 0));
    FireGems(3, 3);
    EXPECT_EQ(3, PlayerData.Diamond());
    EXPECT_EQ(1, Completions);
    EXPECT_EQ(0u, IconPool("diamond").ActiveCount());
}

TEST_F(CurrencyElementTest, ANegativeRewardIsRefusedWithAWarning) {
    PlayerData.SetDiamond(5);
    FireGems(-4, 1);
    Wait(WHOLE_FLIGHT);
    EXPECT_EQ(5, PlayerData.Diamond());
    EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Warning).size());
    EXPECT_EQ(1, Completions);
}

} // namespace
} // namespace UiTests
