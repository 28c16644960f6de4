#pragma once

#include <string_view>

namespace platform {

// True for the CPU rasterisers (Mesa's llvmpipe, softpipe and the old swrast), from the
// GL_RENDERER string. Their anisotropic filter takes a number of texel probes that grows with
// how stretched a pixel's footprint is, whatever maximum is asked for: ground seen at a
// grazing angle then costs seconds per frame, so they get no anisotropy.
inline bool IsSoftwareRasterizer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace platform
