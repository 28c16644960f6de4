#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/RootMotion.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If/IfNot test bools and triggers; Greater/Less test floats and ints against the threshold;
// Equals/NotEqual test ints (floats compare exactly).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A state machine description built in code by the content and shared by every animator that
// plays it. Animators resolve names when the controller is assigned (or on Rebind), so finish
// building before handing it out. Add* return references that stay valid as more is added.
class AnimatorController {
  public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        std::string parameter;
        float threshold = 0.0f;
    };

    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        // With an exit time the transition waits until the source state's normalised time reaches
        // exitTime; below 1 on a looping state that point recurs every cycle.
        bool hasExitTime = false;
        float exitTime = 1.0f;
        // Fraction of the source state's length, or seconds when fixedDuration.
        float duration = 0.25f;
        bool fixedDuration = false;
        float offset = 0.0f;  // normalised start time in the destination
        // Only for any-state transitions. Off by default: a held bool would otherwise restart
        // the destination every frame.
        bool canTransitionToSelf = false;

        Transition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f);
        Transition& If(std::string parameter) {
            return When(AnimatorConditionMode::If, std::move(parameter));
        }
        Transition& IfNot(std::string parameter) {
            return When(AnimatorConditionMode::IfNot, std::move(parameter));
        }
        Transition& ExitTime(float normalized);
        Transition& Duration(float normalized);
        Transition& FixedDuration(float seconds);
        Transition& Offset(float normalized);
    };

    struct State {
        std::string name;
        float length = 1.0f;  // seconds per cycle at speed 1
        float speed = 1.0f;
        std::string speedParameter;  // optional float multiplying speed
        bool loop = false;
        RootMotion motion;
    };

    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;  // the base layer always weighs 1
        std::deque<State> states;
        std::string defaultState;  // empty: the first state
        std::deque<Transition> transitions;
        bool ikPass = false;  // OnAnimatorIK(layer) runs for this layer on humanoid animators

        State& AddState(std::string stateName, float lengthSeconds = 1.0f, bool loop = false);
        State& AddState(State s);
        Transition& AddTransition(std::string from, std::string to);
        Transition& AddAnyStateTransition(std::string to);
        int StateIndex(std::string_view stateName) const;
        int DefaultStateIndex() const;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::deque<Layer> layers;

    AnimatorController& AddFloat(std::string paramName, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string paramName, int defaultValue = 0);
    AnimatorController& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string paramName);
    Layer& AddLayer(std::string layerName, float defaultWeight = 1.0f);

    int ParameterIndex(std::string_view paramName) const;
    int LayerIndex(std::string_view layerName) const;

    // Content mistakes, one line each (unknown states or parameters, conditions that cannot
    // apply to their parameter's type, transitions that could never wait for anything).
    std::vector<std::string> Validate() const;
};

}  // namespace platform
