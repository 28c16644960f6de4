#pragma once

namespace platform {
class SceneObject;
}

namespace content::templates {

// A traffic motorbike: the motorbike template with its rider, moved along the lanes by its
// driver (SeekSteer, switched on by the spawner), its body kinematic while it is driven, and
// removed like a traffic car once out of sight.
constexpr const char* kTrafficMotorbikePrefab = "TrafficMotorbike";

// Registers the template (once; later calls do nothing).
void RegisterTrafficMotorbike();

// Makes a copy of the motorbike template a traffic bike: driver, masks, entry trigger, removal.
void MakeTrafficBike(platform::SceneObject& bike);

}  // namespace content::templates
