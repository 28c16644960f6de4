#pragma once

#include "platform/scene/Behaviour.h"

// The follow camera in flight. Minimal for now: the helicopter feature fills it in later.
class HelicopterCameraNew : public platform::Behaviour {
public:
    float distance = 10;
    float height = 6;
};
