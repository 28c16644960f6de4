// The five crime-level stars on the game canvas, under the coins.
#include <cmath>
#include <memory>

#include "content/HudParts.h"
#include "core/GUIControls.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"

namespace content::hud {

using namespace platform;

namespace {
// A white five-pointed star with a dark rim on a clear 32x32 texture; the Image's colour tints it.
std::shared_ptr<Texture2D> StarTexture() {
    static std::shared_ptr<Texture2D> t = [] {
        auto tex = std::make_shared<Texture2D>(32, 32, Color::clear());
        tex->name = "CrimeStar";
        auto inside = [](float x, float y, float scale) {
            // Polar test against the star's outline: radius alternates between 1 and 0.45.
            float a = std::atan2(x, y);
            float r = std::sqrt(x * x + y * y) / scale;
            float k = std::fmod(a + Mathf::PI * 2, Mathf::PI * 2 / 5) / (Mathf::PI * 2 / 5);
            float edge = 0.45f + 0.55f * std::fabs(1 - 2 * k);
            return r <= edge;
        };
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                float fx = (x + 0.5f - 16) / 15.0f, fy = (y + 0.5f - 15) / 15.0f;
                if (inside(fx, fy, 0.85f)) tex->SetPixel(x, y, Color::white());
                else if (inside(fx, fy, 1.0f)) tex->SetPixel(x, y, Color{0.1f, 0.1f, 0.1f, 0.9f});
            }
        tex->Apply();
        return tex;
    }();
    return t;
}
}  // namespace

void BuildCrimeStars(UIBuilder& ui, GUIControls& hub, const Component& canvas) {
    RectTransform& row = ui.AddRect(canvas, "CrimeLevels", UIRect::At(UIAnchor::TopLeft, {20, -180}, {220, 40}));
    const Sprite star{"CrimeStar", StarTexture().get(), {0, 0, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        Image& img = ui.AddImage(row, "Star" + std::to_string(i + 1), UIRect::At(UIAnchor::Left, {i * 42.0f, 0}, {38, 38}),
                                 Color::white(), star);
        img.raycastTarget = false;
    }
    hub.CrimeLevels = &row.gameObject();
}

}  // namespace content::hud
