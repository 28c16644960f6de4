/*
 * Opens the weapon store when the player enters the trigger on foot, unless there is no hub or the
 * store is already showing.
 */
#include "economy/StoreCounter.h"

#include "core/GUIControls.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

void StoreCounter::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag() != "Player" || GUIControls::VehicleControlling) return;
    GUIControls* hub = GUIControls::Find();
    if (!hub || !hub->WeaponStore || hub->WeaponStore->activeSelf()) return;
    hub->OnShowWeaponStoreClick();
}
