#pragma once

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class Object;
class Transform;

namespace detail {
enum class TransformChannel;
}

// Shorthands for the tweens game code makes most. Tweens of a transform go to the transform's world, take the
// transform as their target (so they die quietly with it) and start from its values when they start; the others go
// to World::Current()'s manager.
class Tweens {
public:
    Tweens() = delete;

    // The current world's manager; throws std::logic_error when there is no live world.
    static TweenManager& Manager();

    static Tween Move(Transform& transform, Vector3 to, float duration);      // world position
    static Tween LocalMove(Transform& transform, Vector3 to, float duration); // local position
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    // Rotations turn the shorter way; Euler angles are in degrees.
    static Tween Rotate(Transform& transform, Quaternion to, float duration); // world rotation
    static Tween Rotate(Transform& transform, Vector3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, Quaternion to, float duration);
    static Tween LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration);
    static Tween Scale(Transform& transform, Vector3 to, float duration); // local scale
    static Tween Scale(Transform& transform, float uniform, float duration);

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                    float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Sequence CreateSequence();
    static Sequence DelayedCall(float delay, TweenCallback callback);

    static int Kill(const TweenId& id, bool complete = false);
    static int KillTweensOf(const Object& target, bool complete = false);

private:
    // A tween that writes one value of the transform directly, with the transform as its target.
    template <typename T>
    static Tween Of(Transform& transform, detail::TransformChannel channel, T to, float duration);
};

} // namespace Engine
