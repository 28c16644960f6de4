/*
 * Formats the current system time in UTC, to the second, through one helper that takes the
 * pattern.
 */
#include "platform/services/UtcTime.h"

#include <ctime>

namespace platform::detail {

namespace {

std::string Format(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The longer pattern gives 20 characters plus the terminator; strftime returns 0 if the text
    // does not fit.
    char buffer[32];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &utc);
    return std::string(buffer, n);
}

}  // namespace

std::string UtcTimestamp() { return Format("%Y-%m-%dT%H:%M:%SZ"); }
std::string UtcTimestampCompact() { return Format("%Y%m%d-%H%M%S"); }

}  // namespace platform::detail
