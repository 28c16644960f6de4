/*
 * Fills paths with walkers once, when the level starts. Start makes a fixed number of random
 * tries, each naming a path and a stretch between two neighbouring points, and Place creates the
 * walker there unless one already has that stretch. A separate optional step then puts one more
 * walker at a chosen start point. New walkers become children of this object, which is how later
 * tries find the earlier ones.
 */
#include "world/SpawnCharacters.h"

#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "world/CharacterAnimation.h"

using namespace platform;

namespace {
// The path object's own collider is left out, so indices count only the points below it.
std::vector<BoxCollider*> PathPoints(SceneObject& path) {
    std::vector<BoxCollider*> out;
    for (BoxCollider* b : path.GetComponentsInChildren<BoxCollider>(true))
        if (&b->gameObject() != &path) out.push_back(b);
    return out;
}
}  // namespace

void SpawnCharacters::Place(SceneObject& path, int waypoint, int current) {
    auto points = PathPoints(path);
    if (Characters1.empty() || waypoint < 0 || waypoint >= static_cast<int>(points.size())) return;
    const std::string& tpl = Characters1[static_cast<size_t>(Random::Range(0, static_cast<int>(Characters1.size())))];
    SceneObject* p = Instantiate(tpl, points[static_cast<size_t>(waypoint)]->transform().position(), Quaternion::identity(),
                                 &transform());
    if (!p) return;
    if (auto* walker = p->GetComponent<CharacterAnimation>()) {
        walker->CurrentWaypoint = current >= static_cast<int>(points.size()) ? 0 : current;
        walker->Path = &path;
    }
    p->SetActive(true);
}

void SpawnCharacters::Start() {
    if (!WayPoints1.empty()) {
        for (int i = 0; i < kAttempts; ++i) {
            SceneObject* path = WayPoints1[static_cast<size_t>(Random::Range(0, static_cast<int>(WayPoints1.size())))].get();
            if (!path) continue;
            const int count = static_cast<int>(PathPoints(*path).size());
            if (count < 2) continue;
            // Leaves room for the target j + 1: with 4 points j is 0 to 2 and the target 1 to 3.
            const int j = Random::Range(0, count - 1);  // 0 .. count - 2
            bool taken = false;
            for (CharacterAnimation* c : GetComponentsInChildren<CharacterAnimation>(true))
                if (c->Path.get() == path && c->CurrentWaypoint == j + 1) taken = true;
            if (!taken) Place(*path, j, j + 1);
        }
    }
    if (SpawnAtStart && !StartWaypoints.empty() && StartWaypoints[0]) {
        SceneObject* chosen = StartWaypoints[static_cast<size_t>(Random::Range(0, static_cast<int>(StartWaypoints.size())))].get();
        // The path is the parent of entry 0, whichever entry was chosen; found tells whether the
        // chosen one is a point on it.
        Transform* parent = StartWaypoints[0]->transform().parent();
        if (!chosen || !parent) return;
        SceneObject& path = parent->gameObject();
        const int count = static_cast<int>(PathPoints(path).size());
        bool found = false;
        for (BoxCollider* b : PathPoints(path))
            if (&b->gameObject() == chosen) found = true;
        if (Characters1.empty()) return;
        const std::string& tpl = Characters1[static_cast<size_t>(Random::Range(0, static_cast<int>(Characters1.size())))];
        SceneObject* p = Instantiate(tpl, chosen->transform().position(), Quaternion::identity(), &transform());
        if (!p) return;
        if (auto* walker = p->GetComponent<CharacterAnimation>()) {
            // The sibling index serves as the point's index, so the points must be the path's
            // direct children, in order. With 4 points, a start at index 3 gives 4, which wraps to
            // 0.
            const int current = found ? chosen->transform().GetSiblingIndex() + 1 : 1;
            walker->CurrentWaypoint = current >= count ? 0 : current;
            walker->Path = &path;
        }
        p->SetActive(true);
    }
}
