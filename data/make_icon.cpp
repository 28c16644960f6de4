// Draws the game's icon (a skyline at dusk over the bay) as a PNG of any size, so that every
// hicolor size is rendered sharp from the same shapes instead of scaled from one bitmap.
// Usage: bayside_icon SIZE FILE.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Buildings as (left, right, top) in icon units; x and y run 0..1, y downwards.
struct Tower {
    float left, right, top;
};
constexpr Tower kTowers[] = {
    {0.08f, 0.20f, 0.46f}, {0.18f, 0.28f, 0.34f}, {0.28f, 0.40f, 0.52f}, {0.40f, 0.50f, 0.22f},
    {0.50f, 0.60f, 0.40f}, {0.60f, 0.72f, 0.30f}, {0.72f, 0.82f, 0.48f}, {0.82f, 0.92f, 0.38f},
};
constexpr float kShore = 0.66f;  // where the towers stand and the water starts

// Colour of the icon at (x, y); transparent outside the rounded square.
Rgba Shade(float x, float y) {
    const float radius = 0.18f;
    const float cx = std::clamp(x, radius, 1 - radius), cy = std::clamp(y, radius, 1 - radius);
    if (std::hypot(x - cx, y - cy) > radius) return {0, 0, 0, 0};

    if (y > kShore) {
        // The bay: darker with depth, with bands of light from the sun.
        const float depth = (y - kShore) / (1 - kShore);
        Rgba water = Mix({0.10f, 0.36f, 0.55f, 1}, {0.04f, 0.16f, 0.32f, 1}, depth);
        const float band = std::sin(y * 90.0f) * 0.5f + 0.5f;
        const float glint = std::max(0.0f, 1 - std::fabs(x - 0.70f) * (5.0f + depth * 6)) * band;
        return Mix(water, {1.0f, 0.78f, 0.45f, 1}, glint * 0.7f);
    }
    for (const Tower& t : kTowers) {
        if (x < t.left || x >= t.right || y < t.top) continue;
        // Lit windows on a grid inside each tower.
        const float u = (x - t.left) / (t.right - t.left), v = (y - t.top) / 0.05f;
        const bool window = u > 0.2f && u < 0.8f && std::fmod(u * 3, 1.0f) < 0.55f && std::fmod(v, 1.0f) > 0.45f;
        const bool lit = window && static_cast<int>(v + t.left * 100) % 3 != 0;
        return lit ? Rgba{1.0f, 0.86f, 0.50f, 1} : Rgba{0.12f, 0.10f, 0.20f, 1};
    }
    // Dusk sky over a low sun behind the towers.
    Rgba sky = Mix({0.20f, 0.22f, 0.55f, 1}, {0.98f, 0.55f, 0.30f, 1}, y / kShore);
    const float sun = std::hypot(x - 0.70f, y - 0.50f);
    if (sun < 0.14f) return {1.0f, 0.88f, 0.55f, 1};
    return Mix(sky, {1.0f, 0.80f, 0.50f, 1}, std::max(0.0f, 0.5f - sun) * 0.6f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bayside_icon SIZE FILE.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "bayside_icon: SIZE must be 16..1024, not '%s'\n", argv[1]);
        return 2;
    }
    // 4x4 samples a pixel keep the edges smooth at 32 px.
    constexpr int kSamples = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c = Shade((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float a = sum.a / (kSamples * kSamples);
            const float inv = sum.a > 0 ? 1.0f / sum.a : 0;
            out[0] = static_cast<unsigned char>(std::lround(std::clamp(sum.r * inv, 0.0f, 1.0f) * 255));
            out[1] = static_cast<unsigned char>(std::lround(std::clamp(sum.g * inv, 0.0f, 1.0f) * 255));
            out[2] = static_cast<unsigned char>(std::lround(std::clamp(sum.b * inv, 0.0f, 1.0f) * 255));
            out[3] = static_cast<unsigned char>(std::lround(a * 255));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "bayside_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
