/*
 * Reads integer settings from a JSON file into `values_`, the key-to-int map that the getters
 * answer from. `Load` empties the map, parses the text, then passes the top-level members through
 * `AsInt` one at a time. A member that does not convert is left out of the map, so `GetInt` gives
 * the caller's fallback for it, and the reasons are joined into a single warning. `SetInt` writes
 * to the same map, so a later `Load` or `Clear` drops what it set.
 */
#include "platform/services/RemoteConfig.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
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
    // `is_number_integer` is also true for unsigned values, hence the second test. The parser
    // stores non-negative integers as unsigned, so from a file -5 comes here and 5 takes the next
    // branch.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const long long v = value.get<long long>();
        if (v >= kIntMin && v <= kIntMax) return static_cast<int>(v);
        why = "out of range";
        return std::nullopt;
    }
    // Compared as unsigned, because a value above the `long long` maximum would not survive a
    // signed conversion. 3000000000 fits the JSON type but not an int, so it is refused.
    if (value.is_number_unsigned()) {
        if (value.get<unsigned long long>() <= static_cast<unsigned long long>(kIntMax)) {
            return static_cast<int>(value.get<unsigned long long>());
        }
        why = "out of range";
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // Whole floats count as ints: 3.0 gives 3 and 1e3 gives 1000, while 2.5 is refused. The
        // range test must come before the cast, since converting a double that does not fit an int
        // is undefined.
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

// Finds the first number too large for a double: the parser stops there, and this handler keeps
// where, and under which top-level key, so that the value can be reported like any bad value.
class OverflowSpotter : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool found = false;
    size_t end = 0;  // offset just past the number
    std::string token;
    std::string topKey;  // the top-level key the number sits under
    bool underKey = false;  // false: the number is the whole document

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool key(string_t& k) override {
        // Depth 1 is the inside of the outermost object, so nested keys do not replace the name:
        // in `{"a":{"b":[1e999]}}` the number is reported under `a`.
        if (depth_ == 1) {
            key_ = k;
            haveKey_ = true;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& last, const nlohmann::json::exception& e) override {
        // 406 is the library's id for a number that overflows a double. Other errors leave `found`
        // false, and returning false ends the parse either way.
        if (e.id == 406) {
            found = true;
            end = position;
            token = last;
            topKey = key_;
            underKey = haveKey_ && depth_ >= 1;
        }
        return false;
    }

  private:
    bool Enter() {
        ++depth_;
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    std::string key_;
    bool haveKey_ = false;
};

// Parses `text`; a number beyond double range under a top-level key becomes null, with the key
// and the reason added to `overflowed`, so the other keys still apply.
nlohmann::json ParseWithOverflows(std::string text, std::map<std::string, std::string>& overflowed) {
    // Each pass mends one number; a file can only hold so many.
    for (size_t pass = 0; pass < text.size() + 1; ++pass) {
        try {
            return nlohmann::json::parse(text);
        } catch (const nlohmann::json::out_of_range& e) {
            if (e.id != 406) throw;
            OverflowSpotter spot;
            nlohmann::json::sax_parse(text, &spot);
            // The token must stand in the text exactly where the spotter says before anything is
            // replaced. The size test comes first because the unsigned subtraction would wrap. If
            // a test fails, the original exception goes on to `Load`, which treats the file as
            // malformed.
            if (!spot.found || !spot.underKey || spot.token.size() > spot.end ||
                text.compare(spot.end - spot.token.size(), spot.token.size(), spot.token) != 0)
                throw;
            // In `{"a":1e999}` the number ends at offset 10 and is 5 long, so offsets 5 to 9
            // become `null` and the next pass parses `{"a":null}`.
            text.replace(spot.end - spot.token.size(), spot.token.size(), "null");
            // `emplace` keeps the first entry, so a key holding several such numbers is reported
            // with the first one.
            overflowed.emplace(spot.topKey, "a number beyond range (" + spot.token + ")");
        }
    }
    return nlohmann::json::parse(text);
}

}  // namespace

// Clearing first means that a load returning false leaves no values from an earlier file. The
// result is true once the root is an object, even if some of its keys were refused.
bool RemoteConfig::Load(const std::filesystem::path& file) {
    values_.clear();
    std::error_code ec;
    // An absent file is normal and gives no warning. If the check itself fails, `ec` is set and
    // control goes on to the open below, which reports a file it cannot read.
    if (!std::filesystem::exists(file, ec) && !ec) return false;

    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    // Some platforms let a stream open a directory, so that case is tested separately.
    if (!in || std::filesystem::is_directory(file, ec)) {
        Log::Warning("Remote configuration " + name + " cannot be read; defaults apply");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();

    nlohmann::json root;
    std::map<std::string, std::string> overflowed;
    try {
        root = ParseWithOverflows(text.str(), overflowed);
    } catch (const nlohmann::json::exception& e) {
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
        // Looked up before `AsInt`, which would see only the substituted null, or the container
        // around it, and give a misleading reason. `{"a":1e999,"b":2}` stores `b` and reports `a`
        // as a number beyond range.
        if (const auto it = overflowed.find(key); it != overflowed.end()) {
            if (!bad.empty()) bad += "; ";
            bad += "\"" + key + "\" is " + it->second;
        } else if (const auto v = AsInt(value, why)) {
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

// The fallback is for absent keys only; a stored 0 comes back as 0.
int RemoteConfig::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool RemoteConfig::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void RemoteConfig::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

// Built on the first call; the language guarantees that this happens once even if several threads
// arrive together.
RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig config;
    return config;
}

}  // namespace platform
