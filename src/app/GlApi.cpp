/*
 * Converts between GL names and GlApi values and remembers the process-wide choice.
 */
#include "app/GlApi.h"

#include <cstdlib>

namespace app {

namespace {
// Empty until SelectGlApi runs; until then SelectedGlApi reads the environment on each call.
std::optional<GlApi> selected;
}

std::optional<GlApi> ParseGlApi(std::string_view text) {
    if (text == "core") return GlApi::Core;
    if (text == "es") return GlApi::Es;
    return std::nullopt;
}

const char* GlApiName(GlApi api) { return api == GlApi::Es ? "es" : "core"; }

bool GlApiFromEnvironment(GlApi& api, std::string& error) {
    api = GlApi::Core;
    const char* env = std::getenv("BAYSIDE_GL");
    // A variable set to nothing counts as unset.
    if (!env || !*env) return true;
    auto parsed = ParseGlApi(env);
    if (!parsed) {
        error = std::string("BAYSIDE_GL: expects core or es (got '") + env + "')";
        return false;
    }
    api = *parsed;
    return true;
}

GlApi SelectedGlApi() {
    if (selected) return *selected;
    GlApi api = GlApi::Core;
    std::string ignored;  // the command line reports a bad value before anything draws
    // The result can be dropped because a bad value leaves api at Core.
    GlApiFromEnvironment(api, ignored);
    return api;
}

void SelectGlApi(GlApi api) { selected = api; }

}  // namespace app
