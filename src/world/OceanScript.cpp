/*
 * Switches and grows the visible sea by comparing the camera with DistCube about once a second.
 * Check measures the x and z distances, swaps the near and far sets of renderers, and then adds or
 * removes at most one tile. AddTile and RemoveTile change OceanScale, DestroyScale and
 * TotalSpawned together, so the three must stay in step. Start has to run before any tile exists,
 * because it records the child count that RemoveTile later uses to find the newest tile.
 */
#include "world/OceanScript.h"

#include <cmath>

#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterControls.h"
#include "vehicles/MotorScript.h"

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Transform;

namespace {
// DestroyScale before the first tile: nothing is removed until one was added, so any value serves.
constexpr float kStartDestroyFactor = 7;

MeshRenderer* RendererOf(const Transform* t) { return t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr; }
}  // namespace

// The callback captures this object, so the registration must not outlive it; OnDisable drops it.
void OceanScript::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("OceanScript", [this](platform::StateNode& s) {
        s.Set("ShowOcean", ShowOcean);
        s.Set("TotalSpawned", TotalSpawned);
        s.Set("OceanScale", OceanScale);
        s.Set("Dist1", Dist1);
        s.Set("Dist2", Dist2);
    });
}

void OceanScript::OnDisable() { stateReg_.Reset(); }

void OceanScript::Start() {
    // References the scene leaves unset are the ocean's own children by name.
    Transform& self = transform();
    if (!SpawnedOcean) SpawnedOcean = self.Find("SpawnedOcean");
    if (!Ocean1) Ocean1 = RendererOf(self.Find("Ocean1"));
    if (!OceanTerrain)
        if (Transform* t = self.Find("OceanTerrain")) OceanTerrain = &t->gameObject();
    if (!DistCube) DistCube = self.Find("DistCube");
    if (!CameraTransform)
        if (platform::Camera* cam = platform::Camera::main()) CameraTransform = &cam->transform();

    // Starting with ShowOcean true makes the first Check near the coast take the near branch,
    // which hides the sea floor and the tile template.
    ShowOcean = true;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(true);
    SetNear(true);
    TotalSpawned = 0;
    ownChildren_ = transform().childCount();
    // The template's width is the base the tiles grow from; its y scale is passed on to the tiles
    // unchanged.
    if (SpawnedOcean) {
        OceanScale = SpawnedOcean->localScale().x;
        ScaleY = SpawnedOcean->localScale().y;
    }
    DestroyScale = OceanScale * kStartDestroyFactor;
    DistanceTimer = kCheckInterval;

    CameraOrbit::SetOceanCamera = true;
    CarScript::SetOcean = true;
    ThirdPersonCharacter::OceanEnabled = true;
    HelicopterControls::OceanEnabled = true;
    MotorScript::SetOcean = true;
    MotorScript::ShowOceanHit = true;
}

void OceanScript::Update() {
    DistanceTimer -= platform::Time::deltaTime();
    if (DistanceTimer > 0) return;
    // Reset to the full interval instead of adding to the remainder, so a long frame leads to one
    // check and not several in a row.
    DistanceTimer = kCheckInterval;
    Check();
}

void OceanScript::SetNear(bool on) {
    if (!Ocean1) return;
    Ocean1->SetEnabled(on);
    if (MeshRenderer* child = RendererOf(Ocean1->transform().GetChild(0))) child->SetEnabled(on);
}

// The collider is switched with the renderer, so a hidden sea floor does not stay solid.
void OceanScript::SetFar(bool on) {
    if (!OceanTerrain) return;
    if (auto* r = OceanTerrain->GetComponent<MeshRenderer>()) r->SetEnabled(on);
    if (auto* c = OceanTerrain->GetComponent<platform::MeshCollider>()) c->SetEnabled(on);
}

void OceanScript::Check() {
    if (!CameraTransform || !DistCube) return;
    const platform::Vector3 cam = CameraTransform->position();
    const platform::Vector3 coast = DistCube->position();
    Dist1 = std::fabs(coast.x - cam.x);
    Dist2 = std::fabs(coast.z - cam.z);

    // One condition is enough: 200 m out along x, or 10 m up right at the coast, both count as
    // far.
    const bool far = Dist1 > kFarDistance || cam.y > kFarHeight || Dist2 > kFarDistance;
    if (far) {
        if (!ShowOcean) {
            for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(true);
            SetFar(true);
            SetNear(false);
            ShowOcean = true;
        }
    } else if (ShowOcean) {
        // The sweep also reaches Ocean1, so it has to come before SetNear. Tiles are only hidden
        // here, not removed.
        for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
        SetNear(true);
        SetFar(false);
        ShowOcean = false;
    }

    // One tile per check, so a fast flight outwards grows the ocean over several seconds.
    if (Dist1 > OceanScale * kAddReach || Dist2 > OceanScale * kAddReach)
        AddTile();
    else if (Dist1 < DestroyScale && Dist2 < DestroyScale && TotalSpawned > 0)
        RemoveTile();
}

void OceanScript::AddTile() {
    if (!SpawnedOcean) return;
    TotalSpawned += 1;
    OceanScale *= kTileGrowth;
    // With a scale of 100 a tile is added beyond 500 m. The scale becomes 590 and DestroyScale
    // 413, which lies below those 500 m, so a camera hovering at the edge does not add and remove
    // a tile in turn.
    DestroyScale = OceanScale * kRemoveReach;
    const Transform& tpl = *SpawnedOcean;
    const std::string& name = tpl.gameObject().name();
    SceneObject* tile = nullptr;
    if (platform::Prefab::Exists(name)) {
        tile = platform::Instantiate(name, tpl.position(), tpl.rotation(), &transform(), &scene());
    } else {
        // A plain copy of the template's look.
        tile = &scene().CreateObject(name + "(Clone)", &transform());
        tile->SetLayer(tpl.gameObject().layer());
        tile->transform().SetPositionAndRotation(tpl.position(), tpl.rotation());
        if (auto* f = tpl.gameObject().GetComponent<platform::MeshFilter>())
            tile->AddComponent<platform::MeshFilter>(f->sharedMesh);
        if (auto* r = tpl.gameObject().GetComponent<MeshRenderer>()) {
            auto* copy = tile->AddComponent<MeshRenderer>();
            copy->SetSharedMaterials(r->sharedMaterials());
            copy->castShadows = r->castShadows;
            copy->receiveShadows = r->receiveShadows;
            // The template is switched along with the other renderers, so its state gives the new
            // tile the visibility of the current mode.
            copy->SetEnabled(r->enabled());
        }
    }
    if (tile) tile->transform().SetLocalScale({OceanScale, ScaleY, OceanScale});
}

// Undoes one AddTile step; Check calls it only while TotalSpawned is above 0.
void OceanScript::RemoveTile() {
    OceanScale /= kTileGrowth;
    DestroyScale = OceanScale * kRemoveReach;
    // With 5 own children and 2 tiles the newest is child 6, so the index is taken before
    // TotalSpawned drops.
    if (Transform* newest = transform().GetChild(ownChildren_ + TotalSpawned - 1)) scene().Destroy(&newest->gameObject());
    TotalSpawned -= 1;
}
