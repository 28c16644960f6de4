/*
 * Turns the player to face a named object and swings the follow camera round with it. The nearest
 * match is picked by the distance between origins, but the aim goes to the middle of its
 * colliders. Player and camera share one yaw, while the pitch goes to the camera alone through the
 * static fields of CameraOrbit.
 */
#include "content/ScenarioCommands.h"

#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/CameraOrbit.h"

namespace content {

using platform::Vector3;

namespace {

// The middle of an object's colliders, else its origin.
Vector3 AimPoint(const platform::SceneObject& o) {
    auto colliders = o.GetComponentsInChildren<platform::Collider>();
    if (colliders.empty()) return o.transform().position();
    // Starts from the first collider's box, since growing a default box could pull that box's own
    // position into the result.
    platform::Bounds b = colliders[0]->bounds();
    for (size_t i = 1; i < colliders.size(); ++i) b.Encapsulate(colliders[i]->bounds());
    return b.center;
}

}  // namespace

bool ScenarioFace(const std::string& name, std::string& error) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    platform::SceneObject* player = scene ? scene->Find("Player") : nullptr;
    if (!player) {
        error = "no active object named 'Player'";
        return false;
    }
    const Vector3 from = player->transform().position();
    platform::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (platform::Transform* t : scene->FindObjectsOfType<platform::Transform>()) {
        // The player is left out, so asking for its own name finds another object so called or
        // fails.
        if (t->gameObject().name() != name || &t->gameObject() == player) continue;
        const float d = Vector3::Distance(from, t->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &t->gameObject();
        }
    }
    if (!best) {
        error = "no active object named '" + name + "'";
        return false;
    }
    const Vector3 target = AimPoint(*best);
    const Vector3 flat(target.x - from.x, 0, target.z - from.z);
    if (flat.sqrMagnitude() < 1e-6f) return true;  // standing on it: nothing to turn to
    // With x as the first argument the yaw counts from +z towards +x: a target straight along +x
    // gives 90 degrees.
    const float yaw = std::atan2(flat.x, flat.z) * platform::Mathf::Rad2Deg;
    player->transform().SetEulerAngles({0, yaw, 0});
    // The follow camera orbits a point about a metre above the figure's hips.
    float eyeY = from.y + 1.9f;
    if (platform::Transform* figure = player->transform().Find("PlayerModel")) eyeY = figure->position().y + 1.0f;
    // A target above the eye needs a negative pitch: 2 m higher at 10 m away gives about -11.3
    // degrees.
    const float pitch = -std::atan2(target.y - eyeY, flat.magnitude()) * platform::Mathf::Rad2Deg;
    CameraOrbit::x = yaw;
    CameraOrbit::y = pitch;
    return true;
}

}  // namespace content
