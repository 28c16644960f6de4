/*
 * Answers how a material is lit and blended by case-sensitive substring search in its shader name,
 * so changing that string changes the answers at once.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

Material::Material(std::string n, Color c) : name(std::move(n)), color(c) {}

bool Material::unlit() const { return Has(shader, "Unlit"); }
bool Material::additive() const { return Has(shader, "Additive"); }
bool Material::transparent() const {
    // Additive counts as transparent too, so "Particles/Additive" answers true to both questions.
    return additive() || Has(shader, "Transparent") || Has(shader, "Fade") || Has(shader, "Particles");
}

// Built on the first call and then shared, so an edit to it shows on every holder.
std::shared_ptr<Material> Material::Default() {
    // 0.8 grey: light enough that shading reads clearly on unpainted boxes.
    static std::shared_ptr<Material> m = std::make_shared<Material>("Default-Material", Color(0.8f, 0.8f, 0.8f, 1));
    return m;
}

}  // namespace platform
