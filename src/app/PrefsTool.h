#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class PreferenceStore;
}

namespace app {

// `bayside prefs list|get KEY|set KEY VALUE|reset` on an open store. Values print as the
// game stores them: integers plainly, floats always with a dot or an exponent (2.0, 1e+20)
// so that what `get` prints can be fed back to `set` with the same kind.
// Returns the exit status (2 for a bad command or value, with a message on `err`).
int RunPrefsTool(const std::vector<std::string>& args, platform::PreferenceStore& store, std::ostream& out,
                 std::ostream& err);

// Parses VALUE for `set`: a float when it has a dot or an exponent, else an integer.
// Returns false with a message for anything else (words, out of range, infinities).
struct PrefValue {
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
};
bool ParsePrefValue(const std::string& text, PrefValue& value, std::string& error);

// A stored float as prefs prints it: shortest text that reads back to the same float,
// with ".0" added when it would otherwise look like an integer.
std::string FormatPrefFloat(float value);

}  // namespace app
