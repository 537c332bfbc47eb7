/*
 * Steps a small world in which a NumberAnimator counts a label from one number to another, and
 * compares the label's text with the animator's current value. UpdateValue starts a count that
 * moves on with the world's steps, or shows the number at once when it is too large to be counted.
 * A new value replaces a running count, and the loss of the label or the animator ends it.
 */
#include "ui/game/NumberAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "ui/game/HelperExtensions.h"

namespace UiTests {
namespace {

using Game::UI::NumberAnimator;

class NumberAnimatorTest : public ::testing::Test {
protected:
    // The separator is shared by the whole program, so it is fixed here for texts such as 16.8M
    // and reset in the destructor, or later tests would inherit it.
    NumberAnimatorTest() {
        Game::UI::HelperExtensions::SetDecimalSeparator(".");
        Label = &World.CreateGameObject("Label").AddComponent<Engine::UI::Text>("");
    }
    ~NumberAnimatorTest() override { Game::UI::HelperExtensions::SetDecimalSeparator(std::nullopt); }

    void Frames(int count, float seconds = 0.05f) {
        for (int i = 0; i < count; ++i) {
            World.Step(seconds);
        }
    }
    std::string Shown() const { return Label->GetText(); }

    Engine::World World;
    Engine::UI::Text* Label = nullptr;
};

TEST_F(NumberAnimatorTest, ItShowsItsFirstValueAndCountsToTheNextOverTheDuration) {
    NumberAnimator animator(500, Label);
    EXPECT_EQ("500", Shown());

    animator.UpdateValue(900, 0.5f, true);
    Frames(4); // 0.2 s of 0.5
    const int64_t midway = std::stoll(Shown());
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 900);
    EXPECT_TRUE(animator.IsCounting());

    // Eleven frames make 0.55 s, just past the duration of 0.5 s.
    Frames(7);
    EXPECT_EQ("900", Shown());
    EXPECT_EQ(900, animator.Current());
    EXPECT_FALSE(animator.IsCounting());
}

// A float holds 16,777,217 as 16,777,216; the count still ends on the value it was asked for.
TEST_F(NumberAnimatorTest, ACountEndsOnTheExactTarget) {
    NumberAnimator animator(0, Label);
    animator.UpdateValue(16777217, 0.1f, true);
    Frames(4);
    EXPECT_EQ(16777217, animator.Current());
    EXPECT_EQ("16.8M", Shown());
}

TEST_F(NumberAnimatorTest, ATargetPastTheCountedRangeIsShownAtOnce) {
    NumberAnimator animator(0, Label);
    // This is one more than the largest signed 32-bit integer. No frame is run before the check,
    // so the text must come from the call itself.
    animator.UpdateValue(mpz_class("2147483648"), 0.5f, true);
    EXPECT_EQ("2.1B", Shown());
    EXPECT_FALSE(animator.IsCounting());
}

// The jump used to leave the running count alive, which went on writing its smaller values over it.
TEST_F(NumberAnimatorTest, AJumpPastTheCountedRangeEndsACountStillRunning) {
    NumberAnimator animator(mpz_class("2000000000"), Label);
    animator.UpdateValue(mpz_class("2100000000"), 0.5f, true);
    Frames(2);
    animator.UpdateValue(mpz_class("5000000000"), 0.5f, true);
    // Twelve frames are 0.6 s, enough for the first count to have reached 2.1 billion had it gone
    // on.
    Frames(12);
    EXPECT_EQ("5B", Shown());
    EXPECT_EQ(mpz_class("5000000000"), animator.Current());
}

TEST_F(NumberAnimatorTest, ANewCountTakesOverFromTheValueShown) {
    NumberAnimator animator(0, Label);
    animator.UpdateValue(1000, 0.5f, true);
    Frames(5);
    const mpz_class shown = animator.Current();
    animator.UpdateValue(200, 0.5f, true);
    Frames(1);
    // The old count was still rising towards 1000, so a lower value after one frame shows that the
    // new one has taken over.
    EXPECT_LT(animator.Current(), shown);
    Frames(12);
    EXPECT_EQ("200", Shown());
}

TEST_F(NumberAnimatorTest, AFormatFramesTheCountedValuesButNotAJump) {
    NumberAnimator animator(0, Label, "x{0}!");
    // Given a second argument, even false, SetCurrent puts the number through the format. Given
    // the value alone, as below, it writes the bare number.
    animator.SetCurrent(1500, false);
    EXPECT_EQ("x1.5K!", Shown());
    animator.UpdateValue(20, 0.1f, false);
    Frames(4);
    EXPECT_EQ("x20!", Shown());
    animator.SetCurrent(7);
    EXPECT_EQ("7", Shown());
}

TEST_F(NumberAnimatorTest, ACountDiesQuietlyWithItsLabelOrItsAnimator) {
    auto animator = std::make_unique<NumberAnimator>(0, Label);
    animator->UpdateValue(100, 0.5f, true);
    animator.reset();
    Frames(12); // no step reaches the animator that is gone

    NumberAnimator second(0, Label);
    second.UpdateValue(100, 0.5f, true);
    // The animator outlives its label here, the reverse of the case above, and its count must stop
    // instead of running on without a text to write to.
    World.Destroy(Label->GetGameObject());
    Frames(12);
    EXPECT_FALSE(second.IsCounting());
}

} // namespace
} // namespace UiTests
