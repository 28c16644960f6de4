#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// Developer tool (number keys, no part of play): key 4 lines up TotalCars parked copies of the
// car template near `Car`; key 3 sends the first of them off as a gangster car on the tool's
// network from a random node.
class CarSpawn2 : public platform::Behaviour {
public:
    std::string CarTemplate;                           // the car copied
    platform::Ref<platform::SceneObject> Car;          // where the copies stand
    platform::Ref<platform::SceneObject> Waypoints;    // the network the gangster car drives
    platform::Ref<platform::SceneObject> SpawnedCars;  // the copies' parent
    int TotalCars = 10;

    // Start nodes are drawn from these children of Waypoints, as far as it has them.
    static constexpr int FirstStartNode = 150, LastStartNode = 549;

    void Update() override;
    void SpawnCars();
    // The first waiting copy as a gangster car; null when none waits.
    platform::SceneObject* SendGangsterCar();
    // A start node index among the children that exist, or -1 when there are none.
    static int StartNodeIndex(int childCount);
};
