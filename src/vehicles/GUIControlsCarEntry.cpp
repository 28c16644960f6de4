// The vehicle switch button and the walk to the car door: the player walks to the entry point,
// turns to the door, opens it by the handle, slides onto the seat and shuts it behind them.
#include <cmath>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "missions/RaceScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/StateNode.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/CarDoor.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/CarScript.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WheelSkidmarks.h"
#include "world/NPCScript.h"
#include "world/SeekSteer.h"

using platform::Mathf;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

using car_door::DoorYaw;
using car_door::kStandstill;
using car_door::SetDoorYaw;
using car_door::VehicleSpeed;

// At most this far from the door (probe distance to the ground, metres).
constexpr float kAtDoor = 0.4f;

// Drops any tilt relative to the parent, so a player parented to a leaning car stands square to
// it.
void KeepYawOnly(Transform& t) { t.SetLocalEulerAngles({0, t.localEulerAngles().y, 0}); }

}  // namespace

// Roll is an Euler angle that isn't signed: 3 gives 0.15, 8 gives 0.2 and 12 gives 0.3, while a
// slight lean the other way reads as about 355 and gets 0.15 through the 300 limit.
float GUIControls::DoorArrivalTolerance(float roll) {
    // A car leaning on its springs or a kerb stops the player a little further from the door.
    if (roll <= 5 || roll >= 300) return 0.15f;
    return roll <= 10 ? 0.2f : 0.3f;
}

CarEnterExit* GUIControls::PlayerEnterExit() const { return Player ? Player->GetComponent<CarEnterExit>() : nullptr; }

// An absent entry point is published as an empty name and an absent door as yaw 0, so a reader
// can't tell a missing door from a shut one.
void GUIControls::PublishCarEntryState(platform::StateNode& s) const {
    s.Set("EnterPos", EnterPos ? EnterPos->gameObject().name() : std::string());
    s.Set("InEnterPos", InEnterPos);
    s.Set("StartAnimationTimer", StartAnimationTimer);
    s.Set("AnimationTimer", AnimationTimer);
    s.Set("RotateCarDoor", RotateCarDoor);
    s.Set("DidRotateCarDoor", DidRotateCarDoor);
    s.Set("CarDoorRotation", CarDoorRotation);
    s.Set("CarDoorYaw", CarDoor ? DoorYaw(*CarDoor) : 0.0f);
    s.Set("StartCarDoorTimer", StartCarDoorTimer);
    s.Set("CarDoorTimer", CarDoorTimer);
    s.Set("StartEnterCarTimer", StartEnterCarTimer);
    s.Set("EnterCarTimer", EnterCarTimer);
    s.Set("CarEnterMultiplier", CarEnterMultiplier);
    s.Set("CarExitMultiplier", CarExitMultiplier);
    s.Set("ExitCarTimer", ExitCarTimer);
    s.Set("ExitVelocityTimer", ExitVelocityTimer);
    s.Set("SetExitVelocity", SetExitVelocity);
    s.Set("SetExitPlayer", SetExitPlayer);
    s.Set("SetExitPlayerX", SetExitPlayerX);
    s.Set("EnterPosRotation", EnterPosRotation);
    PublishMotorState(s);
    s.Set("SwitchCarButtonShown", SwitchCarButton && SwitchCarButton->GetComponent<platform::Image>() &&
                                      SwitchCarButton->GetComponent<platform::Image>()->enabled());
}

void GUIControls::SetEnterExitButton(bool ShowButton) {
    if (!SwitchCarButton) return;
    if (auto* img = SwitchCarButton->GetComponent<platform::Image>()) img->SetEnabled(ShowButton);
}

// On foot the target comes from the player's CarEnterExit and becomes CurrentPlayer; with none in
// reach the click ends without a sound. While driving, CurrentPlayer is kept, since it is the
// vehicle to leave. For a car the click only sets up the entry or exit, and the movement itself is
// spread over later frames.
void GUIControls::OnSwitchCarClick() {
    CarEnterExit* areas = PlayerEnterExit();
    if (!VehicleControlling) {
        SceneObject* v = areas ? areas->GetCurrentPlayerByDistance() : nullptr;
        if (!v) return;
        CurrentPlayer = v;
    }
    DidResetAim = false;
    SceneObject* v = CurrentPlayer.get();
    // Motorbikes have a branch of their own (vehicles/GUIControlsMotor.cpp).
    if (v && v->CompareTag("Motor")) {
        if (MotorSwitchClick()) PlayClick();
        return;
    }
    if (v && !v->CompareTag("Motor") && v != Player.get()) {
        const bool helicopter = v->name() == "Helicopter";
        const CarScript* car = v->GetComponent<CarScript>();
        // A click during an entry or exit must not start another, because StartCarEntry would
        // reset the timers and door state in mid-swing. The click sound still plays.
        if (!helicopter && !EnterCar && !ExitCar && !CarEnterExit::HelicopterAreaEntered && !(car && car->DidExplode) &&
            !FlyingHelicopter) {
            if (VehicleControlling && !GamePaused) {
                // During a race the click doesn't leave the car yet: it shows ExitRace with the
                // game's time scale at 0, and ExitCar stays false.
                if (RaceController && RaceController->enabled() && RaceController->Race && ExitRace) {
                    ExitRace->SetActive(true);
                    SetGameTimeScale(0);
                } else if (!ExitCar) {
                    if (auto* ctl = v->GetComponent<VehicleController>()) ctl->ExitCar = true;
                    CameraOrbit::ResetCameraVelocity = 3;
                    TotalColliders = 4;
                    ExitCar = true;
                }
            } else if (!VehicleControlling && !GamePaused) {
                StartCarEntry();
            }
        }
        if (helicopter) HelicopterSwitchClick();
        // Skid marks as wide as this vehicle's tyres.
        if (auto* marks = scene().FindObjectOfType<SkidmarkManager>()) {
            const WheelSkidmarks* w = v->GetComponentInChildren<WheelSkidmarks>(true);
            marks->markWidth = (w && w->WheelWidth != 0) ? w->WheelWidth : 0.15f;
        }
    }
    PlayClick();
}

// AnimationTimer restarts at 1, not 0, so the limits 1.4 and 2 in SetInEnterPos mean 0.4 s and 1 s
// after reaching the door. GetColliderPosTimer at 0 lets the first ground probe run at once, and
// CanResetPlayer arms the one-time hiding of the stick controls.
void GUIControls::ResetEnterCar() {
    DidRotateCarDoor = RotateCarDoor = false;
    StartEnterCarTimer = true;
    EnterCarTimer = 10;
    CarEnterMultiplier = CarExitMultiplier = 1;
    CanResetPlayer = true;
    AnimationTimer = 1;
    StartAnimationTimer = false;
    CarDoorRotation = 0;
    StartCarDoorTimer = false;
    CarDoorTimer = 1.5f;
    ExitVelocityTimer = 0;
    SetExitVelocity = SetExitPlayer = SetExitPlayerX = false;
    SetEnterPosY = false;
    InEnterPos = false;
    GetColliderPosTimer = 0;
}

// Prepares everything the per-frame steps rely on: the entry points, door, handle and seat target
// of this car, the player as its child, and fresh timers. EnterCar is set last, as it is the flag
// that lets OnEnterCar begin. Parts the car lacks stay null, and the later steps test for them.
void GUIControls::StartCarEntry() {
    SceneObject* car = CurrentPlayer.get();
    if (!car || !Player) return;
    Transform& ct = car->transform();
    Transform& pt = Player->transform();
    // 1. The entry point; from the far side the player walks round by the second one first.
    EnterCarPos = ct.Find("EnterPos");
    EnterCarPos1 = ct.Find("EnterPos1");
    if (EnterCarPos) {
        auto* box = EnterCarPos->gameObject().GetComponent<platform::BoxCollider>();
        if (!box) {
            box = EnterCarPos->gameObject().AddComponent<platform::BoxCollider>();
            box->SetIsTrigger(true);  // a marker for rays, never a solid in the player's way
        }
        box->SetEnabled(true);
    }
    EnterPos = EnterCarPos;
    // The player's position is measured in the entry point's own space, so the side is judged
    // correctly whichever way the car faces. More than 5 units along its x axis counts as the far
    // side.
    if (EnterCarPos && EnterCarPos1 && EnterCarPos->InverseTransformPoint(pt.position()).x > 5) EnterPos = EnterCarPos1;
    // 2.
    // A car with a driver: the weapon stays up until the driver is out.
    ShowNPC = car->GetComponent<NPCScript>() != nullptr;
    DidResetAim = false;
    if (!ShowNPC) GunIK::EnterCar = true;
    // Remembered before anything lowers the weapon, because UndoCarEntry needs it to decide
    // whether to raise the weapon again.
    EntryWasAiming = GunIK::IsAiming;
    EntryVehicle = car;
    // 3.
    CarDoor = ct.Find("CarDoor");
    CarDoorHandle = CarDoor ? CarDoor->Find("CarDoorHandle") : nullptr;
    // The swing starts from CarDoorRotation 0, so the door itself has to start shut as well.
    if (CarDoor) SetDoorYaw(*CarDoor, 0);
    EnterTarget = ct.Find("EnterTarget");
    CarEnterExit::CarDoorHandle = CarDoorHandle;
    // Keeps the world pose, so the player doesn't jump. From here on the player's local position
    // and angles are relative to the car, which the turn to the door and the slide onto the seat
    // depend on.
    pt.SetParent(&ct, true);
    // 4.
    if (Transform* interior = ct.Find("CarInterior"))
        if (auto* r = interior->gameObject().GetComponent<platform::MeshRenderer>()) r->SetEnabled(true);
    // 5.
    if (PlayerAnimator) {
        PlayerAnimator->SetBool("Aiming", false);
        PlayerAnimator->SetBool("Reloading", false);
        PlayerAnimator->SetBool("Crouch", false);
    }
    if (!WeaponButtons) WeaponButtons = scene().Find("WeaponButtons");
    if (WeaponButtons) WeaponButtons->SetActive(false);
    if (!AimTexture)
        if (SceneObject* aim = scene().Find("AimTexture")) AimTexture = aim->GetComponent<platform::Image>();
    if (AimTexture) AimTexture->SetEnabled(false);
    // 6.
    ResetEnterCar();
    // 7.
    ExitPos = ct.Find("ExitPos");
    // Clears the flag that a click to leave this vehicle sets on its controller, so an earlier
    // exit doesn't carry over into this drive.
    if (auto* ctl = car->GetComponent<VehicleController>()) ctl->ExitCar = false;
    EnterPosRotation = 30;
    EnterHelicopter = false;
    if (EnterCarPos)
        if (auto* box = EnterCarPos->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    if (car->name() != "Cars" && !car->CompareTag("MissionCar"))
        if (auto* driver = car->GetComponent<SeekSteer>()) driver->EnterCar = true;
    // 8.
    if (PlayerU) {
        PlayerU->EnterCar = true;
        PlayerU->EnterPos = EnterPos;
    }
    EnterCar = true;
    SetInputButtons(1);
}

// Advances the entry by one frame: wait for a driver to get out, pass the far-side point if there
// is one, arrive at the door, then hand over to SetInEnterPos. RotateCarDoor ends the walking part
// for good. EnterTimers runs even when no entry is active, so a pending ResetPlayer is still
// handled.
void GUIControls::OnEnterCar() {
    if (EnterCar) {
        const float dt = platform::Time::deltaTime();
        SceneObject* car = CurrentPlayer.get();
        // 1.
        if (StartAnimationTimer) AnimationTimer += dt;
        // 2.
        if (EnterPos && !RotateCarDoor && Player && car) {
            Transform& pt = Player->transform();
            if (HoldUpDriver(*car)) {
                // a. The player stands and aims until the driver is out.
            } else if (EnterPos == EnterCarPos1 && EnterCarPos) {
                if (Vector3::Distance(pt.position(), EnterPos->position()) < 0.4f) {
                    // Only the target changes here; the arrival test for the door point starts on
                    // the next frame.
                    EnterPos = EnterCarPos;
                    if (PlayerU) PlayerU->EnterPos = EnterPos;
                }
            } else if (EnterPos == EnterCarPos) {
                const float tolerance = DoorArrivalTolerance(car->transform().eulerAngles().z);
                Vector3 to = EnterPos->position() - pt.position();
                // Height is ignored, so a car standing higher or lower than the player's feet can
                // still be reached.
                to.y = 0;
                if (to.magnitude() <= tolerance) {
                    // Arrival counts only while the vehicle stands still, and the ray behind it is
                    // cast at most twice a second. Until the probe finds a surface within 0.4 m
                    // the player stays in the walking state and it is tried again.
                    if (VehicleSpeed(car) <= kStandstill) {
                        GetColliderPosTimer -= dt;
                        if (GetColliderPosTimer <= 0) {
                            GetColliderPosTimer = 0.5f;
                            if (GetEnterColliderPosY() <= kAtDoor) {
                                InEnterPos = true;
                                StartAnimationTimer = true;
                                if (PlayerU) PlayerU->EnterCar = false;
                            }
                        }
                    }
                    // Done once per entry, and already on coming within the tolerance, even if the
                    // car still rolls or the ground probe hasn't succeeded.
                    if (CanResetPlayer) {
                        if (StickControls) StickControls->SetActive(false);
                        if (CameraGUI) CameraGUI->SetActive(false);
                        CanResetPlayer = false;
                    }
                } else if (PlayerC) {
                    PlayerC->OnEnter(false);
                }
            }
        }
        // 3.
        if (EnterCar) SetInEnterPos();
    }
    EnterTimers();
}

// The hold-up of a car with a driver: true while the player has to wait for the driver to climb
// out. The first call gets the driver out; once it is out the walk to the door resumes, once.
bool GUIControls::HoldUpDriver(SceneObject& car) {
    // A car without an NPCScript never holds the player up. Otherwise CanEnter decides: while it
    // is false the walk is paused through PlayerU, and once it is true the walk is switched back
    // on.
    auto* npc = ShowNPC ? car.GetComponent<NPCScript>() : nullptr;
    if (!npc || !Player) return false;
    if (!npc->CanEnter) {
        if (PlayerU) PlayerU->EnterCar = false;
        // Enabling the script makes this condition false, so the player's view is turned to the
        // car once and not forced back on every waiting frame.
        if (!npc->enabled() && !npc->Exit) {
            npc->SetEnabled(true);
            // Facing the car, and the orbit camera with it.
            if (Transform* cube = Player->transform().Find("EnterRotationCube")) {
                cube->LookAt(car.transform().position());
                CameraOrbit::x = cube->eulerAngles().y;
            }
        }
        return true;
    }
    // DidResetAim was cleared when the entry started, so this runs on the first frame after the
    // driver is out. It also sets the GunIK flag that StartCarEntry held back for a car with a
    // driver.
    if (!DidResetAim) {
        DidResetAim = true;
        GunIK::EnterCar = true;
        if (PlayerU) {
            PlayerU->EnterCar = true;
            PlayerU->EnterPos = EnterPos;
        }
    }
    return false;
}

// Runs the part of the entry at the door: turn, swing open, hold while the player slides in, swing
// shut, drive. RotateCarDoor marks the swing as begun and DidRotateCarDoor as fully open; together
// they select the phase. Both the normal end and the fallback clear EnterCar, which stops
// OnEnterCar from calling this again.
void GUIControls::SetInEnterPos() {
    const float dt = platform::Time::deltaTime();
    SceneObject* car = CurrentPlayer.get();
    if (!Player || !car) return;
    Transform& pt = Player->transform();
    // 1. Turning to the door.
    if (InEnterPos && !DidRotateCarDoor) {
        PlayerRotY = Mathf::LerpAngle(pt.localEulerAngles().y, EnterPosRotation, dt * 5);
        pt.SetLocalEulerAngles({0, PlayerRotY, 0});
        // The door starts once the player is within 20 degrees of the target, for example at yaw
        // 45 for a target of 30. The turn itself goes on until the door is fully open, since it
        // depends on DidRotateCarDoor.
        if (std::fabs(Mathf::DeltaAngle(PlayerRotY, EnterPosRotation)) < 20 && !RotateCarDoor) {
            CarEnterExit::EnterCar = true;
            if (PlayerAnimator) PlayerAnimator->SetBool("EnterCar", true);
            if (CarDoorAudio && CarDoorSound1) CarDoorAudio->PlayOneShot(CarDoorSound1);
            RotateCarDoor = true;
        }
    }
    // 2. Fallback: ten seconds of standstill complete the entry whatever state it is in.
    if (StartEnterCarTimer && VehicleSpeed(car) <= kStandstill) {
        // Counts from the start of the entry, the walk included, and pauses while the vehicle
        // moves.
        EnterCarTimer -= dt;
        if (EnterCarTimer <= 0) {
            // The door shuts too, rather than staying where the swing had got to.
            if (CarDoor) SetDoorYaw(*CarDoor, 0);
            CarDoorRotation = 0;
            CarEnterExit::EnterCar = false;
            if (EnterHelicopter) FlyHelicopter();
            else DriveCar();
            EnterCar = false;
            StartEnterCarTimer = false;
            EnterCarTimer = 7;
            // Without leaving here the door code below would go on swinging a door that has just
            // been shut.
            return;
        }
    }
    // 3. The door, from 0.4 s after reaching it.
    if (!RotateCarDoor || AnimationTimer <= 1.4f || !CarDoor || !CarDoorHandle) return;
    KeepYawOnly(pt);
    // The helicopter's door swings wider.
    const float doorOpen = EnterHelicopter ? 70.0f : 40.0f, doorAim = EnterHelicopter ? 80.0f : 50.0f;
    if (!DidRotateCarDoor) {
        if (DoorYaw(*CarDoor) < doorOpen) {
            // The easing aims 10 degrees past the opening angle, because an approach to the angle
            // itself slows down and might never reach it. For a car at dt 0.02 the factor is 0.06,
            // so the door goes 0, 3, 5.82 and passes 40 after roughly half a second.
            CarDoorRotation = Mathf::LerpUnclamped(CarDoorRotation, doorAim, dt * 3);
            SetDoorYaw(*CarDoor, CarDoorRotation);
        }
        // With the capsule off the player can pass through the car's body. Gravity has to go with
        // it, as nothing would hold the player up any more.
        if (PlayerC && PlayerC->capsule && PlayerC->capsule->enabled()) {
            PlayerC->capsule->SetEnabled(false);
            if (PlayerC->Rigid) PlayerC->Rigid->SetUseGravity(false);
        }
        if (CarDoorRotation > 20 && PlayerCamera && EnterHelicopter) {
            SetHelicopterCamera();
        } else if (CarDoorRotation > 20 && PlayerCamera) {
            auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>();
            // Disabling the orbit camera also makes this test fail from then on, so the change to
            // the car's camera happens once, with the door about half open.
            if (orbit && orbit->isActiveAndEnabled()) {
                if (CarCamera) CarCamera->SetEnabled(true);
                orbit->SetEnabled(false);
                SetCarCamera();
                SetEnterPosY = true;
            }
        }
        // Fully open: the flags move on to the closing phase, but StartCarDoorTimer keeps the door
        // open for another 1.5 s, counted down in EnterTimers, while the player slides in.
        if (DoorYaw(*CarDoor) >= doorOpen) {
            CarEnterExit::EnterCar = false;
            DidRotateCarDoor = true;
            StartCarDoorTimer = true;
            CarDoorTimer = 1.5f;
            if (PlayerAnimator) PlayerAnimator->SetBool("EnterCar", true);
        }
    } else {
        if (!StartCarDoorTimer) {
            if (CarDoorRotation > 0) {
                // Aiming slightly below 0 makes the value really cross 0, which the test below
                // waits for. At dt 0.02 the factor is 0.2, so 40 becomes 31.9 in the first step.
                CarDoorRotation = Mathf::Lerp(CarDoorRotation, -0.5f, dt * 10);
                SetDoorYaw(*CarDoor, CarDoorRotation);
            }
            if (CarDoorRotation <= 0) {
                // Removes the small overshoot below 0 before driving starts.
                SetDoorYaw(*CarDoor, 0);
                if (EnterHelicopter) FlyHelicopter();
                else DriveCar();
                if (CarDoorAudio && CarDoorSound2) CarDoorAudio->PlayOneShot(CarDoorSound2);
                EnterCar = false;
                return;
            }
        }
        // Sliding onto the seat from a second after reaching the door.
        if (EnterTarget && AnimationTimer > 2) {
            // Both positions are in the car's space, since the player was made its child, so the
            // slide stays right even if the car moves.
            const Vector3 p = pt.localPosition(), t = EnterTarget->localPosition();
            PlayerPosX = Mathf::Lerp(p.x, t.x, dt * 2);
            PlayerPosY = Mathf::Lerp(p.y, t.y, dt * 2);
            PlayerPosZ = Mathf::Lerp(p.z, t.z, dt * 2);
            pt.SetLocalPosition({PlayerPosX, PlayerPosY, PlayerPosZ});
            const float seat = EnterTarget->localEulerAngles().y;
            // The player's yaw counts down through 0 into negative values, so the seat's angle is
            // taken one turn lower. A seat at 350 becomes -10, which a yaw starting near 30
            // reaches after 40 degrees, at 30 degrees a second.
            if (PlayerRotY > seat - 360) {
                PlayerRotY -= 30 * dt;
                pt.SetLocalEulerAngles({0, PlayerRotY, 0});
            }
            CarEnterMultiplier = Mathf::Lerp(CarEnterMultiplier, 2, dt * 3);
            if (PlayerAnimator) PlayerAnimator->SetFloat("CarEnterMultiplier", CarEnterMultiplier);
        }
    }
}

// Ends the pause of the open door and carries out a requested ResetPlayer. It comes after
// SetInEnterPos in the frame, so a pause that runs out here lets the door start closing on the
// next frame.
void GUIControls::EnterTimers() {
    if (StartCarDoorTimer) {
        CarDoorTimer -= platform::Time::deltaTime();
        if (CarDoorTimer <= 0) StartCarDoorTimer = false;
    }
    if (ResetPlayer) {
        if (Player) Player->transform().SetParent(nullptr, true);
        FlyingHelicopter = EnterHelicopter = VehicleControlling = false;
        // EntryVehicle comes first because CurrentPlayer may have changed since the entry began.
        // The driver has to be released before UndoCarEntry, which clears EntryVehicle.
        if (SceneObject* v = EntryVehicle ? EntryVehicle.get() : CurrentPlayer.get())
            if (auto* driver = v->GetComponent<SeekSteer>()) driver->EnterCar = false;
        UndoCarEntry();
        ResetPlayer = false;
    }
}

// Takes back what StartCarEntry changed on the weapon, the car and the input, using EntryVehicle
// and EntryWasAiming recorded there. The steps on the car are skipped if it no longer exists,
// while the player's own state is restored either way.
void GUIControls::UndoCarEntry() {
    SceneObject* car = EntryVehicle.get();
    // The weapon goes back up if it was up; its buttons and crosshair follow the aiming.
    GunIK::EnterCar = false;
    GunIK::SetCarIK = false;
    // SetAim is raised only if the weapon was up before and has been lowered since; a weapon still
    // aimed needs no new request.
    if (EntryWasAiming && !GunIK::IsAiming) GunIK::SetAim = true;
    if (EntryWasAiming) {
        if (WeaponButtons) WeaponButtons->SetActive(true);
        if (AimTexture) AimTexture->SetEnabled(true);
    }
    EntryWasAiming = false;
    CarEnterExit::EnterCar = false;
    if (car) {
        if (Transform* interior = car->transform().Find("CarInterior"))
            if (auto* r = interior->gameObject().GetComponent<platform::MeshRenderer>()) r->SetEnabled(false);
        if (auto* driver = car->GetComponent<SeekSteer>()) driver->Drive = true;
    }
    if (CarDoor) SetDoorYaw(*CarDoor, 0);
    SetInputButtons(0);
    if (PlayerU) PlayerU->EnterCar = false;
    if (PlayerAnimator) PlayerAnimator->SetBool("EnterCar", false);
    // Clearing the phase flags along with the fallback timer keeps a half-finished swing or a late
    // countdown from completing an entry that was called off.
    InEnterPos = StartAnimationTimer = RotateCarDoor = DidRotateCarDoor = false;
    StartEnterCarTimer = false;
    // The car stays the current one while the player still stands in its area.
    EntryVehicle.reset();
}

// Measures how far below the entry side the next surface is. For a car the ray starts at the entry
// point's x but at the interior's height and depth, and a missing interior counts as zero for
// both. The result 1 stands for no vehicle or no hit within 10 m; being above kAtDoor, it makes
// the caller keep waiting.
float GUIControls::GetEnterColliderPosY() {
    SceneObject* v = CurrentPlayer.get();
    if (!v || v == Player.get() || !EnterPos) return 1;
    Vector3 origin;
    if (v->name() == "Helicopter") {
        origin = EnterPos->position();
    } else {
        Transform* interior = v->transform().Find("CarInterior");
        const Vector3 in = interior ? interior->localPosition() : Vector3{};
        origin = v->transform().TransformPoint({EnterPos->localPosition().x, in.y, in.z});
    }
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(origin, -EnterPos->up(), hit, 10, NPCMask, platform::QueryTriggerInteraction::Ignore))
        return hit.distance;
    return 1;
}

// The same probe cast sideways, against the entry point's right axis, and without a separate
// origin for the helicopter. A result of 1 can mean a hit at that distance or none at all.
float GUIControls::GetEnterColliderPosX() {
    SceneObject* v = CurrentPlayer.get();
    if (!v || v == Player.get() || !EnterPos) return 1;
    Transform* interior = v->transform().Find("CarInterior");
    const Vector3 in = interior ? interior->localPosition() : Vector3{};
    const Vector3 origin = v->transform().TransformPoint({EnterPos->localPosition().x, in.y, in.z});
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(origin, -EnterPos->right(), hit, 10, NPCMask,
                                   platform::QueryTriggerInteraction::Ignore))
        return hit.distance;
    return 1;
}
