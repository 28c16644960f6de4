#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define COMPLETEMISSIONS_STATICS(X)                                                          \
    X(int, CurrentMission, 0) /* 0-based position of the next mission in the chain */        \
    X(bool, MissionsCompleting, false) /* a mission is in progress */

// The story missions' controller. Minimal for now: the story-mission feature fills it in later.
class CompleteMissions : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CompleteMissions, COMPLETEMISSIONS_STATICS)
};
