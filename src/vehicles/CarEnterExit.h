#pragma once

#include <vector>

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class Animator;
class Collider;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define CARENTEREXIT_STATICS(X)                                                   \
    X(bool, InDangerZone, false)                                                  \
    X(bool, InBombZone, false)                                                    \
    X(bool, StartTextCountdown, false) /* read by the story missions */           \
    X(bool, HelicopterAreaEntered, false)                                         \
    X(bool, InGunStore, false)                                                    \
    X(bool, EnterCar, false) /* the left hand reaches for the door handle */      \
    X(bool, EnterMotor, false) /* both hands grab the motorbike */

// On the player, with the player's trigger volume: notices the vehicles' entry areas (and the
// danger and bomb zones), offers the vehicle switch button, and during the animation pass
// puts the left hand on the door handle or both hands on the handlebars.
class CarEnterExit : public platform::Behaviour {
public:
    // ---- Statics ----
    BAYSIDE_STATICS(CarEnterExit, CARENTEREXIT_STATICS)
    // The hand targets (weak: they read as none once their vehicle is gone).
    static inline platform::Ref<platform::Transform> CarDoorHandle;
    static inline platform::Ref<platform::Transform> EnterMotorR, EnterMotorL;

    // ---- Scene ----
    platform::Ref<platform::SceneObject> GUI;
    platform::Ref<platform::Text> HelicopterText;
    // The gun store: its group (the mesh colliders inside are on only while the player is in),
    // where the doors put the player, the range's box, the shop's weapons and marker.
    platform::Ref<platform::SceneObject> GunStore;
    platform::Ref<platform::Transform> GunStoreEnter, GunStoreExit;
    platform::Ref<platform::SceneObject> GunStoreCube, GunStoreWeapons, GunStorePointred, WeaponBox;

    // ---- State ----
    platform::Ref<platform::SceneObject> CurrentPlayer;  // the vehicle of the entry area stood in
    bool StartEnterTimer = false;  // the one-second window after leaving an area
    float EnterTimer = 0;          // seconds

    // The vehicle for the switch button: the entry areas within 0.3 m of the point half a
    // metre above the player; with several, the nearer of the first two.
    platform::SceneObject* GetCurrentPlayerByDistance();
    void ResetHelicopterText();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnAnimatorIK(int layer) override;

private:
    // Takes the vehicle of an entry area as the current one (button shown, camera aimed).
    void TakeVehicle(platform::SceneObject& vehicle);
    bool EntryOrExitRunning() const;
    // The gun store's doors and the target range's marker (CarEnterExitGunStore.cpp).
    void FindGunStoreColliders();
    void OnGunStoreVolume(platform::Collider& volume);
    void SetGunStoreInside(bool inside);
    platform::Ref<platform::Animator> animator_;
    std::vector<platform::Ref<platform::Collider>> gunStoreColliders_;
    // Kept while the player object is switched off inside a car: the state still shows.
    platform::StateRegistry::Scoped stateReg_, hubStateReg_;
};
