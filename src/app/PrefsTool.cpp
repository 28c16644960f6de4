/*
 * Runs one prefs command against an open store. The argument count is checked first, and `set`
 * also checks its key and value before it writes, so a rejected command leaves the store
 * untouched. Values leave through FormatPrefFloat and enter through ParsePrefValue, which share
 * one rule: a dot or an exponent marks a float. Results go to `out`, messages to `err`.
 */
#include "app/PrefsTool.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/services/PreferenceStore.h"

namespace app {

namespace {

constexpr const char* kUsage = "usage: bayside prefs list | get KEY | set KEY VALUE | reset";

void PrintValue(std::ostream& out, const platform::PreferenceEntry& e) {
    if (e.kind == platform::PreferenceKind::Float)
        out << FormatPrefFloat(e.floatValue);
    else
        out << e.intValue;
}

// Empty when `key` can be stored: `prefs list` prints KEY VALUE lines, so a key with a space or a
// line break in it could not be read back. Only visible ASCII, as the game's own keys are.
std::string BadPrefKey(const std::string& key) {
    if (key.empty()) return "KEY is empty";
    for (const char c : key) {
        // Plain char may be signed, and a byte such as 0xc3 would then give a negative index into
        // the hex digits below.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return "KEY must be visible ASCII characters without spaces (got a byte 0x" +
                   std::string(1, "0123456789abcdef"[u >> 4]) + std::string(1, "0123456789abcdef"[u & 15]) + ")";
    }
    return {};
}

}  // namespace

std::string FormatPrefFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc() ? end : buf);
    // 2 is written as "2" and becomes "2.0", while "1e+20" already shows its kind. Infinities and
    // NaN get no suffix.
    if (std::isfinite(value) && s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

bool ParsePrefValue(const std::string& text, PrefValue& value, std::string& error) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+') ++first;  // from_chars takes no plus sign
    // "1e3" is stored as the float 1000 and "1000" as an integer. "inf" and "nan" contain neither
    // mark, so they fail as integers.
    if (text.find_first_of(".eE") != std::string::npos) {
        float f = 0;
        auto [end, ec] = std::from_chars(first, last, f);
        // Comparing `end` with `last` rejects trailing text such as "1.5x", where the number alone
        // would parse.
        if (ec != std::errc() || end != last || !std::isfinite(f) || first == last) {
            error = "'" + text + "' is not a float in range";
            return false;
        }
        value = {true, 0, f};
        return true;
    }
    int i = 0;
    auto [end, ec] = std::from_chars(first, last, i);
    // "2147483648" is one too many for an int and gets the range message; "12x" stops after 12 and
    // a lone "+" has no digits, so both are called not a number.
    if (ec != std::errc() || end != last || first == last) {
        error = ec == std::errc::result_out_of_range ? "'" + text + "' is out of integer range"
                                                     : "'" + text + "' is not a number";
        return false;
    }
    value = {false, i, 0};
    return true;
}

int RunPrefsTool(const std::vector<std::string>& args, platform::PreferenceStore& store, std::ostream& out,
                 std::ostream& err) {
    auto usage = [&](const std::string& why) {
        err << "prefs: " << why << "\n" << kUsage << "\n";
        return 2;
    };
    if (args.empty()) return usage("missing command");
    const std::string& cmd = args[0];
    // Arguments after the command name.
    const size_t n = args.size() - 1;

    if (cmd == "list") {
        if (n != 0) return usage("list takes no arguments");
        for (const auto& e : store.Keys()) {
            out << e.key << ' ';
            PrintValue(out, e);
            out << '\n';
        }
        return 0;
    }
    if (cmd == "get") {
        if (n != 1) return usage("get takes one KEY");
        for (const auto& e : store.Keys())
            if (e.key == args[1]) {
                PrintValue(out, e);
                out << '\n';
                return 0;
            }
        // An unset key still prints a value and returns 0, matching what the game would read; the
        // remark goes to `err`, so `out` holds only the number.
        out << "0\n";
        err << "prefs: '" << args[1] << "' is not set; the game reads 0\n";
        return 0;
    }
    if (cmd == "set") {
        if (n != 2) return usage("set takes KEY and VALUE");
        if (const std::string why = BadPrefKey(args[1]); !why.empty()) return usage("set: " + why);
        PrefValue v;
        std::string why;
        if (!ParsePrefValue(args[2], v, why)) return usage("set " + args[1] + ": " + why);
        if (v.isFloat)
            store.SetFloat(args[1], v.floatValue);
        else
            store.SetInt(args[1], v.intValue);
        return 0;
    }
    if (cmd == "reset") {
        if (n != 0) return usage("reset takes no arguments");
        store.DeleteAll();
        return 0;
    }
    return usage("unknown command '" + cmd + "'");
}

}  // namespace app
