#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// Places the pedestrians on their paths once, when the game starts.
class SpawnCharacters : public platform::Behaviour {
public:
    static constexpr int kAttempts = 24;

    std::vector<platform::Ref<platform::SceneObject>> WayPoints1;  // path objects
    std::vector<std::string> Characters1;                          // pedestrian templates
    std::vector<platform::Ref<platform::SceneObject>> StartWaypoints;
    bool SpawnAtStart = false;

    void Start() override;

private:
    void Place(platform::SceneObject& path, int waypoint, int current);
};
