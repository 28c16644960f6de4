#pragma once

namespace platform {

// What the last frame cost, for the F3 overlay and the benchmark.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;        // mesh pieces drawn (all cameras)
    int renderersCulled = 0;  // outside a view or beyond a layer's cull distance
    int shadowCasters = 0;
    int shadowMapSize = 0;    // 0 when no shadows were drawn
    int particles = 0;
    int uiQuads = 0;
    float cpuMs = 0;          // time spent in RenderFrame on the CPU side
};

}  // namespace platform
