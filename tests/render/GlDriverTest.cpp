/*
 * Checks that the renderer string a GL driver reports is enough to tell software drawing from a
 * real GPU, with one table row per string.
 */
#include "render/GlDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(GlDriverTest, SoftwareRasterizersAreToldFromTheirRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The first AMD row names LLVM 15.0.6 just as llvmpipe does, so LLVM alone must not count as
    // software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

}  // namespace
