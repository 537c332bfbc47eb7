#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;

namespace detail {
class SequenceCore;
class TweenCore;
} // namespace detail

// The tweens of one world: world.GetSystem<TweenManager>(). Every frame, in the Tweens phase (after the animators,
// before LateUpdate), each playing top-level tween moves by the frame's scaled delta, or its unscaled one for a
// real-time tween, in the order the tweens were made; tweens made during the pass start moving next frame.
//
// The manager owns its tweens; handles only look them up. Tweens are killed when they complete (unless told
// otherwise), when killed by hand or by id or target, when their target is destroyed, and with the world. Killing is
// safe anywhere, inside tween callbacks too: memory is given back only between passes.
class TweenManager final : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween from the getter's value when it starts (after its delay) to endValue, over duration seconds. Give it
    // the object the getter and setter reach with SetTarget, so that it dies with that object. A duration below 0
    // or not finite is warned about and 0 is used (the tween completes on its first update).
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
    // Turns the shorter way, along the arc between the two rotations.
    Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
             float duration);
    // A float from one value to another, handed to onValue on every update.
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    Sequence CreateSequence();
    // Calls callback after delay seconds: a sequence of an interval followed by the call.
    Sequence DelayedCall(float delay, TweenCallback callback);

    // Kill top-level tweens (steps of sequences go with their sequence) and return how many; complete first jumps
    // each to its end, running its callbacks. A tween matches a target that is its own target, or the scene object
    // its target component sits on.
    int Kill(const TweenId& id, bool complete = false);
    int KillTweensOf(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const TweenId& id) const;
    size_t ActiveCount() const; // active top-level tweens and sequences

    // One pass over the tweens; the Tweens hook calls it each frame with the frame's deltas.
    void Update(float scaledDelta, float unscaledDelta);

private:
    friend class Tweens;
    friend class detail::SequenceCore;
    friend class detail::TweenCore;

    detail::TweenCore* Adopt(std::unique_ptr<detail::TweenCore> tween);
    Tween AdoptTween(std::unique_ptr<detail::TweenCore> tween);
    // Hands a top-level tween over to the sequence taking it; none if the manager does not hold it.
    std::unique_ptr<detail::TweenCore> Release(detail::TweenCore& tween);
    void NoteDead() { _needsCompaction = true; }
    void Compact();

    World& _world;
    HookId _hook;
    std::vector<std::unique_ptr<detail::TweenCore>> _tweens; // top level in creation order; gaps until compacted
    int _updateDepth = 0;
    bool _needsCompaction = false;
};

} // namespace Engine
