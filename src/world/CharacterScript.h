#pragma once

#include "platform/scene/Behaviour.h"

// An enemy's body and health. Minimal for now: the people feature fills it in later.
class CharacterScript : public platform::Behaviour {
public:
    float CharacterTotals = 100;  // health

    // A shot of `damage` (already scaled by the hit height) takes that much health.
    void OnNPCShot(float damage) { CharacterTotals -= damage; }
};
