/*
 * Keys drive two opposite steps on one stack of cubes: AddRing appends eight children to
 * SpawnedCubes and RemoveRing drops the last eight, while Scale holds the size of the next ring to
 * add. Start must run first, as it makes the parent that both need.
 */
#include "world/SpawnScript.h"

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

using platform::Vector3;

void SpawnScript::Start() {
    if (SpawnCube) {
        Position = SpawnCube->transform().position();
        Scale = SpawnCube->transform().localScale().z;
    }
    SpawnedCubes = &scene().CreateObject("SpawnedCubes");
}

void SpawnScript::Update() {
    if (platform::Input::GetKeyDown("4")) AddRing();
    if (platform::Input::GetKeyDown("5")) RemoveRing();
}

// Eight unit cubes scaled to s, at distance s, frame a square of 3s, so tripling Scale makes the
// next ring fit round it: size 10 covers -15 to 15, and size 30 centred at 30 starts at 15.
void SpawnScript::AddRing() {
    if (!SpawnCube || !SpawnedCubes) return;
    const float height = SpawnCube->transform().localScale().y;
    const float s = Scale;
    const Vector3 ring[8] = {{s, 0, 0}, {-s, 0, 0}, {0, 0, s}, {0, 0, -s}, {s, 0, s}, {s, 0, -s}, {-s, 0, s}, {-s, 0, -s}};
    for (const Vector3& o : ring) {
        platform::SceneObject& cube = scene().CreateObject(SpawnCube->name(), &SpawnedCubes->transform());
        cube.SetLayer(SpawnCube->layer());
        cube.transform().SetPosition(Position + o);
        cube.transform().SetLocalScale({s, height, s});
        auto* box = cube.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
    }
    Scale *= 3;
}

void SpawnScript::RemoveRing() {
    if (!SpawnedCubes) return;
    platform::Transform& t = SpawnedCubes->transform();
    // Fewer than eight children means no full ring is left, so Scale stays as it is.
    if (t.childCount() < 8) return;
    for (int i = t.childCount() - 8; i < t.childCount(); ++i) scene().Destroy(&t.GetChild(i)->gameObject());
    Scale /= 3;
}
