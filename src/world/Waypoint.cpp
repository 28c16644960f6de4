/*
 * Finds a node's successors by casting a ray along each enabled direction. Start counts those
 * directions into TotalHits; Update then calls GetBools while SetWaypoints is on and NextCubes is
 * shorter than that, or once when Set is raised. A direction that finds no node keeps the list
 * short, so with SetWaypoints the casts repeat each frame.
 */
#include "world/Waypoint.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"

using platform::Vector3;

int Waypoint::EnabledDirections() const {
    return TurnN + TurnE + TurnS + TurnW + TurnNE + TurnES + TurnSW + TurnWN;
}

void Waypoint::Start() {
    Draw = true;
    TotalHits = EnabledDirections();
    if (TotalHits == 0) platform::Log::Message("0");
    if (Edit) platform::Log::Message("Edit");
}

void Waypoint::Update() {
    if (SetWaypoints && static_cast<int>(NextCubes.size()) < TotalHits) {
        GetBools();
        platform::Log::Message("Raycasting");
    }
    if (Set) {
        GetBools();
        Set = false;
    }
}

void Waypoint::GetBools() {
    const struct {
        bool on;
        Vector3 dir;
    } table[] = {
        {TurnN, {0, 0, 1}},   {TurnE, {1, 0, 0}},   {TurnS, {0, 0, -1}}, {TurnW, {-1, 0, 0}},
        {TurnNE, {1, 0, 1}},  {TurnES, {1, 0, -1}}, {TurnSW, {-1, 0, -1}}, {TurnWN, {-1, 0, 1}},
    };
    for (const auto& t : table) {
        if (!t.on) continue;
        Vector3 dir = UpWaypoint ? transform().rotation() * t.dir : t.dir;
        platform::RaycastHit hit;
        // Only the nearest hit counts, so a collider in front of a node blocks the link unless
        // Layer leaves it out.
        if (!platform::Physics::Raycast(transform().position(), dir, hit, LinkDistance, Layer)) continue;
        if (!hit.collider || hit.collider->gameObject().name() != "Waypoint") continue;
        platform::Ref<platform::Transform> next(&hit.collider->transform());
        // Casts can repeat, so a node already in the list is passed over and the stored order
        // stays.
        if (std::find(NextCubes.begin(), NextCubes.end(), next) == NextCubes.end()) NextCubes.push_back(next);
    }
}
