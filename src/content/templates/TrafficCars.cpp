#include "content/templates/TrafficCars.h"

#include <cstdint>

#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/People.h"
#include "content/templates/TrafficMotorbike.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/RotateWheels.h"
#include "world/SeekSteer.h"

namespace content::templates {

using platform::Color;
using platform::SceneObject;

namespace {

struct TrafficLook {
    const char* name;
    const char* body;  // the car template it is built on
    Color paint;
};

// The bodies and paints of the city's traffic; the police car comes fifth.
const TrafficLook kLooks[] = {
    {"TrafficCarRed", kCarPrefab, {0.72f, 0.1f, 0.09f}},
    {"TrafficCarBlue", kCarPrefab, {0.12f, 0.28f, 0.62f}},
    {"TrafficVanWhite", kVanPrefab, {0.88f, 0.88f, 0.86f}},
    {"TrafficCoupeGreen", kCoupePrefab, {0.14f, 0.42f, 0.22f}},
    {kPoliceCarPrefab, nullptr, {}},  // the people's police car with its officer
    {"TrafficCarSilver", kCarPrefab, {0.6f, 0.62f, 0.65f}},
    {"TrafficCoupeYellow", kCoupePrefab, {0.92f, 0.72f, 0.12f}},
};

SceneObject& Build(platform::Scene& s, const TrafficLook& look) {
    SceneObject* car = platform::Instantiate(look.body, nullptr, &s);
    car->SetName(look.name);
    PaintCar(*car, look.paint);
    MakeTraffic(*car);
    AddDriver(s, *car, false);
    return *car;
}

}  // namespace

uint32_t TrafficSightMask() {
    using namespace layers;
    return Bit(Environment) | Bit(Terrain) | Bit(PlayerCharacter) | Bit(DrivenVehicle);
}

uint32_t TrafficProbeMask() {
    using namespace layers;
    return Bit(Cars) | Bit(AIVehicle) | Bit(DrivenVehicle) | Bit(PlayerCharacter) | Bit(Pedestrians) |
           Bit(LeftVehicle);
}

uint32_t TrafficCarsMask() {
    using namespace layers;
    return Bit(Cars) | Bit(AIVehicle) | Bit(DrivenVehicle);
}

void MakeTraffic(SceneObject& car) {
    // Moved by its driver, not by its wheels: the body follows the driver's moves and pushes
    // what it meets. Entering the car or its explosion make it a free body again.
    if (auto* body = car.GetComponent<platform::RigidBody>()) body->SetIsKinematic(true);
    auto* driver = car.AddComponent<SeekSteer>();
    driver->SetEnabled(false);  // the spawner switches it on once the car has its node
    driver->Buildings = TrafficSightMask();
    driver->CarsMask = TrafficProbeMask();
    if (platform::Transform* area = car.transform().Find("EnterArea"))
        driver->EnterArea = area->gameObject().GetComponent<platform::BoxCollider>();
    if (platform::Transform* cube = car.transform().Find("RotationCube")) driver->RotationCube = cube;
    driver->Wheels = car.GetComponentInChildren<RotateWheels>(true);
}

const std::vector<std::string>& TrafficPrefabs() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TrafficLook& l : kLooks) n.push_back(l.name);
        n.push_back(kTrafficMotorbikePrefab);  // with its rider: about one spawn in eight
        return n;
    }();
    return names;
}

void RegisterTrafficCars() {
    RegisterCar();
    RegisterPeople();
    RegisterTrafficMotorbike();
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        if (!kLooks[i].body || platform::Prefab::Exists(kLooks[i].name)) continue;
        const TrafficLook look = kLooks[i];
        platform::Prefab::Register(look.name, [look](platform::Scene& s) -> SceneObject& { return Build(s, look); });
    }
}

}  // namespace content::templates
