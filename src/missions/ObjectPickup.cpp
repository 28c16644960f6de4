/*
 * Turns contacts with the story-mission volumes into static flags that tell how far the running
 * mission has got. OnTriggerEnter settles whose collider came in and hands tag, layer and name to
 * OnEnterVolume, which matches them against the volume's own name and the mission number, raises
 * flags and hides what was taken. Because the flags are static, boxes taken at three separate
 * volumes can be checked together at a fourth.
 */
#include "missions/ObjectPickup.h"

#include "core/GUIControls.h"
#include "missions/CompleteMissions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

using platform::SceneObject;

namespace {

void Hide(SceneObject* o) {
    if (o && o->activeSelf()) o->SetActive(false);
}

}  // namespace

// Lowers flags only: objects that OnEnterVolume hid stay inactive after this call.
void ObjectPickup::ClearPickups() {
    EnteredFinish = CanStartCompletionCountdown = StartPickupCountdown = false;
    PickedUpBox = PickedUpBomb = PickedUpBox1 = PickedUpBox2 = PickedUpBox3 = false;
    EnteredM10FinishPoint = ObjectPickedUp = false;
}

void ObjectPickup::OnTriggerEnter(platform::Collider& other) {
    const SceneObject& o = other.gameObject();
    std::string tag = o.tag();
    int layer = o.layer();
    if (const platform::RigidBody* body = other.attachedRigidbody()) {
        // A vehicle's parts carry its kind; the body says whose it is.
        if (tag != "Player" && tag != "PlayerCar" && tag != "MissionCar") tag = body->gameObject().tag();
        // The layer comes from the body as well, so a helicopter part on some other layer still
        // counts as the helicopter.
        if (body->gameObject().layer() == platform::LayerMask::NameToLayer("Helicopter")) layer = body->gameObject().layer();
    }
    const std::string& name = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject().name() : o.name();
    OnEnterVolume(gameObject().name(), tag, layer, name);
}

void ObjectPickup::OnEnterVolume(const std::string& volume, const std::string& tag, int layer, const std::string& name) {
    // Contacts made while no mission runs raise nothing, so an item cannot be taken in advance.
    if (!CompleteMissions::MissionsCompleting) return;
    const int kind = static_cast<int>(CompleteMissions::CurrentMissionInt);
    auto finish = [] { EnteredFinish = CanStartCompletionCountdown = true; };
    if (tag == "Player" || tag == "PlayerCar" || tag == "MissionCar") {
        if (volume == "FinishPoint") {
            // The buggy too has to be driven in, as the mission car is.
            if ((kind == 1 && GUIControls::DrivingMission1Car) || kind == 6 || kind == 7 ||
                (kind == 9 && GUIControls::DrivingMission9Car))
                finish();
        } else if (volume == "Mission6Pointred") {
            if (kind == 6 && GUIControls::DrivingMission6Car) finish();
        } else if (volume == "Mission7PickUpPoint") {
            if (kind == 7) {
                PickedUpBox = StartPickupCountdown = true;
                Hide(Mission7PickUpPoint ? Mission7PickUpPoint.get() : &gameObject());
                Hide(Mission7Box.get());
                // FinishPoint raises this flag in mission 7 too, so taking the package lowers it
                // again. EnteredFinish keeps its value.
                CanStartCompletionCountdown = false;
            }
        } else if (volume == "Mission5PickUpPoint") {
            // The volume and its bomb are named after mission 5 but answer to mission 10.
            if (kind == 10) {
                PickedUpBomb = StartPickupCountdown = true;
                Hide(Mission5Bomb.get());
                Hide(Mission5PickUpPoint ? Mission5PickUpPoint.get() : &gameObject());
            }
        }
    }
    if (layer == platform::LayerMask::NameToLayer("Helicopter")) {
        if (volume == "PickUpPoint1") PickedUpBox1 = true, Hide(Mission8Box1.get());
        if (volume == "PickUpPoint2") PickedUpBox2 = true, Hide(Mission8Box2.get());
        if (volume == "PickUpPoint3") PickedUpBox3 = true, Hide(Mission8Box3.get());
        // The boxes may come in any order, but the check is made only on entry: arriving with
        // boxes 1 and 3 does nothing, and the helicopter must enter again after taking box 2.
        if (volume == "Mission10FinishPoint" && PickedUpBox1 && PickedUpBox2 && PickedUpBox3)
            EnteredM10FinishPoint = CanStartCompletionCountdown = true;
    }
    if (name == "CopCar" && kind == 2) finish();
}

void ObjectPickup::Update() {
    if (!CompleteMissions::MissionsCompleting && FinishPoint) Hide(FinishPoint.get());
}
