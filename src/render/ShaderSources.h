/*
 * Holds the GLSL text of five vertex and fragment pairs: lit meshes, the sun's depth pass, the
 * sky, particles and screen UI. Within a pair, the vertex shader's outputs must match the fragment
 * shader's inputs in name and type, or the program fails to link. The depth pass fills the map
 * that the mesh shader later samples, so both need the same uLightViewProj and read the model
 * matrix from the same slots 4 to 7. Variant defines such as SHADOWS or UI_GLYPH have to come
 * after the version line and before this text, because GLSL allows no code ahead of #version.
 */
#pragma once

// GLSL sources of the renderer's programs, written in the subset that GLSL 3.30 core and
// GLSL ES 3.00 share: GlShader puts the version line (and on ES the precisions) in front.
// World space is the engine's left-handed one; the projection matrices map it straight to GL
// clip space (no axis flip anywhere else).

namespace platform::shaders {

// Instanced meshes: per-instance model matrix (slots 4-7) and colour (slot 8).
inline constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    mat3 m3 = mat3(m);
    // Inverse-transpose of a rotation-scale matrix without inverting: divide by scale squared.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vNormal = m3 * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor * iColor;
    gl_Position = uViewProj * w;
}
)";

// Lighting scales only rgb, then emission and fog are applied even to unlit draws; alpha stays
// that of the base colour. Points outside the shadow map count as lit, and shadows fade out
// between uShadowFadeStart and uShadowFadeEnd, so the map's edge need not show. uShadowMap needs
// depth comparison enabled on its texture, and uPointCount must not exceed 4, the array size. A
// point light at half its range gets (1 - 0.25) squared, about 0.56. Linear fog from 10 to 50 is
// uFogTerms (1.25, 0.025, 0, 0), giving 0.5 at distance 30; (1, 0, 0, 0) means no fog.
inline constexpr const char* kMeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uLodBias;    // mip levels; ES has no per-texture bias, so it is applied here
uniform int uUnlit;
uniform vec3 uEmission;
uniform float uSmooth;
uniform vec3 uSunDir;      // direction the light travels
uniform vec3 uSunColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform int uShadowMode;   // 0 none, 1 hard, 2 soft
uniform float uShadowBias;         // depth units
uniform float uShadowNormalOffset; // metres along the normal, against acne on slopes
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowFadeStart;
uniform float uShadowFadeEnd;
uniform vec3 uFogColor;
// Every fog mode as clamp(x - y d, 0, 1) * exp2(-z d - w d^2) at distance d (SceneRenderer's
// SetFog): no branch on the mode, whose every side a software rasteriser would run.
uniform vec4 uFogTerms;
uniform int uPointCount;
uniform vec4 uPointPos[4]; // xyz, range
uniform vec3 uPointColor[4];
out vec4 fragColor;

// Built in variants (SHADOWS, POINT_LIGHTS, SPECULAR defined or not): a software rasteriser
// runs both sides of a branch on a uniform, so work a draw does not need is compiled out.
#ifdef SHADOWS
float ShadowAt(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= uShadowBias;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    // Four filtered lookups half a texel off the centre: each compares 2 x 2 texels, together a
    // tent over 3 x 3, as soft as nine point taps for less than half the work.
    float h = 0.5 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, p + vec3(-h, -h, 0.0)) + texture(uShadowMap, p + vec3(h, -h, 0.0)) +
                   texture(uShadowMap, p + vec3(-h, h, 0.0)) + texture(uShadowMap, p + vec3(h, h, 0.0)));
}
#endif

float FogFactor(float d) {
    return clamp(uFogTerms.x - uFogTerms.y * d, 0.0, 1.0) * exp2(-uFogTerms.z * d - uFogTerms.w * d * d);
}

void main() {
    vec4 base = uColor * vColor;
    if (uUseTex != 0) base *= texture(uTex, vUv, uLodBias);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toLight = -uSunDir;
        float ndl = max(dot(n, toLight), 0.0);
        float lit = 1.0;
#ifdef SHADOWS
        float shadow = 1.0;
        if (ndl > 0.0) {
            vec4 ls = uLightViewProj * vec4(vWorld + n * uShadowNormalOffset, 1.0);
            shadow = ShadowAt(ls.xyz / ls.w * 0.5 + 0.5);
        }
        float dist = length(uCamPos - vWorld);
        float fade = clamp((dist - uShadowFadeStart) / max(uShadowFadeEnd - uShadowFadeStart, 1e-3), 0.0, 1.0);
        lit = mix(1.0, mix(shadow, 1.0, fade), uShadowStrength);
#endif
        // Sky light from above, less from the ground bounce below.
        vec3 ambient = uAmbient * mix(0.65, 1.0, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColor * ndl * lit;
#ifdef POINT_LIGHTS
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - vWorld;
            float r = max(uPointPos[i].w, 1e-3);
            float att = clamp(1.0 - dot(d, d) / (r * r), 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, normalize(d)), 0.0) * att * att;
        }
#endif
        rgb = rgb * light;
#ifdef SPECULAR
        vec3 hv = normalize(normalize(uCamPos - vWorld) + toLight);
        float highlight = uSmooth * pow(max(dot(n, hv), 0.0), mix(8.0, 96.0, uSmooth));
        rgb += uSunColor * highlight * lit;
#endif
    }
    rgb += uEmission;
    rgb = mix(uFogColor, rgb, FogFactor(length(uCamPos - vWorld)));
    fragColor = vec4(rgb, base.a);
}
)";

// Depth only, for the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// The body is empty because depth comes from gl_Position through rasterisation and no colour is
// written. The stage still has to exist, since an OpenGL ES 3.0 program does not link without a
// fragment shader. No texture is sampled here, so transparent texels of a mesh cast the same
// shadow as opaque ones.
inline constexpr const char* kShadowFragment = R"(void main() {}
)";

// Full-screen sky gradient from the view direction of each pixel.
inline constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex shader's ids 0, 1 and 2 give corners (-1,-1), (3,-1) and (-1,3), one triangle
// covering the screen without vertex attributes. Its depth is 1, so a strict less-than test
// against a buffer cleared to 1 would reject the sky. Here the pixel is unprojected to the far
// plane, and the division by w must precede subtracting the camera position. The gradient splits
// on the sign of t because pow is undefined for a negative base. The haze covers 85% at the
// horizon, 42.5% at t = 0.15 and nothing from 0.3.
inline constexpr const char* kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uGround, pow(-t, 0.4));
    float sun = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.12);
    // Fogged scenes fade into a hazy horizon so distant geometry meets the sky.
    if (uFog != 0) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.3, abs(t))) * 0.85);
    fragColor = vec4(c, 1.0);
}
)";

// Camera-facing particle quads, corners made on the CPU.
inline constexpr const char* kParticleVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Without a texture, the sprite is solid out to r = 0.35 and gone at r = 1, so the quad's corners
// stay empty. Fog parameters are start, end and density: with density 0.02 at distance 100, mode 2
// leaves 0.14 of the colour and the squared mode 0.02. Additive particles fade towards black,
// because mixing in the fog colour would brighten what lies behind them. Their rgb is already
// multiplied by alpha, so a blend that scales by source alpha as well would apply it twice.
inline constexpr const char* kParticleFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uLodBias;
uniform vec4 uTint;
uniform int uAdditive;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint;
    if (uUseTex != 0) c *= texture(uTex, vUv, uLodBias);
    else {
        // Soft round sprite.
        float r = length(vUv - 0.5) * 2.0;
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    if (uFogMode != 0) {
        float d = length(uCamPos - vWorld);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.z * d);
        else { float k = uFogParams.z * d; f = exp(-k * k); }
        if (uAdditive != 0) c.rgb *= f; else c.rgb = mix(uFogColor, c.rgb, f);
    }
    if (uAdditive != 0) c.rgb *= c.a;
    fragColor = c;
}
)";

// Screen-space UI: pixels, origin lower left. Built once per kind of quad (UI_TEXTURE, UI_GLYPH
// or neither: plain colour), so that a plain panel samples no texture.
inline constexpr const char* kUiVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UI_TEXTURE is tested first and wins if both defines are set. Glyphs take colour from the vertex
// and coverage from the red channel alone: alpha 0.8 at coverage 0.5 gives 0.4. On a 1920 x 1080
// uScreen, pixel (960, 540) lands at clip (0, 0); a zero size would divide by zero. All quads
// share depth 0, so draw order decides which one ends up on top.
inline constexpr const char* kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uLodBias;
out vec4 fragColor;
void main() {
#if defined(UI_TEXTURE)
    fragColor = vColor * texture(uTex, vUv, uLodBias);
#elif defined(UI_GLYPH)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace platform::shaders
