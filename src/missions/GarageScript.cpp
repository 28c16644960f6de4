/*
 * Admits a player on foot to the garage and turns back one in a car. OnTriggerEnter settles whose
 * collider it is and OnEnterVolume acts on the tag: it moves the player to the point stored by
 * Start, or shows a hint that Update times out. The state is static and outlives an instance,
 * which is why Start resets it.
 */
#include "missions/GarageScript.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

void GarageScript::Start() {
    // With no point set, the stored position keeps its earlier value.
    if (GarageEnterPoint) GarageEnterPointV3 = GarageEnterPoint->position();
    if (GarageCars) GarageCars->SetActive(false);
    EnteredGarage = ShowGarageText = false;
    GarageTextTime = kTextTime;
}

void GarageScript::OnTriggerEnter(platform::Collider& other) {
    std::string tag = other.gameObject().tag();
    // A car's parts may carry no tag of their own: the body says whose it is.
    if (tag != "Player" && tag != "PlayerCar")
        if (const platform::RigidBody* body = other.attachedRigidbody()) tag = body->gameObject().tag();
    OnEnterVolume(tag);
}

void GarageScript::OnEnterVolume(const std::string& tag) {
    if (tag == "Player") {
        if (GarageCars) GarageCars->SetActive(true);
        EnteredGarage = true;
        if (Player) Player->transform().SetPosition(GarageEnterPointV3);
    } else if (tag == "PlayerCar") {
        if (GarageText) {
            GarageText->text = "Get out of the car to enter the garage.";
            GarageText->SetEnabled(true);
        }
        ShowGarageText = true;
        // Driving in again restarts the full 1.5 s.
        GarageTextTime = kTextTime;
    }
}

void GarageScript::Update() {
    if (!ShowGarageText) return;
    GarageTextTime -= platform::Time::deltaTime();
    if (GarageTextTime <= 0) {
        if (GarageText) GarageText->SetEnabled(false);
        ShowGarageText = false;
        GarageTextTime = kTextTime;
    }
}
