/*
 * Pushes the body along its own forward axis each frame, then lets held keys turn the object and
 * adjust Velocity, which takes effect with the next frame's push.
 */
#include "player/MoveObject.h"

#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace {
constexpr float kTurnPerFrame = 2.0f;    // degrees
constexpr float kThrottleRate = 800.0f;  // Velocity units per second while W or S is held
constexpr float kMaxVelocity = 7000.0f;
constexpr float kMinVelocity = 2000.0f;
}  // namespace

void MoveObject::Update() {
    using platform::Input;
    const float dt = platform::Time::deltaTime();
    if (auto* body = gameObject().GetComponent<platform::RigidBody>())
        body->AddRelativeForce(platform::Vector3::forward() * (Velocity * dt));
    if (Input::GetKey("a")) transform().Rotate(platform::Vector3::up(), -kTurnPerFrame);
    if (Input::GetKey("d")) transform().Rotate(platform::Vector3::up(), kTurnPerFrame);
    if (Input::GetKey("w") && Velocity < kMaxVelocity) Velocity += dt * kThrottleRate;
    // Velocity starts at 0, so S does nothing until W has been held for over 2.5 seconds (2000 /
    // 800).
    if (Input::GetKey("s") && Velocity > kMinVelocity) Velocity -= dt * kThrottleRate;
}
