// The player's volumes of the gun store: its two doors and the target range's marker.
#include <string>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "missions/GunStoreScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/CarEnterExit.h"

using platform::SceneObject;

// Inactive children are included, and the colliders go off at once because the player starts
// outside. The list is cleared first, so a second call does not hold them twice.
void CarEnterExit::FindGunStoreColliders() {
    gunStoreColliders_.clear();
    if (!GunStore) return;
    for (platform::MeshCollider* c : GunStore->GetComponentsInChildren<platform::MeshCollider>(true)) {
        c->SetEnabled(false);
        gunStoreColliders_.emplace_back(c);
    }
}

// Serves both doors. The colliders are switched before the player is moved, so on the way in the
// interior is already solid on arrival. A missing target marker leaves the player in place, though
// the rest still switches.
void CarEnterExit::SetGunStoreInside(bool inside) {
    if (GunStore)
        if (auto* range = GunStore->GetComponent<GunStoreScript>()) range->SetEnabled(inside);
    // The box is only switched on here, at each entry; TargetEnter switches it off, and leaving
    // the store does not touch it.
    if (inside && GunStoreCube)
        if (auto* box = GunStoreCube->GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    if (GunStoreWeapons) GunStoreWeapons->SetActive(inside);
    if (GunStorePointred) GunStorePointred->SetActive(inside);
    for (auto& c : gunStoreColliders_)
        if (c) c->SetEnabled(inside);
    InGunStore = inside;
    if (platform::Transform* to = inside ? GunStoreEnter.get() : GunStoreExit.get()) transform().SetPosition(to->position());
    if (auto* character = gameObject().GetComponent<ThirdPersonCharacter>()) character->OnEnter(true);
}

// Called for every volume the player enters; names other than these three fall through without
// effect.
void CarEnterExit::OnGunStoreVolume(platform::Collider& volume) {
    const std::string& name = volume.gameObject().name();
    if (name == "GunStoreEnter") {
        SetGunStoreInside(true);
    } else if (name == "GunStoreExit") {
        SetGunStoreInside(false);
    } else if (name == "TargetEnter") {
        if (GunStoreCube)
            if (auto* box = GunStoreCube->GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
        GUIControls::SetWeaponTarget = true;
        GunStoreScript::TargetEntered = GunStoreScript::ShowText = true;
        if (auto* gun = gameObject().GetComponent<GunIK>()) gun->SetPistol();
        // The weapon box shows the pistol.
        if (WeaponBox) {
            // Keeps the first image that is neither the frame nor the arrow. With children
            // WeaponBox, A, B and Arrow, both A and B are switched off, and A is switched on again
            // after the loop.
            platform::Image* pistol = nullptr;
            for (platform::Image* img : WeaponBox->GetComponentsInChildren<platform::Image>(true)) {
                const std::string& n = img->gameObject().name();
                if (n == "WeaponBox" || n == "Arrow") continue;
                img->SetEnabled(false);
                if (!pistol) pistol = img;
            }
            if (pistol) pistol->SetEnabled(true);
        }
        // Once: the marker comes back when the player has walked off (GunStoreScript).
        volume.SetEnabled(false);
        if (auto* r = volume.gameObject().GetComponent<platform::MeshRenderer>()) r->SetEnabled(false);
    }
}
