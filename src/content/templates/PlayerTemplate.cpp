/*
 * Assembles the player object and ties it to a camera. BuildPlayer creates the root with its
 * physics, animator and behaviours, hangs the figure, helpers and sound sources under it, and
 * hands the controller pointers to the parts it drives. BuildPlayerAtStart only picks a place and
 * heading, then calls BuildPlayer. ConnectPlayerCamera runs afterwards, on a finished player,
 * because it finds the figure and the aim helper by the child names given here.
 * BuildSeatedPlayerFigure is separate: a bare rig without physics or controls, to be shown inside
 * a vehicle.
 */
#include "content/templates/PlayerTemplate.h"

#include <memory>

#include "combat/GunIK.h"
#include "content/GameLayers.h"
#include "content/templates/PlayerAnimatorController.h"
#include "content/templates/PlayerFigure.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterRig.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "vehicles/CarEnterExit.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace content {

using namespace platform;

namespace {

constexpr float kHeight = 1.8f;         // metres
constexpr float kRadius = 0.28f;        // capsule radius, metres
constexpr float kMass = 1.0f;           // kg: the controller sets velocities itself; light keeps contacts soft
constexpr float kTriggerRadius = 0.45f;  // the trigger volume reaches a little past the body
constexpr float kSwimSpeed = 2.0f;      // m/s at full stick
// Used three times in BuildPlayer: to raise the figure, to lower its rig by the same amount, and
// as the level PlayerFigure returns to. The three must agree, or the feet leave the player's
// origin.
constexpr float kHipHeight = 0.95f;     // metres above the feet

// One value serves for both static and dynamic friction, so grip does not change when the body
// starts to slide. The combine mode decides how the value meets the other surface's: 0 with
// Minimum gives no friction on any ground, 1 with Maximum gives at least 1.
std::shared_ptr<PhysicMaterial> Friction(const char* name, float f, PhysicMaterialCombine combine) {
    auto m = std::make_shared<PhysicMaterial>(name);
    m->staticFriction = m->dynamicFriction = f;
    m->frictionCombine = combine;
    return m;
}

// Two footfalls per stride pair on a looping source; pitch follows the pace.
AudioClipPtr FootstepClip() {
    // Built on the first call and shared by later ones. The two bursts differ in their last two
    // arguments so that the steps do not sound identical, and the same gap follows both, which
    // keeps the beat even where the loop wraps round.
    static AudioClipPtr clip = [] {
        AudioClipPtr step = AudioSynth::Burst(0.09f, 0.002f, 0.025f, AudioSynth::NoiseColour::Brown, 0.8f, 7);
        AudioClipPtr gap = AudioSynth::Silence(0.16f);
        AudioClipPtr one = AudioSynth::Concat(*step, *gap);
        AudioClipPtr other = AudioSynth::Concat(*AudioSynth::Burst(0.09f, 0.002f, 0.025f, AudioSynth::NoiseColour::Brown,
                                                                   0.7f, 11),
                                                *gap);
        return AudioSynth::Concat(*one, *other);
    }();
    return clip;
}

// One swimming stroke: a soft splash.
AudioClipPtr StrokeClip() {
    // Built once, like the footstep clip; two overlaid noise bursts are shaped by one envelope.
    static AudioClipPtr clip = AudioSynth::Envelope(
        *AudioSynth::Mix(*AudioSynth::Burst(0.6f, 0.08f, 0.18f, AudioSynth::NoiseColour::Pink, 0.6f, 3),
                         *AudioSynth::Burst(0.6f, 0.2f, 0.25f, AudioSynth::NoiseColour::Brown, 0.5f, 5)),
        0.02f, 0.15f);
    return clip;
}

AudioSource& Source3D(SceneObject& o, AudioClipPtr clip, bool loop) {
    AudioSource& s = *o.AddComponent<AudioSource>();
    s.SetClip(std::move(clip));
    s.SetLoop(loop);
    // A looping source starts by itself and is then governed through its volume; a one-shot source
    // has to wait until something plays it.
    s.SetPlayOnAwake(loop);
    s.SetSpatialBlend(1);
    s.SetMinDistance(1);
    s.SetMaxDistance(30);
    return s;
}

}  // namespace

// Builds the mask by setting one bit for each listed layer. A new kind of solid ground has to be
// added to this list, or the controller's ground check will not see it. PlayerCharacter must stay
// out, since the player's own colliders are on that layer.
uint32_t PlayerGroundMask() {
    using namespace layers;
    uint32_t m = 0;
    for (int l : {Default, TransparentFX, Environment, Road, SmallProps, NoTrafficGround, Bushes, DrivenVehicle,
                  StaticObstacle, RoughGround, AIVehicle, LeftVehicle, Cars, Terrain})
        m |= Bit(l);
    return m;
}

// Creates the components and children first and the controller last, because the controller is
// given pointers to the sound sources and materials made on the way. The returned object belongs
// to the scene.
SceneObject& BuildPlayer(Scene& scene, Vector3 feet, float yawDeg) {
    SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(layers::PlayerCharacter);
    player.transform().SetPosition(feet);
    player.transform().SetEulerAngles({0, yawDeg, 0});

    // Physics: the controller steers by velocity, so the body only needs to stay upright.
    RigidBody& body = *player.AddComponent<RigidBody>();
    body.SetMass(kMass);
    // Without this, contacts could tip the capsule over; turning is left to the controller and the
    // root motion.
    body.SetFreezeRotation(true);
    // Smooths the drawn position between physics steps, which matters because the camera follows
    // this body.
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    CapsuleCollider& capsule = *player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(kHeight);
    capsule.SetRadius(kRadius);
    // Half the height up, so the capsule spans 0 to 1.8 m and its lower end rests on the origin,
    // where `feet` is.
    capsule.SetCenter({0, kHeight / 2, 0});
    auto zero = Friction("ZeroFriction", 0, PhysicMaterialCombine::Minimum);
    auto high = Friction("MaxFriction", 1, PhysicMaterialCombine::Maximum);
    // The player starts with the gripping material, so it does not slide before the controller has
    // run; the controller receives both materials further down.
    capsule.SetSharedMaterial(high);
    // The trigger volume that notices entry areas, doors and markers.
    CapsuleCollider& trigger = *player.AddComponent<CapsuleCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetHeight(kHeight);
    trigger.SetRadius(kTriggerRadius);
    // Same height and centre as the solid capsule, only wider: 0.45 - 0.28 = 0.17 m of reach
    // beyond the body on each side.
    trigger.SetCenter({0, kHeight / 2, 0});

    Animator& animator = *player.AddComponent<Animator>();
    // This animator on the root holds the state machine; the one on the figure below is given an
    // avatar but no controller here.
    animator.SetRuntimeAnimatorController(PlayerAnimatorController());
    animator.applyRootMotion = true;

    // The figure, its origin at the hips: the point the follow camera orbits. Its own animator
    // carries the rig's avatar, handed to the player's at start.
    SceneObject& model = scene.CreateObject("PlayerModel", &player.transform());
    model.SetLayer(layers::PlayerCharacter);
    model.transform().SetLocalPosition({0, kHipHeight, 0});
    model.AddComponent<Animator>()->avatar = std::make_shared<Avatar>(Avatar{"PlayerAvatar"});
    CharacterRig& rig = *model.AddComponent<CharacterRig>();
    rig.height = kHeight;
    // The figure sits 0.95 m up and the rig is shifted 0.95 m down, so the two cancel while the
    // pivot stays at the hips.
    rig.offset = {0, -kHipHeight, 0};  // feet on the player's origin
    rig.shirtColor = Color{0.78f, 0.18f, 0.16f, 1};
    rig.trouserColor = Color{0.16f, 0.18f, 0.26f, 1};
    rig.hairColor = Color{0.08f, 0.06f, 0.05f, 1};
    // The parameter and state names from here on must match those in the player's animator
    // controller; they are plain strings, so the compiler will not catch a renamed one.
    rig.walkParameter = "Forward";
    rig.aimParameter = "Aiming";
    rig.stridesPerCycle = 1;
    rig.crouchStates = {"Crouching"};
    rig.airborneStates = {"Airborne"};
    rig.sittingStates = {"SitInCar", "EnterMotorR", "EnterMotorL", "MotorAnimation"};
    rig.lyingStates = {"MotorHit"};
    model.AddComponent<PlayerFigure>()->hipHeight = kHipHeight;

    // Helpers the aim lock and the car entry turn towards their targets.
    scene.CreateObject("RotationCube", &player.transform()).transform().SetLocalPosition({0, 1.4f, 0});
    scene.CreateObject("EnterRotationCube", &player.transform()).transform().SetLocalPosition({0, 1.0f, 0});
    // Off until the player is thrown from a motorbike.
    SceneObject& ball = scene.CreateObject("MotorCollider", &player.transform());
    ball.SetLayer(layers::PlayerCharacter);
    SphereCollider& sphere = *ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.35f);
    sphere.SetCenter({0, 0.9f, 0});
    sphere.SetEnabled(false);

    SceneObject& feetAudio = scene.CreateObject("FootstepAudio", &player.transform());
    AudioSource& steps = Source3D(feetAudio, FootstepClip(), true);
    // The loop starts by itself, so it begins silent and is heard only once its volume is raised.
    steps.SetVolume(0);
    SceneObject& swimAudio = scene.CreateObject("SwimmingAudio", &player.transform());
    AudioSource& strokes = Source3D(swimAudio, StrokeClip(), false);
    // Off until swimming begins; the controller gets the pointer below and can switch it on.
    strokes.SetEnabled(false);

    ThirdPersonCharacter& character = *player.AddComponent<ThirdPersonCharacter>();
    character.advancedSettings.zeroFrictionMaterial = zero;
    character.advancedSettings.highFrictionMaterial = high;
    character.groundCheckMask = PlayerGroundMask();
    // Plain pointers to components on child objects: they hold only as long as those children
    // exist, so the audio children must not be destroyed before the player.
    character.PlayerAudio = &steps;
    character.SwimmingAudio = &strokes;
    character.ForceMultiplier = kSwimSpeed;
    ThirdPersonUserControl& input = *player.AddComponent<ThirdPersonUserControl>();
    // Input and controller are on the same object and so share its lifetime. The input's camera is
    // still unset here and is filled in by ConnectPlayerCamera.
    input.character = &character;
    player.AddComponent<GunIK>();
    player.AddComponent<CarEnterExit>();
    return player;
}

SceneObject& BuildSeatedPlayerFigure(Scene& scene, SceneObject& parent, Vector3 local) {
    // One controller serves every seated figure. Its single state is also the default, and the rig
    // lists that state as a sitting one, so the figure sits without any parameter being set.
    static const std::shared_ptr<const platform::AnimatorController> seated = [] {
        auto c = std::make_shared<platform::AnimatorController>();
        c->name = "SeatedFigure";
        auto& base = c->AddLayer("Base Layer");
        base.AddState("Sit", 1.0f, true);
        base.defaultState = "Sit";
        return std::shared_ptr<const platform::AnimatorController>(c);
    }();
    SceneObject& figure = scene.CreateObject("DriverFigure", &parent.transform());
    figure.transform().SetLocalPosition(local);
    // Takes the vehicle's layer rather than the player's, so layer masks treat the figure as part
    // of what it sits in.
    figure.SetLayer(parent.layer());
    figure.AddComponent<Animator>()->SetRuntimeAnimatorController(seated);
    CharacterRig& rig = *figure.AddComponent<CharacterRig>();
    rig.height = kHeight;
    // The clothes and hair repeat the values in BuildPlayer; change both together, or the player
    // changes looks on getting in.
    rig.shirtColor = Color{0.78f, 0.18f, 0.16f, 1};
    rig.trouserColor = Color{0.16f, 0.18f, 0.26f, 1};
    rig.hairColor = Color{0.08f, 0.06f, 0.05f, 1};
    rig.sittingStates = {"Sit"};
    figure.SetActive(false);
    return figure;
}

SceneObject& BuildPlayerAtStart(Scene& scene) {
    // In front of the start-screen camera at (-70, 14, 14), which looks along +x.
    Vector3 feet{-30, 0, 14};
    // Yaw 270 faces along -x, back towards the camera, which is 40 m away: from x = -70 to x =
    // -30.
    float yaw = 270;
    // The city's anchors stay inactive (their names belong to the real objects later), so the
    // marker is looked for among inactive objects too.
    for (Transform* t : scene.FindObjectsOfType<Transform>(true)) {
        if (t->gameObject().name() != "PlayerStart") continue;
        // World position, and only the yaw of the rotation, so a tilted marker still gives an
        // upright player. The first match wins.
        feet = t->position();
        yaw = t->eulerAngles().y;
        break;
    }
    return BuildPlayer(scene, feet, yaw);
}

// Each link is made only if the component it belongs to is present, so a camera without an orbit
// still serves the controller and the input.
void ConnectPlayerCamera(SceneObject& player, SceneObject& camera) {
    if (auto* orbit = camera.GetComponent<CameraOrbit>()) {
        orbit->Target = player.transform().Find("PlayerModel");
        orbit->Player = &player;
        orbit->RotationCube = player.transform().Find("RotationCube");
        // Without the crosshair object the orbit's AimTexture is left as it was.
        if (SceneObject* aim = player.scene().Find("AimTexture")) orbit->AimTexture = aim->GetComponent<Image>();
    }
    if (auto* character = player.GetComponent<ThirdPersonCharacter>()) character->PlayerCamera = camera.GetComponent<Camera>();
    if (auto* input = player.GetComponent<ThirdPersonUserControl>()) input->cam = &camera.transform();
}

}  // namespace content
