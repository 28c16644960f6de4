#pragma once

namespace platform {
class SceneObject;
class StateNode;
}  // namespace platform

// The races in the state dump.
namespace race_state {

// The player's race under "RaceScript": position, lap, the race's phase.
void Publish(platform::StateNode& root);
// A racing car's driver and lap tracker under "AICar" and "CurrentWaypoint".
void Describe(const platform::SceneObject& car, platform::StateNode& into);
// An opponent counts as a car in `nearby`.
bool IsOpponent(const platform::SceneObject& o);

}  // namespace race_state
