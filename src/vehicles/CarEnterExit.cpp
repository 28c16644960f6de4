/*
 * Turns the player's trigger events into the choice of a vehicle and the state of the switch
 * button. Entering a vehicle's area records that vehicle here and in GUIControls, and halts its
 * traffic driver; leaving the area clears the record and lets the driver go on. For one second
 * after leaving, a stay event in another area may take that vehicle instead. Volumes are told
 * apart by object name alone, so renaming one in the scene cuts it off. While a vehicle is being
 * entered, left or driven, the vehicle areas are ignored. The animation pass then places the hands
 * from static targets.
 */
#include "vehicles/CarEnterExit.h"

#include "core/SaveGameScript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "missions/CompleteMissions.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "vehicles/CarScript.h"
#include "vehicles/MotorScript.h"
#include "vehicles/RotateWheels.h"
#include "vehicles/VehicleCamera.h"
#include "world/SeekSteer.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

// An entry area is a child of its vehicle, so the area's parent stands for the vehicle. An area at
// the scene's root gives null, which the callers have to check.
SceneObject* ParentOf(const platform::Collider& c) {
    platform::Transform* p = c.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// The script is looked for upwards from the given object, and a vehicle without a CarScript counts
// as intact.
bool Exploded(const SceneObject& vehicle) {
    const CarScript* car = vehicle.GetComponentInParent<CarScript>();
    return car && car->DidExplode;
}

void SetDriving(const SceneObject& vehicle, bool drive) {
    if (auto* driver = vehicle.GetComponentInParent<SeekSteer>()) driver->Drive = drive;
}

}  // namespace

// The three flags are static in GUIControls, so this answers for the whole game and not for one
// vehicle.
bool CarEnterExit::EntryOrExitRunning() const {
    return GUIControls::EnterCar || GUIControls::EnterMotor || GUIControls::ExitCar;
}

void CarEnterExit::Awake() {
    stateReg_ = platform::StateRegistry::Scoped("CarEnterExit", [this](platform::StateNode& s) {
        s.Set("CurrentPlayer", CurrentPlayer ? CurrentPlayer->name() : std::string());
        s.Set("StartEnterTimer", StartEnterTimer);
    });
    hubStateReg_ = platform::StateRegistry::Scoped("GUIControls", [](platform::StateNode& s) {
        if (const GUIControls* hub = GUIControls::Find()) hub->PublishCarEntryState(s);
    });
}

void CarEnterExit::Start() {
    // Statics outlive the scene's objects: without this reset a new scene would begin with the
    // zones and hand targets of the last one.
    InDangerZone = InBombZone = StartTextCountdown = InGunStore = false;
    if (!GUI)
        if (SceneObject* g = scene().Find("GUI")) GUI = g;
    if (GUIControls* hub = GUIControls::Find()) hub->SetEnterExitButton(false);
    EnterMotor = EnterCar = false;
    CarDoorHandle.reset();
    EnterMotorR.reset();
    EnterMotorL.reset();
    animator_ = gameObject().GetComponent<platform::Animator>();
    FindGunStoreColliders();
}

void CarEnterExit::OnEnable() {
    if (!animator_) animator_ = gameObject().GetComponent<platform::Animator>();
}

// The vehicle is recorded twice, here and in GUIControls, and both must name the same one. The
// camera's target is set before the button is offered, so it is ready when the button can be
// pressed.
void CarEnterExit::TakeVehicle(SceneObject& vehicle) {
    CurrentPlayer = &vehicle;
    if (auto* wheels = vehicle.GetComponentInChildren<RotateWheels>(true)) wheels->SetEnabled(false);
    GUIControls* hub = GUIControls::Find();
    if (hub && hub->CarCamera) hub->CarCamera->playerCar = &vehicle.transform();
    GUIControls::CurrentPlayer = &vehicle;
    if (hub) hub->SetEnterExitButton(true);
}

void CarEnterExit::OnTriggerEnter(platform::Collider& other) {
    const std::string& name = other.gameObject().name();
    SceneObject* parent = ParentOf(other);
    // Houses, the garage doors and the garage cars' volumes.
    if (SaveGameScript* property = SaveGameScript::Find()) property->OnEnter(other);
    OnGunStoreVolume(other);
    if (name == "EnterArea") {
        if (EntryOrExitRunning() || GUIControls::VehicleControlling || !parent || Exploded(*parent)) return;
        TakeVehicle(*parent);
        SetDriving(*parent, false);
    } else if (name == "MotorArea") {
        // A motorbike does not go through TakeVehicle. A wrecked one still becomes this object's
        // CurrentPlayer, but GUIControls keeps its own value and no button is offered.
        if (EntryOrExitRunning() || GUIControls::VehicleControlling || !parent) return;
        CurrentPlayer = parent;
        const MotorScript* motor = parent->GetComponentInParent<MotorScript>();
        if (!motor || !motor->DidExplode) {
            GUIControls::CurrentPlayer = parent;
            if (GUIControls* hub = GUIControls::Find()) hub->SetEnterExitButton(true);
        }
        SetDriving(*parent, false);
    } else if (name == "DangerZone") {
        InDangerZone = StartTextCountdown = true;
    } else if (name == "BombZone") {
        InBombZone = StartTextCountdown = true;
    } else if (name == "HelicopterArea") {
        if (GUIControls::HelicopterUnlocked()) {
            HelicopterAreaEntered = true;
            if (GUIControls* hub = GUIControls::Find()) hub->SetEnterExitButton(true);
        } else if (HelicopterText) {
            HelicopterText->text = "Complete mission 9 to unlock the helicopter.";
            HelicopterText->SetEnabled(true);
        }
    }
}

// Covers overlapping areas. With two cars side by side, walking out of the first area clears the
// vehicle although the player still stands in the second, and the second sends no new enter event.
// Within the window its stay event takes that car.
void CarEnterExit::OnTriggerStay(platform::Collider& other) {
    if (!StartEnterTimer || GUIControls::EnterCar || GUIControls::EnterMotor || GUIControls::ExitCar) return;
    if (GUIControls::VehicleControlling) return;
    const std::string& name = other.gameObject().name();
    if (name != "EnterArea" && name != "MotorArea") return;
    SceneObject* parent = ParentOf(other);
    if (!parent) return;
    if (name == "EnterArea" && Exploded(*parent)) return;
    if (name == "MotorArea")
        if (const MotorScript* m = parent->GetComponentInParent<MotorScript>(); m && m->DidExplode) return;
    TakeVehicle(*parent);
    // Closes the window, so that one departure leads to one new vehicle at most and two
    // overlapping areas do not take turns in every physics step.
    StartEnterTimer = false;
}

void CarEnterExit::OnTriggerExit(platform::Collider& other) {
    // Switching the areas off while driving (and the player object going away inside the car)
    // is not the player walking off.
    if (GUIControls::VehicleControlling || EntryOrExitRunning()) return;
    const std::string& name = other.gameObject().name();
    GUIControls* hub = GUIControls::Find();
    if (name == "EnterArea" || name == "MotorArea") {
        CurrentPlayer.reset();
        if (hub) hub->SetEnterExitButton(false);
        // Opens the window that OnTriggerStay uses and Update counts down.
        StartEnterTimer = true;
        EnterTimer = 1;
        // Undoes the halt from OnTriggerEnter; without it a traffic car would stay standing after
        // the player has walked past.
        if (SceneObject* parent = ParentOf(other)) SetDriving(*parent, true);
    } else if (name == "DangerZone") {
        InDangerZone = false;
    } else if (name == "BombZone") {
        InBombZone = false;
    } else if (name == "HelicopterArea") {
        CurrentPlayer.reset();
        HelicopterAreaEntered = false;
        if (hub) hub->SetEnterExitButton(false);
        if (HelicopterText) HelicopterText->SetEnabled(false);
    }
}

void CarEnterExit::Update() {
    if (!StartEnterTimer) return;
    EnterTimer -= platform::Time::deltaTime();
    if (EnterTimer <= 0) StartEnterTimer = false;
}

SceneObject* CarEnterExit::GetCurrentPlayerByDistance() {
    const Vector3 centre = transform().position() + Vector3(0, 0.5f, 0);
    std::vector<platform::Collider*> areas;
    // Trigger volumes have to be asked for, since the entry areas are triggers.
    for (platform::Collider* c : platform::Physics::OverlapSphere(centre, 0.3f, platform::Physics::AllLayers,
                                                                  platform::QueryTriggerInteraction::Collide)) {
        const std::string& n = c->gameObject().name();
        if ((n == "EnterArea" || n == "MotorArea" || n == "HelicopterArea") &&
            std::find(areas.begin(), areas.end(), c) == areas.end())
            areas.push_back(c);
    }
    // With no area in reach, the vehicle recorded by the trigger events is the answer, and that
    // may be null.
    if (areas.empty()) return CurrentPlayer.get();
    platform::Collider* pick = areas[0];
    if (areas.size() >= 2) {
        // The distance runs from the player's own position, not from the raised centre of the
        // search. With areas at 0.4 m and 0.2 m the second wins; on a tie the first stays.
        const Vector3 me = transform().position();
        float d0 = Vector3::Distance(me, areas[0]->transform().position());
        float d1 = Vector3::Distance(me, areas[1]->transform().position());
        if (d1 < d0) pick = areas[1];
    }
    return ParentOf(*pick);
}

void CarEnterExit::ResetHelicopterText() {
    HelicopterAreaEntered = false;
    if (HelicopterText) HelicopterText->SetEnabled(false);
}

// The targets are read again on each pass, so the hands follow a door or handlebar that moves. The
// car comes first: if both flags are set, only the door handle is used. A flag whose target is
// gone leaves the pose alone.
void CarEnterExit::OnAnimatorIK(int) {
    platform::Animator* a = animator_.get();
    if (!a) return;
    using platform::AvatarIKGoal;
    if (EnterCar && CarDoorHandle) {
        a->SetLookAtWeight(0);
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
        a->SetIKPosition(AvatarIKGoal::LeftHand, CarDoorHandle->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, CarDoorHandle->rotation());
        GunIK::SetCarIK = true;
    } else if (EnterMotor && EnterMotorR && EnterMotorL) {
        a->SetLookAtWeight(0);
        for (auto g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
            a->SetIKPositionWeight(g, 1);
            a->SetIKRotationWeight(g, 1);
        }
        a->SetIKPosition(AvatarIKGoal::RightHand, EnterMotorR->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, EnterMotorR->rotation());
        a->SetIKPosition(AvatarIKGoal::LeftHand, EnterMotorL->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, EnterMotorL->rotation());
    }
}
