#pragma once

#include <charconv>
#include <cstdlib>

namespace platform::detail {

// The double nearest to the shortest decimal that reads back as `value`, so that 0.1f is written
// to JSON as 0.1 rather than 0.10000000149011612. NaN and infinities pass through unchanged.
inline double FloatAsDecimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace platform::detail
