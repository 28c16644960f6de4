/*
 * Builds a state machine description in memory and checks it for content mistakes. Controller
 * calls append parameters and layers, layer calls append states and transitions, and the
 * transition setters then refine the entry just added through the reference they return. Links
 * between these parts are kept as plain names, so a transition may mention a state or parameter
 * that is added later. The index lookups turn names into positions, and Validate uses them to
 * report names that lead nowhere once building is finished.
 */
#include "platform/animation/AnimatorController.h"

#include <unordered_set>

namespace platform {

using Transition = AnimatorController::Transition;
using Layer = AnimatorController::Layer;

// Conditions accumulate: a second call adds a further test that must also hold and does not
// replace the first.
Transition& Transition::When(AnimatorConditionMode mode, std::string parameter, float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

Transition& Transition::ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

// Shares one field with FixedDuration, so the later call wins. On a 2 second source state,
// Duration(0.25) means half a second, while FixedDuration(0.25) means a quarter of a second.
Transition& Transition::Duration(float normalized) {
    duration = normalized;
    fixedDuration = false;
    return *this;
}

Transition& Transition::FixedDuration(float seconds) {
    duration = seconds;
    fixedDuration = true;
    return *this;
}

Transition& Transition::Offset(float normalized) {
    offset = normalized;
    return *this;
}

AnimatorController::State& Layer::AddState(std::string stateName, float lengthSeconds, bool loop) {
    State s;
    s.name = std::move(stateName);
    s.length = lengthSeconds;
    s.loop = loop;
    return AddState(std::move(s));
}

// The container is a deque, whose push_back leaves references to existing elements valid. With a
// vector, a reference returned earlier would dangle after a reallocation.
AnimatorController::State& Layer::AddState(State s) {
    states.push_back(std::move(s));
    return states.back();
}

// Neither name is checked here; an unknown one only shows up in Validate.
Transition& Layer::AddTransition(std::string from, std::string to) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// The empty source name is the marker for any state, which is why a state with an empty name could
// not be addressed as a source.
Transition& Layer::AddAnyStateTransition(std::string to) { return AddTransition({}, std::move(to)); }

// The first match wins, so a later state with the same name cannot be reached by name.
int Layer::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Gives -1 only for a layer without states. An unknown default name falls back to the first state,
// although Validate still reports it.
int Layer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

// Appends without looking for an existing parameter of that name. The position in the list is the
// index ParameterIndex returns, so the order of the Add calls matters.
AnimatorController& AnimatorController::AddFloat(std::string paramName, float defaultValue) {
    Parameter p;
    p.name = std::move(paramName);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string paramName, int defaultValue) {
    Parameter p;
    p.name = std::move(paramName);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    Parameter p;
    p.name = std::move(paramName);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    Parameter p;
    p.name = std::move(paramName);
    p.type = AnimatorParameterType::Trigger;
    parameters.push_back(std::move(p));
    return *this;
}

// Returns the new layer, not the controller, so a chain continues with that layer's states and
// transitions.
Layer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    Layer l;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    layers.push_back(std::move(l));
    return layers.back();
}

int AnimatorController::ParameterIndex(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::LayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

namespace {

// Triggers count as bools here, and floats and ints accept the same four comparisons. The final
// return covers a mode value outside the enumeration.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    bool boolean = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return boolean;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return !boolean;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return !boolean;
    }
    return false;
}

}  // namespace

// Collects every problem instead of stopping at the first, and changes nothing; an empty result
// means none of these checks failed.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    const std::string where = "controller '" + name + "'";
    std::unordered_set<std::string> seen;
    // insert reports false for a name already present, so three equal names give two messages.
    for (const Parameter& p : parameters)
        if (!seen.insert(p.name).second)
            problems.push_back(where + ": parameter '" + p.name + "' is declared twice");
    for (const Layer& l : layers) {
        const std::string lw = where + " layer '" + l.name + "'";
        if (l.states.empty()) problems.push_back(lw + ": has no states");
        if (!l.defaultState.empty() && l.StateIndex(l.defaultState) < 0)
            problems.push_back(lw + ": default state '" + l.defaultState + "' does not exist");
        std::unordered_set<std::string> names;
        for (const State& s : l.states) {
            if (!names.insert(s.name).second)
                problems.push_back(lw + ": state '" + s.name + "' is declared twice");
            // Written as a negated comparison so that NaN is reported along with zero and negative
            // lengths.
            if (!(s.length > 0.0f)) problems.push_back(lw + ": state '" + s.name + "' has no length");
            if (!s.speedParameter.empty()) {
                int pi = ParameterIndex(s.speedParameter);
                if (pi < 0 || parameters[static_cast<size_t>(pi)].type != AnimatorParameterType::Float)
                    problems.push_back(lw + ": state '" + s.name + "' speed parameter '" + s.speedParameter +
                                       "' is not a float parameter");
            }
        }
        for (const Transition& t : l.transitions) {
            const std::string tw =
                lw + " transition '" + (t.from.empty() ? "Any State" : t.from) + "' -> '" + t.to + "'";
            if (!t.from.empty() && l.StateIndex(t.from) < 0)
                problems.push_back(tw + ": source state does not exist");
            if (l.StateIndex(t.to) < 0) problems.push_back(tw + ": destination state does not exist");
            // An exit time alone is enough only with a named source state. From "Idle" with
            // ExitTime(0.9) and no conditions passes, but the same transition from any state is
            // reported.
            if (t.conditions.empty() && (!t.hasExitTime || t.from.empty()))
                problems.push_back(tw + ": has neither conditions nor an exit time");
            for (const Condition& c : t.conditions) {
                int pi = ParameterIndex(c.parameter);
                // The missing case must come first, because the type check indexes the parameter
                // list with pi.
                if (pi < 0)
                    problems.push_back(tw + ": parameter '" + c.parameter + "' does not exist");
                else if (!ModeFits(c.mode, parameters[static_cast<size_t>(pi)].type))
                    problems.push_back(tw + ": condition does not fit the type of '" + c.parameter + "'");
            }
        }
    }
    return problems;
}

}  // namespace platform
