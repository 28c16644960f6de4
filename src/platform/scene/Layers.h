#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform {

// Names of the 32 layers. The engine knows a few built-in ones; the content names the rest.
class LayerMask {
public:
    static constexpr uint32_t Everything = 0xffffffffu;
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace platform
