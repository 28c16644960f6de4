#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// Developer tool (number keys, no part of play): rings of spawn cubes round a centre, each ring
// three times the last; key 4 adds a ring, key 5 takes the last one away.
class SpawnScript : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> SpawnCube;  // the cube copied; its depth is the first ring's size
    platform::Ref<platform::SceneObject> SpawnedCubes;
    platform::Vector3 Position;
    float Scale = 1;

    void Start() override;
    void Update() override;
    void AddRing();
    void RemoveRing();
};
