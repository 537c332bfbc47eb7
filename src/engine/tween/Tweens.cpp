#include "engine/tween/Tweens.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

TweenManager& ManagerOf(Transform& transform) {
    return transform.GetWorld().GetSystem<TweenManager>();
}

// Get and Set are captureless lambdas, made afresh at each call so the closures hold only the handle and fit in
// std::function's own storage. They run only while the tween's target - the transform - is alive.
template <typename T, typename Get, typename Set>
Tween TransformTween(Transform& transform, Get, Set, T to, float duration) {
    const Handle<Transform> target(&transform);
    return ManagerOf(transform)
        .To(std::function<T()>([target] { return Get{}(*target); }),
            std::function<void(T)>([target](T value) { Set{}(*target, value); }), to, duration)
        .SetTarget(&transform);
}

} // namespace

TweenManager& Tweens::Manager() {
    World* world = World::Current();
    if (!world) {
        throw std::logic_error("Tweens: there is no live world");
    }
    return world->GetSystem<TweenManager>();
}

Tween Tweens::Move(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.Position(); }, [](Transform& t, Vector3 p) { t.SetPosition(p); },
        to, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 p) { t.SetLocalPosition(p); }, to, duration);
}

Tween Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.LocalPosition().x; },
        [](Transform& t, float x) {
            Vector3 p = t.LocalPosition();
            p.x = x;
            t.SetLocalPosition(p);
        },
        to, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.LocalPosition().y; },
        [](Transform& t, float y) {
            Vector3 p = t.LocalPosition();
            p.y = y;
            t.SetLocalPosition(p);
        },
        to, duration);
}

Tween Tweens::Rotate(Transform& transform, Quaternion to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.Rotation(); },
        [](Transform& t, Quaternion q) { t.SetRotation(q); }, to, duration);
}

Tween Tweens::Rotate(Transform& transform, Vector3 eulerDegrees, float duration) {
    return Rotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Quaternion to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.LocalRotation(); },
        [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, to, duration);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration) {
    return LocalRotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 s) { t.SetLocalScale(s); }, to, duration);
}

Tween Tweens::Scale(Transform& transform, float uniform, float duration) {
    return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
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
    return Manager().CreateSequence();
}

Sequence Tweens::DelayedCall(float delay, TweenCallback callback) {
    return Manager().DelayedCall(delay, std::move(callback));
}

int Tweens::Kill(const TweenId& id, bool complete) {
    return Manager().Kill(id, complete);
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
    return Manager().KillTweensOf(target, complete);
}

} // namespace Engine
