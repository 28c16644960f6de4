#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

// The floating movement stick. The statics are the shared stick state; the touch handling is
// minimal for now: the touch-controls feature fills it in later.
class ControlScript : public platform::Behaviour {
public:
    static inline bool SetBool = false;        // a finger holds the stick
    static inline bool ResetControls = false;  // request to zero the stick
    static inline platform::Vector3 Input{};   // deflection, x right, y up, length <= 1
    static inline bool SetCarInput = false;    // a vehicle is driven: publish InputX too
    static inline float InputX = 0;            // horizontal deflection for steering

    void Update() override;
    void ResetInput();
};
