#include "world/CarSpawnScript.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void CarSpawnScript::Start() {
    if (Waypoints) Waypoints->SetActive(false);
}

void CarSpawnScript::SpawnStartVehicle(int index) {
    if (!StartVehicles) return;
    platform::Transform& parent = StartVehicles->transform();
    if (parent.childCount() == 0) return;
    if (index < 0 || index >= parent.childCount()) index = 0;
    parent.GetChild(index)->gameObject().SetActive(true);
}
