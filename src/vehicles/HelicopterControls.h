#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define HELICOPTERCONTROLS_STATICS(X)                                    \
    X(bool, OceanEnabled, false) /* an ocean exists: water checks run */

// The helicopter's flight. Minimal for now: the helicopter feature fills it in later.
class HelicopterControls : public platform::Behaviour {
public:
    BAYSIDE_STATICS(HelicopterControls, HELICOPTERCONTROLS_STATICS)
};
