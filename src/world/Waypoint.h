#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
}

// One node of the traffic network. Its successor list is stored with the scene; linking
// rays along the enabled compass directions can rebuild it (a set-up tool; at run time the
// spawner deactivates the node parent and the stored lists are read as they are).
class Waypoint : public platform::Behaviour {
public:
    bool SetWaypoints = false;  // relink every frame while short of successors
    bool Set = false;           // relink once on the next frame
    bool Edit = false;          // set-up marker: logs "Edit" at start
    bool UpWaypoint = false;    // link directions in the node's own rotated frame (slopes)
    bool Waypoint1 = false;     // on a raised road (ramp, bridge, climb)
    bool TurnN = false, TurnE = false, TurnS = false, TurnW = false;
    bool TurnNE = false, TurnES = false, TurnSW = false, TurnWN = false;
    int TotalHits = 0;  // enabled directions, counted at start
    bool Draw = false;
    std::vector<platform::Ref<platform::Transform>> NextCubes;  // successors, discovery order
    uint32_t Layer = 0xffffffffu;                              // what the link rays can hit

    static constexpr float LinkDistance = 100.0f;  // metres

    void Start() override;
    void Update() override;
    // Casts the link rays in table order and appends each first-hit node once.
    void GetBools();
    int EnabledDirections() const;
};
