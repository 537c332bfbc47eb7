#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;
class TweenManager;

namespace detail {

class SequenceCore;

// The live tween behind a handle, looked up through the process-wide table (single-threaded, like the object
// table); none once the tween was killed.
TweenCore* LookupTween(uint32_t slot, uint32_t generation);

// seconds when it is a time (finite, not negative); otherwise 0, with a warning naming what it was.
double ValidTime(float seconds, const char* what);

// One tween or sequence as its manager runs it. Its timeline: the delay (waited once), then loops of one duration
// each. Elapsed counts from the end of the delay, across loops.
//
// Lifetime: killing retires the handle slot at once, so handles read inactive straight away, but the core stays
// allocated until its manager compacts between tween passes (a sequence's steps go with the sequence). A tween
// killed in one of its own callbacks is thus still valid while that callback unwinds; every step of an update checks
// after each callback whether the tween was killed or restarted meanwhile, and stops if so.
class TweenCore {
public:
    // Loop ends one advance plays one by one (with their step-complete callbacks); when more loops end within one
    // advance, those in between are skipped.
    static constexpr int64_t MAX_LOOP_ENDS_PER_ADVANCE = 16;

    TweenCore(TweenManager& manager, bool isSequence, double duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }
    TweenManager& Manager() const { return _manager; }

    void SetEase(Ease ease, std::optional<float> overshootOrAmplitude, std::optional<float> period);
    void SetLoops(int loops, LoopType type);
    void SetDelay(float seconds);
    void SetRelative(bool relative) { _relative = relative; }
    void SetSpeedBased(bool speedBased) { _speedBased = speedBased && !_isSequence; }
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetId(const TweenId& id) { _id = id; }
    void SetTarget(Object* target);
    TweenCallback& Callback(TweenEvent event);

    bool IsKilled() const { return _killed; }
    // Grows with every Restart: a pass that finds it changed after a callback stops, the tween having begun anew.
    uint32_t Restarts() const { return _restarts; }
    bool IsPlaying() const { return !_killed && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsStarted() const { return _started; }
    bool IsUnscaled() const { return _unscaled; }
    bool IsSequence() const { return _isSequence; }
    bool IsNested() const { return _parent != nullptr; }
    double Duration() const { return _duration; }
    double Elapsed() const { return _elapsed; }
    int CompletedLoops() const;
    const TweenId& Id() const { return _id; }
    // The target is the object, or (given a scene object) one of its components.
    bool TargetMatches(const Object& object) const;

    bool Controllable() const; // not killed and not nested (which is warned about)

    void Play();
    void Pause();
    void Restart();
    void Kill(bool complete);

    // One frame of a top-level tween: delay, start, then the timeline moves by delta seconds.
    void Update(double delta);
    // Moves a nested tween to local seconds of its step (its delay included; infinity: its very end), as its
    // sequence's playhead moves forwards (callbacks run) or backwards (values only).
    void SeekNested(double local, bool forward) {
        if (_started && _duration > 0 && !_killed && !TargetGone()) {
            AdvanceTo(local - _delay, forward); // a step that plays: straight to its time
        } else {
            SeekNestedOther(local, forward);
        }
    }
    // The step's length inside a sequence: delay plus every loop.
    double Span() const;
    // Called as the tween joins a sequence: endless loops play once, a speed-based duration is fixed from the values
    // now (the sequence lays its steps out by their lengths).
    void Nest(SequenceCore& parent);

protected:
    // Captures the start values as the tween starts (after its delay). The target is known to be alive.
    virtual void Startup() = 0;
    // Shows the state at position seconds into loop number cycle (position already mirrored for back-and-forth
    // loops). The target is known to be alive.
    virtual void Render(double position, int64_t cycle) = 0;
    // A new loop begins (a sequence rewinds its steps, or lets them start afresh for incremental loops).
    virtual void BeginLoop() {}
    // Shows the start state again (Restart).
    virtual void Rewind();
    // Forgets that the tween ran: it will start afresh (values taken again) when next reached.
    virtual void ResetProgress();
    virtual void KillSteps() {}
    virtual void FixSpeedForNesting() {}

    Ease ResolvedEase() const { return _ease; }
    const EaseParameters& Parameters() const { return _parameters; }
    bool Relative() const { return _relative; }
    bool NeedsSpeed() const { return _speedBased && !_speedFixed; }
    // Turns the speed given as the duration into a duration for distance.
    void FixSpeed(double distance);
    LoopType Loops() const { return _loopType; }
    SequenceCore* Parent() const { return _parent; }
    // Kills quietly when the target was destroyed. Asked before every step of every tween: the check is inline.
    bool TargetGone() { return _hasTarget && !_target && LoseTarget(); }
    bool LoseTarget(); // kills, and says so
    // Runs the callback when there is one; the check is inline, since most tweens listen to few of their events.
    void Fire(TweenCallback& callback) {
        if (callback) {
            Run(callback);
        }
    }

    double _duration; // seconds of one loop; for a speed-based tween the speed until it starts

private:
    friend class SequenceCore;

    bool Begin(); // start values and the start callback; false when the tween died on the way
    void AdvanceTo(double target, bool fire);
    void AdvanceAcross(double target, bool fire);     // the general case: loop ends, the end, backwards
    void SeekNestedOther(double local, bool forward); // a step not started, of no duration, killed or whose target went
    int64_t LoopAt(double position) const;            // the loop that position (seconds from the delay's end) falls in
    void FinishAtOnce(bool fire);
    void Finish(bool fire);
    void Complete();
    void RenderAt(double position, int64_t cycle);
    bool Interrupted(uint32_t restarts) const { return _killed || _restarts != restarts; }
    void Run(TweenCallback& callback);
    void NoteSteady(); // works out _steadyUntil for the loop being played
    void ForgetSteady() { _steadyUntil = -1; }

    TweenManager& _manager;
    SequenceCore* _parent = nullptr; // the sequence that owns this tween, if any
    uint32_t _slot;
    uint32_t _generation;

    TweenId _id;
    Handle<Object> _target;
    bool _hasTarget = false;
    Ease _ease;
    EaseParameters _parameters;
    double _delay = 0;
    int _loops = 1; // -1 endless
    LoopType _loopType = LoopType::Restart;
    bool _isSequence;
    bool _relative = false;
    bool _speedBased = false;
    bool _speedFixed = false;
    bool _unscaled = false;
    bool _autoKill = true;

    TweenCallback _onStart;
    TweenCallback _onUpdate;
    TweenCallback _onStepComplete;
    TweenCallback _onComplete;

    double _elapsed = 0;      // seconds since the delay ended
    double _delayElapsed = 0; // seconds of the delay waited so far
    int64_t _cycle = 0;       // the loop being played, from 0
    // The last elapsed time known to fall in loop _steadyCycle before the end: while _cycle is that loop, an advance
    // forwards to no further than this only shows the new time (no loop ends, no completion, no working out which
    // loop it is in). Loop numbers grow with elapsed time, so every time from elapsed up to it is in the same loop.
    // Below 0 when unknown; forgotten when the loops or the duration change.
    double _steadyUntil = -1;
    int64_t _steadyCycle = 0;
    uint32_t _restarts = 0;
    bool _playing = true;
    bool _started = false;    // start values taken
    bool _startFired = false; // the start callback ran (once in a tween's life)
    bool _complete = false;
    bool _killed = false;
};

// Which value of a transform a tween made on it reads and writes.
enum class TransformChannel { Position, LocalPosition, LocalX, LocalY, Rotation, LocalRotation, LocalScale };

std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<float()> getter,
                                          std::function<void(float)> setter, float end, float duration);
std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, Vector3 end, float duration);
std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<Quaternion()> getter,
                                          std::function<void(Quaternion)> setter, Quaternion end, float duration);
// A tween of one value of a transform, with the transform as its target. The vector form takes Position,
// LocalPosition or LocalScale; the float form LocalX or LocalY; the rotation form Rotation or LocalRotation.
std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              Vector3 end, float duration);
std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              float end, float duration);
std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              Quaternion end, float duration);

} // namespace detail
} // namespace Engine
