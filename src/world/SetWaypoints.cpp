/*
 * Runs its steps in a fixed order within one Update, so raising all the flags together gathers the
 * node list first, copies that fresh list to the drivers and wires the car bodies last.
 */
#include "world/SetWaypoints.h"

#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"
#include "world/SeekSteer.h"
#include "world/Waypoint.h"

void SetWaypoints::Update() {
    if (GetAllWaypoints) {
        Waypoints.clear();
        if (WaypointsParent)
            for (Waypoint* w : WaypointsParent->GetComponentsInChildren<Waypoint>(true)) Waypoints.push_back(w);
        GetAllWaypoints = false;
    }
    if (SetAllWaypoints) {
        // Each driver gets its own copy, so a later gathering reaches it only when this flag is
        // raised again.
        for (auto& car : Cars)
            if (car) car->NewWaypoints = Waypoints;
        SetAllWaypoints = false;
    }
    if (SetOther) {
        for (auto& car : Cars1)
            if (car) SetOther1(*car);
        SetOther = false;
    }
}

// Children are found by name. A missing effect child leaves its field as it was, while Rigid is
// overwritten with whatever the lookup gives.
void SetWaypoints::SetOther1(CarScript& car) {
    platform::Transform& t = car.transform();
    if (platform::Transform* bomb = t.Find("Bomb")) {
        car.Bomb = bomb;
        bomb->gameObject().SetActive(false);
    }
    if (platform::Transform* f = t.Find("Fire1")) car.Fire1 = &f->gameObject();
    if (platform::Transform* f = t.Find("Fire2")) car.Fire2 = &f->gameObject();
    car.Rigid = car.GetComponent<platform::RigidBody>();
    // The painted body and the door panel: what turns burnt when the car blows up.
    if (platform::Transform* body = t.Find("Chassis")) car.CarCollider = body->gameObject().GetComponent<platform::MeshRenderer>();
    if (platform::Transform* door = t.Find("CarDoor"))
        if (door->childCount() > 0)
            car.CarDoor = door->GetChild(0)->gameObject().GetComponent<platform::MeshRenderer>();
}
