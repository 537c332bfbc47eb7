// The debug options over the running game: the jump to a level, the level order and its loop edited live, the coin
// and gem buttons, and the remote values read and written at the moment of use.

#include "ui/debug/DebugOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugSession.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "data/records/BreakableStateContainer.h"
#include "game/stones/IBreakable.h"
#include "services/remote/IRemoteData.h"

namespace UiTests {
namespace {

using Game::UI::Debug::DebugOptionList;
using Game::UI::Debug::DebugOptions;

class DebugOptionsTest : public DebugSessionTest {
protected:
    void SetUp() override { Start(Options()); }

    // Resolved anew at each call, so a test reads the same object the running game uses and not a
    // copy kept from earlier.
    Game::Scripts::Core::Interfaces::IRemoteData& Remote() {
        return *DependencyInjection::DependencyContainer::Instance()
                    .Resolve<Game::Scripts::Core::Interfaces::IRemoteData>();
    }
};

// The level is changed before the panel is touched, so CurrentLevel still has its own starting
// value of 1. Opening the panel ties the options to the game and brings the 4 over.
TEST_F(DebugOptionsTest, CurrentLevelFollowsThePlayersLevelWhenThePanelIsFirstUsed) {
    Player().SetLevel(4);
    EXPECT_EQ(1, Host().GameOptions().CurrentLevel()) << "the options are tied to the game at their first use";
    Host().Open();
    EXPECT_EQ(4, Host().GameOptions().CurrentLevel());
    EXPECT_EQ((std::vector<std::string>{"Core", "Level", "Economy", "Remote", "Multipliers"}), Host().PageNames());
}

TEST_F(DebugOptionsTest, LoadJumpsToCurrentLevelAndBuildsThatLevel) {
    JumpTo(7);
    EXPECT_EQ(7, Player().Level());
    EXPECT_EQ("7", LevelId());
    EXPECT_EQ(14u, LevelListIds().size());

    // A value past the range is held to it and still counts as taken; otherwise Set itself would
    // fail the test.
    Set("CurrentLevel", 250); // the panel's range ends at 100
    EXPECT_EQ(DebugOptions::MAX_LEVEL, Host().GameOptions().CurrentLevel());
}

// A jump leaves the level it came from behind: a saved stone state is not laid over the level jumped to.
TEST_F(DebugOptionsTest, LoadStartsTheLevelFromItsBeginning) {
    JumpTo(2);
    ASSERT_FALSE(Levels().Breakables().empty());
    Game::Scripts::Core::Models::BreakableInfo stone = Levels().Breakables().front()->BreakableInfo();
    const float whole = stone.breakableStats.Health;
    // Half of the health must differ from the whole, or the check after the second jump would
    // prove nothing.
    ASSERT_GT(whole, 1);

    stone.breakableStats.Health = whole / 2;
    Game::Scripts::Core::Models::BreakableStateContainer saved;
    // A saved state with just the one damaged stone, as if the player had left the level half way
    // through it.
    saved.BreakableState = Game::Scripts::Core::Models::BreakableState{{stone}};
    Player().SetBreakableStateContainer(saved);

    // The same level again, so the saved stone belongs to it and would come back with half its
    // health if the jump kept the state.
    JumpTo(2);
    EXPECT_EQ(whole, Levels().Breakables().front()->BreakableInfo().breakableStats.Health);
    EXPECT_FALSE(Player().BreakableStateContainer().BreakableState.has_value());
}

// The expected levels follow (level - start) % (14 - start + 1) + start. With a start of 2, level
// 15 gives 13 % 13 + 2 = 2; with a start of 5 it gives 10 % 10 + 5 = 5, and level 25 gives 20 % 10
// + 5 = 5 again.
TEST_F(DebugOptionsTest, EditingLoopStartLevelChangesWhereTheLevelListLoops) {
    JumpTo(15); // 14 levels, looping from 2: level 15 plays the second
    EXPECT_EQ("2", LevelId());

    Set("LoopStartLevel", 5);
    EXPECT_EQ(5, Remote().LoopStartLevel());
    JumpTo(15);
    EXPECT_EQ("5", LevelId());
    JumpTo(24); // (24 - 5) % 10 + 5
    EXPECT_EQ("14", LevelId());
    JumpTo(25);
    EXPECT_EQ("5", LevelId());
}

TEST_F(DebugOptionsTest, LoadRebuildsTheLevelListFromTheEditedOrder) {
    Set("LevelOrderByID", std::string("3,1,3"));
    // The level number is a place in the list, not an id: place 3 of "3,1,3" holds "3", and place
    // 2 holds "1".
    JumpTo(3);
    EXPECT_EQ((std::vector<std::string>{"3", "1", "3"}), LevelListIds()) << "an id named twice comes twice";
    EXPECT_EQ("3", LevelId());
    JumpTo(2);
    EXPECT_EQ("1", LevelId());
}

TEST_F(DebugOptionsTest, AnOrderThatNamesNoLevelOrNoneAtAllKeepsTheLevelList) {
    Set("LevelOrderByID", std::string(""));
    JumpTo(4);
    EXPECT_EQ(14u, LevelListIds().size());
    EXPECT_EQ("4", LevelId());

    // Although the text has a 1 in it, all 14 levels stay. The order is quoted in the log after
    // the message, and the jump goes on with the old list.
    Set("LevelOrderByID", std::string("99, 1"));
    JumpTo(5);
    EXPECT_EQ(14u, LevelListIds().size());
    EXPECT_EQ("5", LevelId()) << "the jump still happens";
    EXPECT_TRUE(Log.Contains(std::string(DebugOptions::NO_LEVEL_IN_ORDER) + "\"99, 1\""));
}

TEST_F(DebugOptionsTest, LoseCoinNeverTakesTheBalanceBelowZero) {
    struct Row {
        int Coin;
        int Amount;
        int After;
    };
    // Below, at and above the amount, then the two zero cases: 250 - 100 leaves 150, while 40 -
    // 100 would be -60 and leaves 0.
    const Row rows[] = {{40, 100, 0}, {100, 100, 0}, {250, 100, 150}, {40, 0, 40}, {0, 100, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Coin) + " - " + std::to_string(row.Amount));
        // Each row sets both the balance and the amount, so no row depends on what the one before
        // it left.
        Player().SetCoin(row.Coin);
        Set("CoinChangeAmount", row.Amount);
        Run("LoseCoin");
        EXPECT_EQ(row.After, Player().Coin().get_si());
    }
    Set("CoinChangeAmount", -100); // the amount is never below 0, so EarnCoin cannot take coin away either
    EXPECT_EQ(0, Host().GameOptions().CoinChangeAmount());
}

// Only EarnCoin uses the amount set here: 5 + 300 = 305. AddCurrency adds a fixed 100,000,000 and
// AddDiamond a fixed 50, so 1 becomes 51.
TEST_F(DebugOptionsTest, TheCoinAndGemButtonsAddTheirAmounts) {
    Player().SetCoin(5);
    Player().SetDiamond(1);
    Set("CoinChangeAmount", 300);
    Run("EarnCoin");
    EXPECT_EQ(305, Player().Coin().get_si());
    Run("AddCurrency");
    EXPECT_EQ(100'000'305, Player().Coin().get_si());
    Run("AddDiamond");
    EXPECT_EQ(51, Player().Diamond().get_si());
}

TEST_F(DebugOptionsTest, RemoteValuesAreReadAndWrittenOnTheRemoteDataLive) {
    // The options are tied to the game only at first use, and Options() is read directly below, so
    // the tie is made here first.
    Host().EnsureInitialized();
    const DebugOptionList& options = Host().Options();
    EXPECT_EQ(12u, options.InCategory("Remote").size());
    EXPECT_EQ(Game::UI::Debug::DebugValue(true), options.Find("IsAdsEnabled")->Get());

    Set("IsAdsEnabled", false);
    Set("InterstitialFreeTime", 5);
    Set("TestFloat", 0.5f);
    // Read from the remote data itself and not through the options, which shows that the writes
    // went all the way through.
    EXPECT_FALSE(Remote().IsAdsEnabled());
    EXPECT_EQ(5, Remote().InterstitialFreeTime());
    EXPECT_FLOAT_EQ(0.5f, Remote().TestFloat());
}

// Remote data that takes no writes still shows its values; they can only be read.
TEST(DebugOptions, RemoteDataWithoutSettersGivesValuesThatCanOnlyBeRead) {
    // Overrides the getters and no setter, so a write meets whatever the interface does by
    // default. Each getter returns a fixed value that the options can be compared with.
    struct FixedRemoteData final : Game::Scripts::Core::Interfaces::IRemoteData {
        void Initialize(std::function<void()>) override {}
        bool IsDebug() const override { return false; }
        int32_t FirstInterstitialShowLevel() const override { return 3; }
        std::string LevelOrderByID() const override { return "2,1"; }
        int32_t LoopStartLevel() const override { return 1; }
        float TestFloat() const override { return 1; }
        bool ShouldScaleUp() const override { return false; }
        bool IsAdsEnabled() const override { return true; }
        int32_t InterstitialFreeTime() const override { return 1; }
        int32_t FirstInterstitialShowInterval() const override { return 1; }
        int32_t RewardedIntervalTime() const override { return 1; }
        int32_t InterstitialIntervalTime() const override { return 1; }
        bool IsBannerEnabled() const override { return true; }
    } remote;
    // Declared before the options built on it, so it is destroyed after them.
    DebugOptionList list;
    DebugOptions options(list);
    // Ties the options to this remote data alone; no game session runs in this test.
    options.CopyDataFrom(remote);
    EXPECT_EQ(12u, list.InCategory("Remote").size());
    EXPECT_EQ(Game::UI::Debug::DebugValue(int32_t{3}), list.Find("FirstInterstitialShowLevel")->Get());
    EXPECT_EQ(Game::UI::Debug::DebugValue(std::string("2,1")), list.Find("LevelOrderByID")->Get());
    std::string error;
    EXPECT_FALSE(list.SetValue("LoopStartLevel", int32_t{2}, error));
    EXPECT_EQ("\"LoopStartLevel\" can only be read", error);
}

// No session is started, so the options have no player or levels to act on. CurrentLevel still
// works because its value is held by the options themselves.
TEST(DebugOptions, BeforeInitializeOnlyTheValuesAndTheResetWork) {
    Engine::CapturingLogSink log;
    DebugOptionList list;
    DebugOptions options(list);
    list.AddContainer(options);
    std::string error;
    EXPECT_TRUE(list.SetValue("CurrentLevel", int32_t{9}, error));
    EXPECT_EQ(9, options.CurrentLevel());
    for (const char* action : {"Load", "EarnCoin", "LoseCoin", "AddCurrency", "AddDiamond"}) {
        SCOPED_TRACE(action);
        // Cleared for each action, so the message found must come from this one and not from the
        // action before it.
        log.Clear();
        // Run returns true because the action was found and called; that it could do nothing shows
        // only in the log.
        EXPECT_TRUE(list.Run(action, error));
        EXPECT_TRUE(log.Contains(DebugOptions::NOT_INITIALIZED));
    }
}

} // namespace
} // namespace UiTests
