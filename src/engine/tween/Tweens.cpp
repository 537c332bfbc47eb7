/*
 * Static entry points that build tweens and pass them to a manager. Calls that animate a transform
 * go through Of, which picks the channel to write and uses the manager of the transform's own
 * world. The remaining calls forward to the manager of the current world and so need one to be
 * live. The two managers differ when the transform lives in a world other than the current one.
 */
#include "engine/tween/Tweens.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

namespace {

TweenManager& ManagerOf(Transform& transform) {
    return transform.GetWorld().GetSystem<TweenManager>();
}

} // namespace

// T follows the type of to: float for the single-axis channels, Quaternion for rotations, Vector3
// for the rest. The same manager must both build the tween and adopt it, since a sequence compares
// managers before it accepts a step.
template <typename T>
Tween Tweens::Of(Transform& transform, detail::TransformChannel channel, T to, float duration) {
    TweenManager& manager = ManagerOf(transform);
    return manager.AdoptTween(detail::MakeTransformTween(manager, transform, channel, to, duration));
}

TweenManager& Tweens::Manager() {
    World* world = World::Current();
    if (!world) {
        // Every forwarding call below comes through here, so each of them throws too, the kill
        // functions included.
        throw std::logic_error("Tweens: there is no live world");
    }
    return world->GetSystem<TweenManager>();
}

Tween Tweens::Move(Transform& transform, Vector3 to, float duration) {
    return Of(transform, detail::TransformChannel::Position, to, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    return Of(transform, detail::TransformChannel::LocalPosition, to, duration);
}

Tween Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    return Of(transform, detail::TransformChannel::LocalX, to, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return Of(transform, detail::TransformChannel::LocalY, to, duration);
}

Tween Tweens::Rotate(Transform& transform, Quaternion to, float duration) {
    return Of(transform, detail::TransformChannel::Rotation, to, duration);
}

Tween Tweens::Rotate(Transform& transform, Vector3 eulerDegrees, float duration) {
    // The angles become one end rotation before the tween is made, so whole turns are lost: from
    // 0, a target of 270 about one axis turns 90 the other way.
    return Rotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Quaternion to, float duration) {
    return Of(transform, detail::TransformChannel::LocalRotation, to, duration);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration) {
    return LocalRotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    return Of(transform, detail::TransformChannel::LocalScale, to, duration);
}

Tween Tweens::Scale(Transform& transform, float uniform, float duration) {
    // A uniform 2 becomes the end scale (2, 2, 2), whatever proportions the transform starts with.
    return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // The functions arrive by value and are moved on, which spares a copy of whatever they
    // captured.
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return Manager().Value(from, to, duration, std::move(onValue));
}

Sequence Tweens::CreateSequence() {
    // The sequence belongs to the current world and refuses, with a warning, a tween made for a
    // transform of another world.
    return Manager().CreateSequence();
}

Sequence Tweens::DelayedCall(float delay, TweenCallback callback) {
    return Manager().DelayedCall(delay, std::move(callback));
}

int Tweens::Kill(const TweenId& id, bool complete) {
    return Manager().Kill(id, complete);
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
    // Searches the current world's manager only; tweens on a transform of another world are held
    // by that world's manager and are not counted here.
    return Manager().KillTweensOf(target, complete);
}

} // namespace Engine
