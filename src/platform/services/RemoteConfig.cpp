#include "platform/services/RemoteConfig.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/services/Log.h"

namespace platform {

namespace {

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// The value as an int, or empty with `why` set.
std::optional<int> AsInt(const nlohmann::json& value, std::string& why) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const long long v = value.get<long long>();
        if (v >= kIntMin && v <= kIntMax) return static_cast<int>(v);
        why = "out of range";
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        if (value.get<unsigned long long>() <= static_cast<unsigned long long>(kIntMax)) {
            return static_cast<int>(value.get<unsigned long long>());
        }
        why = "out of range";
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::isfinite(v) && std::floor(v) == v && v >= static_cast<double>(kIntMin) &&
            v <= static_cast<double>(kIntMax)) {
            return static_cast<int>(v);
        }
        why = "not a whole number";
        return std::nullopt;
    }
    const std::string type = value.type_name();
    why = (type == "array" || type == "object" ? "an " : "a ") + type + ", not an integer";
    if (value.is_null()) why = "null, not an integer";
    return std::nullopt;
}

}  // namespace

bool RemoteConfig::Load(const std::filesystem::path& file) {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return false;

    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ec)) {
        Log::Warning("Remote configuration " + name + " cannot be read; defaults apply");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep line and column.
        std::string what = e.what();
        if (const auto end = what.find("] "); what.starts_with("[") && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        Log::Warning("Remote configuration " + name + " is malformed (" + what + "); defaults apply");
        return false;
    }
    if (!root.is_object()) {
        Log::Warning("Remote configuration " + name + " is not a JSON object (it is " + root.type_name() +
                     "); defaults apply");
        return false;
    }

    std::string bad;
    for (const auto& [key, value] : root.items()) {
        std::string why;
        if (const auto v = AsInt(value, why)) {
            values_[key] = *v;
        } else {
            if (!bad.empty()) bad += "; ";
            bad += "\"" + key + "\" is " + why;
        }
    }
    if (!bad.empty()) Log::Warning("Remote configuration " + name + ": " + bad + ". Their defaults apply");
    return true;
}

void RemoteConfig::Clear() { values_.clear(); }

int RemoteConfig::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool RemoteConfig::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void RemoteConfig::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig config;
    return config;
}

}  // namespace platform
