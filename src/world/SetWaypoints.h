#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

class CarScript;
class SeekSteer;
class Waypoint;

// Set-up tool on one scene object: gathers the network's nodes, hands them to drivers as their
// start candidates and wires car bodies to their effect and mesh children, each step once when
// its flag is raised.
class SetWaypoints : public platform::Behaviour {
public:
    bool GetAllWaypoints = false, SetAllWaypoints = false, SetOther = false;
    std::vector<platform::Ref<SeekSteer>> Cars;
    platform::Ref<platform::SceneObject> WaypointsParent;
    std::vector<platform::Ref<Waypoint>> Waypoints;
    std::vector<platform::Ref<CarScript>> Cars1;

    void Update() override;
    // One car body's references from its children.
    static void SetOther1(CarScript& car);
};
