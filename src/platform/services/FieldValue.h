#pragma once

#include <map>
#include <string>
#include <variant>

namespace platform {

// A value in an analytics event or a bug report. Floats need the f suffix (1.5f): a double
// literal matches no alternative.
using FieldValue = std::variant<int, float, std::string, bool>;
using FieldMap = std::map<std::string, FieldValue>;

}  // namespace platform
