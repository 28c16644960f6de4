#include "content/GameLayers.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace content {

void RegisterGameLayers() {
    using platform::LayerMask;
    LayerMask::SetLayerName(layers::Waypoint, "Waypoint");
    LayerMask::SetLayerName(layers::Environment, "Environment");
    LayerMask::SetLayerName(layers::Road, "Road");
    LayerMask::SetLayerName(layers::SmallProps, "SmallProps");
    LayerMask::SetLayerName(layers::SpawnCube, "SpawnCube");
    LayerMask::SetLayerName(layers::Enemy, "Enemy");
    LayerMask::SetLayerName(layers::GangMember, "GangMember");
    LayerMask::SetLayerName(layers::Helicopter, "Helicopter");
    LayerMask::SetLayerName(layers::AIVehicle, "AIVehicle");
    LayerMask::SetLayerName(layers::Cars, "Cars");
    LayerMask::SetLayerName(layers::Player, "Player");
    LayerMask::SetLayerName(layers::OceanCollider, "OceanCollider");
    LayerMask::SetLayerName(layers::Terrain, "Terrain");
    LayerMask::SetLayerName(layers::Wheel, "Wheel");
    // Effects and missiles pass through one another: the helicopter's pair of missiles meets at
    // its one aim point, and must fly on to what they were fired at.
    platform::Physics::IgnoreLayerCollision(layers::TransparentFX, layers::TransparentFX);
}

}  // namespace content
