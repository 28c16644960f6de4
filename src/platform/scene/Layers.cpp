/*
 * Translates between layer numbers 0 to 31 and names through one shared table, and turns names
 * into bit masks. The table is built on first use.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace platform {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would match one of them.
    if (name.empty()) return -1;
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = name;
}

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    // Unknown names give -1, for which Bit returns 0. "Water" and "UI" give 16 | 32 = 48.
    for (const char* n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace platform
