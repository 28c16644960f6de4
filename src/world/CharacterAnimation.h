#pragma once

#include "platform/scene/Behaviour.h"

// A pedestrian's walk and fall. Minimal for now: the people feature fills it in later.
class CharacterAnimation : public platform::Behaviour {
public:
    bool IsKilled = false;
    bool PedestrianHit = false;  // shot: falls dead
};
