#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/InstanceId.h"
#include "platform/render/Texture.h"

namespace platform {

// Surface description: colour, optional texture, shading. The shader name picks the model:
// names containing "Unlit" skip lighting, "Transparent", "Fade" or "Particles" blend by alpha,
// "Additive" adds; anything else is lit and opaque.
class Material {
public:
    explicit Material(std::string name = "New Material", Color color = Color::white());
    // A copy is a new material (own id), as renderer instances are.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    std::string shader = "Standard";
    // Added after lighting (lamps, neon); black is none.
    Color emissionColor = Color::black();
    // 0 matte .. 1 glossy: strength of the sun's highlight.
    float smoothness = 0.1f;
    // Drawn from both sides (thin planes, glass).
    bool doubleSided = false;
    // Opaque draw order: lower queues first (2000, geometry, by default). Ground that lies
    // under most of the rest goes later, so what covers it hides it before it is shaded.
    int renderQueue = 2000;

    bool unlit() const;
    bool transparent() const;
    bool additive() const;

    uint64_t id() const { return id_.value(); }

    // The built-in "Default-Material" (lit, light grey), shared by every renderer without one.
    static std::shared_ptr<Material> Default();

private:
    InstanceId<Material> id_;
};

}  // namespace platform
