#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

// The helicopter a gang member flies in a rifle mission: hovers at its height and drifts
// forward while alive; its rotors run down and it falls once the pilot is killed.
class GangsterHelicopter : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Rotor, Rotor1;  // main and tail rotor
    float RotorVelocity = 0;  // degrees per second
    float RotorRotation = 0;  // degrees
    float ForceY = 1, ForceZ = 0.1f;
    platform::Ref<platform::RigidBody> rigid;
    float PosY = 20;      // hover height above the start
    float TargetPos = 0;  // hover height, world y
    platform::Ref<platform::SceneObject> Gangster;  // the pilot
    platform::Vector3 GangsterPos{1, 0.067f, 0.14f};
    bool Killed = false;

    void Start() override;
    void Update() override;
    void GangsterKilled() { Killed = true; }
};
