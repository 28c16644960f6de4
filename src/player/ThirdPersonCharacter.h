#pragma once

#include "platform/scene/Behaviour.h"

// The player character's controller on foot. Minimal for now: the player-on-foot feature fills it in later.
class ThirdPersonCharacter : public platform::Behaviour {
public:
    // Snaps the character to the ground after leaving a vehicle.
    void OnEnter(bool entering) {}
    void UpdateJump() {}
};
