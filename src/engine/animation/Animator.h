#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace Engine {

// Implemented by components that want the animation events of the animator on their own object (a miner's attack
// listener turns the hit clip's impact into a hit). Only enabled components are told.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// Runs an AnimatorController on one scene object: holds the parameter values, the current state and how far its clip
// has played, takes transitions and fires the clip's events.
//
// Animators advance once a frame, in the animation step, by the frame's scaled time (AnimatorSystem), while they are
// enabled and their object is active. In each advance the animator first takes a transition whose conditions hold,
// then plays its state forward; every event point passed fires once, in time order, also when one frame spans several
// cycles of a looping clip. After each event the transitions are checked again, so a listener that ends a state (sets
// "IsHitting" to false at the impact) stops its later cycles in the same frame; the state entered gets the rest of the
// frame. An event at time 0 fires when its state is entered.
//
// A clip plays at (animator speed) x (state speed) x (the state's speed parameter, if it has one) times its natural
// rate; a rate below 0 counts as 0 (clips do not play backwards), and 0 freezes the clip.
//
// Unless KeepStateOnDisable is set, an animator that is enabled again starts afresh: default state, default
// parameters (pooled objects come back clean).
class Animator final : public Component {
public:
    using EventListener = std::function<void(const AnimationEvent&)>;

    static constexpr int MAX_EVENTS_PER_ADVANCE = 1000;   // a runaway speed drops time rather than hanging the frame
    static constexpr int MAX_TRANSITIONS_PER_ADVANCE = 8; // transitions that undo each other stop after this many

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Rebinds: parameters take their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return _controller.get(); }

    // Unknown names and values of the wrong type are reported; getters then give false or 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return _controller && _controller->FindParameter(name) >= 0; }

    // Enters a state at once (normalizedTime 0.5 = halfway into its first cycle); events from that point on fire as
    // it plays. An unknown state is reported and nothing changes.
    void Play(std::string_view state, float normalizedTime = 0);
    // Default state at its start, default parameter values.
    void Rebind();

    const std::string& CurrentStateName() const; // empty without a controller or states
    bool IsInState(std::string_view state) const { return _state >= 0 && CurrentStateName() == state; }
    // Cycles played in the current state: 2.25 is a quarter into the third cycle. A clip that does not loop stops at 1.
    float NormalizedTime() const { return static_cast<float>(_time); }

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    bool KeepStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

    // Called for every event, before the receivers on the object. The listener must not outlive what it captures;
    // its owner clears it (an empty function) when it goes.
    void SetEventListener(EventListener listener) { _listener = std::move(listener); }

protected:
    void OnEnable() override;

private:
    friend class AnimatorSystem;

    bool Advance(float seconds); // whether it delivered an event
    // The frame of an animator that only plays on: when nothing the last advance worked its stop out from changed
    // since (the state, its next event, the parameters, the speed: _inputs) and the frame ends before that stop, moves
    // the clip time on exactly as Advance would and returns true. Otherwise changes nothing and returns false, and
    // Advance plays the frame. remaining is the frame's time as Advance clamps it.
    bool PlayOn(double remaining) {
        if (_quietAt != _inputs || !(SecondsTo(_quietTarget, _time, _rate) > remaining)) {
            return false;
        }
        _time = std::min(_quietEnd, _time + remaining * _rate);
        return true;
    }
    // Seconds of play from clip time `time` to `target` at `rate` cycles a second: never, at a rate of 0.
    static double SecondsTo(double target, double time, double rate) {
        return target <= time ? 0 : (rate > 0 ? (target - time) / rate : NEVER);
    }
    static double PlayableSeconds(float seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0; }
    static constexpr double NEVER = std::numeric_limits<double>::infinity();
    bool TakeTransition();
    bool Holds(const AnimatorController::Transition& transition) const;
    double PlaybackRate(const AnimatorController::State& state) const; // cycles per second
    double CurrentRate(const AnimatorController::State& state);        // the kept rate, worked out again on a change
    template <typename T>
    void Store(std::string_view name, AnimatorParameterType type, T value);
    void Enter(int state, double normalizedTime);
    void Deliver(const AnimationEvent& event);
    void DeliverFrom(size_t component, const AnimationEvent& event); // asks every component from that index on
    const AnimatorValue* Find(std::string_view name, AnimatorParameterType type) const;
    AnimatorValue* Find(std::string_view name, AnimatorParameterType type);
    void Report(const std::string& problem) const;

    std::shared_ptr<const AnimatorController> _controller; // shared by every animator of a kind
    std::vector<AnimatorValue> _values;                    // one per controller parameter, same order
    int _state = -1;
    double _time = 0;       // normalized time in the current state
    int64_t _nextCycle = 0; // the next event to fire: event _nextEvent of the clip, in cycle _nextCycle
    size_t _nextEvent = 0;
    // What the transitions and the playback rate are worked out from - the state, the parameter values and the speed -
    // counted up whenever one of them changes, so that while it stands the transitions found nothing to take and the
    // rate is the one worked out last.
    uint64_t _inputs = 1;
    uint64_t _settledAt = 0; // _inputs when no transition held
    uint64_t _rateAt = 0;    // _inputs when _rate was worked out
    double _rate = 0;
    // Where the last advance stopped short of, kept for PlayOn while _quietAt == _inputs: the time of the next event
    // (or the clip's end) and the end the clip time is held to.
    uint64_t _quietAt = 0;
    double _quietTarget = 0;
    double _quietEnd = 0;
    float _speed = 1;
    bool _keepStateOnDisable = false;
    bool _enabledBefore = false;
    bool _tracked = false; // listed by the world's AnimatorSystem
    EventListener _listener;
    // The object's components that receive animation events: their index in its component list and the receiver,
    // in list order. Sorted out again when the object's count of component changes differs from _receiversAt.
    struct Receiver {
        size_t Index;
        IAnimationEventReceiver* Target;
    };
    std::vector<Receiver> _receivers;
    uint64_t _receiversAt = 0;
    bool _receiversKnown = false;
};

} // namespace Engine
