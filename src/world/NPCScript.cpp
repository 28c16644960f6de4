/*
 * Plays a driver's climb out of a vehicle and then turns the driver into an active character.
 * Start places the driver on the seat, begins the exit animation and detaches the driver from the
 * car. Update then goes through three phases held in flags: SetDoorRotation opens the door,
 * StartResetTimer holds it open and ResetDoorRotation closes it. Once the door is shut, Finish
 * switches on the driver's physics and behaviours, stops the car's own steering and disables this
 * script.
 */
#include "world/NPCScript.h"

#include <algorithm>

#include "combat/CharacterWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "vehicles/CarScript.h"
#include "world/CharacterScript.h"
#include "world/NPCAnimator.h"
#include "world/SeekSteer.h"

using namespace platform;

namespace {
constexpr int kLeftVehicleLayer = 23;  // stopped police cars and people who left a vehicle
constexpr float kColliderOnAt = 0.55f;  // seconds left on the open door when the driver gets solid
constexpr float kHandOffAngle = 15;     // degrees: below it the hand leaves the door
}  // namespace

void NPCScript::Start() {
    if (!Door) Door = transform().Find("CarDoor");
    if (Motor) return;
    Exit = true;
    SetDoorRotation = true;
    ResetDoorRotation = StartResetTimer = false;
    Rotation = 0;
    colliderOn_ = false;
    ResetDoorTimer = kDoorOpenSeconds;
    if (!NPC) return;
    SceneObject& driver = *NPC;
    // The seat pose below is car-local, so the driver has to be a child of the car while it is
    // set.
    if (driver.transform().parent() != &transform()) driver.transform().SetParent(&transform(), false);
    driver.transform().SetLocalPosition(NPCV3);
    driver.transform().SetLocalEulerAngles({0, RotationY, 0});
    driver.SetActive(true);
    if (auto* a = driver.GetComponent<Animator>()) a->Play("ExitCar", 0, 0);
    // Detached once the pose is set, so the car no longer carries the driver along.
    driver.transform().SetParent(nullptr, true);
    if (PoliceNPC) {
        gameObject().SetLayer(kLeftVehicleLayer);
        if (auto* c = driver.GetComponent<CharacterScript>()) {
            c->NPC = false;
            c->Police = true;
        }
        driver.SetTag("Enemy");
    }
    if (auto* hands = driver.GetComponent<NPCAnimator>())
        if (Transform* handle = transform().Find("CarDoor/CarDoorHandle")) hands->DoorHandle = handle;
}

void NPCScript::Update() {
    if (!Exit || Motor) return;
    const float dt = Time::deltaTime();
    SceneObject* driver = NPC.get();
    if (SetDoorRotation) {
        // At 240 degrees per second the door needs about 0.27 s to reach 65 degrees; the clamp
        // keeps a long frame from overshooting.
        Rotation = std::min(kDoorOpen, Rotation + kDoorSpeed * dt);
        if (driver) {
            Transform& t = driver->transform();
            // The animation's root gives x, z and yaw, while the height stays as it is. The
            // sideways drift comes afterwards, because SetPosition would overwrite it.
            if (auto* a = driver->GetComponent<Animator>()) {
                const Vector3 root = a->rootPosition();
                t.SetPosition({root.x, t.position().y, root.z});
                t.SetEulerAngles({0, a->rootRotation().eulerAngles().y, 0});
            }
            t.Translate(Vector3::left() * (dt * PosMultiplier), Space::Self);
        }
        if (Rotation >= kDoorOpen) {
            SetDoorRotation = false;
            StartResetTimer = true;
        }
    } else if (StartResetTimer) {
        ResetDoorTimer -= dt;
        // With 0.55 s of the 1 s left, the collider comes on about 0.45 s after the door is fully
        // open; colliderOn_ makes this happen once.
        if (ResetDoorTimer <= kColliderOnAt && !colliderOn_ && driver) {
            colliderOn_ = true;
            if (auto* box = driver->GetComponent<BoxCollider>()) box->SetEnabled(true);
        }
        if (ResetDoorTimer <= 0) {
            StartResetTimer = false;
            ResetDoorRotation = true;
        }
    } else if (ResetDoorRotation) {
        Rotation = std::max(0.0f, Rotation - kDoorSpeed * dt);
        // The hand follows the closing door from 65 down to 15 degrees and stays off after that.
        if (driver)
            if (auto* hands = driver->GetComponent<NPCAnimator>()) hands->SetEnabled(Rotation > kHandOffAngle);
        if (Rotation <= 0) {
            ResetDoorRotation = false;
            Finish();
        }
    }
    // Written after the phases, so the frame that calls Finish still puts the door at 0.
    if (Door) Door->SetLocalEulerAngles({0, Rotation, 0});
}

void NPCScript::Finish() {
    CanEnter = true;
    Exit = false;
    SetEnabled(false);
    if (SceneObject* driver = NPC.get()) {
        driver->SetLayer(LayerMask::NameToLayer("Enemy"));
        driver->SetTag("Enemy");
        if (auto* box = driver->GetComponent<BoxCollider>()) box->SetEnabled(true);
        if (auto* body = driver->GetComponent<RigidBody>()) body->SetIsKinematic(false);
        if (auto* c = driver->GetComponent<CharacterScript>()) {
            c->NPC = true;
            c->SetAim = true;
            c->SetEnabled(true);
        }
        if (auto* w = driver->GetComponent<CharacterWeapon>()) w->IsAiming = true;
    }
    if (auto* steer = GetComponent<SeekSteer>()) {
        steer->CanDrive = false;
        steer->SetEnabled(false);
    }
    if (auto* car = GetComponent<CarScript>()) car->SetNPC = true;
}
