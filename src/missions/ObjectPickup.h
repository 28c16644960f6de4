#pragma once

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define OBJECTPICKUP_STATICS(X)                                                   \
    X(bool, EnteredFinish, false)                                                 \
    X(bool, CanStartCompletionCountdown, false)                                   \
    X(bool, StartPickupCountdown, false)                                          \
    X(bool, PickedUpBox, false) /* the package */                                 \
    X(bool, PickedUpBomb, false)                                                  \
    X(bool, PickedUpBox1, false) /* the helicopter's packages */                  \
    X(bool, PickedUpBox2, false)                                                  \
    X(bool, PickedUpBox3, false)                                                  \
    X(bool, EnteredM10FinishPoint, false)                                         \
    X(bool, ObjectPickedUp, false)

// On each story-mission volume (finish and pick-up points): raises the mission's flags when the
// player, the player's car or the helicopter enters it while a mission runs.
class ObjectPickup : public platform::Behaviour {
public:
    BAYSIDE_STATICS(ObjectPickup, OBJECTPICKUP_STATICS)

    platform::Ref<platform::SceneObject> FinishPoint, Mission5Bomb, Mission5PickUpPoint, Mission7Box,
        Mission7PickUpPoint, Mission8Box1, Mission8Box2, Mission8Box3;

    // Every flag of a mission's items back to "not taken": a new attempt finds them in place.
    static void ClearPickups();
    // The volume named `volume` was entered by a collider with `tag` on `layer`, named `name`.
    void OnEnterVolume(const std::string& volume, const std::string& tag, int layer, const std::string& name);

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
