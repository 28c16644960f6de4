#pragma once

#include "platform/scene/Behaviour.h"

// The rifle missions. Minimal for now: the rifle-missions feature fills it in later.
class RifleMissions : public platform::Behaviour {
public:
    static inline bool CompletingRifleMissions = false;  // a rifle mission is being played
};
