#pragma once

#include "platform/scene/Behaviour.h"

// A traffic driver. Minimal for now: the traffic feature fills it in later.
class SeekSteer : public platform::Behaviour {
public:
    static inline bool CanSetEnterArea = false;  // drivers may switch their car's entry area on
    bool CanDrive = true;  // false for good once the driver has climbed out
};
