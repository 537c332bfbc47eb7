// Each step of a count shows its whole number through the format; these cases check that every write of the number
// or the label from elsewhere, and a new decimal separator, are seen at the next step.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "ui/game/HelperExtensions.h"
#include "ui/game/NumberAnimator.h"

namespace UiTests {
namespace {

using Game::UI::NumberAnimator;

constexpr float FRAME = 0.05f;

class NumberAnimatorStepTest : public ::testing::Test {
protected:
    NumberAnimatorStepTest() {
        Game::UI::HelperExtensions::SetDecimalSeparator(".");
        Label = &World.CreateGameObject("Label").AddComponent<Engine::UI::Text>("");
    }
    ~NumberAnimatorStepTest() override { Game::UI::HelperExtensions::SetDecimalSeparator(std::nullopt); }

    void Frame() { World.Step(FRAME); }
    std::string Shown() const { return Label->GetText(); }

    Engine::World World;
    Engine::UI::Text* Label = nullptr;
};

// 0 to 2 over 2 s: about twenty frames on each whole number. Current and the label follow the count every frame.
TEST_F(NumberAnimatorStepTest, ASlowCountShowsEachWholeNumberThroughTheFormatOnEveryFrame) {
    NumberAnimator animator(0, Label, "<{0}>");
    animator.UpdateValue(2, 2.0f, true);
    int framesOnOne = 0;
    for (int frame = 0; frame < 39; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(animator.Current().get_str(), Shown().substr(1, Shown().size() - 2));
        EXPECT_EQ('<', Shown().front());
        EXPECT_EQ('>', Shown().back());
        framesOnOne += animator.Current() == 1 ? 1 : 0;
    }
    EXPECT_GT(framesOnOne, 5);
    Frame();
    Frame();
    EXPECT_EQ("<2>", Shown());
    EXPECT_FALSE(animator.IsCounting());
}

// Between two steps on the same whole number something else writes Current, the label, or the separator; the next
// step shows the count's number through the format again, as the count always has.
TEST_F(NumberAnimatorStepTest, AStepOnTheSameNumberSeesWritesMadeSinceTheLastStep) {
    struct Case {
        const char* name;
        void (*meddle)(NumberAnimator&, Engine::UI::Text&);
        const char* expected;
    };
    const Case cases[] = {
        {"a jump in the compact format alone", [](NumberAnimator& a, Engine::UI::Text&) { a.SetCurrent(7); }, "<1.5K>"},
        {"a formatted jump", [](NumberAnimator& a, Engine::UI::Text&) { a.SetCurrent(9, true); }, "<1.5K>"},
        {"the label written directly", [](NumberAnimator&, Engine::UI::Text& label) { label.SetText("other"); },
         "<1.5K>"},
        {"a new decimal separator",
         [](NumberAnimator&, Engine::UI::Text&) { Game::UI::HelperExtensions::SetDecimalSeparator(","); }, "<1,5K>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::UI::HelperExtensions::SetDecimalSeparator(".");
        NumberAnimator animator(1500, Label, "<{0}>");
        animator.UpdateValue(1501, 10.0f, true); // 1,500 for many frames
        Frame();
        ASSERT_EQ(1500, animator.Current());
        ASSERT_EQ("<1.5K>", Shown());
        c.meddle(animator, *Label);
        Frame();
        EXPECT_EQ(1500, animator.Current());
        EXPECT_EQ(c.expected, Shown());
    }
}

} // namespace
} // namespace UiTests
