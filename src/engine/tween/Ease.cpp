/*
 * Turns a time within a run into eased progress, with a formula for each curve. EaseCurve brings
 * the time into [0, duration] and divides it into x from 0 to 1, which the short formulas use
 * directly; bounce, elastic and flash curves go through helpers. The elastic and flash helpers
 * also take the duration, because they measure periods or runs in seconds. No state is kept, so a
 * result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

namespace Engine {

namespace {

constexpr float PI = Mathf::PI;
constexpr float HALF_PI = PI / 2;
constexpr float TWO_PI = PI * 2;
constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float IN_OUT_BACK_SCALE = 1.525f; // the in-out back swings as far as the in or out halves do

float OutBounce(float x) {
    // Four parabolas whose steepness is STEP squared, so the first reaches 1 exactly where the
    // second begins. At x = 0.5 the second applies: x becomes about -0.0455, and 7.5625 * 0.00207
    // + 0.75 gives about 0.7656.
    constexpr float SCALE = 7.5625f;
    constexpr float STEP = 2.75f;
    if (x < 1 / STEP) {
        return SCALE * x * x;
    }
    if (x < 2 / STEP) {
        x -= 1.5f / STEP;
        return SCALE * x * x + 0.75f;
    }
    if (x < 2.5f / STEP) {
        x -= 2.25f / STEP;
        return SCALE * x * x + 0.9375f;
    }
    x -= 2.625f / STEP;
    return SCALE * x * x + 0.984375f;
}

float InBounce(float x) {
    // The out curve turned round in both time and value: at x = 0.5 this gives 1 - 0.7656, about
    // 0.234.
    return 1 - OutBounce(1 - x);
}

// Elastic curves work in seconds, as the period does: x is the normalised time, d the duration.
struct ElasticShape {
    float Amplitude;
    float Period;
    float Shift; // seconds by which the sine is shifted so the curve meets its ends
};

ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    ElasticShape shape{amplitude, period > 0 ? period : defaultPeriod, 0};
    // An amplitude below 1 would give asin an argument above 1, for which it has no result.
    // Exactly 1 takes the other branch and gets the same quarter period; amplitude 2 gives a
    // twelfth of the period.
    if (shape.Amplitude < 1) {
        shape.Amplitude = 1;
        shape.Shift = shape.Period / 4;
    } else {
        shape.Shift = shape.Period / TWO_PI * std::asin(1 / shape.Amplitude);
    }
    return shape;
}

float InElastic(float x, float d, EaseParameters p) {
    // The ends are returned as exact values: at x = 0 the power below is still 2^-10, about 0.001,
    // not 0.
    if (x <= 0) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    const ElasticShape e = Elastic(p.OvershootOrAmplitude, p.Period, d * 0.3f);
    // x now runs from -1 to 0, so the swing grows towards the end. At 0 the sine is -1 /
    // Amplitude, which brings the result to 1.
    x -= 1;
    return -(e.Amplitude * std::pow(2.0f, 10 * x) * std::sin((x * d - e.Shift) * TWO_PI / e.Period));
}

float OutElastic(float x, float d, EaseParameters p) {
    if (x <= 0) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    const ElasticShape e = Elastic(p.OvershootOrAmplitude, p.Period, d * 0.3f);
    return e.Amplitude * std::pow(2.0f, -10 * x) * std::sin((x * d - e.Shift) * TWO_PI / e.Period) + 1;
}

float InOutElastic(float x, float d, EaseParameters p) {
    if (x <= 0) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    const ElasticShape e = Elastic(p.OvershootOrAmplitude, p.Period, d * 0.45f);
    // x now runs from -1 to 1. The halves meet at 0.5: the swing grows up to the middle, then dies
    // away towards 1.
    x = x * 2 - 1;
    const float wave = std::sin((x * d - e.Shift) * TWO_PI / e.Period);
    if (x < 0) {
        return -0.5f * (e.Amplitude * std::pow(2.0f, 10 * x) * wave);
    }
    return e.Amplitude * std::pow(2.0f, -10 * x) * wave * 0.5f + 1;
}

// Flashes: the duration is split into n runs that go alternately up (odd runs) and down (even runs); the period fades
// them towards where the last run ends.
float FlashValue(Ease ease, float time, float duration, float flashes, float period) {
    const float n = flashes > 0 ? flashes : 1;
    const float s = duration / n;
    // The run's number, counted from 1. With 2 flashes over 1 second, time 0.75 gives s = 0.5, k =
    // 2 and dir = -1; t is 0.25, then -0.25, so u is 0.5, halfway down. Time 0 gives k = 0, which
    // reads as the end of a downward run: 0.
    const float k = std::ceil(time * n / duration);
    const float dir = std::fmod(k, 2.0f) != 0 ? 1.0f : -1.0f;
    float t = time - s * (k - 1);
    if (dir < 0) {
        t -= s;
    }
    float x;
    if (ease == Ease::InOutFlash) {
        const float v = t * dir / (s / 2);
        x = v < 1 ? 0.5f * v * v : -0.5f * ((v - 1) * (v - 3) - 1);
    } else {
        const float u = t * dir / s;
        x = ease == Ease::InFlash ? u * u : (ease == Ease::OutFlash ? -u * (u - 2) : u);
    }
    if (period == 0) {
        return x;
    }
    float e;
    float f = 0;
    // e is the faded height, and period blends from x to e. With 2 flashes and a period of 1, f is
    // 0, run 1 peaks at 0.5 and run 2 stays at 0.
    if (period > 0) {
        const float whole = std::trunc(n);
        f = n - whole;
        if (std::fmod(whole, 2.0f) != 0) {
            f = 1 - f;
        }
        f = f * k / n;
        e = x * (n - k) / n;
    } else {
        // Here the weight grows with k: with 2 flashes and a period of -1, run 1 peaks at 0.5 and
        // run 2 falls from 1.
        period = -period;
        e = x * k / n;
    }
    return std::min(1.0f, x + (e - x) * period + f);
}

} // namespace

EaseParameters DefaultEaseParameters(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return {BACK_OVERSHOOT, 0};
    default:
        return {1, 0};
    }
}

float EaseCurve(Ease ease, float time, float duration, EaseParameters p) {
    // Written as a negation so that a duration that is not a number lands here too. Setting both
    // to 1 makes x 1 and keeps the clamp range and the division valid.
    if (!(duration > 0)) {
        time = duration = 1;
    }
    time = std::clamp(time, 0.0f, duration);
    float x = time / duration;
    const float s = p.OvershootOrAmplitude;
    switch (ease) {
    case Ease::Linear:
        return x;
    case Ease::InSine:
        return 1 - std::cos(x * HALF_PI);
    case Ease::OutSine:
        return std::sin(x * HALF_PI);
    case Ease::InOutSine:
        return -0.5f * (std::cos(PI * x) - 1);
    case Ease::InQuad:
        return x * x;
    case Ease::InOutQuad:
        x *= 2;
        return x < 1 ? 0.5f * x * x : -0.5f * ((x - 1) * (x - 3) - 1);
    case Ease::InCubic:
        return x * x * x;
    case Ease::OutCubic:
        x -= 1;
        return x * x * x + 1;
    case Ease::InOutCubic:
        // The in-out powers work on doubled x: below 1 the in curve at half height, from there the
        // out curve on -1 to 0. At x = 0.75 that is 1.5, then -0.5, and 0.5 * (-0.125 + 2) =
        // 0.9375.
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x;
        }
        x -= 2;
        return 0.5f * (x * x * x + 2);
    case Ease::InQuart:
        return x * x * x * x;
    case Ease::OutQuart:
        x -= 1;
        // An even power loses the sign of the negative x, so a minus turns the curve over; the odd
        // powers keep the sign and need none.
        return -(x * x * x * x - 1);
    case Ease::InOutQuart:
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x * x;
        }
        x -= 2;
        return -0.5f * (x * x * x * x - 2);
    case Ease::InQuint:
        return x * x * x * x * x;
    case Ease::OutQuint:
        x -= 1;
        return x * x * x * x * x + 1;
    case Ease::InOutQuint:
        x *= 2;
        if (x < 1) {
            return 0.5f * x * x * x * x * x;
        }
        x -= 2;
        return 0.5f * (x * x * x * x * x + 2);
    case Ease::InExpo:
        // 2^-10 is not 0, so the start is returned exactly. Comparing with == works because a time
        // clamped to 0 gives exactly 0.
        return x == 0 ? 0 : std::pow(2.0f, 10 * (x - 1));
    case Ease::OutExpo:
        return x == 1 ? 1 : 1 - std::pow(2.0f, -10 * x);
    case Ease::InOutExpo:
        if (x == 0 || x == 1) {
            return x;
        }
        x *= 2;
        return x < 1 ? 0.5f * std::pow(2.0f, 10 * (x - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (x - 1)));
    case Ease::InCirc:
        return -(std::sqrt(1 - x * x) - 1);
    case Ease::OutCirc:
        x -= 1;
        return std::sqrt(1 - x * x);
    case Ease::InOutCirc:
        x *= 2;
        if (x < 1) {
            return -0.5f * (std::sqrt(1 - x * x) - 1);
        }
        x -= 2;
        return 0.5f * (std::sqrt(1 - x * x) + 1);
    case Ease::InElastic:
        return InElastic(x, duration, p);
    case Ease::OutElastic:
        return OutElastic(x, duration, p);
    case Ease::InOutElastic:
        return InOutElastic(x, duration, p);
    case Ease::InBack:
        // Below zero while x is under s / (s + 1), about 0.63 by default: x = 0.5 gives 0.25 *
        // (1.3508 - 1.7016), about -0.088.
        return x * x * ((s + 1) * x - s);
    case Ease::OutBack:
        x -= 1;
        return x * x * ((s + 1) * x + s) + 1;
    case Ease::InOutBack: {
        const float b = s * IN_OUT_BACK_SCALE;
        x *= 2;
        if (x < 1) {
            return 0.5f * (x * x * ((b + 1) * x - b));
        }
        x -= 2;
        return 0.5f * (x * x * ((b + 1) * x + b) + 2);
    }
    case Ease::InBounce:
        return InBounce(x);
    case Ease::OutBounce:
        return OutBounce(x);
    case Ease::InOutBounce:
        return x < 0.5f ? InBounce(x * 2) * 0.5f : OutBounce(x * 2 - 1) * 0.5f + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return FlashValue(ease, time, duration, p.OvershootOrAmplitude, p.Period);
    case Ease::Unset:
    case Ease::OutQuad:
    default:
        return -x * (x - 2);
    }
}

Ease EaseFromNumber(int number) {
    // The cast relies on the enum filling 0 to EASE_COUNT - 1 without gaps, so a new curve goes at
    // the end and raises the count.
    if (number < 0 || number >= EASE_COUNT) {
        Log::Warning("Unknown ease number " + std::to_string(number) + "; the default ease is used");
        return Ease::Unset;
    }
    return static_cast<Ease>(number);
}

} // namespace Engine
