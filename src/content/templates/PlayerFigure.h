#pragma once

#include "platform/scene/Behaviour.h"

namespace content {

// On the player's figure, whose origin sits at hip height (the point the follow camera
// orbits): sinks the figure into the water while the animator swims, so that only head and
// shoulders show, and squares it with the body each frame before the camera turns it to the
// aim direction.
class PlayerFigure : public platform::Behaviour {
public:
    float hipHeight = 0.95f;  // metres above the feet
    float swimDepth = 1.3f;   // metres the figure sinks while swimming
    float rate = 4.0f;        // metres per second it sinks or rises

    void LateUpdate() override;
};

}  // namespace content
