#include "vehicles/CarScript.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "world/SeekSteer.h"

void CarScript::Update() { DriveCountdown(platform::Time::deltaTime()); }

void CarScript::DriveCountdown(float dt) {
    if (!StartDriveTimer) return;
    DriveTimer -= dt;
    if (DriveTimer > 0) return;
    SeekSteer* driver = GetComponent<SeekSteer>();
    if (!driver) return;
    if (driver->TotalCollisions == 1) {
        DriveTimer = 1;  // still blocked: look again in a second
        return;
    }
    if (SetNPC) return;
    if (driver->Wheels) driver->Wheels->SetEnabled(true);
    driver->CanDrive = true;
    StartDriveTimer = false;
}
