#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Which OpenGL the window and the offscreen pictures ask for: desktop 3.3 core, or ES 3.0
// as on phones. The renderer draws the same on both.
enum class GlApi { Core, Es };

// "core" or "es"; nothing for anything else.
std::optional<GlApi> ParseGlApi(std::string_view text);
const char* GlApiName(GlApi api);

// The environment's choice (BAYSIDE_GL=core|es), core when unset. False with a message when
// the variable holds something else.
bool GlApiFromEnvironment(GlApi& api, std::string& error);

// What contexts are made for from now on: the last SelectGlApi (the --gl flag), else the
// environment, else core.
GlApi SelectedGlApi();
void SelectGlApi(GlApi api);

}  // namespace app
