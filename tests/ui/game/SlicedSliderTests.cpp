/*
 * Gives a slider a full length and a value, then reads the width of its rectangle. The value is
 * held between 0 and 1, multiplied by the length and rounded to a whole unit, while the height
 * stays as it was.
 */
#include "ui/game/SlicedSlider.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UiTests {
namespace {

using Game::UI::SlicedSlider;

TEST(SlicedSlider, TheWidthIsTheClampedValueOfTheFullLengthInWholeUnits) {
    Engine::World world;
    Engine::GameObject& canvas = world.CreateGameObject("Canvas", nullptr, false);
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    canvas.SetActive(true);

    struct Case {
        float Length;
        float Value;
        float Width;
    };
    // A value of 1.5 is cut to 1 and fills all 350 units, and -0.5 is raised to 0. For 0.0015 the
    // product is 0.525, which rounds up to 1. A value that is not a number gives an empty bar.
    const Case cases[] = {
        {350, 0.5f, 175},
        {350, 1.5f, 350},
        {350, -0.5f, 0},
        {350, 0.0015f, 1},
        {3, 0.5f, 2},
        {5, 0.5f, 2}, // 1.5 and 2.5 units: halves to even
        {350, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.Length) + " x " + std::to_string(row.Value));
        Engine::GameObject& bar = world.CreateGameObject("Bar", &canvas.GetTransform(), false);
        auto& rect = bar.AddComponent<Engine::UI::RectTransform>();
        // Both anchors are the same point, so the size equals the size delta and the canvas adds
        // nothing to the width.
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetSizeDelta({row.Length, 40});
        auto& slider = bar.AddComponent<SlicedSlider>(row.Length);
        bar.SetActive(true);
        slider.SetValue(row.Value);
        EXPECT_FLOAT_EQ(row.Width, rect.Size().x);
        EXPECT_FLOAT_EQ(40, rect.Size().y);
    }
}

TEST(SlicedSlider, ItsFullLengthIs350WhenMade) {
    EXPECT_FLOAT_EQ(350, SlicedSlider().ActualLength());
}

} // namespace
} // namespace UiTests
