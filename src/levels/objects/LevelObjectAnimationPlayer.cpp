/*
 * Builds a tween sequence on the object's own transform from the steps in its level data and plays
 * it at once or on a trigger. The data must be applied before the sequence is built, since later
 * changes to it do not reach tweens already made. Values that cannot be played throw before
 * anything is created, while an unknown animation, easing or loop type is only logged and replaced
 * or skipped. The sequence handle is shared by starting, triggering and disabling.
 */
#include "levels/objects/LevelObjectAnimationPlayer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "levels/objects/ILevelObject.h"

namespace LevelSystem {

namespace {

constexpr int32_t LAST_TRANSITION_TYPE = static_cast<int32_t>(TransitionType::Join);
constexpr int32_t LAST_ANIMATION_TYPE = static_cast<int32_t>(AnimationType::Scale);
constexpr int32_t LAST_LOOP_TYPE = static_cast<int32_t>(Engine::LoopType::Incremental);

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string StepField(size_t step, const char* field) {
    return "tweenDataList[" + std::to_string(step) + "]." + field;
}

// Throws with the step, field and value in the text: a duration of 0.00005 in the third step gives
// "tweenDataList[2].duration 5e-05 is not 0 or at least 0.0001 seconds".
[[noreturn]] void Refuse(size_t step, const char* field, const std::string& value, const char* meaning) {
    throw std::out_of_range(StepField(step, field) + " " + value + " is not " + meaning);
}

// What a step cannot be played with at all; checked for every step before any tween is made, since a tween starts
// playing on its own once made and a refused animation must leave nothing running.
void Check(const TweenData& data, size_t step) {
    const auto transition = static_cast<int32_t>(data.transitionType);
    if (transition < 0 || transition > LAST_TRANSITION_TYPE) {
        Refuse(step, "transitionType", std::to_string(transition), "Append (0) or Join (1)");
    }
    const float duration = data.duration;
    // Exactly 0 is accepted as an instant step; only lengths between 0 and the minimum are too
    // short.
    if (!std::isfinite(duration) || duration < 0 ||
        (duration > 0 && duration < LevelObjectAnimationPlayer::MIN_STEP_SECONDS)) {
        Refuse(step, "duration", Number(duration), "0 or at least 0.0001 seconds");
    }
    if (!std::isfinite(data.delay)) {
        Refuse(step, "delay", Number(data.delay), "a number of seconds");
    }
    const Engine::Vector3 end = data.endValueV3;
    const float components[] = {end.x, end.y, end.z};
    const char* names[] = {"endValueV3.x", "endValueV3.y", "endValueV3.z"};
    for (size_t i = 0; i < 3; ++i) {
        if (!std::isfinite(components[i])) {
            Refuse(step, names[i], Number(components[i]), "a finite number");
        }
    }
}

Engine::Tween MakeTween(Engine::Transform& transform, const TweenData& data) {
    switch (data.animationType) {
    case AnimationType::Move:
        return Engine::Tweens::Move(transform, data.endValueV3, data.duration);
    case AnimationType::LocalMove:
        return Engine::Tweens::LocalMove(transform, data.endValueV3, data.duration);
    case AnimationType::LocalRotate:
        return Engine::Tweens::LocalRotate(transform, data.endValueV3, data.duration);
    case AnimationType::Rotate:
        return Engine::Tweens::Rotate(transform, data.endValueV3, data.duration);
    // Scale leaves the switch for the return below, so every path returns a tween. Numbers outside
    // the enum would land there too, which is why GetSequence skips them before calling.
    case AnimationType::Scale:
        break;
    }
    return Engine::Tweens::Scale(transform, data.endValueV3, data.duration);
}

} // namespace

// Can be called again on a reused object: the previous sequence is killed first, so two never
// drive the same transform.
void LevelObjectAnimationPlayer::Init() {
    _sequence.Kill();
    // Drops the killed handle before building, so if GetSequence throws, the player is left with
    // an empty sequence.
    _sequence = Engine::Sequence();
    _sequence = GetSequence();
    if (animationData.autoPlay) {
        _sequence.Play();
    }
}

// Works in two passes, checking all steps and then making tweens, and returns the sequence paused
// so that the caller decides when it starts.
Engine::Sequence LevelObjectAnimationPlayer::GetSequence() {
    const std::vector<TweenData>& steps = animationData.tweenDataList;
    for (size_t i = 0; i < steps.size(); ++i) {
        Check(steps[i], i);
    }

    Engine::Transform& transform = GetTransform();
    const Engine::Sequence sequence = GetWorld().GetSystem<Engine::TweenManager>().CreateSequence();
    sequence.SetTarget(&transform);
    for (size_t i = 0; i < steps.size(); ++i) {
        const TweenData& data = steps[i];
        const auto animation = static_cast<int32_t>(data.animationType);
        if (animation < 0 || animation > LAST_ANIMATION_TYPE) {
            Warn(i, "animationType", animation, "an animation type (0 to 4); the step is skipped");
            // A skipped step adds nothing, so a Join after it joins the last step that was added:
            // with Append, skipped, Join, the third step runs together with the first.
            continue;
        }
        Engine::Ease ease = Engine::Ease::Linear;
        if (data.easeType >= 0 && data.easeType < Engine::EASE_COUNT) {
            ease = Engine::EaseFromNumber(data.easeType);
        } else {
            Warn(i, "easeType", data.easeType, "an easing curve (0 to 35); linear is used");
        }
        int32_t loops = data.loops;
        // The cast value may lie outside the enum here; the check below replaces it before it is
        // used.
        auto loopType = static_cast<Engine::LoopType>(data.loopType);
        if (data.loopType < 0 || data.loopType > LAST_LOOP_TYPE) {
            Warn(i, "loopType", data.loopType, "a loop type (0 to 2); the step plays once");
            // The loop count is reset along with the type, so loops -1 with loopType 7 plays once
            // instead of endlessly.
            loops = 1;
            loopType = Engine::LoopType::Restart;
        }
        const Engine::Tween tween = MakeTween(transform, data);
        tween.SetEase(ease).SetLoops(loops, loopType).SetDelay(data.delay).SetRelative(data.isRelative);
        if (data.transitionType == TransitionType::Append) {
            sequence.Append(tween);
        } else {
            sequence.Join(tween);
        }
    }
    // Tweens start on their own once made, so without this pause an animation with autoPlay off
    // would run before its trigger.
    sequence.Pause();
    return sequence;
}

void LevelObjectAnimationPlayer::Warn(size_t step, const char* field, int32_t value, const char* meaning) const {
    Engine::Log::Warning(std::string(WARNING_PREFIX) + ObjectName() + ", " + StepField(step, field) + " " +
                         std::to_string(value) + " is not " + meaning);
}

// Prefers the unique id, which finds the entry in the level asset; an object without one is named
// by its game object alone.
std::string LevelObjectAnimationPlayer::ObjectName() const {
    const Engine::GameObject& object = GetGameObject();
    if (const auto* levelObject = object.GetComponent<ILevelObject>(); levelObject && !levelObject->Uid().empty()) {
        return "object " + levelObject->Uid() + " ('" + object.GetName() + "')";
    }
    return "object '" + object.GetName() + "'";
}

void LevelObjectAnimationPlayer::InvokeBehaviour() {
    // With autoPlay on, Init has already started the sequence, so the trigger is ignored.
    if (!animationData.autoPlay) {
        _sequence.Play();
    }
}

void LevelObjectAnimationPlayer::DeclareLevelData(LevelDataMemberList& members) {
    // Registers the whole animation data as one member, so reading the entry writes straight into
    // the field that GetSequence uses.
    members.Add(std::string(DATA_ID), &animationData);
}

void LevelObjectAnimationPlayer::OnDisable() {
    // The sequence belongs to the world's tween manager and would go on moving a disabled object.
    // Playing again takes another Init.
    if (_sequence.IsActive()) {
        _sequence.Kill();
    }
}

} // namespace LevelSystem
