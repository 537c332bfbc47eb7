#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Float, Int };

const char* AnimatorParameterTypeName(AnimatorParameterType type); // "bool", "float", "int"

// A parameter's value; the alternative's index is its AnimatorParameterType.
using AnimatorValue = std::variant<bool, float, int>;

struct AnimatorParameter {
    std::string Name;
    AnimatorValue Default;

    AnimatorParameterType Type() const { return static_cast<AnimatorParameterType>(Default.index()); }
};

// A test on one parameter: If and IfNot on bools, Greater and Less (strictly) on floats and ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0;

    static AnimatorCondition When(std::string parameter) { return {AnimatorConditionMode::If, std::move(parameter)}; }
    static AnimatorCondition WhenNot(std::string parameter) {
        return {AnimatorConditionMode::IfNot, std::move(parameter)};
    }
    static AnimatorCondition Greater(std::string parameter, float threshold) {
        return {AnimatorConditionMode::Greater, std::move(parameter), threshold};
    }
    static AnimatorCondition Less(std::string parameter, float threshold) {
        return {AnimatorConditionMode::Less, std::move(parameter), threshold};
    }
};

// The state machine animators run: parameters with their defaults, states that each play one clip, and transitions
// taken when all their conditions hold. Built once in code (the stand-in for an editor asset) and shared by every
// animator that uses it, so it is immutable once animators hold it.
//
// Declare parameters first, then states, then transitions: names are resolved as entries are added, and an entry
// naming something undeclared, or a parameter of the wrong type, is reported and left out.
class AnimatorController {
public:
    struct State {
        std::string Name;
        AnimationClip Clip;
        float Speed = 1;         // fixed multiplier of the clip's rate
        int SpeedParameter = -1; // float parameter that multiplies the rate as well; -1 for none
    };
    struct Condition {
        AnimatorConditionMode Mode;
        int Parameter;
        float Threshold;
    };
    struct Transition {
        int From; // -1 for a transition from any state
        int To;
        std::vector<Condition> Conditions; // all must hold; none means at once
    };

    explicit AnimatorController(std::string name);

    const std::string& Name() const { return _name; }

    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    // The first state added is the default state, entered when an animator starts or is rebound.
    AnimatorController& AddState(std::string name, AnimationClip clip, std::string_view speedParameter = {},
                                 float speed = 1);
    AnimatorController& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions);
    // Checked before the current state's own transitions, in the order added; never taken into the state already
    // playing.
    AnimatorController& AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions);

    int FindParameter(std::string_view name) const; // -1 when absent
    int FindState(std::string_view name) const;     // -1 when absent
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& AnyStateTransitions() const { return _anyStateTransitions; }
    const std::vector<Transition>& Transitions() const { return _transitions; } // from one state, in the order added

private:
    AnimatorController& AddParameter(std::string name, AnimatorValue defaultValue);
    bool ResolveTransition(std::string_view from, int fromIndex, std::string_view to,
                           const std::vector<AnimatorCondition>& conditions, Transition& out) const;

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _anyStateTransitions;
    std::vector<Transition> _transitions;
};

} // namespace Engine
