/*
 * Turns the object about the mount's position while arrow keys are held: up and down about its own
 * forward axis within roll limits, left and right about the world's vertical without limit.
 */
#include "vehicles/TankControls.h"

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"

using platform::Input;
using platform::Vector3;

void TankControls::Update() {
    if (!RotationPoint) return;
    const Vector3 pivot = RotationPoint->position();
    const float roll = transform().eulerAngles().z;
    // Elevation stays between 50 degrees down and 30 up (roll read in [0, 360)).
    if (Input::GetKey("up") && (roll >= 310 || roll <= 30))
        transform().RotateAround(pivot, transform().forward(), RotationSpeed);
    // Both tests use the roll read before either turn, so with up and down held inside both ranges
    // the two steps cancel out.
    if (Input::GetKey("down") && (roll > 330 || roll <= 50))
        transform().RotateAround(pivot, -transform().forward(), RotationSpeed);
    if (Input::GetKey("right")) transform().RotateAround(pivot, Vector3::up(), RotationSpeed);
    if (Input::GetKey("left")) transform().RotateAround(pivot, -Vector3::up(), RotationSpeed);
}
