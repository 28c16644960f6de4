/*
 * Runs a controller's state machines: it holds the parameter values and, per layer, the current
 * state, a possible blend target and their times. Rebind turns the controller's names into indices
 * once, and the other methods work on those. Game code sets parameters or asks for a state
 * directly; Step then advances the layers, fires transitions and leaves the root motion in the
 * delta and root fields. AnimationSystem calls Step and applies the result, so nothing here moves
 * the transform. A wrong name, type or layer leads to a warning and a neutral result.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationWarning.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Grows with each animator built and is not reused, which lets AnimationSystem restore creation
// order after an animator was disabled.
uint64_t nextSerial = 1;

// Both kinds are kept in Value::b and are tested with If and IfNot, not with a threshold.
bool IsBoolean(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The starting transform itself is not tested.
Transform* FindDescendant(const Transform& t, std::string_view name) {
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* f = FindDescendant(*c, name)) return f;
    }
    return nullptr;
}

// Seconds of clip time covered while the normalised time went from a to b; a clip that does
// not loop holds its last pose (and stops moving the body) after one cycle.
float ClipSeconds(const AnimatorController::State& s, double a, double b) {
    // For a 2 s clip without loop, a step from 0.9 to 1.2 counts as 0.9 to 1.0 and gives 0.2 s;
    // the following step gives 0.
    if (!s.loop) {
        a = std::clamp(a, 0.0, 1.0);
        b = std::clamp(b, 0.0, 1.0);
    }
    return static_cast<float>((b - a) * s.length);
}

}  // namespace

Animator::Animator() : serial_(nextSerial++) {}

Animator::~Animator() = default;

// The object's name is part of the text, so the same mistake is logged separately for differently
// named objects.
void Animator::Warn(const std::string& what) const {
    AnimationWarningOnce("Animator on '" + name() + "': " + what);
}

// Rebind has to follow at once: the bound layers hold indices and pointers into the previous
// controller.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Throws away the run-time state, parameter values included, and builds it again from the
// controller's defaults. Without a controller the lists stay empty, so layer queries warn and Step
// has nothing to advance.
void Animator::Rebind() {
    stepped_ = false;
    values_.clear();
    layers_.clear();
    goals_ = {};
    lookAt_ = {};
    deltaPosition_ = velocity_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    // Problems found here are logged but do not stop the binding; the checks below drop the
    // transitions that cannot be used.
    for (const std::string& p : c.Validate()) AnimationWarningOnce(p);

    // values_ keeps the order of the controller's parameters, so one index serves both lists.
    for (const AnimatorController::Parameter& p : c.parameters) {
        Value v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its default says.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    for (size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorController::Layer& L = c.layers[li];
        LayerRun run;
        // A negative index means the layer has no state; Step passes over such a layer.
        run.current = L.DefaultStateIndex();
        // The base layer has full weight, and SetLayerWeight leaves it so.
        run.weight = li == 0 ? 1.0f : Mathf::Clamp01(L.defaultWeight);
        run.byState.resize(L.states.size());
        for (const AnimatorController::Transition& t : L.transitions) {
            BoundTransition b;
            // -1 stands for "from any state".
            b.from = t.from.empty() ? -1 : L.StateIndex(t.from);
            b.to = L.StateIndex(t.to);
            // Points into the controller, which controller_ keeps alive for as long as this
            // binding exists.
            b.source = &t;
            // An unknown source name also yields -1, so the name itself is checked; otherwise such
            // a transition would be taken for one from any state.
            bool ok = b.to >= 0 && (t.from.empty() || b.from >= 0);
            // A transition with nothing to wait for would fire every frame; Validate reports it.
            if (t.conditions.empty() && (!t.hasExitTime || b.from < 0)) ok = false;
            for (const AnimatorController::Condition& cond : t.conditions) {
                int pi = c.ParameterIndex(cond.parameter);
                if (pi < 0) {
                    ok = false;
                    break;
                }
                bool boolean = IsBoolean(c.parameters[static_cast<size_t>(pi)].type);
                bool wantsBool =
                    cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                // Flags need If or IfNot and numbers need a comparison. One condition that does
                // not fit drops the whole transition, since ignoring it would let the transition
                // fire too easily.
                if (boolean != wantsBool) {
                    ok = false;
                    break;
                }
                b.conditions.push_back({cond.mode, pi, cond.threshold});
            }
            if (!ok) continue;
            // Sorted by source state so that Step looks only at the transitions that can leave the
            // current one. The controller's order is kept within each list, and it decides which
            // fires first.
            if (b.from < 0)
                run.anyState.push_back(std::move(b));
            else
                run.byState[static_cast<size_t>(b.from)].push_back(std::move(b));
        }
        layers_.push_back(std::move(run));
    }
}

// --- parameters ---

int Animator::Param(std::string_view name, bool wantFloat, bool wantInt, bool wantBool,
                    bool wantTrigger) const {
    // Gives the index into values_ when the parameter exists and has one of the wanted types.
    // Otherwise it warns and gives -1, on which setters do nothing and getters return 0 or false.
    if (!controller_) {
        Warn("has no controller");
        return -1;
    }
    int i = controller_->ParameterIndex(name);
    if (i < 0 || static_cast<size_t>(i) >= values_.size()) {
        Warn("parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    AnimatorParameterType t = values_[static_cast<size_t>(i)].type;
    bool fits = (t == AnimatorParameterType::Float && wantFloat) ||
                (t == AnimatorParameterType::Int && wantInt) ||
                (t == AnimatorParameterType::Bool && wantBool) ||
                (t == AnimatorParameterType::Trigger && wantTrigger);
    if (!fits) {
        Warn("parameter '" + std::string(name) + "' is a " + TypeName(t));
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Param(name, true, false, false, false);
    if (i < 0) return;
    Value& v = values_[static_cast<size_t>(i)];
    v.f = value;
    // A plain set is a jump: speed left from earlier damping must not carry into the next damped
    // call.
    v.dampVelocity = 0.0f;
}

// Moves the value part of the way towards the target, so it has to be called repeatedly to arrive.
// The speed is kept in the parameter between calls.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = Param(name, true, false, false, false);
    if (i < 0) return;
    Value& v = values_[static_cast<size_t>(i)];
    // Without a damping time the value jumps, just as in the plain overload.
    if (dampTime <= 0.0f) {
        v.f = value;
        v.dampVelocity = 0.0f;
        return;
    }
    v.f = Mathf::SmoothDamp(v.f, value, v.dampVelocity, dampTime, std::max(0.0f, deltaTime));
}

float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, true, false, false, false);
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Param(name, false, true, false, false);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, false, true, false, false);
    return i < 0 ? 0 : values_[static_cast<size_t>(i)].i;
}

// Triggers are accepted too, because they share the flag; one raised here is consumed by a
// transition like one from SetTrigger.
void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, false, false, true, true);
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, false, false, true, true);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// The flag stays up from step to step until a transition that tests it fires, or until
// ResetTrigger, SetBool or Rebind lowers it.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, false, false, false, true);
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, false, false, false, true);
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

// --- states ---

const AnimatorController::State* Animator::StateAt(int layer, int state) const {
    // Accepts out-of-range indices, including the -1 used for "no state", and gives null for them.
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->layers.size()) return nullptr;
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return nullptr;
    return &states[static_cast<size_t>(state)];
}

// Cycles per second, because state times are normalised: a 2 s state at speed 1 gives 0.5, so a
// step of 0.1 s adds 0.05.
float Animator::StateRate(int layer, int state) const {
    const AnimatorController::State* s = StateAt(layer, state);
    if (!s) return 0.0f;
    float mult = 1.0f;
    if (!s->speedParameter.empty()) {
        // A speed parameter that is unknown or not a float leaves the multiplier at 1.
        int pi = controller_->ParameterIndex(s->speedParameter);
        if (pi >= 0 && static_cast<size_t>(pi) < values_.size() &&
            values_[static_cast<size_t>(pi)].type == AnimatorParameterType::Float)
            mult = values_[static_cast<size_t>(pi)].f;
    }
    // A zero-length state finishes within one short step.
    return s->speed * mult / std::max(s->length, 1e-4f);
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    AnimatorStateInfo info;
    const AnimatorController::State* s = StateAt(layer, state);
    if (!s) return info;
    info.name = s->name;
    info.layerName = controller_->layers[static_cast<size_t>(layer)].name;
    // Not wrapped to one cycle: 2.25 means a quarter into the third.
    info.normalizedTime = static_cast<float>(time);
    info.length = s->length;
    info.speed = s->speed;
    info.loop = s->loop;
    if (!s->speedParameter.empty()) {
        int pi = controller_->ParameterIndex(s->speedParameter);
        if (pi >= 0 && static_cast<size_t>(pi) < values_.size())
            info.speedMultiplier = values_[static_cast<size_t>(pi)].f;
    }
    return info;
}

// Finds the layer and state index for a name. Failure gives -1 after a warning, and the callers
// then leave the running state as it was.
int Animator::ResolveLayer(std::string_view stateName, int layer, int& stateIndex) const {
    stateIndex = -1;
    if (!controller_) {
        Warn("has no controller");
        return -1;
    }
    if (layer >= 0) {
        if (static_cast<size_t>(layer) >= layers_.size()) {
            Warn("layer " + std::to_string(layer) + " does not exist");
            return -1;
        }
        stateIndex = controller_->layers[static_cast<size_t>(layer)].StateIndex(stateName);
        if (stateIndex < 0) {
            Warn("state '" + std::string(stateName) + "' does not exist on layer " + std::to_string(layer));
            return -1;
        }
        return layer;
    }
    // A negative layer means a search through the layers in order; the first that has the state is
    // used, even if a later one has it too.
    for (size_t l = 0; l < layers_.size(); ++l) {
        stateIndex = controller_->layers[l].StateIndex(stateName);
        if (stateIndex >= 0) return static_cast<int>(l);
    }
    Warn("state '" + std::string(stateName) + "' does not exist");
    return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int si;
    int l = ResolveLayer(stateName, layer, si);
    if (l < 0) return;
    LayerRun& r = layers_[static_cast<size_t>(l)];
    // Negative infinity asks for the state without restarting it. If it is being blended in, the
    // blend ends at once and its time is kept; if it is already current with no blend running,
    // nothing changes; otherwise it starts from 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (r.next == si) {
            r.current = si;
            r.time = r.nextTime;
            r.next = -1;
            return;
        }
        if (r.current == si && r.next < 0) return;
        normalizedTime = 0.0f;
    }
    // Switches at once and drops a running blend. Parameters are not touched, so a raised trigger
    // can still fire at the next step.
    r.current = si;
    r.time = normalizedTime;
    r.next = -1;
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    int si;
    int l = ResolveLayer(stateName, layer, si);
    if (l < 0) return;
    LayerRun& r = layers_[static_cast<size_t>(l)];
    if (r.next >= 0) {  // a running blend finishes at once
        r.current = r.next;
        r.time = r.nextTime;
        r.next = -1;
    }
    // Read after the running blend was finished, so the length is that of the state really being
    // left. The duration is a fraction of it: 0.25 of a 2 s state blends for 0.5 s.
    const AnimatorController::State* from = StateAt(l, r.current);
    float seconds = from ? normalizedDuration * from->length : 0.0f;
    BeginTransition(r, si, seconds, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
    int si;
    int l = ResolveLayer(stateName, layer, si);
    if (l < 0) return;
    LayerRun& r = layers_[static_cast<size_t>(l)];
    // Only two states can be blended, so the target of a running blend becomes the source of the
    // new one.
    if (r.next >= 0) {
        r.current = r.next;
        r.time = r.nextTime;
        r.next = -1;
    }
    BeginTransition(r, si, seconds, normalizedTimeOffset);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return {};
    }
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    return Info(layer, r.current, r.time);
}

// With no blend running the result is a default info without a warning, since that is a normal
// situation; a bad layer does warn.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return {};
    }
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    return r.next < 0 ? AnimatorStateInfo{} : Info(layer, r.next, r.nextTime);
}

// A layer out of range is quietly reported as not in transition.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].next >= 0;
}

// --- layers ---

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->LayerIndex(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->layers.size()) return {};
    return controller_->layers[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return 0.0f;
    }
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return;
    }
    // The base layer's weight is fixed at 1.
    if (layer == 0) return;
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// --- transitions and stepping ---

bool Animator::ConditionsHold(const BoundTransition& t) const {
    // The conditions are joined by "and"; an empty list holds, which leaves the decision to the
    // exit time.
    for (const BoundCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        bool isInt = v.type == AnimatorParameterType::Int;
        float x = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Integers are compared as integers with the rounded threshold: 2.6 matches 3.
                // Floats must match exactly.
                holds = isInt ? v.i == static_cast<int>(std::lround(c.threshold)) : x == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = isInt ? v.i != static_cast<int>(std::lround(c.threshold)) : x != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(int layer, const BoundTransition& t, double before, double after) const {
    // From any state there is no single source clip to measure against, so the exit time does not
    // apply there.
    if (!t.source->hasExitTime || t.from < 0) return true;
    const double e = t.source->exitTime;
    const AnimatorController::State* s = StateAt(layer, t.from);
    if (s && s->loop && e < 1.0) {
        // The exit point comes round every cycle: late in this cycle, or passed over in one long step.
        if (after - std::floor(after) >= e) return true;
        // With exit time 0.75, a step from 0.7 to 1.1 ends early in the new cycle, but floor(0.35)
        // = 0 is greater than floor(-0.05) = -1, so the point was passed.
        return std::floor(after - e) > std::floor(before - e);
    }
    // Without loop, or with an exit time of 1 or more, the total time counts: 2 waits for two full
    // cycles.
    return after >= e;
}

// With no duration, or no state to leave, the switch is immediate. Otherwise the old state stays
// current until Step ends the blend. The offset is a normalised time in the new state.
void Animator::BeginTransition(LayerRun& run, int to, float seconds, double offset) {
    if (seconds <= 0.0f || run.current < 0) {
        run.current = to;
        run.time = offset;
        run.next = -1;
        return;
    }
    run.next = to;
    run.nextTime = offset;
    run.elapsed = 0.0f;
    run.duration = seconds;
}

void Animator::StartTransition(LayerRun& run, int layer, const BoundTransition& t) {
    // Only the triggers tested by the transition that fires are lowered; others stay raised for
    // later steps.
    for (const BoundCondition& c : t.conditions) {
        Value& v = values_[static_cast<size_t>(c.parameter)];
        if (v.type == AnimatorParameterType::Trigger) v.b = false;
    }
    const AnimatorController::Transition& src = *t.source;
    float seconds = src.duration;
    // A duration that is not fixed is a fraction of the state being left: 0.25 of 2 s is 0.5 s.
    if (!src.fixedDuration) {
        const AnimatorController::State* from = StateAt(layer, run.current);
        seconds = from ? src.duration * from->length : 0.0f;
    }
    BeginTransition(run, t.to, seconds, src.offset);
}

// Advances the layers by dt, which already contains the animator's speed, and collects the base
// layer's movement on the way. position and rotation are where the body stands now; frameDt is
// used for velocity alone.
void Animator::Step(float dt, const Vector3& position, const Quaternion& rotation, float frameDt) {
    stepped_ = true;
    Vector3 bodyDisplacement;  // metres, body frame
    float yaw = 0.0f;          // degrees
    // Adds one state's share of the movement: at 2 m/s, 0.1 s of clip with weight 0.25 gives 0.05
    // m. The result is in the body's own frame until it is rotated at the end.
    auto addMotion = [&](int state, double before, double after, float weight) {
        const AnimatorController::State* s = StateAt(0, state);
        if (!s || weight <= 0.0f || s->motion.empty()) return;
        float clip = ClipSeconds(*s, before, after);
        if (clip == 0.0f) return;
        RootMotionSample m = s->motion.Sample(*this, s->length);
        bodyDisplacement += m.velocity * (clip * weight);
        yaw += m.turnRate * clip * weight;
    };

    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& r = layers_[li];
        if (r.current < 0) continue;
        int layer = static_cast<int>(li);
        double before = r.time;
        // The time keeps growing across cycles, since ExitTimeReached and ClipSeconds need the
        // whole count; double keeps small steps exact enough after long play.
        r.time += static_cast<double>(StateRate(layer, r.current)) * dt;
        if (r.next >= 0) {
            double nextBefore = r.nextTime;
            r.nextTime += static_cast<double>(StateRate(layer, r.next)) * dt;
            r.elapsed += dt;
            // The target's share: 0.1 s into a 0.4 s blend it is 0.25, and the old state moves the
            // body with the remaining 0.75.
            float w = r.duration > 0.0f ? Mathf::Clamp01(r.elapsed / r.duration) : 1.0f;
            if (li == 0) {
                addMotion(r.current, before, r.time, 1.0f - w);
                addMotion(r.next, nextBefore, r.nextTime, w);
            }
            // The target goes on from the time it reached while blending. Transitions out of it
            // are first looked at in the next step.
            if (r.elapsed >= r.duration) {
                r.current = r.next;
                r.time = r.nextTime;
                r.next = -1;
            }
            continue;  // a running transition is not interrupted
        }
        if (li == 0) addMotion(r.current, before, r.time, 1.0f);

        // Transitions from any state come before those of the current state, and within a list the
        // first that holds wins.
        const BoundTransition* fire = nullptr;
        for (const BoundTransition& t : r.anyState) {
            // Without this a condition that stays true would restart the state in each step.
            if (t.to == r.current && !t.source->canTransitionToSelf) continue;
            if (ConditionsHold(t)) {
                fire = &t;
                break;
            }
        }
        if (!fire && static_cast<size_t>(r.current) < r.byState.size()) {
            for (const BoundTransition& t : r.byState[static_cast<size_t>(r.current)]) {
                if (ExitTimeReached(layer, t, before, r.time) && ConditionsHold(t)) {
                    fire = &t;
                    break;
                }
            }
        }
        // The movement of this step was already taken from the old state; a new one starts moving
        // the body in the next step.
        if (fire) StartTransition(r, layer, *fire);
    }

    // For a step of 1 m forward with a 90 degree turn, the body moves along 45 degrees and ends up
    // turned by the full 90.
    deltaRotation_ = Quaternion::AngleAxis(yaw, Vector3::up());
    // Move along the arc's mean heading so that a turning walk curves instead of drifting outwards.
    deltaPosition_ = rotation * (Quaternion::AngleAxis(yaw * 0.5f, Vector3::up()) * bodyDisplacement);
    // The pose the body should reach. AnimationSystem writes it unless a behaviour or the
    // root-motion applier takes over.
    rootPosition_ = position + deltaPosition_;
    // Normalised so that rounding does not build up over many frames.
    rootRotation_ = (rotation * deltaRotation_).normalized();
    // A frame without duration would divide by zero.
    velocity_ = frameDt > 0.0f ? deltaPosition_ / frameDt : Vector3::zero();
}

// --- IK ---

namespace {
size_t GoalIndex(AvatarIKGoal g) { return static_cast<size_t>(g); }
}  // namespace

// The IK setters only store the goal, and its weight decides how far it counts.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[GoalIndex(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(const Vector3& position) { lookAt_.position = position; }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.body = Mathf::Clamp01(bodyWeight);
    lookAt_.head = Mathf::Clamp01(headWeight);
    lookAt_.eyes = Mathf::Clamp01(eyesWeight);
    lookAt_.clamp = Mathf::Clamp01(clampWeight);
}

// Positions and rotations stay stored; with weight 0 they have no pull until a behaviour sets a
// weight again.
void Animator::ClearIKWeights() {
    for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0.0f;
    lookAt_.weight = 0.0f;
}

bool Animator::HasIKLayer() const {
    if (!controller_) return false;
    for (const auto& l : controller_->layers)
        if (l.ikPass) return true;
    return false;
}

// Bones are found by name in the object's hierarchy, searched afresh on each call. The result is
// null for a rig that is not humanoid or has no such object.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!isHuman()) return nullptr;
    return FindDescendant(transform(), HumanBodyBoneName(bone));
}

// --- lifecycle ---

void Animator::OnEnable() {
    scene().System<AnimationSystem>().Add(this);
    // Gives the root fields a sensible value before the first Step.
    rootPosition_ = transform().position();
    rootRotation_ = transform().rotation();
    // After a pause the state machine starts over with default parameters, unless it was asked to
    // keep them.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) Rebind();
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    if (auto* sys = scene().FindSystem<AnimationSystem>()) sys->Remove(this);
    wasDisabled_ = true;
    // Anyone reading a disabled animator sees no movement. Parameters and state times are left
    // alone, as OnEnable decides about them.
    deltaPosition_ = velocity_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
}

}  // namespace platform
