// Taking over a car at the end of the entry, and leaving it again: through the driver's door,
// over the top when that side is blocked, or put beside it when it lies on its side or rolls on.
#include <cmath>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/services/PreferenceStore.h"
#include "core/SaveGameScript.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/EnterTextScript.h"
#include "missions/RaceScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/CarDoor.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WheelSkidmarks.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"
#include "world/SpawnPolice.h"

using platform::Mathf;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

using car_door::DoorYaw;
using car_door::kStandstill;
using car_door::SetDoorYaw;
using car_door::VehicleSpeed;

// Every box collider named "EnterArea" in the scene, inactive vehicles included.
void SetEnterAreas(platform::Scene& s, bool on) {
    // The whole scene is walked, switched-off objects included, so this is kept to one call per
    // entry in DriveCar and one per exit in ExitCar1.
    for (platform::BoxCollider* b : s.FindObjectsOfType<platform::BoxCollider>(true))
        if (b->gameObject().name() == "EnterArea") b->SetEnabled(on);
}

// The car's first box collider, in the car or its children.
platform::BoxCollider* FirstBox(SceneObject& car) { return car.GetComponentInChildren<platform::BoxCollider>(true); }

// A tag belongs to a single object and is not inherited, so the object that carries the first box
// has to be tagged along with the car.
void SetTagWithFirstBox(SceneObject& car, const char* tag) {
    car.SetTag(tag);
    if (auto* b = FirstBox(car)) b->gameObject().SetTag(tag);
}

// "CarCollider": the first box on while driven, the second while parked.
void SetBodyBoxes(SceneObject& car, bool driven) {
    Transform* c = car.transform().Find("CarCollider");
    if (!c) return;
    auto boxes = c->gameObject().GetComponents<platform::BoxCollider>();
    // A car with fewer than two boxes keeps its collider as it is. Otherwise exactly one of the
    // pair is on, and which one depends on component order.
    if (boxes.size() > 1) {
        boxes[0]->SetEnabled(driven);
        boxes[1]->SetEnabled(!driven);
    }
}

// Takes no on/off argument: the box goes off on entry and again on exit.
void SetWheelColliderBox(SceneObject& car) {
    if (Transform* w = car.transform().Find("Wheel Colliders"))
        if (auto* b = w->gameObject().GetComponent<platform::BoxCollider>()) b->SetEnabled(false);
}

// The car's own source (its crash sound) comes first, as in a search from the car down.
platform::AudioSource* FirstSourceInChildren(SceneObject& car) {
    return car.GetComponentInChildren<platform::AudioSource>(true);
}

CameraOrbit* Orbit(const platform::Ref<platform::Camera>& cam) {
    return cam ? cam->gameObject().GetComponent<CameraOrbit>() : nullptr;
}

}  // namespace

// The multiplier pulls the camera in and lowers it by a quarter as much. With CameraInt 1 and a
// multiplier of 0.4, distance is 3.4 - 0.4 = 3.0 and height 1.4 - 0.1 = 1.3. Any CameraInt outside
// 1 to 3 leaves the camera unchanged.
void GUIControls::SetCarCamera() {
    if (!CarCamera) return;
    // Stays zero for a vehicle without a CarScript, which then gets the plain distances.
    float m = 0;
    if (CurrentPlayer)
        if (auto* car = CurrentPlayer->GetComponent<CarScript>()) m = car->CameraMultiplier;
    switch (CameraInt) {
        case 1: CarCamera->distance = 3.4f - m, CarCamera->height = 1.4f - 0.25f * m; break;
        case 2: CarCamera->distance = 4.0f - m, CarCamera->height = 1.6f - 0.25f * m; break;
        case 3: CarCamera->distance = 2.8f - m, CarCamera->height = 1.1f - 0.25f * m; break;
        default: break;
    }
}

// Expects CurrentPlayer to be the vehicle already. Without a vehicle or a player it returns before
// changing anything. ExitCar1 undoes most of these settings, so a switch added here usually needs
// its counterpart there.
void GUIControls::DriveCar() {
    SceneObject* car = CurrentPlayer.get();
    if (!car || !Player) return;
    Transform& ct = car->transform();
    Transform& pt = Player->transform();
    EntryVehicle.reset();
    EntryWasAiming = false;
    // 1.
    Player->SetActive(false);
    auto* ctl = car->GetComponent<VehicleController>();
    if (ctl) ctl->SetEnabled(true);
    if (Canvas) Canvas->SetActive(true);
    if (HelicopterControls) HelicopterControls->SetActive(false);
    // The world pose is kept while parenting, so step 4 can read the player's yaw relative to the
    // car. Step 15 overwrites that yaw, so the three steps must stay in this order.
    pt.SetParent(&ct, true);
    if (CameraGUI) CameraGUI->SetActive(false);
    if (StickControls) StickControls->SetActive(true);
    VehicleControlling = true;
    // Clears what was held on foot, so it does not carry over into the first driving frame.
    ControlScript::Input = {};
    // 2.
    auto* body = car->GetComponent<platform::RigidBody>();
    if (body) {
        body->SetIsKinematic(false);
        body->SetInterpolation(platform::RigidbodyInterpolation::Interpolate);
        // Drag also decides whether the player may get out: OnExitCar refuses a car at 0.5 or
        // more, so a leftover value would lock the player in.
        body->SetDrag(0);
    }
    auto* cs = car->GetComponent<CarScript>();
    if (cs) {
        cs->PlayerCar = true;
        cs->SetCar5Lights(false);
    }
    // 3.
    if (Transform* idle = ct.Find("CarEngineAudio"))
        if (auto* a = idle->gameObject().GetComponent<platform::AudioSource>()) {
            a->SetEnabled(false);
            AudioPitch = a->pitch();
        }
    // Holds while driving; ExitCar1 sets it again to let the engine fall to idle.
    SetAudioPitch = false;
    // 4.
    if (auto* map = gameObject().GetComponent<CameraScript>()) map->PlayerRotationOffset = pt.localEulerAngles().y;
    // 5.
    if (MPHText) MPHText->SetEnabled(true);
    // OnExitCar allows its shortcuts only while this is at most 0.5, so a value left from the
    // previous exit would rule them out.
    ExitCarTimer = 0;
    if (Transform* area = ct.Find("EnterArea"))
        if (auto* b = area->gameObject().GetComponent<platform::BoxCollider>()) b->SetEnabled(false);
    // The two cameras swap here, orbit off before car camera on. If the car camera is already
    // active, its distance and height are left alone.
    if (CarCamera && !CarCamera->isActiveAndEnabled()) {
        if (CameraOrbit* orbit = Orbit(PlayerCamera)) orbit->SetEnabled(false);
        CarCamera->SetEnabled(true);
        SetCarCamera();
    }
    // Outside the block above, so an already active camera also follows the new car.
    if (CarCamera) CarCamera->playerCar = &ct;
    // 6.
    if (AimButton) AimButton->gameObject().SetActive(false);
    SetEnterExitButton(true);
    // 7.
    if (!car->CompareTag("MissionCar")) {
        // A mission car skips this block and keeps both its tag and its driver; ExitCar1 makes the
        // same tag test, so it never becomes an "AICars" one. An object named "Cars" is retagged,
        // but its SeekSteer keeps running.
        if (car->name() != "Cars")
            if (auto* driver = car->GetComponent<SeekSteer>()) {
                driver->Drive = false;
                driver->SetEnabled(false);
            }
        SetTagWithFirstBox(*car, "PlayerCar");
    }
    // 8.
    if (auto* text = car->GetComponent<EnterTextScript>()) text->SetEnabled(true);
    ControlScript::SetCarInput = true;
    // 9.
    if (Race) {
        ShowPointred(1);
        RaceScript::DrivingCar = true;
    }
    for (platform::WheelCollider* w : car->GetComponentsInChildren<platform::WheelCollider>(true)) {
        w->SetEnabled(true);
        // ExitCar1 switches the skid marks off on each wheel, so a car driven a second time needs
        // them back.
        if (auto* marks = w->gameObject().GetComponent<WheelSkidmarks>(); marks && !marks->enabled())
            marks->SetEnabled(true);
    }
    // 10.
    SetBodyBoxes(*car, true);
    if (RifleSlider) RifleSlider->SetActive(false);
    SetWheelColliderBox(*car);
    // 11.
    SetEnterAreas(scene(), false);
    // Cleared together with the entry areas and set again in ExitCar1, just before those areas
    // come back on.
    SeekSteer::CanSetEnterArea = false;
    // 12.
    GetCar();
    SetEnterPosY = true;
    // 13.
    if (PlayerC && PlayerC->Rigid && PlayerC->Rigid->useGravity()) {
        // The capsule goes off only if gravity was still on. ExitCar1 turns both back on without
        // such a test.
        if (PlayerC->capsule) PlayerC->capsule->SetEnabled(false);
        PlayerC->Rigid->SetUseGravity(false);
    }
    // 14.
    SetWeaponStoreButtonPos(1);
    // 15. Seated, facing along the seat.
    if (ExitPos) pt.SetRotation(ExitPos->rotation());
    // Replaces the rotation just taken from ExitPos, which therefore counts only when there is no
    // EnterTarget. The yaw is relative to the car: a target at 90 seats the player at 85.
    if (EnterTarget) pt.SetLocalRotation(Quaternion::Euler(0, EnterTarget->localEulerAngles().y - 5, 0));
    // A local position is copied, so the player lands on the target only if both have the same
    // parent, the car.
    if (EnterTarget) pt.SetLocalPosition(EnterTarget->localPosition());
    // 16.
    if (auto* a = FirstSourceInChildren(*car)) a->SetEnabled(true);
    if (Transform* figure = ct.Find("DriverFigure")) figure->gameObject().SetActive(true);
    if (JumpButton) JumpButton->SetEnabled(false);
    // Input and animator values are both zeroed, so the figure does not come back in mid-stride
    // when it is shown again.
    InputH = InputV = 0;
    if (PlayerAnimator) {
        PlayerAnimator->SetFloat("GoForward", 0);
        PlayerAnimator->SetFloat("Turnx", 0);
    }
    // 17.
    SteeringClicked(platform::PreferenceStore::Instance().GetInt(SaveKeys::SteeringInt));
    if (CarEnterExit* areas = PlayerEnterExit()) areas->ResetHelicopterText();
    // ExitCar1 puts this at 2, so the value also tells driving from walking.
    SpawnPolice::SpawnTimerMultiplier = 1;
    CarEnterExit::EnterCar = false;
    GunIK::SetCarIK = false;
}

// Only ever sets flags to true; ExitCar1 clears them. The race part and the story part are
// independent, and both can run for one car.
void GUIControls::GetCar() {
    // The car the running story mission needs, known by its name or its mission's reference.
    SceneObject* car = CurrentPlayer.get();
    if (car && RaceScript::CompletingRaceMissions) {
        const auto* body = car->GetComponent<CarScript>();
        // Zero when the car has no CarScript, which matches neither race car below.
        const int raceCar = body ? body->RaceMissionCarInt : 0;
        if (raceCar == 1) RaceScript::DrivingCar1 = true;
        if (raceCar == 3) RaceScript::DrivingCar3 = true;
        const int race = RaceScript::CurrentMission;
        // ExitCar1 hides the marker for these same three missions, so the two lists must stay
        // equal.
        if (race == 2 || race == 4 || race == 5)
            if (auto* map = gameObject().GetComponent<CameraScript>()) map->ShowPointred1(true);
    }
    // The mission value is read only while a story mission is running.
    if (!car || !CompleteMissions::MissionsCompleting) return;
    const int kind = static_cast<int>(CompleteMissions::CurrentMissionInt);
    const CompleteMissions* story = CompleteMissions::Find();
    const SaveGameScript* property = SaveGameScript::Find();
    // Two missions know their car by object name, so renaming that object breaks the match. The
    // other two compare pointers, and a null reference never matches because car is not null here.
    if (kind == 1 && car->name() == "Mission1Car") DrivingMission1Car = true;
    if (kind == 3 && property && car == property->Car1.get()) DrivingMission4Car = true;
    if (kind == 6 && story && car == story->PoliceCar1.get()) DrivingMission6Car = true;
    if (kind == 9 && car->name() == "Buggy") DrivingMission9Car = true;
}

// Runs each frame while ExitCar is set. It first tries the direct ways out, then waits for the car
// to stop, then plays the door sequence. Each finished route clears ExitCar.
void GUIControls::OnExitCar() {
    if (!ExitCar) return;
    SceneObject* car = CurrentPlayer.get();
    if (!car || !Player) {
        ExitCar = false;
        return;
    }
    const float dt = platform::Time::deltaTime();
    const bool helicopter = car->name() == "Helicopter";
    // The drag limit depends on the vehicle: 0.5 already holds a car, while a helicopter is held
    // only above 1.1. The return leaves ExitCar set, so the exit goes on by itself once the drag
    // falls.
    auto* body = car->GetComponent<platform::RigidBody>();
    // A car held by water drag (or braked at a race's end) keeps the player in.
    if (body && (helicopter ? body->drag() > 1.1f : body->drag() >= 0.5f)) return;
    Transform& pt = Player->transform();
    const float speed = VehicleSpeed(car);
    // 1. Shortcuts.
    if (ExitCarTimer <= 0.5f && speed <= kStandstill) {
        // Puts the player beside the car. Since the timer restarts when the door sequence begins,
        // this can still cut in during that sequence's first half second.
        if (TotalColliders <= 2 && !helicopter) {
            SetExitPlayer = true;
            LeaveVehicle();
            ExitCar = false;
            return;
        }
        // Goes over the top: a value of 0.3 takes this route, 0.4 does not. Both flags are set
        // because ExitCar1 needs one to show the figure and the other to pick the place above the
        // seat.
        if (GetEnterColliderPosX() < 0.4f) {
            SetExitPlayer = SetExitPlayerX = true;
            LeaveVehicle();
            ExitCar = false;
            return;
        }
    }
    // 4. Every frame of the exit: on the ground below when there is one.
    if (Player->activeSelf() && platform::Physics::Raycast(pt.position(), Vector3::down(), 2) && PlayerC)
        PlayerC->OnEnter(false);
    // 2. Waiting for the car to stop.
    if (!SetExitVelocity && TotalColliders > 2 && !SetExitPlayerX) {
        // Counts the wait for standstill. A car that stops at 2.9 seconds still gets the door
        // sequence; at 3 the player is put out directly.
        ExitVelocityTimer += dt;
        if (speed <= kStandstill && ExitVelocityTimer < 3 && ExitPos) {
            pt.SetPosition(ExitPos->position() - Vector3(0, 0.2f, 0));
            pt.SetRotation(ExitPos->rotation());
            // Relative to the car, so it has to come before the player is detached below.
            if (EnterTarget) pt.SetLocalRotation(Quaternion::Euler(0, EnterTarget->localEulerAngles().y - 5, 0));
            // Starting height of the climb out, equal to the position just set, so the later
            // easing begins without a jump.
            PlayerPosY = ExitPos->position().y - 0.2f;
            // The figure was inactive during the drive and must be active before its animator is
            // told to play.
            Player->SetActive(true);
            if (PlayerAnimator) {
                PlayerAnimator->SetBool("EnterCar", false);
                PlayerAnimator->Play("ExitCar", 0, 0);
            }
            if (CarDoorAudio && CarDoorSound1) CarDoorAudio->PlayOneShot(CarDoorSound1);
            pt.SetParent(nullptr, true);
            ExitCarTimer = 0;
            DidRotateCarDoor = false;
            SetEnterPosY = false;
            // Closes the waiting block, so the placement and the sound happen once, and opens the
            // door sequence below from this same frame.
            SetExitVelocity = true;
            CarDoorRotation = 0;
            StartCarDoorTimer = false;
        }
        // Also the way out when ExitPos is missing, since the block above then never starts the
        // door.
        if (ExitVelocityTimer >= 3 || (helicopter && GetEnterColliderPosY() > 0.5f)) {
            SetExitPlayer = true;
            LeaveVehicle();
            ExitCar = false;
            return;
        }
    }
    // 3. Out of the door.
    if (!SetExitVelocity) return;
    ExitCarTimer += dt;
    // Moves towards 2 by the fraction dt of the gap: from 1, a frame of 0.02 seconds gives 1.02.
    CarExitMultiplier = Mathf::Lerp(CarExitMultiplier, 2, dt);
    if (PlayerAnimator) PlayerAnimator->SetFloat("CarExitMultiplier", CarExitMultiplier);
    if (ExitCarTimer > 0.5f && CarDoor) {
        if (!DidRotateCarDoor) {
            // The door aims at 70 but counts as open at 60, because easing slows down near its
            // target. With dt 0.02 a tenth of the gap closes per frame: 0, 7, 13.3 and so on.
            if (DoorYaw(*CarDoor) < 60) {
                CarDoorRotation = Mathf::LerpUnclamped(CarDoorRotation, 70, dt * 5);
                SetDoorYaw(*CarDoor, CarDoorRotation);
            } else {
                DidRotateCarDoor = true;
                // Closing waits until this flag is false again; nothing in the rest of the
                // sequence clears it.
                StartCarDoorTimer = true;
                CarDoorTimer = 1.1f;
            }
        } else if (!StartCarDoorTimer) {
            if (CarDoorRotation > 0) {
                // The target lies below zero so that the angle really crosses it; aiming at 0
                // would only creep closer. With dt 0.02 a fifth of the gap closes per frame: 60
                // becomes 46, and near the end 2 becomes -0.4.
                CarDoorRotation = Mathf::Lerp(CarDoorRotation, -10, dt * 10);
                SetDoorYaw(*CarDoor, CarDoorRotation);
                CameraOrbit* orbit = Orbit(PlayerCamera);
                // Hands the view back while the door is still closing. Once the orbit camera is
                // active the test fails, so the reset happens one time.
                if (CarDoorRotation > 10 && orbit && !orbit->isActiveAndEnabled()) {
                    CameraOrbit::ResetCameraVelocity = 3;
                    orbit->SetEnabled(true);
                    orbit->ResetCamera();
                    if (CarCamera) CarCamera->SetEnabled(false);
                }
            }
            if (CarDoorRotation <= 0) {
                // Cleared before leaving, because ExitCar1 would otherwise rebind the animator and
                // move the player to EnterCarPos, spoiling the walk out of the door.
                SetExitPlayer = false;
                LeaveVehicle();
                if (CarDoorAudio && CarDoorSound2) CarDoorAudio->PlayOneShot(CarDoorSound2);
                if (PlayerAnimator) {
                    PlayerAnimator->SetBool("ExitCar", true);
                    // The player takes over the spot the animation reached. Only the yaw is kept,
                    // so the figure stands upright even if the car was on a slope.
                    pt.SetPosition(PlayerAnimator->rootPosition());
                    pt.SetRotation(Quaternion::Euler(0, PlayerAnimator->rootRotation().eulerAngles().y, 0));
                }
                if (PlayerU) PlayerU->EnterCar = false;
                // Removes the overshoot below zero left by the easing.
                SetDoorYaw(*CarDoor, 0);
                CarEnterExit::EnterCar = false;
                ExitCar = false;
                return;
            }
        }
        // Reassessed each frame from 1.7 seconds on: true at 46 degrees, false at 34.8, so it
        // drops while the door is closing.
        if (ExitCarTimer >= 1.7f) CarEnterExit::EnterCar = CarDoorRotation > 40;
    }
    if (ExitCarTimer > 0.5f && ExitCarTimer < 1.1f && ExitPos) {
        // Lifts the player from 0.2 below ExitPos towards 0.03 above it. In the 0.6 seconds this
        // lasts, about 70 percent of that rise is covered.
        PlayerPosY = Mathf::Lerp(PlayerPosY, ExitPos->position().y + 0.03f, dt * 2);
        // The player has no parent by now, so local and world height are the same and can be mixed
        // with ExitPos.
        Vector3 p = pt.localPosition();
        pt.SetLocalPosition({p.x, PlayerPosY, p.z});
    }
    // The capsule comes back only after the climb has ended, so it does not push against the car
    // while the figure is still passing through the doorway.
    if (ExitCarTimer > 1.4f && PlayerC && PlayerC->capsule && !PlayerC->capsule->enabled())
        PlayerC->capsule->SetEnabled(true);
}

void GUIControls::ExitCar1() {
    SceneObject* car = CurrentPlayer.get();
    // When the player is already the current one there is no vehicle. The car steps are then
    // skipped, but the controls, cameras and entry areas are still restored.
    if (car == Player.get()) car = nullptr;
    // 1.
    if (car) {
        if (auto* ctl = car->GetComponent<VehicleController>()) ctl->SetEnabled(false);
        auto* cs = car->GetComponent<CarScript>();
        if (cs) cs->DroveCar = true;
        if (auto* body = car->GetComponent<platform::RigidBody>()) {
            // The parked car stays a moving body, so it can still be pushed; the wheel brakes
            // below are what hold it.
            body->SetIsKinematic(false);
            body->SetAngularDrag(1);
            body->SetInterpolation(platform::RigidbodyInterpolation::None);
            body->SetCollisionDetectionMode(platform::CollisionDetectionMode::Discrete);
        }
        if (auto* driver = car->GetComponent<SeekSteer>()) driver->MissionCar = false;
        if (cs) cs->PlayerCar = false;
        if (auto* text = car->GetComponent<EnterTextScript>()) text->SetEnabled(false);
    }
    // 2.
    if (Canvas) Canvas->SetActive(false);
    // Detached before the placing in step 5, so the rotations written there are world rotations.
    if (Player) Player->transform().SetParent(nullptr, true);
    VehicleControlling = false;
    if (CameraGUI) CameraGUI->SetActive(true);
    GunIK::SetCarIK = false;
    ControlScript::Input = {};
    if (auto* map = gameObject().GetComponent<CameraScript>()) map->PlayerRotationOffset = 0;
    if (JumpButton) JumpButton->SetEnabled(true);
    if (PlayerC && PlayerC->Rigid) PlayerC->Rigid->SetUseGravity(true);
    SeekSteer::CanSetEnterArea = true;
    ControlScript::SetCarInput = false;
    // 3.
    SetEnterAreas(scene(), true);
    // 4.
    if (Race) ShowPointred(0);
    SetWeaponStoreButtonPos(0);
    // 5. Put out directly: beside the entry point; over the top: a metre above the seat.
    if (Player) {
        Transform& pt = Player->transform();
        if (SetExitPlayer) {
            // Returns the animator to its default state, so a direct exit does not resume a seated
            // or half-finished pose.
            if (PlayerAnimator) PlayerAnimator->Rebind();
            Player->SetActive(true);
        }
        // Must be tested before SetExitPlayer, since the way over the top sets both flags. After a
        // door exit neither placement is wanted and the position stays.
        if (SetExitPlayerX && EnterTarget) {
            pt.SetPosition(EnterTarget->position() + Vector3(0, 1, 0));
            pt.SetRotation(Quaternion::Euler(0, pt.eulerAngles().y, 0));
        } else if (SetExitPlayer && EnterCarPos) {
            pt.SetPosition(EnterCarPos->position());
        }
        // Drops any pitch and roll taken from a tilted car, whichever way the player got out.
        pt.SetLocalRotation(Quaternion::Euler(0, pt.localEulerAngles().y, 0));
        if (CameraOrbit* orbit = Orbit(PlayerCamera)) orbit->ResetCamera();
    }
    // 6.
    if (MPHText) MPHText->SetEnabled(false);
    // Repeats the camera swap of the door sequence, because the direct exits never pass through
    // it.
    if (CameraOrbit* orbit = Orbit(PlayerCamera)) orbit->SetEnabled(true);
    if (CarCamera) CarCamera->SetEnabled(false);
    if (car) {
        // 7. The engine falls to its idle pitch.
        if (Transform* e = car->transform().Find("engineSound")) CarAudio = e->gameObject().GetComponent<platform::AudioSource>();
        SetAudioPitch = true;
    }
    // 8.
    if (StickControls) StickControls->SetActive(true);
    if (PlayerC && PlayerC->capsule) PlayerC->capsule->SetEnabled(true);
    // Resets the door and entry state together, so the next entry or exit starts from the
    // beginning.
    InEnterPos = RotateCarDoor = DidRotateCarDoor = SetEnterPosY = ExitCar = false;
    // 9.
    RaceScript::DrivingCar = RaceScript::DrivingCar1 = RaceScript::DrivingCar3 = false;
    if (RaceController && RaceController->enabled()) {
        const int race = RaceScript::CurrentMission;
        if (race == 2 || race == 4 || race == 5)
            if (auto* map = gameObject().GetComponent<CameraScript>()) map->ShowPointred1(false);
    }
    // The aim button, ground flags and story flags also lie below this return, so they keep their
    // values when there was no car.
    if (!car) return;
    // 10. Only this car's effects stop: wreck fires, police lights and sprays elsewhere go on.
    for (platform::ParticleSystem* ps : car->GetComponentsInChildren<platform::ParticleSystem>(true))
        if (ps->isPlaying()) ps->Stop();
    if (Transform* skid = car->transform().Find("skidSound"))
        if (auto* a = skid->gameObject().GetComponent<platform::AudioSource>()) a->SetVolume(0);
    if (Transform* area = car->transform().Find("EnterArea"))
        if (auto* b = area->gameObject().GetComponent<platform::BoxCollider>()) b->SetEnabled(true);
    if (AimButton) AimButton->gameObject().SetActive(true);
    // 11. Parked where it was left.
    for (platform::WheelCollider* w : car->GetComponentsInChildren<platform::WheelCollider>(true)) {
        if (auto* marks = w->gameObject().GetComponent<WheelSkidmarks>()) marks->SetEnabled(false);
        // Straight wheels and a fixed brake torque keep the car from rolling or turning once its
        // controller is off.
        w->SetSteerAngle(0);
        w->SetBrakeTorque(100);
    }
    // 12.
    if (!car->CompareTag("MissionCar")) {
        // Swaps the "PlayerCar" tag from DriveCar for the ordinary one, on the car and its first
        // box alike.
        SetTagWithFirstBox(*car, "AICars");
        // The driver was told to stop on entry; this makes sure the car does not set off by itself
        // once the player has left.
        if (car->name() != "Cars")
            if (auto* driver = car->GetComponent<SeekSteer>()) driver->Drive = false;
    }
    // 13.
    SetBodyBoxes(*car, false);
    SetWheelColliderBox(*car);
    // 14.
    if (PlayerC) PlayerC->onGround = true;
    if (PlayerAnimator) {
        PlayerAnimator->SetBool("OnGround", true);
        PlayerAnimator->SetBool("ExitCar", false);
    }
    if (Transform* figure = car->transform().Find("DriverFigure")) figure->gameObject().SetActive(false);
    // 15.
    DrivingMission1Car = DrivingMission4Car = DrivingMission6Car = DrivingMission9Car = false;
    // The same search as in DriveCar, so it finds the source that was switched on there, as long
    // as the order of the children has not changed.
    if (auto* a = FirstSourceInChildren(*car)) a->SetEnabled(false);
    // 16.
    CarSpawnScript::CanSpawnCars2 = false;
    SpawnPolice::SpawnTimerMultiplier = 2;
}
