#include "app/ScriptScreenshot.h"

#include "platform/ui/Screen.h"

#if __has_include("app/Screenshot.h")
#include "app/Screenshot.h"
#define BAYSIDE_HAS_RENDERER 1
#endif

namespace app {

bool TakeScriptScreenshot(const std::string& file, std::string* error) {
#ifdef BAYSIDE_HAS_RENDERER
    return RenderSceneToPng(file, platform::Screen::width(), platform::Screen::height(), error);
#else
    (void)file;
    if (error) *error = "renderer not available";
    return false;
#endif
}

void ReleaseScriptScreenshots() {
#ifdef BAYSIDE_HAS_RENDERER
    ShutdownOffscreenRenderer();
#endif
}

}  // namespace app
