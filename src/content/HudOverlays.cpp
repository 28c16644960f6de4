// Full-screen overlays: the touch block "LockGUI" and the loading screen.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

void BuildOverlays(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    // Invisible, but it takes every touch above the game controls while it is enabled.
    Canvas& lock = ui.AddCanvas("LockCanvas", kLockOrder, 0.0f, &gui);
    RawImage& block = ui.AddRawImage(lock, "LockGUI", UIRect::Fill(), nullptr, Color::clear());
    block.SetEnabled(false);
    hub.LockGUI = &block;

    Canvas& loadingCanvas = ui.AddCanvas("LoadingCanvas", kLoadingOrder, 0.0f, &gui);
    Image& loading = ui.AddImage(loadingCanvas, "Loading", UIRect::Fill(), Color{0.03f, 0.04f, 0.06f, 1});
    Text& t = HudStyle::AddBody(ui, loading, "LoadingText", UIRect::At(UIAnchor::Center, {0, 0}, {600, 100}), "LOADING...", 56);
    t.color = HudStyle::Gold;
    t.fontStyle = Text::FontStyle::Bold;
    loading.gameObject().SetActive(false);
    hub.Loading = &loading.gameObject();
}

}  // namespace content::hud
