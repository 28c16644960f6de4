#pragma once

#include "platform/math/Vector3.h"

namespace platform {

// Half-line from `origin` along the unit `direction` (cameras make these; physics casts them).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
