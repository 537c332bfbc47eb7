/*
 * Taps the button with queued pointer events and watches three effects: its running tap count, an
 * Info log entry reading "Activate", and the debug host's enable counter. The gap between taps is
 * the variable, because it decides whether the count grows towards ten or starts over.
 */
#include "ui/game/DebugActivationButton.h"

#include <gtest/gtest.h>

#include "core/routines/RoutineController.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

class DebugActivationButtonTest : public GameUiTest {
protected:
    // count taps on the button, one per frame of `gap` seconds.
    void Taps(int count, float gap = 0.05f) {
        // Read once before the loop, so later taps reach the same spot even after the button has
        // hidden itself.
        const Engine::Vector2 at = ScreenRect("DebugActivationButton").Center();
        for (int i = 0; i < count; ++i) {
            World.GetInput().QueuePointerDown(at);
            World.GetInput().QueuePointerUp(at);
            Wait(gap);
        }
    }
    int32_t TapCount() const { return Ui.debugActivationButton->TapCount(); }
    size_t Activations() const {
        return static_cast<size_t>(std::count(log.Entries().begin(), log.Entries().end(),
                                              Engine::LogEntry{Engine::LogLevel::Info, "Activate"}));
    }
};

TEST_F(DebugActivationButtonTest, NineFastTapsThenAPauseStartCountingAgain) {
    Taps(9);
    EXPECT_EQ(9, TapCount());
    EXPECT_TRUE(RoutineSystem::RoutineController::IsRoutineRunning("TapRoutine"));

    // With the 0.05 s after the ninth tap, about 0.25 s now pass without one.
    Wait(0.2f);
    EXPECT_EQ(0, TapCount());
    EXPECT_FALSE(RoutineSystem::RoutineController::IsRoutineRunning("TapRoutine"));

    // Eighteen taps in all: a count that outlived the pause would have passed ten here.
    Taps(9);
    EXPECT_EQ(0u, Activations());
    EXPECT_EQ(0, DebugHost.TriggerEnabled);
    EXPECT_TRUE(IsActive("DebugActivationButton"));
}

TEST_F(DebugActivationButtonTest, TenFastTapsUnlockTheDebugPanelOnceAndHideTheButton) {
    Taps(10);

    EXPECT_EQ(1u, Activations());
    EXPECT_EQ(1, DebugHost.TriggerEnabled);
    EXPECT_FALSE(IsActive("DebugActivationButton"));

    Taps(12); // the spot is open ground now
    EXPECT_EQ(1, DebugHost.TriggerEnabled);
}

TEST_F(DebugActivationButtonTest, TapsFurtherApartThanTheIntervalNeverUnlock) {
    Taps(15, 0.25f);

    EXPECT_LE(TapCount(), 1);
    EXPECT_EQ(0, DebugHost.TriggerEnabled);
    EXPECT_TRUE(IsActive("DebugActivationButton"));
}

// Game time counts: at time scale 0 no pause ever ends, and the taps go on adding up.
TEST_F(DebugActivationButtonTest, TheIntervalIsMeasuredInGameTime) {
    World.GetTime().SetTimeScale(0);
    // The gap is twice the 0.25 s that keeps the count at one or less at normal speed.
    Taps(10, 0.5f);

    EXPECT_EQ(1, DebugHost.TriggerEnabled);
}

} // namespace
} // namespace UiTests
