/*
 * Turns a pass through a trigger volume into a bonus request: the collider is matched by tag, the
 * volume's object name gives the amount, and two static fields of the hub carry the request
 * across.
 */
#include "missions/StuntScript.h"

#include "core/GUIControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

int StuntScript::Bonus(const std::string& volume) {
    if (volume == "+100") return 100;
    if (volume == "+200") return 200;
    if (volume == "+300") return 300;
    return 0;
}

void StuntScript::PayStunt(int reward) {
    // The zero that Bonus gives for other names stops here, before the hub's fields are touched.
    if (reward <= 0 || GUIControls::ShowStuntsText) return;
    GUIControls::StuntReward = reward;
    GUIControls::ShowStuntsText = true;
}

void StuntScript::OnTriggerEnter(platform::Collider& other) {
    auto counts = [](const std::string& tag) { return tag == "Player" || tag == "PlayerCar" || tag == "MissionCar"; };
    // A vehicle's parts may carry no tag of their own: the body says whose it is.
    bool player = counts(other.gameObject().tag());
    if (!player)
        if (const platform::RigidBody* body = other.attachedRigidbody()) player = counts(body->gameObject().tag());
    if (player) PayStunt(Bonus(gameObject().name()));
}
