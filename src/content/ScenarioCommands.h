#pragma once

#include <string>

// Scene set-up for scenario scripts (tests and bug reports only; never reachable in play).
namespace content {

// Turns the player and the follow camera towards the nearest active object named `name`, the
// camera's pitch aimed at the middle of its colliders (or its origin). False with `error`
// when there is no player or no such object.
bool ScenarioFace(const std::string& name, std::string& error);

}  // namespace content
