/*
 * Holds a clip's timing: a usable length and events kept in time order as they are added. Bad
 * lengths and times are logged and replaced, not thrown, because the animator divides by the
 * length and walks the events front to back.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::string Format(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
} // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : _name(std::move(name)), _length(lengthSeconds), _loop(loop) {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(lengthSeconds > 0) || !std::isfinite(lengthSeconds)) {
        Log::Warning("Animation clip '" + _name + "': length " + Format(lengthSeconds) +
                     " is not a positive number of seconds; using 1");
        _length = 1;
    }
}

AnimationClip& AnimationClip::AddEvent(std::string name, float normalizedTime) {
    if (!(normalizedTime >= 0 && normalizedTime <= 1)) {
        const float moved = normalizedTime > 1 ? 1.0f : 0.0f; // NaN goes to the start
        Log::Warning("Animation clip '" + _name + "': event '" + name + "' at " + Format(normalizedTime) +
                     " lies outside the clip; moved to " + Format(moved));
        normalizedTime = moved;
    }
    // The search finds the first later event, so B added at 0.5 to A (0.5) and C (0.8) lands
    // between them.
    const auto after = std::upper_bound(_events.begin(), _events.end(), normalizedTime,
                                        [](float t, const AnimationEvent& e) { return t < e.NormalizedTime; });
    _events.insert(after, AnimationEvent{std::move(name), normalizedTime});
    return *this;
}

AnimationClip& AnimationClip::AddEventAtSeconds(std::string name, float seconds) {
    // Uses the corrected length: 0.5 seconds into a 2 second clip is 0.25.
    return AddEvent(std::move(name), seconds / _length);
}

} // namespace Engine
