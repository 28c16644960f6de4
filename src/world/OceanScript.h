#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace platform

// On the ocean object: switches between the detailed near-shore water and a far ocean of
// scaled tiles, adds ever larger tiles as the camera moves away from the coast and removes
// them as it comes back, and at start tells the floating behaviours that an ocean exists.
//
// The ocean object's own children come first: the tile template "SpawnedOcean", the near
// surface "Ocean1" (with a first child drawn with it), the sea floor "OceanTerrain" and the
// coast reference "DistCube" (five children in the city); tiles are added after them, so the
// newest tile is the child at the own count + TotalSpawned - 1.
class OceanScript : public platform::Behaviour {
public:
    static constexpr float kCheckInterval = 1.0f;  // seconds
    static constexpr float kFarDistance = 190;     // metres from the coast along x or z
    static constexpr float kFarHeight = 9;         // camera height above which the far ocean shows
    static constexpr float kTileGrowth = 5.9f;     // each tile is this much larger than the last
    static constexpr float kAddReach = 5;          // add a tile beyond OceanScale x this
    static constexpr float kRemoveReach = 0.7f;    // remove the newest within OceanScale x this

    platform::Ref<platform::Transform> DistCube;         // the coast reference
    platform::Ref<platform::Transform> CameraTransform;  // the player camera
    float DistanceTimer = kCheckInterval;
    bool ShowOcean = false;  // far mode
    float Dist1 = 0, Dist2 = 0;
    int TotalSpawned = 0;
    platform::Ref<platform::Transform> SpawnedOcean;  // the tile template
    platform::Ref<platform::MeshRenderer> Ocean1;     // near-shore surface
    platform::Ref<platform::SceneObject> OceanTerrain;
    float OceanScale = 1;
    float DestroyScale = 7;
    float ScaleY = 1;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // One check of the camera's distance from the coast (normally once a second).
    void Check();

private:
    void SetNear(bool on);
    void SetFar(bool on);
    void AddTile();
    void RemoveTile();

    int ownChildren_ = 0;  // children before any tile
    platform::StateRegistry::Scoped stateReg_;
};
