// libFuzzer: the scenario parser takes any text without crashing, reports every bad line as
// "FILE:LINE: ..." and hands the runner only numbers a float can hold.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"

namespace {

// Ends the process on a broken rule, which libFuzzer records as a crash for that input.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_script: %s\n", what);
        std::abort();
    }
}

// Converting a double beyond the float range to float is undefined in C++, so the bound is tested
// on the double itself.
bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    std::vector<std::string> errors;
    const bool ok = app::Script::Parse(text, "fuzz.scn", script, errors);
    Check(ok == errors.empty(), "Parse's result disagrees with its errors");
    for (const auto& e : errors) Check(e.rfind("fuzz.scn:", 0) == 0, "an error does not name FILE:LINE");
    if (!ok) return 0;

    // There is one more line than there are newlines: "wait 1\nstate" has one newline and two
    // lines.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const auto& c : script.commands()) {
        Check(c.line >= 1 && c.line <= lines, "a command's line is outside the text");
        Check(c.line > previous, "commands are not in line order");
        previous = c.line;
        Check(FitsFloat(c.x) && FitsFloat(c.y) && FitsFloat(c.z), "a number does not fit a float");
        Check(c.count >= 0, "a negative frame count");
        // For a wait, x holds the seconds.
        if (c.op == app::ScriptOp::Wait) Check(c.x >= 0, "a negative wait");
        Check(script.Where(c).rfind("fuzz.scn:", 0) == 0, "Where() does not name FILE:LINE");
    }
    return 0;
}
