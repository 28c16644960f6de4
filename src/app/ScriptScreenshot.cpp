/*
 * Renders the scene to a PNG at the current screen size and shuts the offscreen renderer down on
 * request.
 */
#include "app/ScriptScreenshot.h"

#include "app/Screenshot.h"
#include "platform/ui/Screen.h"

namespace app {

bool TakeScriptScreenshot(const std::string& file, std::string* error) {
    return RenderSceneToPng(file, platform::Screen::width(), platform::Screen::height(), error);
}

void ReleaseScriptScreenshots() { ShutdownOffscreenRenderer(); }

}  // namespace app
