#include <cmath>
#include <map>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "content/templates/Car.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "world/Waypoint.h"

// The traffic nodes with their stored links, the named anchors and the start vehicles.
namespace content::city {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

void BuildNodes(CityBuild& b) {
    SceneObject& parent = Group(b.scene, "Waypoints", nullptr, layers::Waypoint);
    b.info.waypoints = &parent;
    MeshBatch marker;
    marker.AddBox({-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}, platform::Color::white());
    auto markerMesh = marker.Build("WaypointMarker");
    const uint32_t linkMask = layers::Bit(layers::Waypoint) | layers::Bit(layers::Environment);
    std::vector<Waypoint*> nodes;
    for (const WaypointNode& n : b.city.waypoints) {
        SceneObject& o = b.scene.CreateObject("Waypoint", &parent.transform());
        o.SetLayer(layers::Waypoint);
        o.transform().SetPositionAndRotation(n.position, n.rotation);
        auto* box = o.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);  // cars drive through; the link rays still see it
        o.AddComponent<platform::MeshFilter>(markerMesh);
        o.AddComponent<platform::MeshRenderer>(b.mats.marker)->castShadows = false;
        auto* w = o.AddComponent<Waypoint>();
        w->UpWaypoint = n.upWaypoint;
        w->Waypoint1 = n.raised;
        bool* turns[] = {&w->TurnN, &w->TurnE, &w->TurnS, &w->TurnW, &w->TurnNE, &w->TurnES, &w->TurnSW, &w->TurnWN};
        for (int d = 0; d < kLinkDirCount; ++d) *turns[d] = (n.turns >> d) & 1u;
        w->Layer = linkMask;
        nodes.push_back(w);
        b.info.nodes.push_back(&o);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int j : b.city.waypoints[i].next) nodes[i]->NextCubes.push_back(&b.info.nodes[static_cast<size_t>(j)]->transform());
    if (b.city.startNodeA >= 0) b.info.startNodeA = b.info.nodes[static_cast<size_t>(b.city.startNodeA)];
    if (b.city.startNodeB >= 0) b.info.startNodeB = b.info.nodes[static_cast<size_t>(b.city.startNodeB)];
}

void BuildPlaces(CityBuild& b) {
    // The anchors carry the names the activities will give their objects there, so the tree
    // stays inactive: finding by name never returns an anchor in place of the real object,
    // while CityInfo::Anchor (and child lookups) still reach them.
    SceneObject& root = Group(b.scene, "CityAnchors", nullptr);
    b.info.anchors = &root;
    // Traffic spawn zones are scene data of the spawner: live triggers from the start.
    SceneObject& zones = Group(b.scene, "SpawnCubes", b.info.root, layers::SpawnCube);
    b.info.spawnCubes = &zones;
    std::map<std::string, SceneObject*> groups;
    for (const Anchor& a : b.city.anchors) {
        bool zone = a.name == "SetSpawnCube";
        SceneObject*& g = groups[a.group];
        if (!g && !zone) g = &Group(b.scene, a.group.c_str(), &root);
        SceneObject& o = b.scene.CreateObject(a.name, zone ? &zones.transform() : &g->transform());
        o.transform().SetPositionAndRotation(a.position, Quaternion::Euler(0, a.yaw, 0));
        if (zone) {
            o.SetLayer(layers::SpawnCube);
            auto* box = o.AddComponent<platform::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(a.size);
        }
    }
    root.SetActive(false);
    // The police spawn ring travels with the player: its points are offsets round its centre.
    if (SceneObject* ring = groups["PoliceSpawnRing"])
        if (const Anchor* start = b.city.FindAnchor("PlayerStart")) ring->transform().SetPosition(start->position);

    // Start vehicles: one car per start choice, all inactive until the hub picks one.
    SceneObject& start = Group(b.scene, "StartVehicles", nullptr);
    b.info.startVehicles = &start;
    const platform::Color paints[] = {{0.75f, 0.08f, 0.08f}, {0.1f, 0.25f, 0.65f}, {0.95f, 0.75f, 0.1f}};
    for (int i = 0; i < 3; ++i) {
        const Anchor* a = b.city.FindAnchor("StartVehicle" + std::to_string(i));
        if (!a) continue;
        SceneObject* car = platform::Instantiate(templates::kCarPrefab, a->position + Vector3(0, 0.05f, 0),
                                                 Quaternion::Euler(0, a->yaw, 0), &start.transform(), &b.scene);
        if (!car) continue;
        car->SetName("Cars");  // the player's own car: no traffic driver to stop
        templates::PaintCar(*car, paints[i]);
        car->SetActive(false);
    }

    // Parked cars along the street near the start: no driver, each its own colour.
    const platform::Color parked[] = {{0.1f, 0.45f, 0.2f}, {0.85f, 0.85f, 0.88f}, {0.15f, 0.15f, 0.18f},
                                      {0.55f, 0.1f, 0.45f}};
    for (int i = 0; i < 4; ++i) {
        const Anchor* a = b.city.FindAnchor("ParkedCar" + std::to_string(i));
        if (!a) continue;
        SceneObject* car = platform::Instantiate(i == 1 ? templates::kVanPrefab : templates::kCarPrefab,
                                                 a->position + Vector3(0, 0.05f, 0), Quaternion::Euler(0, a->yaw, 0),
                                                 nullptr, &b.scene);
        if (!car) continue;
        car->SetName("Cars");
        templates::PaintCar(*car, parked[i]);
    }
}

}  // namespace content::city
