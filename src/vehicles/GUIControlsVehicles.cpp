// The hub's vehicle start-up steps.
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteConfig.h"
#include "vehicles/VehicleCamera.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"

// ---- Start-up steps ----

namespace {
constexpr int kRemoteStartVehicleInt = 2;  // remote default: which start vehicle to spawn
}  // namespace

void GUIControls::HideVehicleControls() {
    if (PlayerCamera) CarCamera = PlayerCamera->gameObject().GetComponent<VehicleCamera>();
    if (Canvas) Canvas->SetActive(false);
    VehicleControlling = false;
}

void GUIControls::EnableMotorSteps() {
    SeekSteer::CanSetEnterArea = true;
    EnableMotorScripts = true;
}

// A start vehicle when the scene has none active; none at all for a start in a saved house.
void GUIControls::PlaceStartVehicle() {
    platform::Scene& sc = scene();
    CarSpawn = sc.FindObjectOfType<CarSpawnScript>(true);
    platform::SceneObject* starts = sc.Find("StartVehicles");
    if (!starts) return;
    bool anyActive = false;
    for (platform::Transform* c : starts->transform().children()) anyActive = anyActive || c->gameObject().activeSelf();
    if (!anyActive) {
        SetStartVehicleInt(platform::RemoteConfig::Instance().GetInt("StartVehicleInt", kRemoteStartVehicleInt));
        if (CarSpawn) CarSpawn->SpawnStartVehicle(StartVehicleInt());
    }
    if (platform::PreferenceStore::Instance().GetInt(SaveKeys::BuildingInt) != 0) starts->SetActive(false);
}
