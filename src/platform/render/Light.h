#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
// Shadow map size; FromQualitySettings follows QualitySettings::shadowResolution().
enum class LightShadowResolution { FromQualitySettings = -1, Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// A light. The brightest enabled directional light is the sun: it lights and shadows the scene
// (shadows when both its own setting and QualitySettings allow them); up to four point lights
// add colour nearby. Directional lights shine along the object's +z.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, metres
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;  // 0 (no darkening) .. 1
    LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
    // Depth offset in shadow-map texels, against acne on lit faces.
    float shadowBias = 1.5f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
