/*
 * Builds the parameters, states and transitions that animators play from. Names are resolved to
 * indices as each entry is added, so a parameter must come before the states and conditions that
 * use it, and both states before a transition between them. Faulty entries are logged and the
 * chain of calls goes on, while stored transitions and speed parameters have matching types, which
 * Animator relies on when it reads values. Order counts: the first state is the default, and
 * transitions are tried in the order they were added.
 */
#include "engine/animation/AnimatorController.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    }
    // Reached only by a value outside the enum.
    return "?";
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), defaultValue);
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), defaultValue);
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    return AddParameter(std::move(name), defaultValue);
}

// The parameter's type comes from the default: false declares a bool, 0.0f a float.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorValue defaultValue) {
    // Keeping the first leaves indices already stored in states and conditions correct.
    if (FindParameter(name) >= 0) {
        Log::Warning("Animator controller '" + _name + "': parameter '" + name + "' is declared twice; kept the first");
        return *this;
    }
    _parameters.push_back({std::move(name), defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, AnimationClip clip, std::string_view speedParameter,
                                                 float speed) {
    if (FindState(name) >= 0) {
        Log::Warning("Animator controller '" + _name + "': state '" + name + "' is declared twice; kept the first");
        return *this;
    }
    // With -1, PlaybackRate applies no parameter.
    int speedIndex = -1;
    if (!speedParameter.empty()) {
        speedIndex = FindParameter(speedParameter);
        // The index test must come first, or a missing parameter would read _parameters at -1.
        if (speedIndex < 0 || _parameters[speedIndex].Type() != AnimatorParameterType::Float) {
            Log::Error("Animator controller '" + _name + "': state '" + name + "' needs a float parameter '" +
                       std::string(speedParameter) + "' for its speed; the state plays at its own speed");
            // The state is still added, so transitions that name it can resolve.
            speedIndex = -1;
        }
    }
    _states.push_back({std::move(name), std::move(clip), speed, speedIndex});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions) {
    const int fromIndex = FindState(from);
    // Caught here because -1 as From is what AddAnyStateTransition passes for its own list.
    if (fromIndex < 0) {
        Log::Error("Animator controller '" + _name + "': transition from unknown state '" + std::string(from) +
                   "' left out");
        return *this;
    }
    Transition transition;
    // Filled in a local first, since a failure may leave it with only some of its conditions.
    if (ResolveTransition(from, fromIndex, to, conditions, transition)) {
        _transitions.push_back(std::move(transition));
    }
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string_view to,
                                                              std::vector<AnimatorCondition> conditions) {
    Transition transition;
    // The words "any state" serve only the log text.
    if (ResolveTransition("any state", -1, to, conditions, transition)) {
        _anyStateTransitions.push_back(std::move(transition));
    }
    return *this;
}

// All or nothing: one bad condition drops the whole transition, because without that condition it
// would hold more often than declared.
bool AnimatorController::ResolveTransition(std::string_view from, int fromIndex, std::string_view to,
                                           const std::vector<AnimatorCondition>& conditions, Transition& out) const {
    const std::string where =
        "Animator controller '" + _name + "': transition from '" + std::string(from) + "' to '" + std::string(to) + "'";
    out.From = fromIndex;
    out.To = FindState(to);
    if (out.To < 0) {
        Log::Error(where + " goes to an unknown state; left out");
        return false;
    }
    for (const AnimatorCondition& condition : conditions) {
        const int parameter = FindParameter(condition.Parameter);
        if (parameter < 0) {
            Log::Error(where + " tests unknown parameter '" + condition.Parameter + "'; left out");
            return false;
        }
        const AnimatorParameterType type = _parameters[parameter].Type();
        const bool wantsBool =
            condition.Mode == AnimatorConditionMode::If || condition.Mode == AnimatorConditionMode::IfNot;
        // If on a bool and Greater on an int or float agree and pass; Greater on a bool or If on
        // an int differ and are refused.
        if (wantsBool != (type == AnimatorParameterType::Bool)) {
            Log::Error(where + " cannot test " + AnimatorParameterTypeName(type) + " parameter '" +
                       condition.Parameter + "' that way; left out");
            return false;
        }
        out.Conditions.push_back({condition.Mode, parameter, condition.Threshold});
    }
    return true;
}

// Exact match by linear search. The setters and getters of Animator come through here on every
// call, so the cost grows with the number of parameters.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index returned is what Animator keeps as its current state and what transitions store in
// From and To.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Engine
