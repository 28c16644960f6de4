#pragma once

#include <string>

// Wall-clock stamps for file names and records written by the services.
namespace platform::detail {

// "2025-01-31T12:00:00Z"
std::string UtcTimestamp();
// "20250131-120000", safe in file names
std::string UtcTimestampCompact();

}  // namespace platform::detail
