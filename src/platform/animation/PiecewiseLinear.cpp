#include "platform/animation/PiecewiseLinear.h"

#include <algorithm>

namespace platform {

PiecewiseLinear::PiecewiseLinear(std::initializer_list<Vector2> keys) {
    for (const Vector2& k : keys) AddKey(k.x, k.y);
}

void PiecewiseLinear::AddKey(float x, float y) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, const Vector2& k) { return v < k.x; });
    keys_.insert(it, Vector2{x, y});
}

float PiecewiseLinear::Evaluate(float x) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with every key and would run the search off the end of the table.
    if (!(x > keys_.front().x)) return keys_.front().y;
    if (x >= keys_.back().x) return keys_.back().y;
    auto hi =
        std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, const Vector2& k) { return v < k.x; });
    auto lo = hi - 1;
    float span = hi->x - lo->x;
    if (span <= 0.0f) return hi->y;
    return lo->y + (hi->y - lo->y) * ((x - lo->x) / span);
}

}  // namespace platform
