#pragma once

namespace Engine {

// Easing curves, numbered as level data numbers them (the numbers are stored in level files: never reorder).
// Unset falls back to the default of whatever is eased: out-quad for a tween, linear for a sequence.
enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine,
    InOutSine,
    InQuad = 5,
    OutQuad,
    InOutQuad,
    InCubic = 8,
    OutCubic,
    InOutCubic,
    InQuart = 11,
    OutQuart,
    InOutQuart,
    InQuint = 14,
    OutQuint,
    InOutQuint,
    InExpo = 17,
    OutExpo,
    InOutExpo,
    InCirc = 20,
    OutCirc,
    InOutCirc,
    InElastic = 23,
    OutElastic,
    InOutElastic,
    InBack = 26,
    OutBack,
    InOutBack,
    InBounce = 29,
    OutBounce,
    InOutBounce,
    Flash = 32,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int EASE_COUNT = 36;

// Shape of the back, elastic and flash curves; the other curves ignore it.
//  back:    OvershootOrAmplitude is how far the curve swings past its ends (1.70158 by default, about 10 %).
//  elastic: OvershootOrAmplitude is the amplitude (below 1 counts as 1, the default); Period is the length of one
//           oscillation in seconds, 0 (the default) meaning 0.3 of the duration, 0.45 for in-out.
//  flash:   OvershootOrAmplitude is the number of flashes (1 by default); Period in [-1, 1] fades the flashes out
//           (above 0) or in (below 0); 0, the default, keeps every flash at full height.
struct EaseParameters {
    float OvershootOrAmplitude = 1;
    float Period = 0;
};

EaseParameters DefaultEaseParameters(Ease ease);

// The eased progress of a curve at time seconds into a run of duration seconds: 0 at the start and 1 at the end,
// except that back and elastic curves leave [0, 1] on the way and a flash curve with an even number of flashes ends
// back at 0. Time is clamped to [0, duration]; a duration of 0 or less reads as finished. Unset, and any value that
// is not a curve, evaluate as out-quad.
float EaseCurve(Ease ease, float time, float duration, EaseParameters parameters);
// Linear, the curve tweens run on most, is worked out in place; every other curve is a call.
inline float EaseValue(Ease ease, float time, float duration, EaseParameters parameters) {
    if (ease == Ease::Linear && duration > 0) {
        const float clamped = time < 0 ? 0.0f : (duration < time ? duration : time); // as std::clamp does it
        return clamped / duration;
    }
    return EaseCurve(ease, time, duration, parameters);
}
inline float EaseValue(Ease ease, float time, float duration) {
    return EaseValue(ease, time, duration, DefaultEaseParameters(ease));
}

// The curve with the given level-data number. A number outside 0-35 logs a warning and gives Unset.
Ease EaseFromNumber(int number);

} // namespace Engine
