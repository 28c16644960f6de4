#include "platform/render/Material.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> nextMaterialId{1};
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

Material::Material(std::string n, Color c) : name(std::move(n)), color(c), id_(nextMaterialId++) {}

Material::Material(const Material& o)
    : name(o.name), color(o.color), mainTexture(o.mainTexture), mainTextureScale(o.mainTextureScale),
      mainTextureOffset(o.mainTextureOffset), shader(o.shader), emissionColor(o.emissionColor),
      smoothness(o.smoothness), doubleSided(o.doubleSided), id_(nextMaterialId++) {}

Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    name = o.name;
    color = o.color;
    mainTexture = o.mainTexture;
    mainTextureScale = o.mainTextureScale;
    mainTextureOffset = o.mainTextureOffset;
    shader = o.shader;
    emissionColor = o.emissionColor;
    smoothness = o.smoothness;
    doubleSided = o.doubleSided;
    return *this;
}

bool Material::unlit() const { return Has(shader, "Unlit"); }
bool Material::additive() const { return Has(shader, "Additive"); }
bool Material::transparent() const {
    return additive() || Has(shader, "Transparent") || Has(shader, "Fade") || Has(shader, "Particles");
}

std::shared_ptr<Material> Material::Default() {
    // 0.8 grey: light enough that shading reads clearly on unpainted boxes.
    static std::shared_ptr<Material> m = std::make_shared<Material>("Default-Material", Color(0.8f, 0.8f, 0.8f, 1));
    return m;
}

}  // namespace platform
