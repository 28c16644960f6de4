#pragma once

#include <string>

namespace app {

// PNG of the current frame at the screen size, for `screenshot FILE` and --screenshot.
// False with `error` when the renderer is missing or the file cannot be written.
bool TakeScriptScreenshot(const std::string& file, std::string* error);

// Frees the offscreen context a screenshot made (end of a headless run).
void ReleaseScriptScreenshots();

}  // namespace app
