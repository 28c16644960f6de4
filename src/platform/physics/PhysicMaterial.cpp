/*
 * Blends one surface value of two touching colliders, such as friction, into a single number.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace platform {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // The enum's numeric order is the precedence: 0.6 with Average against 0.5 with Multiply gives
    // 0.3.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace platform
