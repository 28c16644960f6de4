/*
 * Works out the player's mode from the hub's static flags, resets those statics, and ties the hub
 * to the engine's callbacks. Both resets expand the header's tables, so a row added there is
 * covered here without an edit. Mode settles what it can from the statics and looks up the live
 * hub or the ridden bike only for the motorbike cases.
 */
#include "core/GUIControls.h"
#include "vehicles/MotorScript.h"

#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"

const char* PlayerModeName(PlayerMode mode) {
    switch (mode) {
        case PlayerMode::OnFoot: return "OnFoot";
        case PlayerMode::EnteringCar: return "EnteringCar";
        case PlayerMode::Driving: return "Driving";
        case PlayerMode::LeavingCar: return "LeavingCar";
        case PlayerMode::MountingMotorbike: return "MountingMotorbike";
        case PlayerMode::Riding: return "Riding";
        case PlayerMode::Dismounting: return "Dismounting";
        case PlayerMode::Flying: return "Flying";
        case PlayerMode::LeavingHelicopter: return "LeavingHelicopter";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "OnFoot";
}

void GUIControls::ResetStatics() {
// Ignores the table's start value: TotalColliders becomes 0 here but 4 at a scene start.
#define GUICONTROLS_RESET_(type, name, start) name = type{};
    GUICONTROLS_STATICS(GUICONTROLS_RESET_)
#undef GUICONTROLS_RESET_
#define GUICONTROLS_PROPERTY_RESET_(type, name) name##_ = type{};
    GUICONTROLS_PROPERTIES(GUICONTROLS_PROPERTY_RESET_)
#undef GUICONTROLS_PROPERTY_RESET_
}

void GUIControls::ResetStaticsForSceneStart() {
#define GUICONTROLS_START_(type, name, start) Statics::AtStart(name, start);
    GUICONTROLS_STATICS(GUICONTROLS_START_)
#undef GUICONTROLS_START_
}

PlayerMode GUIControls::Mode() {
    // Entries first: a motorbike mount sets VehicleControlling as soon as its animation starts.
    if (EnterCar) return PlayerMode::EnteringCar;
    if (EnterMotor) return PlayerMode::MountingMotorbike;
    if (!VehicleControlling) return PlayerMode::OnFoot;
    // Tested before the plain ExitCar check because both exits share that flag; swapped, leaving a
    // helicopter would report LeavingCar.
    if (FlyingHelicopter) return ExitCar ? PlayerMode::LeavingHelicopter : PlayerMode::Flying;
    if (ExitCar) return PlayerMode::LeavingCar;
    if (GUIControls* gui = Find(); gui && gui->ExitMotor) return PlayerMode::Dismounting;
    if (CurrentPlayer && CurrentPlayer->CompareTag("Motor")) {
        // Asked to stop for the dismount: braking counts as getting off already.
        const MotorScript* bike = CurrentPlayer->GetComponent<MotorScript>();
        return (bike && bike->ExitMotor) ? PlayerMode::Dismounting : PlayerMode::Riding;
    }
    // Also the answer when CurrentPlayer is null or not tagged "Motor".
    return PlayerMode::Driving;
}

GUIControls* GUIControls::Find() {
    platform::SceneObject* gui = platform::SceneObject::Find("GUI");
    return gui ? gui->GetComponent<GUIControls>() : nullptr;
}

int GUIControls::TotalCars() {
    float s = platform::PreferenceStore::Instance().GetFloat(SaveKeys::SpawnTimer);
    // Limits are inclusive: 1.0 gives 9 cars, 1.2 gives 7, 1.6 gives 5.
    if (s <= 1.0f) return 9;
    if (s <= 1.5f) return 7;
    return 5;
}

void GUIControls::SetGameTimeScale(int scale) {
    platform::Time::SetTimeScale(static_cast<float>(scale));
    TimeScale = scale;
}

void GUIControls::Start() { StartUp(); }

void GUIControls::Update() { FrameLoop(); }

void GUIControls::OnEnable() {
    PublishInstanceState();
    // The listener captures this, so OnDisable must remove it before the hub is destroyed.
    logHandle_ = platform::Log::AddListener(
        [this](const std::string& message, const std::string& trace, platform::LogType type) {
            LogEvent(message, trace, type);
        });
}

void GUIControls::OnDisable() {
    if (logHandle_) platform::Log::RemoveListener(logHandle_);
    // Zero means no listener, so a repeated disable skips the removal.
    logHandle_ = 0;
    stateReg_.Reset();
}
