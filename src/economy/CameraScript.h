#pragma once

#include "platform/scene/Behaviour.h"

// The minimap on "GUI". Minimal for now: the minimap feature fills it in later.
class CameraScript : public platform::Behaviour {
public:
    float PlayerRotationOffset = 0;
};
