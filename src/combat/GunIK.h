#pragma once

#include "platform/scene/Behaviour.h"

// The player's weapons and aiming. Minimal for now: the weapons feature fills it in later.
class GunIK : public platform::Behaviour {
public:
    static inline int PistolAmmo = 0;   // cartridges in the pistol's clip
    static inline int PistolClips = 0;  // spare clips
    static inline bool IsAiming = false;
    static inline bool SetAim = false;  // request to toggle aiming
    static inline int GunInt = 0;       // current weapon index 0 to 9
    // Crouch handshake with the player input: the crouch button raises CrouchClicked, the input
    // toggles and raises SetCrouch or ResetCrouch.
    static inline bool CrouchClicked = false, SetCrouch = false, ResetCrouch = false, Crouching = false;
    static inline bool EnterCar = false;  // request to lower and put the weapon away for a vehicle
    static inline bool SetCarIK = false;  // the left hand is on a car door

    void OnSetSwimmingWeapon() { GunInt = 0; }  // selects the pistol
    void ResetLock() {}                         // releases the aim lock

    void UpdateAmmoText() {}
};
