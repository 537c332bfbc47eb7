#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

namespace {

using Engine::Ease;
using Engine::EaseParameters;
using Engine::EaseValue;
using Curve = std::function<double(double)>;

constexpr double PI = 3.14159265358979323846;
constexpr std::array<double, 5> TIMES = {0, 0.25, 0.5, 0.75, 1};

// The textbook curves over normalised time, in double precision. Each family is written as its "in" curve; the
// "out" curve is the in curve mirrored, and the "in-out" curve the in curve squeezed into each half and mirrored
// into the second, as the curves are defined.
Curve OutOf(Curve in) {
    return [in](double x) { return 1 - in(1 - x); };
}
Curve InOutOf(Curve in) {
    return [in](double x) { return x < 0.5 ? in(2 * x) / 2 : 1 - in(2 - 2 * x) / 2; };
}

double InSine(double x) {
    return 1 - std::cos(x * PI / 2);
}
double InExpo(double x) {
    return x == 0 ? 0 : std::pow(2, 10 * (x - 1));
}
double InCirc(double x) {
    return 1 - std::sqrt(1 - x * x);
}
Curve InPower(int power) {
    return [power](double x) { return std::pow(x, power); };
}
Curve InBack(double overshoot) {
    return [overshoot](double x) { return x * x * ((overshoot + 1) * x - overshoot); };
}
// Period as a fraction of the duration.
Curve InElastic(double amplitude, double period) {
    return [amplitude, period](double x) {
        if (x == 0 || x == 1) {
            return x;
        }
        const double a = std::max(amplitude, 1.0);
        const double shift = amplitude < 1 ? period / 4 : period / (2 * PI) * std::asin(1 / a);
        return -a * std::pow(2, 10 * (x - 1)) * std::sin((x - 1 - shift) * 2 * PI / period);
    };
}
double OutBounce(double x) {
    const double n = 7.5625;
    const double d = 2.75;
    if (x < 1 / d) {
        return n * x * x;
    }
    if (x < 2 / d) {
        x -= 1.5 / d;
        return n * x * x + 0.75;
    }
    if (x < 2.5 / d) {
        x -= 2.25 / d;
        return n * x * x + 0.9375;
    }
    x -= 2.625 / d;
    return n * x * x + 0.984375;
}
double InBounce(double x) {
    return 1 - OutBounce(1 - x);
}

struct Family {
    Ease In;     // its out and in-out curves follow it
    Curve Shape; // the in curve
    Curve InOutShape;
};

TEST(Ease, EveryCurveFollowsItsFormula) {
    const double BACK = 1.70158;
    const Family families[] = {
        {Ease::InSine, InSine, InSine},
        {Ease::InQuad, InPower(2), InPower(2)},
        {Ease::InCubic, InPower(3), InPower(3)},
        {Ease::InQuart, InPower(4), InPower(4)},
        {Ease::InQuint, InPower(5), InPower(5)},
        {Ease::InExpo, InExpo, InExpo},
        {Ease::InCirc, InCirc, InCirc},
        {Ease::InElastic, InElastic(1, 0.3), InElastic(1, 0.45)},
        {Ease::InBack, InBack(BACK), InBack(BACK * 1.525)},
        {Ease::InBounce, InBounce, InBounce},
    };
    std::vector<std::pair<Ease, Curve>> rows = {
        {Ease::Linear, [](double x) { return x; }},
        {Ease::Unset, OutOf(InPower(2))},
        // One flash with no fading is a single run up: the flash curves then match linear and the quad ones.
        {Ease::Flash, [](double x) { return x; }},
        {Ease::InFlash, InPower(2)},
        {Ease::OutFlash, OutOf(InPower(2))},
        {Ease::InOutFlash, InOutOf(InPower(2))},
    };
    for (const Family& family : families) {
        const int first = static_cast<int>(family.In);
        rows.emplace_back(family.In, family.Shape);
        rows.emplace_back(static_cast<Ease>(first + 1), OutOf(family.Shape));
        rows.emplace_back(static_cast<Ease>(first + 2), InOutOf(family.InOutShape));
    }
    ASSERT_EQ(Engine::EASE_COUNT, static_cast<int>(rows.size()));
    for (const auto& [ease, curve] : rows) {
        for (double x : TIMES) {
            SCOPED_TRACE("ease " + std::to_string(static_cast<int>(ease)) + " at " + std::to_string(x));
            EXPECT_NEAR(curve(x), EaseValue(ease, static_cast<float>(x), 1), 2e-6);
            // Time is in seconds: the same curve stretched over two seconds.
            EXPECT_NEAR(curve(x), EaseValue(ease, static_cast<float>(2 * x), 2), 2e-6);
        }
    }
}

TEST(Ease, NumbersAreTheLevelDataNumbers) {
    const std::pair<int, Ease> numbers[] = {
        {0, Ease::Unset},   {1, Ease::Linear},        {4, Ease::InOutSine}, {6, Ease::OutQuad},
        {17, Ease::InExpo}, {25, Ease::InOutElastic}, {27, Ease::OutBack},  {31, Ease::InOutBounce},
        {32, Ease::Flash},  {33, Ease::InFlash},      {34, Ease::OutFlash}, {35, Ease::InOutFlash},
    };
    for (const auto& [number, ease] : numbers) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ease, Engine::EaseFromNumber(number));
    }
    Engine::CapturingLogSink log;
    EXPECT_EQ(Ease::Unset, Engine::EaseFromNumber(36));
    EXPECT_EQ(Ease::Unset, Engine::EaseFromNumber(-1));
    EXPECT_TRUE(log.Contains("Unknown ease number 36; the default ease is used"));
    EXPECT_TRUE(log.Contains("Unknown ease number -1; the default ease is used"));
}

struct ShapedCase {
    const char* Name;
    Ease Curve;
    EaseParameters Parameters;
    std::array<double, 5> Expected; // at TIMES
};

// Flash values worked by hand from the flash definition (n flashes, period p).
const ShapedCase SHAPED[] = {
    {"two flashes go up and back down", Ease::Flash, {2, 0}, {0, 0.5, 1, 0.5, 0}},
    {"in-flash squares each run", Ease::InFlash, {2, 0}, {0, 0.25, 1, 0.25, 0}},
    {"out-flash", Ease::OutFlash, {2, 0}, {0, 0.75, 1, 0.75, 0}},
    {"in-out-flash", Ease::InOutFlash, {2, 0}, {0, 0.5, 1, 0.5, 0}},
    {"a positive period fades flashes out", Ease::Flash, {2, 1}, {0, 0.25, 0.5, 0, 0}},
    {"a negative period fades them in", Ease::Flash, {2, -1}, {0, 0.25, 0.5, 0.5, 0}},
    {"an odd count fades towards the end value", Ease::Flash, {3, 1}, {0, 5.0 / 6, 5.0 / 6, 1, 1}},
    {"half fading", Ease::Flash, {3, -0.5f}, {0, 0.5, 5.0 / 12, 0.25, 1}},
    {"a fractional count", Ease::Flash, {1.5f, 1}, {0, 11.0 / 24, 7.0 / 12, 0.375, 0.5}},
    {"back without overshoot is cubic", Ease::InBack, {0, 0}, {0, 1.0 / 64, 1.0 / 8, 27.0 / 64, 1}},
};

TEST(Ease, ShapeParametersBendTheCurves) {
    for (const ShapedCase& row : SHAPED) {
        for (size_t i = 0; i < TIMES.size(); ++i) {
            SCOPED_TRACE(std::string(row.Name) + " at " + std::to_string(TIMES[i]));
            EXPECT_NEAR(row.Expected[i], EaseValue(row.Curve, static_cast<float>(TIMES[i]), 1, row.Parameters), 1e-5);
        }
    }
    // Elastic: a larger amplitude and a period given in seconds (half of a two-second run).
    const Curve elastic = OutOf(InElastic(2, 0.5));
    for (double x : TIMES) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(elastic(x), EaseValue(Ease::OutElastic, static_cast<float>(2 * x), 2, {2, 1}), 2e-6);
    }
}

TEST(Ease, TimeIsClampedAndAnEmptyRunReadsAsFinished) {
    EXPECT_FLOAT_EQ(1, EaseValue(Ease::InQuad, 0, 0));
    EXPECT_FLOAT_EQ(0, EaseValue(Ease::Flash, 0, 0, {2, 0})); // finished two flashes are back at the start
    EXPECT_FLOAT_EQ(0, EaseValue(Ease::InQuad, -1, 1));
    EXPECT_FLOAT_EQ(1, EaseValue(Ease::InQuad, 3, 1));
    EXPECT_FLOAT_EQ(0.4375f, EaseValue(static_cast<Ease>(99), 0.25f, 1)); // not a curve: out-quad
}

} // namespace
