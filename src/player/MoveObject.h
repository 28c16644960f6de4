#pragma once

#include "platform/scene/Behaviour.h"

// A keyboard mover for trying out bodies in the editor scene: W and S change the push along
// the object's forward, A and D turn it. Nothing in the game refers to it.
class MoveObject : public platform::Behaviour {
public:
    float Velocity = 0;  // push along the object's forward, newtons per second of frame time

    void Update() override;
};
