/*
 * Copies the current state of a vehicle's behaviours into a state tree, one child node for each
 * kind of behaviour found. The blocks are independent, so a car with a CarScript, a
 * VehicleController and a SeekSteer fills three nodes, and an object with none of the five adds
 * nothing. The vehicle is only read. Most entries are plain copies of fields, but some are worked
 * out here from the transform or by calling the behaviour.
 */
#include "vehicles/VehicleState.h"

#include "core/GUIControls.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Transform.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/StateNode.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterControls.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleController.h"
#include "world/SeekSteer.h"

void PublishVehicleBehaviours(const platform::SceneObject& vehicle, platform::StateNode& into) {
    if (const auto* car = vehicle.GetComponent<CarScript>()) {
        platform::StateNode& n = into.Child("CarScript");
        n.Set("DidExplode", car->DidExplode);
        n.Set("PlayerCar", car->PlayerCar);
        n.Set("DroveCar", car->DroveCar);
        n.Set("CameraMultiplier", car->CameraMultiplier);
        n.Set("MissionCarInt", car->MissionCarInt);
        n.Set("RaceMissionCarInt", car->RaceMissionCarInt);
        n.Set("GarageCar", car->GarageCar);
        n.Set("SpawnedCar", car->SpawnedCar);
        n.Set("GangsterCar", car->GangsterCar);
        n.Set("Car5", car->Car5);
        n.Set("CarTotals", car->CarTotals);
        n.Set("SetFire1", car->SetFire1);
        n.Set("SetFire2", car->SetFire2);
        n.Set("Fire2Timer", car->Fire2Timer);
        n.Set("CanHit", car->CanHit);
        n.Set("HitTimer", car->HitTimer);
        n.Set("StartDriveTimer", car->StartDriveTimer);
        n.Set("CalculateBuoyancy", car->CalculateBuoyancy);
        n.Set("CalculateDrag", car->CalculateDrag);
        n.Set("Drag", car->Drag);
        n.Set("IsVisible", car->IsVisible);
        n.Set("PoliceCar", car->PoliceCar);
    }
    if (const auto* ctl = vehicle.GetComponent<VehicleController>()) {
        platform::StateNode& n = into.Child("VehicleController");
        n.Set("enabled", ctl->enabled());
        n.Set("ExitCar", ctl->ExitCar);
        n.Set("speed", ctl->speed);
        // Cut to a whole number just as the speed text does, so 29.9 is published as 29. It is
        // computed from the body at this moment, at 4 x m/s, while `speed` above is the figure
        // last stored by the controller, at 3 x m/s: a steady 10 m/s gives 40 here and 30 there.
        n.Set("mph", static_cast<int>(ctl->mph()));
        n.Set("gear", ctl->gear);
        n.Set("throttle", ctl->throttle);
        n.Set("steerInput", ctl->steerInput);
        n.Set("handbrake", ctl->handbrake);
        // Counted from the wheel colliders during this call, not taken from
        // GUIControls::TotalColliders, which is refreshed only while the player climbs out.
        n.Set("groundedWheels", ctl->groundedWheels());
    }
    if (const auto* bike = vehicle.GetComponent<MotorScript>()) {
        platform::StateNode& n = into.Child("MotorScript");
        n.Set("Velocity", bike->Velocity);
        n.Set("CurrentGear", bike->CurrentGear);
        n.Set("Lean", bike->Lean);
        // Read from the vehicle's transform rather than from the script, so it shows the angle the
        // bike really has beside the script's own `Lean`.
        n.Set("Roll", vehicle.transform().eulerAngles().z);
        n.Set("InputV", bike->InputV);
        n.Set("InputH", bike->InputH);
        n.Set("PlayerMotor", bike->PlayerMotor);
        n.Set("ExitMotor", bike->ExitMotor);
        n.Set("Totals", bike->Totals);
        n.Set("DidExplode", bike->DidExplode);
        n.Set("Spawned", bike->Spawned);
    }
    if (const auto* heli = vehicle.GetComponent<HelicopterControls>()) {
        platform::StateNode& n = into.Child("HelicopterControls");
        n.Set("enabled", heli->enabled());
        // A static shared by all helicopters, so each one's node carries the same figure;
        // `FlyingHelicopter` below is likewise one flag for the whole game.
        n.Set("rotor_Velocity", HelicopterControls::rotor_Velocity);
        n.Set("HoverSpeed", heli->HoverSpeed());
        // The world y of the transform, not the clearance above the ground below.
        n.Set("height", vehicle.transform().position().y);
        n.Set("FlyingHelicopter", GUIControls::FlyingHelicopter);
        n.Set("HorizontalMobileInput", heli->HorizontalMobileInput);
        n.Set("VerticalMobileInput", heli->VerticalMobileInput);
        n.Set("MissilesFired", heli->MissilesFired);
        n.Set("SetOceanVelocity", heli->SetOceanVelocity);
        n.Set("Yaw", vehicle.transform().eulerAngles().y);
    }
    if (const auto* driver = vehicle.GetComponent<SeekSteer>()) {
        platform::StateNode& n = into.Child("SeekSteer");
        n.Set("Drive", driver->Drive);
        n.Set("EnterCar", driver->EnterCar);
        n.Set("MissionCar", driver->MissionCar);
        n.Set("enabled", driver->enabled());
        n.Set("CanDrive", driver->CanDrive);
        // Derived from `CanDrive`, so the two entries are opposites in each snapshot.
        n.Set("stopped", !driver->CanDrive);
        n.Set("TotalCollisions", driver->TotalCollisions);
        n.Set("Speed", driver->Speed);
        n.Set("Acceleration", driver->Acceleration);
        n.Set("Distance", driver->Distance);
        n.Set("SpawnCarV2", driver->SpawnCarV2);
        n.Set("UpWaypoint", driver->UpWaypoint);
        // A driver may have no waypoint yet; the test keeps a null reference from being followed,
        // and the entry is then simply not set by this call.
        if (driver->CurrentWaypointNew) n.Set("CurrentWaypointNew", driver->CurrentWaypointNew->position());
        if (driver->NextWaypointNew) n.Set("NextWaypointNew", driver->NextWaypointNew->position());
    }
}
