/*
 * Plays a controller's states against the frame's time. Every state is entered through Enter,
 * which sets the clip time and the next event; Advance then takes transitions, moves the time from
 * event to event and delivers each until the frame's seconds are used up. The _inputs counter ties
 * the kept results together: a change of state, parameter or speed counts it up, and a result
 * holds only while its stamp equals the counter. Listeners run in the middle of Advance and may
 * change state, parameters or controller, so the loop reads them afresh after each event.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Counted up even when no controller follows, so that nothing worked out for the old one still
    // matches.
    ++_inputs;
    _values.clear();
    // Stays -1 without a controller or states; Advance and CurrentStateName test for it before
    // indexing.
    _state = -1;
    _time = 0;
    if (!_controller) {
        return;
    }
    for (const AnimatorParameter& parameter : _controller->Parameters()) {
        _values.push_back(parameter.Default);
    }
    if (!_controller->States().empty()) {
        Enter(0, 0);
    }
}

void Animator::OnEnable() {
    // The first enable does not rebind, so parameters set or a state played before it are kept.
    if (_enabledBefore && !_keepStateOnDisable) {
        Rebind();
    }
    _enabledBefore = true;
    GetWorld().GetSystem<AnimatorSystem>().Track(*this);
}

const std::string& Animator::CurrentStateName() const {
    // Static because the name is returned by reference and must outlive the call.
    static const std::string NONE;
    return _state >= 0 ? _controller->States()[_state].Name : NONE;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        Report("no state named '" + std::string(state) + "'");
        return;
    }
    // On a looping clip 2.25 starts a quarter into the third cycle; Enter cuts it to 1 on one that
    // does not loop.
    Enter(index, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

// Finds the first event at or after the entry point. With events at 0.2 and 0.7 on a looping clip,
// entering at 1.5 gives cycle 1 and the event at 0.7; entering at 1.8 finds none left in cycle 1,
// so the next is 0.2 in cycle 2.
void Animator::Enter(int state, double normalizedTime) {
    const AnimationClip& clip = _controller->States()[state].Clip;
    const auto& events = clip.Events();
    _state = state;
    ++_inputs;
    if (!clip.IsLooping()) {
        normalizedTime = std::min(normalizedTime, 1.0);
    }
    _time = normalizedTime;
    _nextCycle = clip.IsLooping() ? static_cast<int64_t>(std::floor(normalizedTime)) : 0;
    const double inCycle = normalizedTime - static_cast<double>(_nextCycle);
    _nextEvent = 0;
    // Strictly less, so an event exactly at the entry point still fires.
    while (_nextEvent < events.size() && events[_nextEvent].NormalizedTime < inCycle) {
        ++_nextEvent;
    }
    // A clip that does not loop keeps _nextEvent at the end of the list, which Advance reads as no
    // event ahead.
    if (_nextEvent == events.size() && clip.IsLooping()) {
        _nextEvent = 0;
        ++_nextCycle;
    }
}

// Animator speed 2, state speed 0.5 and a parameter of 3 give 3; on a 1.5 second clip that is 2
// cycles a second.
double Animator::PlaybackRate(const AnimatorController::State& state) const {
    double speed = static_cast<double>(_speed) * state.Speed;
    if (state.SpeedParameter >= 0) {
        speed *= std::get<float>(_values[state.SpeedParameter]);
    }
    // The negation also turns a NaN speed into a frozen clip.
    if (!(speed > 0) || !std::isfinite(speed)) {
        return 0;
    }
    return speed / state.Clip.Length();
}

double Animator::CurrentRate(const AnimatorController::State& state) {
    // The state needs no comparison of its own, since Enter counts _inputs up.
    if (_rateAt != _inputs) {
        _rate = PlaybackRate(state);
        _rateAt = _inputs;
    }
    return _rate;
}

void Animator::SetSpeed(float speed) {
    // Compares bits, so setting the same NaN again is no change; with != it would count as one
    // each time.
    if (std::memcmp(&speed, &_speed, sizeof speed) != 0) {
        _speed = speed;
        ++_inputs;
    }
}

// All conditions must hold, so a transition without conditions holds at once. The std::get calls
// match the stored types because ResolveTransition admits only fitting modes.
bool Animator::Holds(const AnimatorController::Transition& transition) const {
    for (const AnimatorController::Condition& condition : transition.Conditions) {
        const AnimatorValue& value = _values[condition.Parameter];
        bool holds = false;
        switch (condition.Mode) {
        case AnimatorConditionMode::If:
            holds = std::get<bool>(value);
            break;
        case AnimatorConditionMode::IfNot:
            holds = !std::get<bool>(value);
            break;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: {
            // Both comparisons are strict: with a threshold of 3, an integer of 3 passes neither
            // Greater nor Less.
            const float number = std::holds_alternative<float>(value) ? std::get<float>(value)
                                                                      : static_cast<float>(std::get<int>(value));
            holds = condition.Mode == AnimatorConditionMode::Greater ? number > condition.Threshold
                                                                     : number < condition.Threshold;
            break;
        }
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::TakeTransition() {
    if (_settledAt == _inputs) {
        return false; // nothing the conditions read changed since none held
    }
    for (const AnimatorController::Transition& transition : _controller->AnyStateTransitions()) {
        // Without the first test, a condition that stays true would restart the current state
        // again and again. Ordinary transitions have no such test, so a state may lead back to
        // itself.
        if (transition.To != _state && Holds(transition)) {
            Enter(transition.To, 0);
            return true;
        }
    }
    for (const AnimatorController::Transition& transition : _controller->Transitions()) {
        if (transition.From == _state && Holds(transition)) {
            Enter(transition.To, 0);
            return true;
        }
    }
    _settledAt = _inputs;
    return false;
}

bool Animator::Advance(float seconds) {
    if (!_controller || _state < 0) {
        return false;
    }
    bool delivered = false;
    _quietAt = 0; // set again below once this frame ends short of its next stop
    double remaining = PlayableSeconds(seconds);
    int transitionsLeft = MAX_TRANSITIONS_PER_ADVANCE;
    int eventsLeft = MAX_EVENTS_PER_ADVANCE;
    for (;;) {
        // One transition a pass: the state entered plays to its next stop before its own
        // transitions are tried.
        if (transitionsLeft > 0 && TakeTransition()) {
            --transitionsLeft;
        }
        const AnimatorController::State& state = _controller->States()[_state];
        const auto& events = state.Clip.Events();
        const bool looping = state.Clip.IsLooping();
        const double end = looping ? NEVER : 1.0;
        const double rate = CurrentRate(state);
        // After the last event the index wraps to 0 and the cycle becomes 1; the cycle test keeps
        // a clip that does not loop from firing its events again.
        const bool eventAhead = _nextEvent < events.size() && (looping || _nextCycle == 0);
        const double target = eventAhead ? static_cast<double>(_nextCycle) + events[_nextEvent].NormalizedTime : end;
        const double needed = SecondsTo(target, _time, rate);
        if (needed > remaining) {
            _time = std::min(end, _time + remaining * rate);
            // False when a transition was just taken or the limit was reached: conditions are then
            // still untested, and the next frame must go through Advance.
            if (_settledAt == _inputs) {
                // Next frame starts from here: while nothing changes, PlayOn repeats just this step.
                _quietAt = _inputs;
                _quietTarget = target;
                _quietEnd = end;
            }
            return delivered;
        }
        remaining -= needed;
        // Lands exactly on the event instead of adding up rounded steps.
        _time = std::max(_time, target);
        // When the event limit is hit, the event at this point is not consumed and fires first in
        // the next advance.
        if (!eventAhead || eventsLeft-- == 0) {
            return delivered; // a clip that does not loop holds its end; the rest of the frame has nothing to play
        }
        const AnimationEvent event = events[_nextEvent]; // a copy: a listener may swap the controller
        // Moved on before delivery, because a listener may call Play or Rebind, and the position
        // these set must not be stepped past.
        if (++_nextEvent == events.size()) {
            _nextEvent = 0;
            ++_nextCycle;
        }
        Deliver(event);
        delivered = true;
        if (!IsActiveAndEnabled() || GetGameObject().IsMarkedForDestroy() || !_controller || _state < 0) {
            return true;
        }
    }
}

void Animator::Deliver(const AnimationEvent& event) {
    if (_listener) {
        const EventListener listener = _listener; // may replace itself while it runs
        listener(event);
    }
    const GameObject& go = GetGameObject();
    // Read after the listener has run, so that changes it made to the components are seen below.
    const uint64_t changes = go.ComponentChanges();
    // The flag is needed because _receiversAt starts at 0, which could equal the object's count.
    if (!_receiversKnown || _receiversAt != changes) {
        _receivers.clear();
        const auto& components = go.Components();
        for (size_t i = 0; i < components.size(); ++i) {
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(components[i].get())) {
                _receivers.push_back({i, receiver});
            }
        }
        _receiversAt = changes;
        _receiversKnown = true;
    }
    const auto& components = go.Components();
    for (size_t r = 0; r < _receivers.size(); ++r) {
        const Receiver receiver = _receivers[r];
        const Component& component = *components[receiver.Index];
        // Tested at delivery, not when the list is built, so a receiver that an earlier one
        // disables during this event is skipped.
        if (component.IsMarkedForDestroy() || !component.IsEnabled()) {
            continue;
        }
        receiver.Target->OnAnimationEvent(event);
        // The kept indices and pointers may no longer fit the component list, so this loop must
        // not go on with them.
        if (go.ComponentChanges() != changes) {
            // A receiver added or took away components: ask the list as it now stands, from the next one on.
            DeliverFrom(receiver.Index + 1, event);
            return;
        }
    }
}

void Animator::DeliverFrom(size_t first, const AnimationEvent& event) {
    const auto& components = GetGameObject().Components();
    // The size is read on each pass, so a list that grows during delivery is walked to its new
    // end.
    for (size_t i = first; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.IsMarkedForDestroy() || !component.IsEnabled()) {
            continue;
        }
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(&component)) {
            receiver->OnAnimationEvent(event);
        }
    }
}

// The controller's parameter index also addresses _values, as Rebind fills both in the same order.
// The type check here is what lets callers use std::get without a test.
const AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) {
        Report("no controller to hold parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const int index = _controller->FindParameter(name);
    if (index < 0) {
        Report("no parameter named '" + std::string(name) + "'");
        return nullptr;
    }
    const AnimatorParameterType actual = _controller->Parameters()[index].Type();
    if (actual != type) {
        Report("parameter '" + std::string(name) + "' is " + AnimatorParameterTypeName(actual) + ", not " +
               AnimatorParameterTypeName(type));
        return nullptr;
    }
    return &_values[index];
}

AnimatorValue* Animator::Find(std::string_view name, AnimatorParameterType type) {
    // The cast only takes off the const that as_const added.
    return const_cast<AnimatorValue*>(std::as_const(*this).Find(name, type));
}

void Animator::Report(const std::string& problem) const {
    Log::Warning("Animator on '" + GetGameObject().GetName() + "': " + problem);
}

// A value that differs from the one held, bit for bit, is a change the transitions and the rate must see.
template <typename T>
void Animator::Store(std::string_view name, AnimatorParameterType type, T value) {
    if (AnimatorValue* slot = Find(name, type)) {
        T& held = std::get<T>(*slot);
        // An unchanged value leaves _inputs alone, so setting the same parameter every frame does
        // not end the PlayOn shortcut.
        if (std::memcmp(&held, &value, sizeof value) != 0) {
            held = value;
            ++_inputs;
        }
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    Store(name, AnimatorParameterType::Bool, value);
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorValue* slot = Find(name, AnimatorParameterType::Bool);
    return slot && std::get<bool>(*slot);
}

void Animator::SetFloat(std::string_view name, float value) {
    Store(name, AnimatorParameterType::Float, value);
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorValue* slot = Find(name, AnimatorParameterType::Float);
    return slot ? std::get<float>(*slot) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Store(name, AnimatorParameterType::Int, value);
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorValue* slot = Find(name, AnimatorParameterType::Int);
    return slot ? std::get<int>(*slot) : 0;
}

} // namespace Engine
