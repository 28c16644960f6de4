#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/Avatar.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform;

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };  // stored only
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object. The AnimationSystem advances it once per frame after
// Update (see AnimationSystem.h for the order of root motion and IK in the pass).
//
// Unknown parameter, state or layer names and calls on an animator without a controller do nothing
// (getters return 0 / false) and log a warning once. Disabling the animator (or its object) resets
// parameters, states and layer weights to the controller's defaults when it comes back, unless
// keepAnimatorStateOnDisable is set.
class Animator : public Component {
  public:
    Animator();
    ~Animator() override;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Resolves names and starts every layer in its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    // Back to the controller's defaults: parameters, default states at time 0, layer weights.
    void Rebind();

    // Opaque: handed between animators by the game; a humanoid rig has one.
    std::shared_ptr<const Avatar> avatar;
    bool isHuman() const { return avatar != nullptr; }

    bool applyRootMotion = false;
    float speed = 1.0f;  // multiplies every state's playback
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool fireEvents = true;  // stored; there are no clip events
    bool keepAnimatorStateOnDisable = false;

    // Parameters.
    void SetFloat(std::string_view name, float value);
    // Critically damped approach towards value over about dampTime seconds (the spring's
    // velocity is kept per parameter); dampTime <= 0 sets the value at once.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Bools and triggers alike.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    int parameterCount() const { return static_cast<int>(values_.size()); }

    // States. layer -1: the first layer that has the state.
    // Play with the default time keeps a state that is already current; any time in [0, ...) jumps there.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Blends from the current state over a fraction of its length (or seconds, in fixed time).
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);
    // The source state while a transition runs.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; empty name when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Layers.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // It has played at least one frame since its controller was bound: switched off now, it
    // holds the pose that frame left.
    bool hasStepped() const { return stepped_; }
    int GetLayerIndex(std::string_view layerName) const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    // Clamped to [0, 1]; the base layer always weighs 1.
    void SetLayerWeight(int layer, float weight);

    // Root motion of the last animation pass: world-space displacement, and the turn as a
    // body-frame rotation (rootRotation = rotation before the pass * deltaRotation).
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    // Where the last pass's root motion takes the body: its pose before the pass plus the deltas.
    const Vector3& rootPosition() const { return rootPosition_; }
    const Quaternion& rootRotation() const { return rootRotation_; }
    // deltaPosition / frame time (m/s); zero after a frame of no time.
    const Vector3& velocity() const { return velocity_; }

    // IK goals, read by the renderer's pose. Weights are cleared before each IK pass, so set
    // them in OnAnimatorIK like the game does.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    // Weights in [0, 1]; clamp limits how far the look may turn (0 free, 1 locked).
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    const Vector3& lookAtPosition() const { return lookAt_.position; }
    float lookAtWeight() const { return lookAt_.weight; }
    float lookAtBodyWeight() const { return lookAt_.body; }
    float lookAtHeadWeight() const { return lookAt_.head; }
    float lookAtEyesWeight() const { return lookAt_.eyes; }
    float lookAtClampWeight() const { return lookAt_.clamp; }

    // A descendant named after the bone ("RightHand") on a humanoid rig, else null.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;

    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float dampVelocity = 0.0f;  // units/s, kept for damped SetFloat
    };
    struct BoundCondition {
        AnimatorConditionMode mode;
        int parameter;
        float threshold;
    };
    struct BoundTransition {
        int from;  // -1: any state
        int to;
        std::vector<BoundCondition> conditions;
        const AnimatorController::Transition* source;
    };
    struct LayerRun {
        int current = -1;
        double time = 0.0;  // normalised
        int next = -1;      // destination while a transition runs
        double nextTime = 0.0;
        float elapsed = 0.0f;   // animator seconds into the transition
        float duration = 0.0f;  // animator seconds the transition takes
        float weight = 1.0f;
        std::vector<BoundTransition> anyState;
        std::vector<std::vector<BoundTransition>> byState;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAt {
        Vector3 position;
        float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
    };

    // Index of a parameter of one of the given kinds, or -1 after a one-time warning.
    int Param(std::string_view name, bool wantFloat, bool wantInt, bool wantBool, bool wantTrigger) const;
    int ResolveLayer(std::string_view stateName, int layer, int& stateIndex) const;
    const AnimatorController::State* StateAt(int layer, int state) const;
    float StateRate(int layer, int state) const;  // normalised units per animator second
    AnimatorStateInfo Info(int layer, int state, double time) const;
    bool ConditionsHold(const BoundTransition& t) const;
    bool ExitTimeReached(int layer, const BoundTransition& t, double before, double after) const;
    void StartTransition(LayerRun& run, int layer, const BoundTransition& t);
    void BeginTransition(LayerRun& run, int to, float seconds, double offset);
    void Warn(const std::string& what) const;

    // One animation step of dt animator seconds; fills the root-motion deltas from the body's
    // pose before the step.
    void Step(float dt, const Vector3& position, const Quaternion& rotation, float frameDt);
    void ClearIKWeights();
    bool HasIKLayer() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::array<Goal, 4> goals_{};
    LookAt lookAt_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    Vector3 rootPosition_;
    Quaternion rootRotation_;
    Vector3 velocity_;
    uint64_t serial_;  // creation order, for the pass
    bool wasDisabled_ = false;
    bool stepped_ = false;
};

}  // namespace platform
