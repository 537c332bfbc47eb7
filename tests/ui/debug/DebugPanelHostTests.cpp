// The debug panel as a tester meets it in the game: hidden until ten quick taps unlock its trigger, then pages of
// options with - and + buttons, toggles and action buttons, a close button, and the multiplier widgets at work.

#include "ui/debug/DebugPanelHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DebugSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/remote/IRemoteData.h"
#include "ui/debug/DebugPanel.h"

namespace UiTests {
namespace {

// Drives the panel through real pointer input and reads it back from the scene's objects by name.
// Host() is used where a test needs a state the buttons would take long to reach, or a value that
// is not shown as text.
class DebugPanelHostTest : public DebugSessionTest {
protected:
    void SetUp() override { Start(Options()); }

    Engine::GameObject* Find(std::string_view name) { return Session.World().ActiveScene().Find(name); }
    // False both for an object that does not exist and for one hidden by itself or by a parent, so
    // a test that expects false cannot tell these apart.
    bool Shown(std::string_view name) {
        Engine::GameObject* object = Find(name);
        return object && object->ActiveInHierarchy();
    }
    // A press and a release in the middle of the named element, a frame each, as the headless runner taps.
    void Tap(std::string_view name) {
        Engine::GameObject* object = Find(name);
        // A failed ASSERT leaves only this helper; the calling test goes on, and its later checks
        // may fail as a result.
        ASSERT_NE(nullptr, object) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is hidden";
        const Engine::Vector2 at = object->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        // The press and the release are queued a frame apart, so the game sees them as two
        // separate events. One tap therefore takes two frames.
        Session.World().GetInput().QueuePointerDown(at);
        Frames(1);
        Session.World().GetInput().QueuePointerUp(at);
        Frames(1);
    }
    std::string Text(std::string_view name) {
        Engine::GameObject* object = Find(name);
        const Engine::UI::Text* text = object ? object->GetComponent<Engine::UI::Text>() : nullptr;
        // A missing element gives a marker with its name, so the failed comparison says which one
        // was not found instead of crashing on null.
        return text ? text->GetText() : "<no text " + std::string(name) + ">";
    }
    void OpenPanel() {
        // Ten taps at two frames each take 20 frames, a third of a second at 60 frames a second,
        // which is quick enough to unlock the trigger.
        for (int i = 0; i < 10; ++i) {
            Tap("DebugActivationButton");
        }
        Tap("DebugPanelTrigger");
        ASSERT_TRUE(Host().IsOpen());
    }
};

TEST_F(DebugPanelHostTest, TenQuickTapsShowTheTriggerThatOpensThePanel) {
    EXPECT_FALSE(Shown("DebugPanelTrigger"));
    EXPECT_FALSE(Shown("DebugPanel"));
    for (int i = 0; i < 10; ++i) {
        Tap("DebugActivationButton");
    }
    // The ten taps only bring up the trigger; opening the panel takes a tap of its own.
    EXPECT_TRUE(Host().IsTriggerEnabled());
    EXPECT_FALSE(Host().IsOpen());

    Tap("DebugPanelTrigger");
    EXPECT_TRUE(Host().IsOpen());
    EXPECT_EQ("Core", Host().ShownPage());
    EXPECT_TRUE(Shown("DebugRun_ResetPrefs"));
    // This session runs on a store in memory, so the note beside the reset says that there is no
    // file to copy.
    EXPECT_EQ("the store has no file: nothing to copy", Text("DebugNote_ResetPrefs"));
    EXPECT_FALSE(Shown("DebugOption_CurrentLevel")) << "one page at a time";

    Tap("DebugPanelClose");
    EXPECT_FALSE(Host().IsOpen());
    // Closing the panel does not lock it again: the trigger stays, and no second round of ten taps
    // is needed.
    EXPECT_TRUE(Shown("DebugPanelTrigger"));
}

TEST_F(DebugPanelHostTest, TheStepButtonsStopAtTheEndsOfTheLevelRange) {
    OpenPanel();
    Tap("DebugTab_Level");
    EXPECT_EQ("1", Text("DebugValue_CurrentLevel"));
    Tap("DebugMinus_CurrentLevel");
    EXPECT_EQ("1", Text("DebugValue_CurrentLevel"));
    Tap("DebugPlus_CurrentLevel");
    Tap("DebugPlus_CurrentLevel");
    EXPECT_EQ("3", Text("DebugValue_CurrentLevel"));

    // Set behind the panel's back, which saves 97 taps from 3. The tap on + then has to stop at
    // 100, and the shown text has to catch up with a value it did not change itself.
    Host().GameOptions().SetCurrentLevel(100);
    Tap("DebugPlus_CurrentLevel");
    EXPECT_EQ(100, Host().GameOptions().CurrentLevel());
    EXPECT_EQ("100", Text("DebugValue_CurrentLevel")) << "the shown value follows the option";

    // Setting the number alone does not load anything; the Load button makes the jump.
    Host().GameOptions().SetCurrentLevel(6);
    Tap("DebugRun_Load");
    EXPECT_EQ("6", LevelId());
}

TEST_F(DebugPanelHostTest, TogglesFlipTheRemoteValuesAndActionButtonsRunTheirAction) {
    OpenPanel();
    Tap("DebugTab_Remote");
    EXPECT_EQ("true", Text("DebugToggle_IsAdsEnabledText"));
    Tap("DebugToggle_IsAdsEnabled");
    EXPECT_FALSE(DependencyInjection::DependencyContainer::Instance()
                     .Resolve<Game::Scripts::Core::Interfaces::IRemoteData>()
                     ->IsAdsEnabled());
    EXPECT_EQ("false", Text("DebugToggle_IsAdsEnabledText"));
    EXPECT_EQ("1,2,3,4,5,6,7,8,9,10,11,12,13,14", Text("DebugValue_LevelOrderByID"));

    Tap("DebugTab_Economy");
    // The amount is left at its starting value of 100, so losing from 40 stops at 0 and earning
    // then gives exactly 100.
    Player().SetCoin(40);
    Tap("DebugRun_LoseCoin");
    EXPECT_EQ(0, Player().Coin().get_si());
    EXPECT_EQ("never below 0", Text("DebugNote_LoseCoin"));
    Tap("DebugRun_EarnCoin");
    EXPECT_EQ(100, Player().Coin().get_si());
}

TEST_F(DebugPanelHostTest, AnOptionAddedWhileThePanelRunsAppearsAtTheNextOpening) {
    OpenPanel();
    int runs = 0;
    // Added while the panel is open, so its page is looked for only after closing and opening
    // again. Priority 5 puts "Tools" behind the other pages.
    Host().AddOption(Game::UI::Debug::DebugOption::Action("Extra", "Tools", 5, [&runs] { ++runs; }));
    Tap("DebugPanelClose");
    Tap("DebugPanelTrigger");
    EXPECT_EQ("Tools", Host().PageNames().back());
    Tap("DebugTab_Tools");
    Tap("DebugRun_Extra");
    EXPECT_EQ(1, runs);
    // Opening again must not list the pages that were already there a second time.
    EXPECT_EQ(1u, std::count(Host().PageNames().begin(), Host().PageNames().end(), "Core"));
}

TEST_F(DebugPanelHostTest, TheMultipliersPageShowsBothWidgetsAtWork) {
    OpenPanel();
    Tap("DebugTab_Multipliers");
    EXPECT_TRUE(Shown("DebugHorizontalMultiplier"));
    EXPECT_TRUE(Shown("DebugWheelMultiplier"));
    EXPECT_EQ("x2", Text("DebugHorizontalLabel_0"));
    EXPECT_EQ("x1.5", Text("DebugWheelLabel_3"));
    EXPECT_EQ("under the pointer: x2", Text("DebugWheelReading"));

    // 60 frames of 1/60 second each.
    Frames(60); // a second: the slider is half way, the wheel a quarter turn on
    EXPECT_EQ("under the pointer: x3", Text("DebugHorizontalReading"));
    EXPECT_EQ("under the pointer: x3", Text("DebugWheelReading"));

    // The slider is stopped before its pointer is placed, or the next frames would move it on from
    // 400. The ten frames that follow show that it stays there and reads x5.
    Set("HorizontalActive", false);
    Set("HorizontalPointerX", 400.0f);
    Frames(10);
    EXPECT_EQ(Game::UI::Debug::DebugValue(5.0f), Host().Options().Find("HorizontalMultiplier")->Get());
    Set("WheelActive", false);
    Set("WheelAngle", 300.0f);
    // No frame runs after the angle is set, so the reading has to follow from the angle at the
    // moment it is asked for.
    EXPECT_EQ(Game::UI::Debug::DebugValue(1.5f), Host().Options().Find("WheelMultiplier")->Get());

    Tap("DebugTab_Core"); // the widgets stop with their page
    EXPECT_FALSE(Shown("DebugHorizontalMultiplier"));
}

} // namespace
} // namespace UiTests
