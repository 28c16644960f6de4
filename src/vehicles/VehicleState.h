#pragma once

namespace platform {
class SceneObject;
class StateNode;
}  // namespace platform

// What the state dump shows of one vehicle: each of its behaviours under its class name with
// its fields ("CarScript": {"CarTotals": 100, ...}, "VehicleController": {...}).
void PublishVehicleBehaviours(const platform::SceneObject& vehicle, platform::StateNode& into);
