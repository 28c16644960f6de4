// The weapon controls on the game canvas: the scope overlay, the crosshair, the weapon box
// with one picture per weapon, the ammunition text and the scope's zoom slider.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "combat/WeaponTable.h"
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

namespace {

Sprite SpriteOf(const std::shared_ptr<Texture2D>& t) { return Sprite{t->name, t.get(), {0, 0, 1, 1}}; }

// Paints a half-open rectangle: x0 and y0 are included, x1 and y1 are not. It is clipped to the
// texture, and an empty or reversed range paints nothing.
void Fill(Texture2D& t, int x0, int y0, int x1, int y1, Color c) {
    for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x)
        for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y) t.SetPixel(x, y, c);
}

// The crosshair: four ticks round a gap and a centre dot, white over a dark outline so that
// it reads against sky and pavement alike.
Sprite Crosshair() {
    // The lambda runs on the first call only. The static then owns the texture that each returned
    // sprite points to.
    static const std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(64, 64, Color::clear());
        t->name = "Crosshair";
        const Color dark{0, 0, 0, 0.85f}, light{1, 1, 1, 1};
        // The dark pass must come first, since the white bars are painted over its middle. It
        // grows each bar by 2 pixels on every side: the tick at x 30 to 34, y 4 to 22 gets an
        // outline from 28 to 36 and 2 to 24. The dot's outline starts at 28, so 4 clear pixels
        // remain between them.
        for (int pass = 0; pass < 2; ++pass) {
            const int o = pass == 0 ? 2 : 0;
            const Color c = pass == 0 ? dark : light;
            Fill(*t, 30 - o, 4 - o, 34 + o, 22 + o, c);
            Fill(*t, 30 - o, 42 - o, 34 + o, 60 + o, c);
            Fill(*t, 4 - o, 30 - o, 22 + o, 34 + o, c);
            Fill(*t, 42 - o, 30 - o, 60 + o, 34 + o, c);
            Fill(*t, 30 - o, 30 - o, 34 + o, 34 + o, c);
        }
        t->Apply();
        return t;
    }();
    return SpriteOf(tex);
}

// The scope's view: black with a round window, fine cross hairs and thick outer posts.
Sprite ScopeMask() {
    static const std::shared_ptr<Texture2D> tex = [] {
        const int n = 256;
        auto t = std::make_shared<Texture2D>(n, n, Color::black());
        t->name = "ScopeMask";
        // The centre is 127.5, between two pixels, which keeps the picture symmetrical; the radius
        // is about 120.3 pixels.
        const float c = (n - 1) * 0.5f, r = n * 0.47f;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
                Color col = Color::black();
                if (d < r) {
                    col = Color::clear();
                    // Pixel centres lie at 0.5, 1.5, 2.5 and so on from the middle, so a limit of
                    // 0.6 gives a hair 2 pixels wide and 2.2 gives a post 4 pixels wide. Posts
                    // start about 66 pixels out.
                    const bool fine = std::fabs(dx) < 0.6f || std::fabs(dy) < 0.6f;
                    const bool post = (std::fabs(dx) < 2.2f && std::fabs(dy) > r * 0.55f) ||
                                      (std::fabs(dy) < 2.2f && std::fabs(dx) > r * 0.55f);
                    if (fine || post) col = Color{0, 0, 0, 0.95f};
                    // Softens the window's edge over its last 3 pixels: alpha is 0 at r - 3, 0.5
                    // at r - 1.5 and nears 1 at r. Coming last, it also replaces the hairs and
                    // posts there.
                    if (d > r - 3) col = Color{0, 0, 0, (d - (r - 3)) / 3};
                }
                t->SetPixel(x, y, col);
            }
        t->Apply();
        return t;
    }();
    return SpriteOf(tex);
}

// A weapon's side view, 96x32: barrel, body, grip, magazine, stock and scope as bars.
Sprite WeaponIcon(int index) {
    struct Shape {
        int barrelEnd, bodyStart, bodyEnd, stockStart;
        bool mag, scope, drum, wood;
    };
    // The rows must keep the order of weapons::kWeapons, as one index picks both the shape and the
    // name. It has to lie between 0 and kCount - 1.
    static const Shape shapes[weapons::kCount] = {
        {66, 30, 66, 30, false, false, false, false}, {70, 30, 64, 30, true, false, false, false},
        {78, 22, 66, 10, true, false, false, false},  {92, 26, 44, 2, false, false, false, true},
        {80, 32, 48, 32, false, false, true, true},   {90, 24, 62, 4, true, false, false, false},
        {90, 24, 60, 4, true, false, false, true},    {92, 18, 70, 2, false, true, false, true},
        {94, 20, 66, 2, true, true, false, false},    {95, 16, 72, 4, true, true, false, false},
    };
    // Each icon is painted when first asked for and then kept, so later calls share one texture
    // per weapon.
    static std::shared_ptr<Texture2D> cache[weapons::kCount];
    if (!cache[index]) {
        const Shape& s = shapes[index];
        auto t = std::make_shared<Texture2D>(96, 32, Color::clear());
        t->name = std::string("WeaponIcon") + weapons::kWeapons[static_cast<size_t>(index)].object;
        const Color metal{0.92f, 0.93f, 0.95f, 1}, wood{0.85f, 0.6f, 0.35f, 1};
        const Color furniture = s.wood ? wood : metal;
        // Here y grows upwards: the grip hangs below the body and the scope sits above it. Later
        // bars paint over earlier ones, so the drum covers part of the body.
        Fill(*t, s.bodyEnd, 19, s.barrelEnd, 22, metal);                 // barrel
        Fill(*t, s.bodyStart, 15, s.bodyEnd, 23, metal);                 // body
        Fill(*t, s.bodyStart + 2, 6, s.bodyStart + 8, 15, furniture);    // grip
        if (s.mag) Fill(*t, s.bodyStart + 12, 4, s.bodyStart + 18, 15, metal);
        // A stockStart equal to bodyStart means no stock, as in the first row with 30 and 30. The
        // third row, with 10 and 22, gets one 12 pixels long.
        if (s.stockStart < s.bodyStart) Fill(*t, s.stockStart, 11, s.bodyStart, 20, furniture);
        if (s.scope) Fill(*t, s.bodyStart + 8, 24, s.bodyStart + 36, 29, metal);
        if (s.drum) Fill(*t, s.bodyStart + 2, 13, s.bodyEnd - 2, 25, metal);
        t->Apply();
        cache[index] = t;
    }
    return SpriteOf(cache[index]);
}

// A sweep from f0 to f1 mixed with a short noise burst, then shaped as a whole. The inner clips
// are temporaries that last until the full return expression has been evaluated, so dereferencing
// them here is valid.
AudioClipPtr WieldClip(float f0, float f1) {
    return AudioSynth::Envelope(*AudioSynth::Mix(*AudioSynth::Sweep(f0, f1, 0.18f, AudioSynth::Wave::Triangle, 0.3f),
                                                 *AudioSynth::Burst(0.18f, 0.005f, 0.06f, AudioSynth::NoiseColour::Pink, 0.3f, 17)),
                                0.005f, 0.08f);
}

}  // namespace

// The whole overlay is built active and switched off at the end, so showing it takes one call on
// the "RifleGUI" object.
void BuildScopeOverlay(UIBuilder& ui, const Component& canvas) {
    RectTransform& scope = ui.AddRect(canvas, "RifleGUI", UIRect::Fill());
    // A square window the height of the screen, black bars either side.
    Image& mask = ui.AddImage(scope, "ScopeMask", UIRect::Stretch({0.5f, 0}, {0.5f, 1}, {-360, 0}, {360, 0}), Color::white());
    mask.sprite = ScopeMask();
    // The bars stop 359 units from the centre while the mask reaches 360, so they overlap by one
    // unit and no seam of the world shows between them.
    for (float side : {-1.0f, 1.0f}) {
        Image& bar = ui.AddImage(scope, side < 0 ? "ScopeLeft" : "ScopeRight",
                                 side < 0 ? UIRect::Stretch({0, 0}, {0.5f, 1}, {0, 0}, {-359, 0})
                                          : UIRect::Stretch({0.5f, 0}, {1, 1}, {359, 0}, {0, 0}),
                                 Color::black());
        bar.raycastTarget = false;
    }
    mask.raycastTarget = false;
    Text& reloading = ui.AddText(scope, "ReloadingText", UIRect::At(UIAnchor::Center, {0, -140}, {400, 60}), "RELOADING",
                                 34, Text::Anchor::MiddleCenter, HudStyle::Gold);
    reloading.fontStyle = Text::FontStyle::Bold;
    reloading.raycastTarget = false;
    // The text has its own switch besides the overlay's, so opening the scope doesn't show
    // "RELOADING" by itself.
    reloading.SetEnabled(false);
    scope.gameObject().SetActive(false);
}

// hub.WeaponButton must be set before this call if the weapon box is wanted; when it is null, the
// box and ammunition text are skipped and the rest is still built.
void BuildWeaponHud(UIBuilder& ui, GUIControls& hub, const Component& canvas, const Component& cameraGui) {
    // The crosshair, shown by the follow camera once the aiming view has slid into place.
    Image& aim = ui.AddImage(canvas, "AimTexture", UIRect::At(UIAnchor::Center, {0, 0}, {56, 56}), Color::white());
    aim.sprite = Crosshair();
    aim.raycastTarget = false;
    aim.SetEnabled(false);

    // The weapon box on the weapon button: one picture per weapon, the selected one shown.
    if (hub.WeaponButton) {
        Button& button = *hub.WeaponButton;
        // Hides the button's own label. This has to happen before AmmoText is added under the same
        // button, or that text would be switched off too.
        for (Text* label : button.gameObject().GetComponentsInChildren<Text>(true)) label->SetEnabled(false);
        RectTransform& box = ui.AddRect(button, "WeaponBox", UIRect::Fill(6));
        for (int i = 0; i < weapons::kCount; ++i) {
            // Names count from 1 and icons from 0: "Weapon1" shows WeaponIcon(0). The pictures are
            // added before the arrow, which keeps them together at the front of the box.
            Image& img = ui.AddImage(box, std::string("Weapon") + std::to_string(i + 1), UIRect::Fill(4), Color::white());
            img.sprite = WeaponIcon(i);
            img.preserveAspect = true;
            img.raycastTarget = false;
            img.SetEnabled(i == 0);
        }
        Image& arrow = ui.AddImage(box, "Arrow", UIRect::At(UIAnchor::Right, {-2, 0}, {10, 26}), HudStyle::Gold);
        arrow.raycastTarget = false;
        Text& ammo = ui.AddText(button, "AmmoText", UIRect::At(UIAnchor::Bottom, {0, -30}, {150, 34}), "10/2", 24,
                                Text::Anchor::MiddleCenter, HudStyle::TextColor);
        ammo.fontStyle = Text::FontStyle::Bold;
        ammo.raycastTarget = false;
    }

    // The scope's zoom, bottom middle between the stick and the buttons: fully right is closed;
    // any step below opens the scope at that view angle (degrees).
    Slider& zoom = HudStyle::AddSlider(ui, cameraGui, "RifleSlider", UIRect::At(UIAnchor::Bottom, {0, 90}, {340, 44}), 3, 56,
                                       56, HudStyle::Gold);
    // Whole steps give 53 open settings, 3 to 55, with 56 as the closed end where the slider
    // starts.
    zoom.SetWholeNumbers(true);
    zoom.gameObject().SetActive(false);

    SceneObject& wield = canvas.gameObject().scene().CreateObject("WieldAudio", &canvas.gameObject().transform());
    AudioSource& wa = *wield.AddComponent<AudioSource>();
    // A blend of 0 makes the sound flat, equally loud wherever the listener is.
    wa.SetSpatialBlend(0);
    wa.SetPlayOnAwake(false);
    // The source gets no clip here; the hub holds the two, one rising in pitch and one falling.
    hub.Wield1 = WieldClip(300, 700);
    hub.Wield2 = WieldClip(700, 300);
}

}  // namespace content::hud
