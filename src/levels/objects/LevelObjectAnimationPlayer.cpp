#include "levels/objects/LevelObjectAnimationPlayer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace LevelSystem {

namespace {

constexpr int32_t LAST_TRANSITION_TYPE = static_cast<int32_t>(TransitionType::Join);
constexpr int32_t LAST_ANIMATION_TYPE = static_cast<int32_t>(AnimationType::Scale);
constexpr int32_t LAST_LOOP_TYPE = static_cast<int32_t>(Engine::LoopType::Incremental);

[[noreturn]] void Refuse(size_t step, const char* field, int32_t value, const char* meaning) {
    throw std::out_of_range("tweenDataList[" + std::to_string(step) + "]." + field + " " + std::to_string(value) +
                            " is not " + meaning);
}

// Before any tween is made: a tween starts playing on its own once made, so a refused step must make none.
void Check(const TweenData& data, size_t step) {
    const auto transition = static_cast<int32_t>(data.transitionType);
    if (transition < 0 || transition > LAST_TRANSITION_TYPE) {
        Refuse(step, "transitionType", transition, "Append (0) or Join (1)");
    }
    const auto animation = static_cast<int32_t>(data.animationType);
    if (animation < 0 || animation > LAST_ANIMATION_TYPE) {
        Refuse(step, "animationType", animation, "an animation type (0 to 4)");
    }
    if (data.easeType < 0 || data.easeType >= Engine::EASE_COUNT) {
        Refuse(step, "easeType", data.easeType, "an easing curve (0 to 35)");
    }
    if (data.loopType < 0 || data.loopType > LAST_LOOP_TYPE) {
        Refuse(step, "loopType", data.loopType, "a loop type (0 to 2)");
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
    case AnimationType::Scale:
        break;
    }
    return Engine::Tweens::Scale(transform, data.endValueV3, data.duration);
}

} // namespace

void LevelObjectAnimationPlayer::Init() {
    _sequence.Kill();
    _sequence = Engine::Sequence();
    _sequence = GetSequence();
    if (animationData.autoPlay) {
        _sequence.Play();
    }
}

Engine::Sequence LevelObjectAnimationPlayer::GetSequence() {
    Engine::Transform& transform = GetTransform();
    const Engine::Sequence sequence = GetWorld().GetSystem<Engine::TweenManager>().CreateSequence();
    sequence.SetTarget(&transform);
    try {
        const std::vector<TweenData>& steps = animationData.tweenDataList;
        for (size_t i = 0; i < steps.size(); ++i) {
            const TweenData& data = steps[i];
            Check(data, i);
            const Engine::Tween tween = MakeTween(transform, data);
            tween.SetEase(Engine::EaseFromNumber(data.easeType))
                .SetLoops(data.loops, static_cast<Engine::LoopType>(data.loopType))
                .SetDelay(data.delay)
                .SetRelative(data.isRelative);
            if (data.transitionType == TransitionType::Append) {
                sequence.Append(tween);
            } else {
                sequence.Join(tween);
            }
        }
    } catch (...) {
        sequence.Kill();
        throw;
    }
    sequence.Pause();
    return sequence;
}

void LevelObjectAnimationPlayer::InvokeBehaviour() {
    if (!animationData.autoPlay) {
        _sequence.Play();
    }
}

void LevelObjectAnimationPlayer::DeclareLevelData(LevelDataMemberList& members) {
    members.Add(std::string(DATA_ID), &animationData);
}

void LevelObjectAnimationPlayer::OnDisable() {
    if (_sequence.IsActive()) {
        _sequence.Kill();
    }
}

} // namespace LevelSystem
