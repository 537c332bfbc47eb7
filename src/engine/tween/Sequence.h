#pragma once

#include "engine/tween/Tween.h"

namespace Engine {

namespace detail {
class SequenceCore;
}

// A handle to a sequence: a timeline of tweens and calls, played as one tween (with its own delay, loops, ease -
// linear by default - and callbacks). A tween added to a sequence belongs to it from then on: the sequence drives it,
// and killing the sequence kills it. Build the sequence before it first updates; steps added later are refused.
//
//   Sequence s = tweens.CreateSequence();
//   s.Append(Tweens::LocalMoveY(button, 12, 0.05f)).Append(Tweens::LocalMoveY(button, 0, 0.05f));
//
// Times are seconds from the start of the sequence. A step's length is its delay plus all its loops.
class Sequence final : public detail::TweenControls<Sequence> {
public:
    Sequence() = default;
    operator Tween() const;

    // After everything already in the sequence (at its current length).
    const Sequence& Append(Tween tween) const;
    // Together with the step added last: at that step's start time (0 when there is none).
    const Sequence& Join(Tween tween) const;
    // At a given time, overlapping whatever runs then.
    const Sequence& Insert(float atTime, Tween tween) const;
    // A gap at the end: the next appended step starts that much later. Not a step (a Join still joins the step before).
    const Sequence& AppendInterval(float seconds) const;
    // A call at the current end, or at a given time. Calls are steps (a Join after one starts with it) and run when
    // the sequence passes their time going forwards.
    const Sequence& AppendCallback(TweenCallback callback) const;
    const Sequence& InsertCallback(float atTime, TweenCallback callback) const;

private:
    friend class TweenManager;
    explicit Sequence(detail::TweenCore* core) : TweenControls(core) {}
    detail::SequenceCore* Steps() const; // none once killed
};

} // namespace Engine
