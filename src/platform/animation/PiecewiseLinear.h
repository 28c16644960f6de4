#pragma once

#include <initializer_list>
#include <vector>

#include "platform/math/Vector2.h"

namespace platform {

// y = f(x) through a few (x, y) keys joined by straight lines, held flat beyond the first and
// last key. Used for tuned tables such as forward speed (m/s) against a blend parameter.
class PiecewiseLinear {
  public:
    PiecewiseLinear() = default;
    PiecewiseLinear(std::initializer_list<Vector2> keys);

    void AddKey(float x, float y);
    // 0 when there are no keys.
    float Evaluate(float x) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<Vector2>& keys() const { return keys_; }

  private:
    std::vector<Vector2> keys_;  // sorted by x
};

}  // namespace platform
