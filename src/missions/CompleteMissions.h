#pragma once

#include "platform/scene/Behaviour.h"

// The story missions' controller. Minimal for now: the story-mission feature fills it in later.
class CompleteMissions : public platform::Behaviour {
public:
    static inline bool MissionsCompleting = false;  // a story mission is being played
};
