#pragma once

#include <string>

namespace platform {
class Scene;
class SceneObject;
class StateNode;
}  // namespace platform

// What the state dump shows of the people.
namespace people {

// "pedestrian", "police", "driver", "gang", "enemy", or empty when the object is no person.
std::string Kind(const platform::SceneObject& o);

// The person's behaviours under their class names with their fields.
void Describe(const platform::SceneObject& o, platform::StateNode& out);

// Metres per second a pedestrian walked last frame (0 for anyone else).
float WalkSpeed(const platform::SceneObject& o);

// Adds "pedestrians", "police" and "enemies" (every other armed person alive) to `counts`.
void CountPeople(const platform::Scene& scene, platform::StateNode& counts);

}  // namespace people
