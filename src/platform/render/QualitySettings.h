#pragma once

namespace platform {

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

// Process-wide graphics quality, read by the renderer every frame. Headless runs keep the
// values so that the game's settings screens can be tested.
class QualitySettings {
public:
    static ShadowQuality shadows() { return shadows_; }
    static void SetShadows(ShadowQuality q) { shadows_ = q; }
    static ShadowResolution shadowResolution() { return shadowResolution_; }
    static void SetShadowResolution(ShadowResolution r) { shadowResolution_ = r; }
    // Metres from the camera within which shadows are drawn; negative is taken as 0.
    static float shadowDistance() { return shadowDistance_; }
    static void SetShadowDistance(float d) { shadowDistance_ = d < 0 ? 0 : d; }
    static AnisotropicFiltering anisotropicFiltering() { return aniso_; }
    static void SetAnisotropicFiltering(AnisotropicFiltering a) { aniso_ = a; }
    // Mip levels dropped from every texture: 0 full size, 1 half, 2 quarter, 3 eighth.
    static int masterTextureLimit() { return textureLimit_; }
    static void SetMasterTextureLimit(int l) { textureLimit_ = l < 0 ? 0 : (l > 3 ? 3 : l); }
    static int globalTextureMipmapLimit() { return masterTextureLimit(); }
    static void SetGlobalTextureMipmapLimit(int l) { SetMasterTextureLimit(l); }
    // Frames per screen refresh: 0 does not wait for the display, 1 every refresh, 2 every other.
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int n) { vSyncCount_ = n < 0 ? 0 : (n > 4 ? 4 : n); }

    // Edge length of the shadow map for a resolution step: 512, 1024, 2048, 4096 texels.
    static int ShadowMapSize(ShadowResolution r) { return 512 << static_cast<int>(r); }

    // Start values (process start, tests).
    static void Reset() {
        shadows_ = ShadowQuality::All;
        shadowResolution_ = ShadowResolution::Medium;
        shadowDistance_ = 40;
        aniso_ = AnisotropicFiltering::Enable;
        textureLimit_ = 0;
        vSyncCount_ = 1;
    }

private:
    static inline ShadowQuality shadows_ = ShadowQuality::All;
    static inline ShadowResolution shadowResolution_ = ShadowResolution::Medium;
    // 40 m: enough for the street around the player at the default camera distance.
    static inline float shadowDistance_ = 40;
    static inline AnisotropicFiltering aniso_ = AnisotropicFiltering::Enable;
    static inline int textureLimit_ = 0;
    static inline int vSyncCount_ = 1;
};

}  // namespace platform
