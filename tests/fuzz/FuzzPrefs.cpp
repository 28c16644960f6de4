// libFuzzer: `prefs set KEY VALUE` takes any words; whatever it stores, `get` and `list` print in
// a form that `set` reads back to the same kind and the same bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsTool.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"

namespace {

// Aborting is how a broken rule reaches libFuzzer, which treats it as a crash and reports the
// input.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_prefs: %s\n", what);
        std::abort();
    }
}

// Runs the tool on string streams and returns its status. Output is copied only if out is given,
// and error text is dropped.
int Tool(platform::PreferenceStore& store, const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    const int status = app::RunPrefsTool(args, store, o, e);
    if (out) *out = o.str();
    return status;
}

// Floats are compared by their bits: == would call 0 and -0 equal and would call a NaN different
// from itself.
bool Same(const platform::PreferenceEntry& a, const platform::PreferenceEntry& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == platform::PreferenceKind::Int) return a.intValue == b.intValue;
    return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetPrintEnabled(false);
    return 0;
}

// The input is KEY, a NUL byte, then VALUE.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Only the first NUL splits: "Volume", NUL, "1.5" sets Volume to 1.5, and later NULs stay in
    // the value. With no NUL the whole input is the value of "Key".
    const size_t split = input.find('\0');
    const std::string key = split == std::string::npos ? "Key" : input.substr(0, split);
    const std::string value = split == std::string::npos ? input : input.substr(split + 1);

    // The value parser alone: what it accepts prints back to itself.
    app::PrefValue v;
    std::string why;
    if (app::ParsePrefValue(value, v, why)) {
        const std::string text = v.isFloat ? app::FormatPrefFloat(v.floatValue) : std::to_string(v.intValue);
        app::PrefValue again;
        Check(app::ParsePrefValue(text, again, why), "a printed value does not parse");
        Check(again.isFloat == v.isFloat, "a printed value changed kind");
        Check(v.isFloat ? std::memcmp(&again.floatValue, &v.floatValue, sizeof(float)) == 0
                        : again.intValue == v.intValue,
              "a printed value changed");
    }

    // The store lives on from one input to the next, so it is emptied before each.
    static platform::PreferenceStore store;  // in memory
    store.DeleteAll();
    if (Tool(store, {"set", key, value}) != 0) {
        // The store was empty before the call, so any key found now came from the refused set.
        Check(store.Keys().empty(), "a refused set stored something");
        return 0;
    }
    // The entry is held by value because the store is cleared before the comparison at the end.
    const std::optional<platform::PreferenceEntry> stored = store.Find(key);
    Check(stored.has_value(), "a set that succeeded stored nothing");

    std::string printed;
    Check(Tool(store, {"get", key}, &printed) == 0, "get failed");
    Check(!printed.empty() && printed.back() == '\n', "get printed no line");
    // The newline belongs to the output and not to the value, which is passed back to set below.
    printed.pop_back();
    std::string listed;
    Check(Tool(store, {"list"}, &listed) == 0, "list failed");
    Check(listed == key + " " + printed + "\n", "list does not read as KEY VALUE");

    // Emptying the store first makes sure the entry compared below comes from the second set.
    store.DeleteAll();
    Check(Tool(store, {"set", key, printed}) == 0, "what get printed is refused by set");
    const std::optional<platform::PreferenceEntry> again = store.Find(key);
    Check(again && Same(*again, *stored), "what get printed stores another value");
    return 0;
}
