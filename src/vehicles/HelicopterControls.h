#pragma once

#include "platform/scene/Behaviour.h"

// The helicopter's flight. Minimal for now: the helicopter feature fills it in later.
class HelicopterControls : public platform::Behaviour {
public:
    static inline bool OceanEnabled = false;  // an ocean exists: water checks run
};
