#pragma once

#include <cstdint>
#include <tuple>

#include "engine/math/Vector.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// How an animation step joins the sequence built so far.
enum class TransitionType : int32_t {
    Append = 0, // after every step already in the sequence
    Join = 1,   // together with the step added last
};

// What an animation step tweens on the animated object's transform.
enum class AnimationType : int32_t {
    Move = 0,        // world position
    LocalMove = 1,   // local position
    LocalRotate = 2, // local rotation, end value in Euler degrees
    Rotate = 3,      // world rotation, end value in Euler degrees
    Scale = 4,       // local scale
};

// One step of a level object's animation. Numbers are stored as level data writes them; the player checks them when
// it builds the sequence, since the reader takes any integer for an enum.
struct TweenData {
    TransitionType transitionType = TransitionType::Append;
    AnimationType animationType = AnimationType::Move;
    float duration = 1;      // seconds
    float delay = 0;         // seconds before the step
    int32_t easeType = 1;    // the engine's easing numbers: 0 unset, 1 linear, ... 35 in-out-flash
    int32_t loops = 1;       // as the tween's loop setting: -1 endless, 0 counts as 1
    int32_t loopType = 0;    // 0 restart, 1 back and forth, 2 incremental
    bool isRelative = true;  // the end value is an offset from the start value
    bool isFrom = false;     // read with the data; not used when playing
    float endValueFloat = 0; // read with the data; not used when playing
    Engine::Vector3 endValueV3;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("transitionType", &TweenData::transitionType),
                          Field("animationType", &TweenData::animationType),
                          Field("duration", &TweenData::duration),
                          Field("delay", &TweenData::delay),
                          Field("easeType", &TweenData::easeType),
                          Field("loops", &TweenData::loops),
                          Field("loopType", &TweenData::loopType),
                          Field("isRelative", &TweenData::isRelative),
                          Field("isFrom", &TweenData::isFrom),
                          Field("endValueFloat", &TweenData::endValueFloat),
                          Field("endValueV3", &TweenData::endValueV3)};
    }
    bool operator==(const TweenData&) const = default;
};

} // namespace LevelSystem
