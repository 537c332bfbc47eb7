/*
 * Passes each building call on to the SequenceCore behind the handle. The call looks the core up
 * afresh through Steps, so on a killed sequence it does nothing and chaining still works; times
 * given by the caller go through ValidTime first.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"

namespace Engine {

Sequence::operator Tween() const {
    return Tween(Core());
}

detail::SequenceCore* Sequence::Steps() const {
    // The cast is unchecked, so a Sequence must only be made from a SequenceCore.
    return static_cast<detail::SequenceCore*>(Core());
}

const Sequence& Sequence::Append(Tween tween) const {
    if (detail::SequenceCore* steps = Steps()) {
        // A handle that names no live tween passes null on here.
        steps->Append(tween.Core());
    }
    return *this;
}

const Sequence& Sequence::Join(Tween tween) const {
    if (detail::SequenceCore* steps = Steps()) {
        steps->Join(tween.Core());
    }
    return *this;
}

const Sequence& Sequence::Insert(float atTime, Tween tween) const {
    if (detail::SequenceCore* steps = Steps()) {
        steps->Insert(detail::ValidTime(atTime, "insert time"), tween.Core());
    }
    return *this;
}

const Sequence& Sequence::AppendInterval(float seconds) const {
    if (detail::SequenceCore* steps = Steps()) {
        steps->AppendInterval(detail::ValidTime(seconds, "interval"));
    }
    return *this;
}

const Sequence& Sequence::AppendCallback(TweenCallback callback) const {
    if (detail::SequenceCore* steps = Steps()) {
        steps->AppendCallback(std::move(callback));
    }
    return *this;
}

const Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) const {
    if (detail::SequenceCore* steps = Steps()) {
        steps->InsertCallback(detail::ValidTime(atTime, "insert time"), std::move(callback));
    }
    return *this;
}

} // namespace Engine
