/*
 * Builds a pool of inactive cars on one key and activates them one at a time on the other.
 * SpawnedCars links the two: SpawnCars fills it, and SendGangsterCar does nothing until it exists.
 * Being inactive is what marks a copy as waiting, so activating one also takes it out of the pool.
 */
#include "world/CarSpawn2.h"

#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "vehicles/CarScript.h"
#include "world/SeekSteer.h"

using platform::Random;
using platform::Vector3;

void CarSpawn2::Update() {
    if (platform::Input::GetKeyDown("4")) SpawnCars();
    if (platform::Input::GetKeyDown("3")) SendGangsterCar();
}

void CarSpawn2::SpawnCars() {
    if (!Car) return;
    // Each call makes a new parent, so SendGangsterCar draws from the latest batch.
    SpawnedCars = &scene().CreateObject("SpawnedCars");
    for (int i = 0; i < TotalCars; ++i) {
        const Vector3 at = Car->transform().position() + Vector3::forward() * static_cast<float>(Random::Range(-5, 5));
        platform::SceneObject* copy =
            platform::Instantiate(CarTemplate, at, Car->transform().rotation(), &SpawnedCars->transform(), &scene());
        if (copy) copy->SetActive(false);
    }
}

int CarSpawn2::StartNodeIndex(int childCount) {
    if (childCount <= 0) return -1;
    // The tool was made for a network of 550 nodes: on a smaller one, any node it has.
    const int lo = childCount > FirstStartNode ? FirstStartNode : 0;
    const int hi = childCount - 1 < LastStartNode ? childCount - 1 : LastStartNode;
    return Random::Range(lo, hi + 1);
}

platform::SceneObject* CarSpawn2::SendGangsterCar() {
    if (!SpawnedCars) return nullptr;
    for (platform::Transform* t : SpawnedCars->transform().children()) {
        platform::SceneObject& car = t->gameObject();
        if (car.activeSelf()) continue;
        const int index = Waypoints ? StartNodeIndex(Waypoints->transform().childCount()) : -1;
        if (index < 0) {
            platform::Log::Warning("CarSpawn2: the tool's network has no nodes to start on");
            return nullptr;
        }
        if (auto* body = car.GetComponent<CarScript>()) body->GangsterCar = true;
        car.transform().SetPosition(car.transform().position() +
                                    Vector3::forward() * static_cast<float>(Random::Range(-5, 5)));
        // The route is filled in before the car is activated, so its driver starts with a node and
        // a network.
        if (auto* driver = car.GetComponent<SeekSteer>()) {
            driver->DebugCar = true;
            driver->SetSpawn = true;
            driver->WaypointsParent = Waypoints;
            driver->CurrentWaypointNew = Waypoints->transform().GetChild(index);
            driver->SetEnabled(true);
        }
        car.SetActive(true);
        return &car;
    }
    return nullptr;
}
