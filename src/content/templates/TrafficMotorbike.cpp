#include "content/templates/TrafficMotorbike.h"

#include "content/templates/Motorbike.h"
#include "content/templates/People.h"
#include "content/templates/TrafficCars.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/MotorScript.h"
#include "vehicles/RotateWheels.h"
#include "world/SeekSteer.h"

namespace content::templates {

using platform::SceneObject;

void MakeTrafficBike(SceneObject& bike) {
    // Moved by its driver, not by its wheels, as a traffic car is.
    if (auto* body = bike.GetComponent<platform::RigidBody>()) body->SetIsKinematic(true);
    auto* driver = bike.AddComponent<SeekSteer>();
    driver->SetEnabled(false);  // the spawner switches it on once the bike has its node
    driver->Motor = true;
    driver->MotorRoadHeight = 0;  // this bike's origin is where its tyres touch the road
    driver->Buildings = TrafficSightMask();
    driver->CarsMask = TrafficProbeMask();
    if (platform::Transform* area = bike.transform().Find("MotorArea"))
        driver->EnterArea = area->gameObject().GetComponent<platform::BoxCollider>();
    driver->Wheels = bike.GetComponent<RotateWheels>();
    if (platform::Transform* engine = bike.transform().Find("EngineAudio"))
        driver->MotorAudio = engine->gameObject().GetComponent<platform::AudioSource>();
    auto* m = bike.GetComponent<MotorScript>();
    m->SteerScript = driver;
    m->CanDestroy = true;
    // The rider's body while it sits on the bike.
    if (m->NPCCollider) m->NPCCollider->SetEnabled(true);
}

namespace {

SceneObject& BuildTrafficMotorbike(platform::Scene& s) {
    SceneObject* bike = platform::Instantiate(kMotorbikePrefab, nullptr, &s);
    bike->SetName(kTrafficMotorbikePrefab);
    MakeTrafficBike(*bike);
    SceneObject& rider = AddRider(s, *bike);
    bike->GetComponent<MotorScript>()->NPC = &rider;
    return *bike;
}

}  // namespace

void RegisterTrafficMotorbike() {
    if (platform::Prefab::Exists(kTrafficMotorbikePrefab)) return;
    RegisterMotorbike();
    RegisterPeople();
    platform::Prefab::Register(kTrafficMotorbikePrefab, BuildTrafficMotorbike);
}

}  // namespace content::templates
