#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace testing_support {

// Component by component within `tol` (world units; 1 mm by default).
inline void ExpectNear(const platform::Vector3& a, const platform::Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace testing_support
