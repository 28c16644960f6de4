// Motorbikes on the hub: the mount from the nearer side, taking over once the mount animation
// reaches the riding pose, the dismount to the free side once the bike has stopped, and getting
// up after being thrown off.
#include <cmath>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "economy/CameraScript.h"
#include "missions/EnterTextScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/StateNode.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/MotorScript.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/WheelSkidmarks.h"
#include "world/CarSpawnScript.h"
#include "world/NPCScript.h"
#include "world/SeekSteer.h"
#include "world/SpawnPolice.h"

using platform::Mathf;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

// Null for no vehicle and also for a vehicle that is not a bike, so the result doubles as the test
// for a motorbike.
MotorScript* BikeOf(SceneObject* v) { return v ? v->GetComponent<MotorScript>() : nullptr; }

Transform* ChildOf(SceneObject* v, const char* name) { return v ? v->transform().Find(name) : nullptr; }

// Height is left out so that a mount point above or below the player's origin can still be
// reached: offsets of 3, 5 and 4 on x, y and z count as 5.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    d.y = 0;
    return d.magnitude();
}

// Metres above the bike's origin the vehicle camera aims at while riding.
constexpr float kBikeCameraCenter = 1.35f;

// Sets each behaviour on the player alike and remembers no earlier state. A component that needs a
// different setting has to be switched after this call.
void EnableBehaviours(SceneObject& player, bool on) {
    for (platform::Behaviour* b : player.GetComponents<platform::Behaviour>()) b->SetEnabled(on);
}

}  // namespace

// Only reads the state. A side that has not been chosen is published as an empty name.
void GUIControls::PublishMotorState(platform::StateNode& s) const {
    s.Set("CanEnterMotor", CanEnterMotor);
    s.Set("EnterMotorPos", EnterMotorPos ? EnterMotorPos->gameObject().name() : std::string());
    s.Set("EnterAnimation", EnterAnimation);
    s.Set("EnterMotorTimer", EnterMotorTimer);
    s.Set("ExitMotor", ExitMotor);
    s.Set("ExitMotorPos", ExitMotorPos ? ExitMotorPos->gameObject().name() : std::string());
    s.Set("DidHitMotor", DidHitMotor());
    s.Set("CanRotateMotor", CanRotateMotor);
}

// ---- The switch button's motorbike branch ----

// Returns false when the click sound must not play (a rider is being pulled off).
bool GUIControls::MotorSwitchClick() {
    // A mount or dismount under way swallows the click, though the sound still plays.
    if (EnterMotor || ExitMotor) return true;
    // On foot the target is looked up afresh on each click. While riding, CurrentPlayer has to
    // stay the bike under the player.
    if (!VehicleControlling) {
        if (CarEnterExit* areas = PlayerEnterExit())
            if (SceneObject* v = areas->GetCurrentPlayerByDistance()) CurrentPlayer = v;
    }
    SceneObject* bike = CurrentPlayer.get();
    if (!bike) return true;
    // A traffic bike's rider gets off first, at gunpoint.
    if (auto* rider = bike->GetComponentInChildren<NPCScript>(true); rider && !rider->CanEnterMotor) {
        if (MotorScript* m = BikeOf(bike)) m->OnNPCExitMotor();
        // Read after OnNPCExitMotor has run. If the bike can be taken at once the mount starts
        // here; otherwise OnEnterMotorNPC offers the same two steps for later.
        if (rider->CanEnter) {
            GunIK::EnterCar = true;
            EnterMotorClicked();
        } else {
            if (PlayerU) PlayerU->EnterCar = false;
            if (!rider->enabled() && Player) {
                rider->SetEnabled(true);
                // The helper child is turned towards the bike only to read off a yaw, which then
                // becomes the orbit camera's angle, so the view swings to the bike.
                if (Transform* cube = Player->transform().Find("EnterRotationCube")) {
                    cube->LookAt(bike->transform().position());
                    CameraOrbit::x = cube->eulerAngles().y;
                }
            }
        }
        return false;
    }
    MotorScript* m = BikeOf(bike);
    if (!m || m->DidExplode) return true;
    if (VehicleControlling) {
        // While riding, the click is only a request to MotorScript. OnExitMotorStop starts the
        // stepping off and OnExitMotor carries it out.
        m->SetExitMotor();
    } else {
        // Angles run from 0 to 360, so a lean of -2 reads as 358. Rolls of 2 and 358 count as
        // standing, 5 and 355 as fallen over.
        const float roll = bike->transform().eulerAngles().z;
        if (roll > 3 && roll < 357) {
            // Fallen over: stood up before the walk.
            SetEnterMotorPosition = true;
            // EnterMotorClicked clears CanRotateMotor, but SetEnterMotorPosition survives it. The
            // next OnEnterMotor turns that flag back into CanRotateMotor, and the bike is then
            // righted while the player walks.
            EnterMotorClicked();
            if (Transform* c = bike->transform().Find("MotorCollider"))
                if (auto* box = c->gameObject().GetComponent<platform::BoxCollider>()) {
                    box->SetEnabled(false);
                    box->SetEnabled(true);
                }
            m->SetSetEnterRotation(false);
        } else {
            EnterMotorClicked();
        }
    }
    // The next mount has to begin with the walk; OnEnterMotor sets this once the player reaches
    // the side.
    CanEnterMotor = false;
    return true;
}

void GUIControls::OnEnterMotorNPC() {
    GunIK::EnterCar = true;
    EnterMotorClicked();
}

// EnterMotorPos and EnterAnimation are chosen as a pair: EnterPos1 goes with 0, which plays
// EnterMotorL, and EnterPos2 with 1, which plays EnterMotorR. Distances of 2 and 1.5 pick
// EnterPos2; a tie goes to EnterPos1.
void GUIControls::GetMotorEnterPos() {
    SceneObject* bike = CurrentPlayer.get();
    Transform* p1 = ChildOf(bike, "EnterPos1");
    Transform* p2 = ChildOf(bike, "EnterPos2");
    // With one side missing the other is taken. With both missing EnterMotorPos is null, and
    // OnEnterMotor then neither draws the player in nor starts the animation.
    if (!Player || !p1 || !p2) {
        EnterMotorPos = p1 ? p1 : p2;
        EnterAnimation = p1 ? 0 : 1;
        return;
    }
    const Vector3 me = Player->transform().position();
    if (Vector3::Distance(me, p1->position()) > Vector3::Distance(me, p2->position())) {
        EnterMotorPos = p2;
        EnterAnimation = 1;
    } else {
        EnterMotorPos = p1;
        EnterAnimation = 0;
    }
}

// Sets up a mount that OnEnterMotor then carries out frame by frame. Totals of 24 is refused and
// 25 accepted, and a refusal leaves the state untouched.
void GUIControls::EnterMotorClicked() {
    SceneObject* bike = CurrentPlayer.get();
    MotorScript* m = BikeOf(bike);
    // 1. A badly damaged bike cannot be mounted.
    if (!m || m->Totals <= 24) return;
    // 2.
    GetMotorEnterPos();
    // 3.
    EnterMotorTarget = ChildOf(bike, "TargetPos");
    CarEnterExit::EnterMotorR = ChildOf(bike, "EnterR");
    CarEnterExit::EnterMotorL = ChildOf(bike, "EnterL");
    CanRotateMotor = false;
    // This flag is what makes OnEnterMotor work; EnterMotor1 clears it at the take-over.
    EnterMotor = true;
    EnterMotorTimer = 0;
    // 4.
    if (PlayerAnimator) {
        PlayerAnimator->SetBool("Aiming", false);
        PlayerAnimator->SetBool("Reloading", false);
    }
    if (!WeaponButtons) WeaponButtons = scene().Find("WeaponButtons");
    if (WeaponButtons) WeaponButtons->SetActive(false);
    if (AimTexture) AimTexture->SetEnabled(false);
    GunIK::EnterCar = true;
    if (PlayerC) PlayerC->ResetSwimmingWeapon();
    // 5.
    if (PlayerAnimator) PlayerAnimator->SetFloat("MotorAnimationFloat", m->MotorAnimationFloat);
    // 6.
    if (auto* marks = scene().FindObjectOfType<SkidmarkManager>()) {
        // The manager found here is shared rather than owned by the bike, so its width is set
        // again at each mount. A WheelWidth of 0 counts as not set and gives 0.15.
        const WheelSkidmarks* w = bike->GetComponentInChildren<WheelSkidmarks>(true);
        marks->markWidth = (w && w->WheelWidth != 0) ? w->WheelWidth : 0.15f;
    }
    // 7.
    if (DriftButton) DriftButton->SetEnabled(false);
    SetInputButtons(0);
}

// Picks the side again, since turning the bike moves its mount points. PlayerU gets the new target
// only during the walk; once CanEnterMotor is set the player is already attached to the bike.
void GUIControls::OnSetMotorRotation() {
    CanRotateMotor = false;
    GetMotorEnterPos();
    if (PlayerU && EnterMotor && !CanEnterMotor) PlayerU->EnterPos = EnterMotorPos;
}

// ---- Every frame: the mount ----

void GUIControls::OnEnterMotor() {
    // The flags mark the phases. EnterMotor without CanEnterMotor is the walk, both together are
    // the mount animation, and EnterMotor1 clears both when the ride begins.
    const float dt = platform::Time::deltaTime();
    SceneObject* bike = CurrentPlayer.get();
    if (EnterMotor && Player) {
        Transform& pt = Player->transform();
        // 1. Walking to the side (the stick can still cancel).
        if (!CanEnterMotor && PlayerU) {
            // Written again each frame, because OnSetMotorRotation can change the side during the
            // walk.
            PlayerU->EnterPos = EnterMotorPos;
            PlayerU->EnterCar = true;
            CanResetPlayer = true;
        }
        if (EnterMotorPos) {
            // 2. Drawn onto the mount point.
            if (!CanEnterMotor) {
                // Inside 0.5 the player is pulled in at 0.5 units a second, so on level ground
                // closing from 0.5 to 0.1 takes about 0.8 s. The distance is measured again after
                // the move, so arrival counts in the same frame.
                const float d = HorizontalDistance(pt.position(), EnterMotorPos->position());
                if (d < 0.5f) pt.SetPosition(Vector3::MoveTowards(pt.position(), EnterMotorPos->position(), dt * 0.5f));
                if (HorizontalDistance(pt.position(), EnterMotorPos->position()) < 0.1f) {
                    // Runs once per mount: with this flag set, the walk block is skipped from the
                    // next frame on.
                    CanEnterMotor = true;
                    if (PlayerAnimator) {
                        PlayerAnimator->SetBool(EnterAnimation == 1 ? "EnterMotorR" : "EnterMotorL", true);
                        // From here the code moves the player itself, and movement from the
                        // animation would add to it.
                        PlayerAnimator->applyRootMotion = false;
                    }
                    if (PlayerC && PlayerC->capsule) PlayerC->capsule->SetEnabled(false);
                    auto* body = Player->GetComponent<platform::RigidBody>();
                    if (body) {
                        // Gravity and leftover speed are removed and the body made kinematic, so
                        // physics does not pull the player off the moving bike.
                        body->SetUseGravity(false);
                        body->SetVelocity({});
                        body->SetIsKinematic(true);
                    }
                    if (PlayerU) PlayerU->EnterCar = false;
                    // Closes the last 0.1 and takes over the point's facing before the player is
                    // parented to the bike.
                    pt.SetPositionAndRotation(EnterMotorPos->position(), EnterMotorPos->rotation());
                    pt.SetParent(&bike->transform(), true);
                    VehicleControlling = true;
                    CanResetPlayer = false;
                    EnableBehaviours(*Player, false);
                    // Has to follow EnableBehaviours, which has just switched this off with the
                    // rest.
                    if (auto* ce = Player->GetComponent<CarEnterExit>()) ce->SetEnabled(true);
                    if (auto* a = Player->GetComponent<platform::AudioSource>()) a->SetEnabled(false);
                    // The delays below count from this moment, and the first animation step
                    // already runs in this same frame.
                    EnterMotorTimer = 0;
                }
            }
            // 3. The mount animation: onto the seat, hands on the bars from 0.4 s.
            if (CanEnterMotor && EnterMotorTarget) {
                // Turns by a share of the remaining difference each frame, about a fifteenth at 60
                // frames a second. Opposite directions can cancel out to nearly zero, which gives
                // no direction to look along, hence the length test.
                const Vector3 fwd = Vector3::Lerp(pt.forward(), EnterMotorTarget->forward(), dt * 4);
                if (fwd.sqrMagnitude() > 1e-6f) pt.SetRotation(Quaternion::LookRotation(fwd));
                EnterMotorTimer += dt;
                // The player stays at the side for 0.2 s, then moves at 1.5 units a second. A seat
                // 0.6 away is reached about 0.6 s after the animation starts.
                if (EnterMotorTimer >= 0.2f)
                    pt.SetPosition(Vector3::MoveTowards(pt.position(), EnterMotorTarget->position(), dt * 1.5f));
                // This is the static flag in CarEnterExit, not the member of the same name that
                // gates this method.
                if (EnterMotorTimer >= 0.4f) CarEnterExit::EnterMotor = true;
                // Called each frame of the animation; it returns without effect until the riding
                // pose or the time limit is reached.
                EnterMotor1();
            }
        }
    }
    // 4. A fallen bike is stood up first.
    if (SetEnterMotorPosition) {
        // The request is used up once, while CanRotateMotor keeps the bike turning each frame
        // until OnSetMotorRotation clears it.
        SetEnterMotorPosition = false;
        CanRotateMotor = true;
    }
    if (CanRotateMotor)
        if (MotorScript* m = BikeOf(bike)) m->CalculateEnterRotation();
}

// The take-over at the end of the mount. It clears EnterMotor and CanEnterMotor, so OnEnterMotor
// stops calling it and it takes effect once per mount. ExitMotor1 is its counterpart.
void GUIControls::EnterMotor1() {
    SceneObject* bike = CurrentPlayer.get();
    MotorScript* m = BikeOf(bike);
    if (!PlayerAnimator || !m || !Player) return;
    // A second and a half is longer than any mount animation: the take-over does not wait on a
    // state the animator might never report.
    if (PlayerAnimator->GetCurrentAnimatorStateInfo(0).name != "MotorAnimation" && EnterMotorTimer < 1.5f) return;
    // 1.
    CanEnterMotor = false;
    PlayerAnimator->SetBool("EnterMotorR", false);
    PlayerAnimator->SetBool("EnterMotorL", false);
    // After the time limit the animator may still be in another state, so the riding pose is
    // forced.
    if (PlayerAnimator->GetCurrentAnimatorStateInfo(0).name != "MotorAnimation") PlayerAnimator->Play("MotorAnimation", 0);
    EnterMotor = false;
    EnterMotorTimer = ExitMotorTimer = 0;
    VehicleControlling = true;
    // 2.
    if (PlayerCamera) {
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(false);
    }
    if (CarCamera) {
        CarCamera->playerCar = &bike->transform();
        // Aimed over the rider's shoulders: a bike's short presets look past the rider, not
        // into the rider's back.
        CarCameraCenter = CarCamera->targetCenter;
        CarCamera->targetCenter = kBikeCameraCenter;
        CarCamera->MotorCamera = true;
        CarCamera->SetEnabled(true);
    }
    // 3.
    if (Canvas) Canvas->SetActive(true);
    if (HelicopterControls) HelicopterControls->SetActive(false);
    Player->transform().SetParent(&bike->transform(), true);
    if (CameraGUI) CameraGUI->SetActive(false);
    if (StickControls) StickControls->SetActive(true);
    ControlScript::Input = {};
    if (MPHText) MPHText->SetEnabled(true);
    if (AimButton)
        if (auto* img = AimButton->GetComponent<platform::Image>()) img->SetEnabled(false);
    SetEnterExitButton(true);
    ControlScript::SetCarInput = true;
    SeekSteer::CanSetEnterArea = false;
    SetWeaponStoreButtonPos(1);
    if (JumpButton) JumpButton->SetEnabled(false);
    // Walking input must not carry over into the ride, nor leave the walk animation running.
    InputH = InputV = 0;
    PlayerAnimator->SetFloat("GoForward", 0);
    PlayerAnimator->SetFloat("Turnx", 0);
    if (RifleSlider) RifleSlider->SetActive(false);
    SteeringClicked(SetSteeringInt());
    SpawnPolice::SpawnTimerMultiplier = 1;
    SetInputButtons(0);
    // 4.
    Player->transform().SetLocalRotation(Quaternion::identity());
    // The local position can be copied directly because the player and the target are both
    // children of the bike. It also corrects a move to the seat that the time limit cut short.
    if (EnterMotorTarget) Player->transform().SetLocalPosition(EnterMotorTarget->localPosition());
    // 5.
    m->PlayerMotor = true;
    // The bike is given its rider before OnEnterMotor is called on it.
    m->Player = &Player->transform();
    m->OnEnterMotor();
    if (CarCamera) CarCamera->OnChangeCam(CameraInt);
    if (CarEnterExit* areas = PlayerEnterExit()) areas->ResetHelicopterText();
}

// ---- Dismount and crash ----

void GUIControls::OnExitMotorStop() {
    // Begins the dismount: it frees the player, picks a side and starts the animation. OnExitMotor
    // then moves the player there, and ExitMotor1 restores the on-foot state.
    SceneObject* bike = CurrentPlayer.get();
    if (!Player) return;
    Transform& pt = Player->transform();
    // 1.
    pt.SetParent(nullptr, true);
    ExitMotor = true;
    ExitMotorTimer = 0;
    EnterMotor = false;
    CarEnterExit::EnterMotor = false;
    // 2. Off to the right unless something stands within 3 m there.
    platform::RaycastHit hit;
    // The ray starts 0.5 above the player's origin and skips the player's own layer and triggers.
    // A hit on the bike itself does not count as blocked. With a wall 2 m to the right the player
    // gets off at EnterPos2, otherwise at EnterPos1.
    const bool blocked = platform::Physics::Raycast(pt.position() + Vector3(0, 0.5f, 0), pt.right(), hit, 3,
                                                    platform::Physics::AllLayers & ~(1u << pt.gameObject().layer()),
                                                    platform::QueryTriggerInteraction::Ignore) &&
                         hit.collider && !hit.collider->transform().IsChildOf(bike ? bike->transform() : pt);
    // Null if the bike is gone or lacks that child; OnExitMotor then ends the dismount on the
    // spot.
    ExitMotorPos = ChildOf(bike, blocked ? "EnterPos2" : "EnterPos1");
    if (PlayerAnimator) {
        PlayerAnimator->SetEnabled(true);
        PlayerAnimator->SetBool("ExitMotorR", !blocked);
        PlayerAnimator->SetBool("ExitMotorL", blocked);
    }
}

// Two separate waits share this method: the walk off the bike after a normal stop, and the wait
// for the player to get up after OnMotorHit.
void GUIControls::OnExitMotor() {
    const float dt = platform::Time::deltaTime();
    // 1. Stepping off.
    if (ExitMotor && Player) {
        ExitMotorTimer += dt;
        Transform& pt = Player->transform();
        // After 0.3 s of animation the player moves at 1 unit a second until within 0.1. A side
        // point 0.9 away therefore takes about 1.1 s in all.
        if (ExitMotorTimer >= 0.3f) {
            if (!ExitMotorPos) {
                ExitMotor1();
            } else if (Vector3::Distance(pt.position(), ExitMotorPos->position()) > 0.1f) {
                pt.SetPosition(Vector3::MoveTowards(pt.position(), ExitMotorPos->position(), dt));
            } else {
                ExitMotor1();
            }
        }
    }
    // 2. Getting up after a crash.
    if (DidHitMotor()) {
        // Repeated each frame while the player is down, so the button does not return before
        // ExitMotor1 has run.
        SetEnterExitButton(false);
        if (PlayerAnimator && PlayerAnimator->GetCurrentAnimatorStateInfo(0).name == "Grounded") {
            // The crash ends through the same clean-up as a normal dismount. The hit flag is
            // cleared afterwards, so this runs once.
            ExitMotor1();
            SetDidHitMotor(false);
        }
    }
}

// Throws the player off and starts the fall. Most of the on-foot state is not restored here:
// ExitMotor1 does that once OnExitMotor sees the player up again.
void GUIControls::OnMotorHit() {
    // Cancels a dismount already under way, which would otherwise keep pulling the player towards
    // the side point.
    ExitMotor = false;
    if (PlayerAnimator) PlayerAnimator->SetBool("ExitMotor", false);
    VehicleControlling = false;
    if (PlayerU) PlayerU->EnterCar = false;
    if (Player) Player->transform().SetParent(nullptr, true);
    if (MotorScript* m = BikeOf(CurrentPlayer.get())) m->OnExitMotor();
    SetDidHitMotor(true);
    CameraOrbit::ResetCameraVelocity = 10;
    if (PlayerCamera)
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->ResetCamera();
    if (PlayerAnimator) {
        PlayerAnimator->SetBool("MotorHit", true);
        // Switched back on after the ride, the animator starts over in "Grounded": the fall
        // plays from here, and getting up waits for it.
        PlayerAnimator->Play("MotorHit", 0, 0);
        // The mount switched this off; the fall needs it so that the animation itself moves the
        // player.
        PlayerAnimator->applyRootMotion = true;
    }
}

// The common end of dismount and crash, undoing what OnEnterMotor and EnterMotor1 set up. Each use
// of the bike is guarded, so the player is restored even if the bike no longer exists.
void GUIControls::ExitMotor1() {
    SceneObject* bike = CurrentPlayer.get();
    // 1.
    ExitMotor = false;
    if (PlayerAnimator) {
        PlayerAnimator->SetEnabled(true);
        PlayerAnimator->SetBool("ExitMotor", false);
        PlayerAnimator->SetBool("ExitMotorR", false);
        PlayerAnimator->SetBool("ExitMotorL", false);
        PlayerAnimator->SetBool("MotorHit", false);
        PlayerAnimator->applyRootMotion = true;
    }
    if (Player) {
        if (auto* body = Player->GetComponent<platform::RigidBody>()) {
            // Reverses the mount, which had taken the body out of physics.
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
        // Comes before the single switches further down, because it turns on the player's
        // behaviours whatever they were before the ride.
        EnableBehaviours(*Player, true);
    }
    // Rebinding starts the animator over, so OnGround is set only further down, after this call.
    if (PlayerAnimator) PlayerAnimator->Rebind();
    VehicleControlling = false;
    if (PlayerU) PlayerU->EnterCar = false;
    // 2.
    if (Canvas) Canvas->SetActive(false);
    if (Player) Player->transform().SetParent(nullptr, true);
    if (PlayerC) PlayerC->OnEnter(false);
    if (CameraGUI) CameraGUI->SetActive(true);
    GunIK::SetCarIK = false;
    GunIK::EnterCar = false;
    ControlScript::Input = {};
    if (auto* map = gameObject().GetComponent<CameraScript>()) map->PlayerRotationOffset = 0;
    if (JumpButton) JumpButton->SetEnabled(true);
    // 3.
    if (bike)
        if (auto* text = bike->GetComponent<EnterTextScript>()) {
            text->SetEnabled(false);
            text->OnExitVehicle();
        }
    // 4.
    SeekSteer::CanSetEnterArea = true;
    ControlScript::SetCarInput = false;
    SetWeaponStoreButtonPos(0);
    if (MPHText) MPHText->SetEnabled(false);
    if (PlayerCamera) {
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(true);
    }
    if (CarCamera) CarCamera->SetEnabled(false);
    if (StickControls) StickControls->SetActive(true);
    InEnterPos = false;
    if (AimButton)
        if (auto* img = AimButton->GetComponent<platform::Image>()) img->SetEnabled(true);
    if (PlayerC) PlayerC->onGround = true;
    if (PlayerAnimator) PlayerAnimator->SetBool("OnGround", true);
    // 5.
    CarSpawnScript::CanSpawnCars2 = false;
    // On foot the multiplier is 2; EnterMotor1 sets it to 1 for the ride.
    SpawnPolice::SpawnTimerMultiplier = 2;
    // 6.
    if (Player) Player->transform().SetRotation(Quaternion::Euler(0, Player->transform().eulerAngles().y, 0));
    // Follows the line that stands the player upright, so the camera resets against the final
    // facing.
    CameraOrbit::ResetCameraVelocity = 10;
    if (PlayerCamera)
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->ResetCamera();
    // 7.
    if (Player) {
        if (Transform* ball = Player->transform().Find("MotorCollider"))
            if (auto* s = ball->gameObject().GetComponent<platform::SphereCollider>()) s->SetEnabled(false);
        // The capsule was switched off at the mount and comes back only now, with the player
        // detached and upright.
        if (PlayerC && PlayerC->capsule) PlayerC->capsule->SetEnabled(true);
        if (auto* a = Player->GetComponent<platform::AudioSource>()) a->SetEnabled(true);
    }
    if (DriftButton) DriftButton->SetEnabled(true);
    // 8.
    if (MotorScript* m = BikeOf(bike)) {
        m->PlayerMotor = false;
        // The script stays enabled without a rider; PlayerMotor is what marks the bike as no
        // longer the player's.
        m->SetEnabled(true);
    }
    if (CarCamera) {
        CarCamera->MotorCamera = false;
        // The saved aim height returns only if the camera still holds the bike's 1.35. If
        // something else changed it during the ride, that value is kept. The exact comparison
        // works because the same constant was assigned.
        if (CarCamera->targetCenter == kBikeCameraCenter) CarCamera->targetCenter = CarCameraCenter;
    }
    VehicleCamera::MotorPlayer = false;
    // 9.
    if (RifleSlider) RifleSlider->SetActive(false);
    SetEnterExitButton(false);
    // Both flags of this name are cleared, the static one and the member, so no part of a mount
    // carries on.
    CarEnterExit::EnterMotor = false;
    EnterMotor = false;
}
