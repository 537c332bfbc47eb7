// The two multiplier widgets: the slider's zones tile its range and its pointer sweeps back and forth; the wheel's
// pointer turns over its zones, keeps the last multiplier in a gap, and is set into a zone by its multiplier.

#include "ui/game/CircularMultiplierElement.h"
#include "ui/game/HorizontalMultiplierElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UiTests {
namespace {

using Game::UI::CircularMultiplierElement;
using Game::UI::CircularMultiplierSettings;
using Game::UI::HorizontalMultiplierElement;
using Game::UI::HorizontalMultiplierSettings;
using Game::UI::IMultiplierElement;
using Game::UI::MultiplierArea;
using Game::UI::MultiplierElementParts;

// Every multiplier a widget reported, in order.
struct Heard {
    std::vector<float> Multipliers;
    // The callback keeps a pointer to this Heard, so the Heard must stay in place for as long as
    // the element may still report.
    void Listen(IMultiplierElement& element) {
        element.SubscribeMultiplierChanged([this](float m) { Multipliers.push_back(m); });
    }
};

// Builds one widget at a time in its own world. Slider and Wheel both overwrite Arrow, so
// PointerAt and PointerTurnedTo act on the pointer of the widget built last.
class MultiplierElementTest : public ::testing::Test {
protected:
    // A widget object (inactive) with a pointer and one label per multiplier.
    MultiplierElementParts Parts(const std::vector<float>& multipliers, size_t labels) {
        MultiplierElementParts parts;
        Engine::GameObject& arrow = World.CreateGameObject("Arrow", nullptr, false);
        parts.arrow = &arrow.AddComponent<Engine::UI::RectTransform>();
        arrow.SetActive(true);
        for (size_t i = 0; i < labels; ++i) {
            Engine::GameObject& label = World.CreateGameObject("Label" + std::to_string(i));
            parts.multiplierTexts.push_back(&label.AddComponent<Engine::UI::Text>("unset"));
        }
        parts.multipliers = multipliers;
        return parts;
    }

    // The object stays inactive while the component is added, so its parts and settings are in
    // place before it is first enabled. Passing false for active leaves that first enable to the
    // test.
    HorizontalMultiplierElement& Slider(const std::vector<float>& multipliers,
                                        HorizontalMultiplierSettings settings = {}, bool active = true) {
        MultiplierElementParts parts = Parts(multipliers, multipliers.size());
        Labels = parts.multiplierTexts;
        Arrow = parts.arrow;
        Engine::GameObject& object = World.CreateGameObject("Slider", nullptr, false);
        auto& element = object.AddComponent<HorizontalMultiplierElement>(parts, settings);
        object.SetActive(active);
        return element;
    }

    // The wheel gets no labels and no multiplier list, because its multipliers come with the zones
    // in the settings. It is already active on return, so a listener added afterwards misses the
    // report made at the enable.
    CircularMultiplierElement& Wheel(std::vector<MultiplierArea> areas, float speed) {
        MultiplierElementParts parts = Parts({}, 0);
        Arrow = parts.arrow;
        CircularMultiplierSettings settings;
        settings.rotationSpeed = speed;
        settings.multiplierAreas = std::move(areas);
        Engine::GameObject& object = World.CreateGameObject("Wheel", nullptr, false);
        auto& element = object.AddComponent<CircularMultiplierElement>(parts, settings);
        object.SetActive(true);
        return element;
    }

    void PointerAt(float x) { Arrow->SetAnchoredPosition({x, 0}); }
    // The wheel's pointer is read by its turn about the z axis, in degrees, while the slider's is
    // read by its x position.
    void PointerTurnedTo(float degrees) {
        Arrow->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, degrees));
    }

    Engine::CapturingLogSink Log;
    Engine::World World;
    Engine::UI::RectTransform* Arrow = nullptr;
    std::vector<Engine::UI::Text*> Labels;
};

TEST_F(MultiplierElementTest, TheSliderZonesTileItsRangeAndABorderBelongsToTheLeftZone) {
    // Three multipliers share the 200 units from -100 to 100, so each zone is 66.667 wide and the
    // inner borders lie at -33.333 and 33.333.
    HorizontalMultiplierElement& slider = Slider({2, 3, 5}, {}, false);
    slider.GetGameObject().SetActive(true);
    slider.SetEnabled(false); // hold the pointer where the rows put it

    const std::vector<Engine::Vector2>& ranges = slider.MultiplierRanges();
    ASSERT_EQ(3u, ranges.size());
    EXPECT_EQ(-100, ranges[0].x);
    EXPECT_NEAR(-33.333f, ranges[0].y, 1e-3f);
    // Compared exactly: both zones must hold the same float for their border, or a pointer between
    // the two values would belong to neither.
    EXPECT_EQ(ranges[0].y, ranges[1].x);
    EXPECT_NEAR(33.333f, ranges[1].y, 1e-3f);
    EXPECT_EQ(100, ranges[2].y) << "the last zone reaches the end the pointer turns at";

    // The borders are taken from the slider itself, since a typed -33.333f could fall on either
    // side of the stored float.
    const float leftBorder = ranges[0].y;
    const float rightBorder = ranges[1].y;
    struct Row {
        float X;
        float Multiplier;
    };
    // A border reads as the zone on its left: leftBorder gives 2, while -33.3, just right of it,
    // gives 3. Both outer ends count as inside, and half a unit beyond them the slider falls back
    // to 1.
    const Row rows[] = {{-100, 2},        {-50, 2},    {leftBorder, 2}, {-33.3f, 3},  {0, 3},
                        {rightBorder, 3}, {33.34f, 5}, {100, 5},        {-100.5f, 1}, {100.5f, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.X);
        PointerAt(row.X);
        EXPECT_EQ(row.Multiplier, slider.GetMultiplier());
    }
    EXPECT_EQ("x2", Labels[0]->GetText());
    EXPECT_EQ("x3", Labels[1]->GetText());
    EXPECT_EQ("x5", Labels[2]->GetText());
}

TEST_F(MultiplierElementTest, LabelsUseTheShortestFormAndExtraLabelsKeepTheirText) {
    // Two multipliers meet three labels. The third label has nothing to show, so it keeps its text
    // and the mismatch is logged.
    MultiplierElementParts parts = Parts({1.5f, 10}, 3);
    Engine::GameObject& object = World.CreateGameObject("Slider", nullptr, false);
    object.AddComponent<HorizontalMultiplierElement>(parts, HorizontalMultiplierSettings{});
    object.SetActive(true);

    EXPECT_EQ("x1.5", parts.multiplierTexts[0]->GetText());
    EXPECT_EQ("x10", parts.multiplierTexts[1]->GetText());
    EXPECT_EQ("unset", parts.multiplierTexts[2]->GetText());
    EXPECT_TRUE(Log.Contains(Game::UI::MultiplierElement::LABELS_WITHOUT_MULTIPLIER));
}

TEST_F(MultiplierElementTest, ASliderWithoutMultipliersReadsOneEverywhere) {
    HorizontalMultiplierElement& slider = Slider({});
    // With no zones there is nothing to divide the range by or to look up, and the reading is the
    // same 1 that a pointer outside the range gets.
    EXPECT_TRUE(slider.MultiplierRanges().empty());
    for (const float x : {-100.0f, 0.0f, 100.0f}) {
        PointerAt(x);
        EXPECT_EQ(1, slider.GetMultiplier());
    }
}

// Over [-100, 100] at 100 units a second: x2 until -33.3, x3 until 33.3, x5 to the end, and back again.
TEST_F(MultiplierElementTest, TheSliderSweepsBackAndForthTellingEachChangeButNotTheStart) {
    HorizontalMultiplierSettings settings;
    settings.speed = 100;
    HorizontalMultiplierElement& slider = Slider({2, 3, 5}, settings);
    Heard heard;
    // The slider is already running when the listener joins, so the list holds only what the sweep
    // reports from here on.
    heard.Listen(slider);
    EXPECT_FLOAT_EQ(-100, Arrow->AnchoredPosition().x);
    EXPECT_TRUE(slider.IsActive());

    for (int i = 0; i < 80; ++i) { // 4 s: to the right end and back to the left end
        World.Step(0.05f);
    }
    // Going right, the pointer crosses into x3 after about 0.67 s and into x5 after 1.33 s. It
    // turns at 2 s and enters x3 again at 2.67 s and x2 at 3.33 s. The turn itself stays within x5
    // and adds no second 5.
    EXPECT_EQ((std::vector<float>{3, 5, 3, 2}), heard.Multipliers);

    slider.GetGameObject().SetActive(false);
    EXPECT_FALSE(slider.IsActive());
    // Moved off the left end by hand, so that the -100 read below can only come from the enable.
    PointerAt(50);
    slider.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(-100, Arrow->AnchoredPosition().x) << "every enable starts from the left end";
}

// A paused slider reads as not active, and holds its pointer until it plays again.
TEST_F(MultiplierElementTest, PausingTheSliderHoldsThePointerAndReadsAsInactive) {
    HorizontalMultiplierSettings settings;
    settings.speed = 100;
    HorizontalMultiplierElement& slider = Slider({2, 3, 5}, settings);
    // Half a second at 100 units a second brings the pointer to about -50, well away from where an
    // enable would put it.
    World.Step(0.5f);
    const float held = Arrow->AnchoredPosition().x;

    slider.SetIsActive(false);
    EXPECT_FALSE(slider.IsActive());
    World.Step(0.5f);
    EXPECT_FLOAT_EQ(held, Arrow->AnchoredPosition().x);

    slider.SetIsActive(true);
    EXPECT_TRUE(slider.IsActive());
    World.Step(0.1f);
    // Playing on continues from the held place. A restart from the left end would have reached
    // only about -90 in 0.1 s, which is less than the held position.
    EXPECT_GT(Arrow->AnchoredPosition().x, held);
}

TEST_F(MultiplierElementTest, TheWheelReadsTheZoneUnderThePointerAngle) {
    CircularMultiplierElement& wheel = Wheel({{2, 0, 90}, {1, 90, 360}}, 0);
    struct Row {
        float Degrees;
        float Multiplier;
    };
    // A zone includes its start but not its end, so 89.99 reads 2 and 90 reads 1. Angles are first
    // brought into one turn: 360 counts as 0 and gives 2, -30 counts as 330 and 450 as 90, and
    // both of those give 1.
    const Row rows[] = {{0, 2}, {45, 2}, {89.99f, 2}, {90, 1}, {180, 1}, {359.5f, 1}, {360, 2}, {-30, 1}, {450, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Degrees);
        PointerTurnedTo(row.Degrees);
        EXPECT_EQ(row.Multiplier, wheel.GetMultiplier());
    }
}

// 60 degrees a second from 0, frames of 0.25 s: 15, 30, ..., crossing 90 once on the way.
TEST_F(MultiplierElementTest, TheWheelTellsTheStartAndEachZoneItEnters) {
    CircularMultiplierElement& wheel = Wheel({{2, 0, 90}, {1, 90, 360}}, 60);
    Heard own;
    wheel.OnMultiplierChanged.AddListener([&own](float m) { own.Multipliers.push_back(m); });
    Heard shared;
    shared.Listen(wheel); // through the interface, as a screen that knows only IMultiplierElement would
    wheel.GetGameObject().SetActive(false);
    wheel.GetGameObject().SetActive(true); // the listeners hear the enable's report

    for (int i = 0; i < 8; ++i) {
        World.Step(0.25f);
    }
    EXPECT_NEAR(120, wheel.CurrentAngle(), 1e-3f);
    // The 2 comes from the enable, when the pointer stands at 0, and the 1 from reaching 90 on the
    // sixth step. The steps in between stay in one zone and report nothing.
    EXPECT_EQ((std::vector<float>{2, 1}), own.Multipliers);
    EXPECT_EQ(own.Multipliers, shared.Multipliers);

    wheel.SetIsActive(false);
    World.Step(0.25f);
    EXPECT_NEAR(120, wheel.CurrentAngle(), 1e-3f) << "held while not active";
}

TEST_F(MultiplierElementTest, InAGapTheWheelKeepsItsMultiplierAndSaysSoEveryFrame) {
    // No zone covers the angles from 90 up to 180. At 120 degrees a second a step of 0.25 s turns
    // the pointer by 30 degrees, so three steps land in that gap.
    CircularMultiplierElement& wheel = Wheel({{2, 0, 90}, {3, 180, 360}}, 120);
    Heard heard;
    heard.Listen(wheel);
    for (int i = 0; i < 2; ++i) {
        World.Step(0.25f); // 30, 60
    }
    // Drops what was logged earlier, so the exact comparison below sees only the messages of the
    // gap.
    Log.Clear();
    for (int i = 0; i < 3; ++i) {
        World.Step(0.25f); // 90, 120, 150: the gap
    }
    EXPECT_EQ(
        (std::vector<std::string>{"angle: 90 multiplier: 0", "angle: 120 multiplier: 0", "angle: 150 multiplier: 0"}),
        Log.Messages(Engine::LogLevel::Info));
    // The 0 in the messages is what the lookup found, not what the wheel now holds: it still holds
    // 2, and no listener is told of a change.
    EXPECT_EQ(2, wheel.CurrentMultiplier());
    EXPECT_TRUE(heard.Multipliers.empty());

    World.Step(0.25f); // 180
    EXPECT_EQ((std::vector<float>{3}), heard.Multipliers);
}

TEST_F(MultiplierElementTest, SetMultiplierTurnsThePointerIntoThatZoneOrSaysItIsNotThere) {
    CircularMultiplierElement& wheel = Wheel({{2, 0, 90}, {3, 90, 200}, {5, 200, 360}}, 0);
    // The test accepts any angle within the zone, and the repeats cover an angle that may differ
    // from call to call. The speed of 0 keeps the pointer where SetMultiplier put it.
    for (int i = 0; i < 20; ++i) {
        wheel.SetMultiplier(3);
        ASSERT_GE(wheel.CurrentAngle(), 90);
        ASSERT_LE(wheel.CurrentAngle(), 200);
        EXPECT_EQ(3, wheel.GetMultiplier());
    }
    const float angle = wheel.CurrentAngle();

    wheel.SetMultiplier(4);
    EXPECT_TRUE(Log.Contains("Multiplier 4 not found"));
    // Compared exactly, because a multiplier without a zone must leave the pointer untouched.
    EXPECT_EQ(angle, wheel.CurrentAngle());
}

} // namespace
} // namespace UiTests
