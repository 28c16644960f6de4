#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define GUNIK_STATICS(X)                                                                   \
    X(int, PistolAmmo, 0) /* cartridges in the pistol's clip */                            \
    X(int, PistolClips, 0) /* spare clips */                                               \
    X(bool, IsAiming, false)                                                               \
    X(bool, SetAim, false) /* request to toggle aiming */                                  \
    X(int, GunInt, 0) /* current weapon index 0 to 9 */                                    \
    X(bool, CrouchClicked, false) /* crouch handshake: the button raises CrouchClicked, */ \
    X(bool, SetCrouch, false) /* the input toggles and raises SetCrouch */                 \
    X(bool, ResetCrouch, false) /* or ResetCrouch */                                       \
    X(bool, Crouching, false)                                                              \
    X(bool, EnterCar, false) /* request to lower and put the weapon away for a vehicle */  \
    X(bool, SetCarIK, false) /* the left hand is on a car door */

// The player's weapons and aiming. Minimal for now: the weapons feature fills it in later.
class GunIK : public platform::Behaviour {
public:
    BAYSIDE_STATICS(GunIK, GUNIK_STATICS)

    void OnSetSwimmingWeapon() { GunInt = 0; }  // selects the pistol
    void ResetLock() {}                         // releases the aim lock

    void UpdateAmmoText() {}
};
