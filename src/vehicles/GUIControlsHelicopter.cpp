// The helicopter on the hub: boarding once the story allows it, the take-over and the hand-back.
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/HelicopterControls.h"
#include "vehicles/VehicleCamera.h"
#include "world/CarSpawnScript.h"

using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

// Mission 7 done: the story's position has passed 6.
constexpr int kHelicopterMission = 6;

// A missing camera and a camera without the component both give null, so callers need only one
// test.
HelicopterCameraNew* HeliCamera(platform::Camera* cam) {
    return cam ? cam->gameObject().GetComponent<HelicopterCameraNew>() : nullptr;
}

}  // namespace

// CurrentMission 6 is still locked and 7 opens the helicopter. The value is static, so the story
// controller or ResetHelicopter must have filled it before this is asked.
bool GUIControls::HelicopterUnlocked() { return CompleteMissions::CurrentMission > kHelicopterMission; }

// Start-up step: the rotor at rest, and the story's stored position when no story controller
// runs in this scene to restore it.
void GUIControls::ResetHelicopter() {
    ::HelicopterControls::rotor_Velocity = 0;
    ::HelicopterControls::FiredMissles = false;
    ::HelicopterControls::ControlBools = {};
    if (!scene().FindObjectOfType<CompleteMissions>(true))
        CompleteMissions::CurrentMission = platform::PreferenceStore::Instance().GetInt(SaveKeys::CurrentMission);
}

// One button serves both directions. Clicks are dropped outside the helicopter area, while an
// entry or exit is under way, and before the unlock. FlyHelicopter sets HelicopterAreaEntered
// again so that a pilot's click gets past this test.
void GUIControls::HelicopterSwitchClick() {
    if (!CarEnterExit::HelicopterAreaEntered || EnterCar || ExitCar || !HelicopterUnlocked()) return;
    if (!FlyingHelicopter) {
        if (!GamePaused) StartHelicopterEntry();
    } else {
        // Leaving only raises flags here; the hand-back itself is ExitHelicopter, reached through
        // LeaveVehicle. ExitCar blocks further clicks until ExitHelicopter clears it. A pause
        // holds back boarding but not leaving.
        TotalColliders = 4;
        EnterHelicopter = true;
        CameraOrbit::ResetCameraVelocity = 3;
        ExitCar = true;
    }
}

// Picks the entry point and sends the player walking to it; control changes hands only in
// FlyHelicopter. With no helicopter or no player it returns before touching any state, so a later
// click can try again.
void GUIControls::StartHelicopterEntry() {
    SceneObject* heli = scene().Find("Helicopter");
    if (!heli || !Player) return;
    CurrentPlayer = heli;
    Transform& ht = heli->transform();
    Transform& pt = Player->transform();
    // 1. The entry point the player can see: the door side unless the body is in the way.
    EnterCarPos = ht.Find("EnterPos");
    EnterCarPos1 = ht.Find("EnterPos1");
    if (EnterCarPos) {
        // The ray below recognises the entry point by the name of the collider it hits, so the box
        // has to be enabled first.
        if (auto* box = EnterCarPos->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
        platform::RaycastHit hit;
        const Vector3 from = pt.position() + Vector3(0, 0.5f, 0);
        const Vector3 to = EnterCarPos->position() - from;
        // The mask drops layer 0, so objects there cannot block the ray. A hit on EnterPos itself
        // keeps the door side, a hit on something else within 100 units picks EnterPos1, and no
        // hit at all also means the door side.
        if (platform::Physics::Raycast(from, to.normalized(), hit, 100, platform::Physics::AllLayers & ~1u,
                                       platform::QueryTriggerInteraction::Collide))
            EnterPos = (hit.collider && hit.collider->gameObject().name() == "EnterPos") ? EnterCarPos : EnterCarPos1;
        else
            EnterPos = EnterCarPos;
    }
    // A point left over from an earlier vehicle must not become the target, so one that is neither
    // of this helicopter's points is replaced.
    if (EnterPos != EnterCarPos && EnterPos != EnterCarPos1)
        EnterPos = (EnterCarPos && Vector3::Distance(pt.position(), EnterCarPos->position()) <= 0.5f) ? EnterCarPos
                                                                                                     : EnterCarPos1;
    // A blocked ray with no EnterPos1 child leaves a null choice; the door side is used then.
    if (!EnterPos) EnterPos = EnterCarPos;
    // 2.
    ShowNPC = false;
    // Remembered now because the steps below take the player out of aiming.
    EntryWasAiming = GunIK::IsAiming;
    EntryVehicle = heli;
    // 3.
    CarDoor = ht.Find("CarDoor");
    CarDoorHandle = CarDoor ? CarDoor->Find("CarDoorHandle") : nullptr;
    if (CarDoor) {
        // Only the yaw is zeroed; pitch and roll keep the values they had.
        const Vector3 e = CarDoor->localEulerAngles();
        CarDoor->SetLocalEulerAngles({e.x, 0, e.z});
    }
    EnterTarget = ht.Find("EnterTarget");
    CarEnterExit::CarDoorHandle = CarDoorHandle;
    // FlyHelicopter relies on this parent: the zero local position it sets means the helicopter's
    // origin.
    pt.SetParent(&ht, true);
    // 5.
    if (PlayerAnimator) {
        PlayerAnimator->SetBool("Aiming", false);
        PlayerAnimator->SetBool("Reloading", false);
        PlayerAnimator->SetBool("Crouch", false);
    }
    if (!WeaponButtons) WeaponButtons = scene().Find("WeaponButtons");
    if (WeaponButtons) WeaponButtons->SetActive(false);
    if (AimTexture) AimTexture->SetEnabled(false);
    GunIK::EnterCar = true;
    // 6.
    ResetEnterCar();
    // 7.
    ExitPos = ht.Find("ExitPos");
    EnterPosRotation = 150;
    EnterHelicopter = true;
    // 8.
    if (PlayerU) {
        PlayerU->EnterCar = true;
        PlayerU->EnterPos = EnterPos;
    }
    EnterCar = true;
}

// Turns the finished entry into flight. ExitHelicopter undoes most of these switches one by one,
// so one added here usually needs its partner there.
void GUIControls::FlyHelicopter() {
    SceneObject* heli = scene().Find("Helicopter");
    if (!heli || !Player) return;
    // The component type is written with a leading :: because the bare name is this class's own
    // member, the object activated below.
    if (auto* controls = heli->GetComponent<::HelicopterControls>()) controls->SetEnabled(true);
    // ExitHelicopter does not make the body kinematic again, so it stays under physics after the
    // pilot has left.
    if (auto* body = heli->GetComponent<platform::RigidBody>()) body->SetIsKinematic(false);
    if (HelicopterControls) HelicopterControls->SetActive(true);
    if (Canvas) Canvas->SetActive(false);
    Player->transform().SetLocalPosition({});
    if (AimButton)
        if (auto* img = AimButton->GetComponent<platform::Image>()) img->SetEnabled(false);
    Player->SetActive(false);
    if (PlayerControlsCanvas) PlayerControlsCanvas->SetActive(false);
    if (StickControls) StickControls->SetActive(false);
    if (CameraGUI) CameraGUI->SetActive(false);
    // HelicopterSwitchClick and LeaveVehicle both choose their branch by this flag.
    FlyingHelicopter = true;
    if (auto* engine = heli->GetComponentInChildren<platform::AudioSource>(true)) engine->SetEnabled(true);
    SetEnterExitButton(true);
    VehicleControlling = true;
    CarSpawnScript::CameraDistance = 15;
    if (JumpButton) JumpButton->SetEnabled(false);
    // Walking input held at the moment of boarding must not outlast it.
    InputH = InputV = 0;
    if (PlayerAnimator) {
        PlayerAnimator->SetFloat("GoForward", 0);
        PlayerAnimator->SetFloat("Turnx", 0);
    }
    SetWeaponStoreButtonPos(1);
    // The chase camera, whichever way the entry ended.
    if (PlayerCamera) {
        // HelicopterCameraNew and CameraOrbit sit on the same camera object, so one is switched
        // off as the other goes on.
        if (auto* hc = HeliCamera(PlayerCamera.get())) {
            hc->Helicopter = &heli->transform();
            hc->SetEnabled(true);
        }
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(false);
    }
    if (CarCamera) CarCamera->SetEnabled(false);
    if (CarEnterExit* areas = PlayerEnterExit()) areas->ResetHelicopterText();
    CarEnterExit::HelicopterAreaEntered = true;  // the switch button leaves it again
}

// Only the player is indispensable here. If the helicopter is gone, its own steps are skipped and
// the player still gets the controls back.
void GUIControls::ExitHelicopter() {
    SceneObject* heli = scene().Find("Helicopter");
    if (!Player) return;
    Transform& pt = Player->transform();
    // 1.
    Player->SetActive(true);
    if (heli)
        if (auto* controls = heli->GetComponent<::HelicopterControls>()) controls->SetEnabled(false);
    if (PlayerCamera) {
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(true);
        if (auto* hc = HeliCamera(PlayerCamera.get())) hc->SetEnabled(false);
        PlayerCamera->SetEnabled(true);
    }
    if (HelicopterControls) HelicopterControls->SetActive(false);
    if (PlayerControlsCanvas) PlayerControlsCanvas->SetActive(true);
    // Detached before being placed, so the local rotation set below is also the world rotation.
    pt.SetParent(nullptr, true);
    // 2.
    if (SetExitPlayer && PlayerAnimator) PlayerAnimator->Rebind();
    // SetExitPlayerX wins over SetExitPlayer: it puts the player 1.5 units above EnterTarget,
    // turned to its yaw. With neither usable, the player stays where the helicopter carried them.
    if (SetExitPlayerX && EnterTarget) {
        pt.SetPositionAndRotation(EnterTarget->position() + Vector3(0, 1.5f, 0),
                                  Quaternion::Euler(0, EnterTarget->eulerAngles().y, 0));
    } else if (SetExitPlayer && EnterCarPos) {
        pt.SetPosition(EnterCarPos->position());
    }
    // A tilted helicopter leaves the player tilted too. Only the yaw is kept: a yaw of 90 with a
    // roll of 20 becomes a yaw of 90 standing upright.
    pt.SetLocalRotation(Quaternion::Euler(0, pt.localEulerAngles().y, 0));
    CameraOrbit::ResetCameraVelocity = 10;
    if (PlayerCamera) {
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) {
            // Called after the player has been placed, so the orbit does not restart around the
            // old spot.
            orbit->ResetCamera();
            orbit->SetEnabled(true);
        }
    }
    if (CarCamera) CarCamera->SetEnabled(false);
    // 3.
    if (PlayerAnimator) PlayerAnimator->SetBool("OnGround", true);
    if (StickControls) StickControls->SetActive(true);
    if (CameraGUI) CameraGUI->SetActive(true);
    ControlScript::Input = {};
    if (PlayerC) {
        if (PlayerC->capsule) PlayerC->capsule->SetEnabled(true);
        if (PlayerC->Rigid) PlayerC->Rigid->SetUseGravity(true);
    }
    if (JumpButton) JumpButton->SetEnabled(true);
    // Clearing ExitCar lets HelicopterSwitchClick accept clicks again.
    InEnterPos = RotateCarDoor = DidRotateCarDoor = SetEnterPosY = ExitCar = false;
    if (AimButton)
        if (auto* img = AimButton->GetComponent<platform::Image>()) img->SetEnabled(true);
    FlyingHelicopter = false;
    VehicleControlling = false;
    EnterHelicopter = false;
    GunIK::EnterCar = false;
    GunIK::SetCarIK = false;
    // 4.
    if (heli)
        if (auto* engine = heli->GetComponentInChildren<platform::AudioSource>(true)) engine->SetEnabled(false);
    // Back down from the 15 that FlyHelicopter set.
    CarSpawnScript::CameraDistance = 8;
    if (PlayerC) PlayerC->onGround = false;
    CarSpawnScript::CanSpawnCars2 = true;
    SetWeaponStoreButtonPos(0);
    ::HelicopterControls::ControlBools = {};
}

// The end of a car or helicopter exit.
void GUIControls::LeaveVehicle() {
    // ExitHelicopter clears FlyingHelicopter itself, so the flag must still be set on arrival
    // here.
    if (FlyingHelicopter) ExitHelicopter();
    else ExitCar1();
}

// Can be called repeatedly: once the helicopter camera is active it returns at once, and the
// switch and SetEnterPosY happen only on the first call that finds it off.
void GUIControls::SetHelicopterCamera() {
    if (!PlayerCamera) return;
    HelicopterCameraNew* hc = HeliCamera(PlayerCamera.get());
    if (!hc || hc->isActiveAndEnabled()) return;
    // The target is set before the camera goes on, because HelicopterCameraNew does not move
    // without one.
    if (SceneObject* heli = scene().Find("Helicopter")) hc->Helicopter = &heli->transform();
    hc->SetEnabled(true);
    if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(false);
    if (CarCamera) CarCamera->SetEnabled(false);
    SetEnterPosY = true;
}
