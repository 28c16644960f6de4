/*
 * Draws a scene's cameras, canvases and overlay through OpenGL. RenderFrame renders cameras with a
 * target texture first, then the screen cameras, then the UI; RenderCamera and RenderOffscreen
 * lead to the same DrawCamera for single pictures. DrawCamera picks the sun, gathers visible
 * pieces into item lists, renders the shadow map, then draws opaque items, sky, transparent items
 * and particles in that order. The passes share per-camera values in Impl and leave GL state
 * behind for one another, so their order matters. Drawing calls do nothing until Initialize has
 * succeeded with the context current.
 */
#include "render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/math/Mathf.h"
#include "platform/render/BoundsMath.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"
#include "render/GlMeshCache.h"
#include "render/GlShader.h"
#include "render/GlTextureCache.h"
#include "render/ShaderSources.h"
#include "render/UiRenderer.h"

namespace platform {

namespace {

constexpr unsigned kInstanceSlot = 4;  // model matrix 4..7, colour 8
// 16 floats of model matrix and 4 of colour, so 80 bytes an instance. DrawItems writes this layout
// and BindInstances describes it to GL; the two must change together.
constexpr int kInstanceFloats = 20;
constexpr int kSoftwareShadowMapMax = 2048;  // texels a side
// Lit mesh program variants, bits: 1 shadows received, 2 point lights, 4 specular highlight.
constexpr int kMeshVariants = 8;
// Bits are combined into an index into meshVariants, so a further bit doubles kMeshVariants.
constexpr int kVariantShadows = 1, kVariantPoints = 2, kVariantSpecular = 4;

// Variant 5 (1 + 4) yields the SHADOWS and SPECULAR defines; variant 0 yields an empty string.
std::string MeshDefines(int variant) {
    std::string d;
    if (variant & kVariantShadows) d += "#define SHADOWS\n";
    if (variant & kVariantPoints) d += "#define POINT_LIGHTS\n";
    if (variant & kVariantSpecular) d += "#define SPECULAR\n";
    return d;
}

// The near plane is kept above zero and the far plane beyond it, so the projection has no zero
// depth range: near 0 and far 0 become 0.001 and 0.011. orthographicSize is half the height of the
// view; size 5 at aspect 2 covers 20 by 10 units.
Matrix4x4 ProjectionFor(const Camera& cam, float aspect) {
    float n = std::max(cam.nearClipPlane, 0.001f);
    float f = std::max(cam.farClipPlane, n + 0.01f);
    if (cam.orthographic) {
        float h = cam.orthographicSize, w = h * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Ready-made names for the uniform array elements, so setting the point lights builds no strings.
// The four entries match the cap on pointCount in DrawCamera.
constexpr const char* kPointPos[4] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
constexpr const char* kPointColor[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]", "uPointColor[3]"};

// A renderer in the camera's culling mask that has a mesh, placed in the world.
struct Placed {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 model;
    Bounds bounds;  // world space
};

// On false, `out` may be half filled or still hold the previous renderer's values, so callers skip
// the renderer at once. The mask and mesh tests come first because they cost less than the matrix
// and bounds work.
bool Place(const Renderer& r, const Camera& cam, Placed& out) {
    if (!(cam.cullingMask & LayerMask::Bit(r.gameObject().layer()))) return false;
    out.mesh = r.drawMeshShared();
    if (!out.mesh) return false;
    out.model = r.transform().localToWorldMatrix();
    out.bounds = TransformBounds(out.mesh->bounds(), out.model);
    return true;
}

// One piece to draw: a sub-mesh with a material at a model matrix.
struct Item {
    // Mesh and material are plain pointers, so an item is good for the camera pass that gathered
    // it. Mesh entries are collected at the end of RenderFrame, after the lists have been drawn.
    const GlMeshCache::Entry* mesh;
    int submesh;
    const Material* material;
    Matrix4x4 model;
    Color tint;
    bool receiveShadows;
    float distance;
};

// A rig's boxes placed in the world (model matrix and colour each) for one pose epoch.
struct RigPose {
    // poseEpoch is raised before each draw and so is at least 1 by then; -1 marks a pose that has
    // yet to be computed.
    int epoch = -1;
    std::vector<std::pair<Matrix4x4, Color>> parts;
};

// Without a directional light, `light` is null and the black colour adds no sunlight, while the
// direction still gives the shaders a usable vector.
struct Sun {
    const Light* light = nullptr;
    Vector3 direction{0.3f, -0.8f, 0.5f};
    Color color = Color::black();
};

}  // namespace

struct SceneRenderer::Impl {
    // The lit mesh program in its variants (see MeshDefines); `meshShader` is the one in use.
    GlShader meshVariants[kMeshVariants];
    // Must name the program that is bound whenever SetMaterial runs, because SetMaterial skips Use
    // when the variant is unchanged.
    GlShader* meshShader = &meshVariants[0];
    GlShader shadowShader, skyShader, particleShader;
    GlMeshCache meshes;
    GlTextureCache textures;
    UiRenderer ui;
    unsigned instanceVbo = 0, emptyVao = 0, particleVao = 0, particleVbo = 0;
    unsigned shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    unsigned offFbo = 0, offColor = 0, offDepth = 0;
    int offW = 0, offH = 0;
    std::shared_ptr<Material> rigMaterial = std::make_shared<Material>("CharacterRig", Color::white());
    std::shared_ptr<Mesh> rigBox = Primitives::Box();
    bool ready = false;
    bool es = false;
    std::string description;
    bool batching = true;
    int frame = 0;
    // Bumped by every frame and every lone camera render: the shadow pass and all cameras of
    // one frame share a rig's pose, a camera drawn between frames poses afresh.
    int poseEpoch = 0;
    std::unordered_map<const CharacterRig*, RigPose> rigPoses;
    std::string overlay;
    RenderStats stats;
    // Scratch lists kept between cameras so their memory is reused. Gather refills the first two
    // for each camera; ShadowPass refills the third when it renders a map.
    std::vector<Item> opaque, transparent, casters;
    std::vector<float> instanceData;
    std::vector<float> particleData;

    // Per-camera light state, shared by the opaque and transparent passes.
    Sun sun;
    Matrix4x4 lightViewProj;
    // 0 without shadows, 1 for hard and 2 for soft. ShadowPass resets it for each camera, and
    // SetMaterial reads it to choose the program variant.
    int shadowMode = 0;
    int pointCount = 0;  // point lights of the camera being drawn
    std::unordered_map<const Material*, float> nearestOfMaterial;  // scratch of DrawItems
    // Strength is 0 to 1, the bias is in depth-map units, the normal offset in world units, and
    // the texel is one texel's share of the map's width. These keep their old values when
    // ShadowPass returns false; shadowMode 0 then keeps them out of use.
    float shadowStrength = 1, shadowBias = 0, shadowNormalOffset = 0, shadowTexel = 0;
    float shadowFadeStart = 0, shadowFadeEnd = 0;

    void DrawCamera(RenderWorld& world, Camera& cam, int targetW, int targetH, unsigned fbo);
    void Gather(RenderWorld& world, const Camera& cam, const Vector3& camPos, const Frustum& planes);
    void GatherRigs(RenderWorld& world, const Camera& cam, const Vector3& camPos, const Frustum& planes,
                    std::vector<Item>& out, bool forShadow);
    const RigPose& PoseOf(const CharacterRig& rig, const Matrix4x4& model);
    bool ShadowPass(RenderWorld& world, const Camera& cam, const Vector3& camPos, const Vector3& camFwd, float aspect);
    void DrawItems(std::vector<Item>& items, GlShader& shader, bool group, bool shadowPass);
    void SetMaterial(const Material& m, bool receiveShadows);
    void BindInstances(size_t firstInstance);
    void DrawSky(const Matrix4x4& viewProj, const Vector3& camPos);
    void DrawParticles(RenderWorld& world, const Camera& cam, const Matrix4x4& viewProj, const Vector3& camPos);
    void SetFog(GlShader& s, const Vector3& camPos);
    void FindSun(RenderWorld& world);
    void EnsureShadowMap(int size);
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}

// The caches and shaders inside Impl release their GL objects after this body, when impl_ is
// destroyed, so the context has to stay current until the destructor has finished.
SceneRenderer::~SceneRenderer() {
    if (GraphicsDevice::current() == this) GraphicsDevice::SetCurrent(nullptr);
    if (!impl_->ready) return;
    Impl& d = *impl_;
    glDeleteBuffers(1, &d.instanceVbo);
    glDeleteBuffers(1, &d.particleVbo);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteVertexArrays(1, &d.particleVao);
    if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo);
    if (d.shadowTex) glDeleteTextures(1, &d.shadowTex);
    if (d.offFbo) glDeleteFramebuffers(1, &d.offFbo);
    if (d.offColor) glDeleteRenderbuffers(1, &d.offColor);
    if (d.offDepth) glDeleteRenderbuffers(1, &d.offDepth);
}

bool SceneRenderer::initialized() const { return impl_->ready; }
void SceneRenderer::SetMaterialBatching(bool on) { impl_->batching = on; }
bool SceneRenderer::materialBatching() const { return impl_->batching; }
bool SceneRenderer::softwareRasterizer() const { return impl_->textures.softwareRasterizer(); }
bool SceneRenderer::openGlEs() const { return impl_->es; }
const std::string& SceneRenderer::contextDescription() const { return impl_->description; }
void SceneRenderer::SetOverlayText(std::string text) { impl_->overlay = std::move(text); }
const RenderStats& SceneRenderer::stats() const { return impl_->stats; }

// Returns true at once when already initialised. `ready` is set as the last step, so after a
// failure the drawing calls stay inert; `error` may be null for the version and final GL checks.
bool SceneRenderer::Initialize(std::string* error) {
    Impl& d = *impl_;
    if (d.ready) return true;
    int version = 0;
    try {
        version = epoxy_gl_version();
    } catch (...) {
        // Version 0 skips the ES query above the check and fails the desktop minimum, so the
        // caller gets the normal error text, with 0.0 as the version offered.
        version = 0;
    }
    // Desktop GL 3.3 core or OpenGL ES 3.0: the shaders and calls are the subset both share.
    const bool es = version > 0 && !epoxy_is_desktop_gl();
    // epoxy reports the version as major times ten plus minor, so 3.3 is 33. A desktop 3.1 context
    // gives 31 and is refused as \"3.1\".
    if (version < (es ? 30 : 33)) {
        if (error)
            *error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " is needed; the context offers " +
                     (es ? "ES " : "") + std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    d.es = es;
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    d.description = std::string(v ? v : "?") + " on " + (r ? r : "?");
    for (int i = 0; i < kMeshVariants; ++i)
        if (!d.meshVariants[i].Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, MeshDefines(i)))
            return false;
    if (!d.shadowShader.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!d.skyShader.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!d.particleShader.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
    if (!d.ui.Initialize(error)) return false;
    if (!d.ui.fontWarning().empty()) Log::Warning(d.ui.fontWarning());
    glGenBuffers(1, &d.instanceVbo);
    glGenVertexArrays(1, &d.emptyVao);
    glGenVertexArrays(1, &d.particleVao);
    glGenBuffers(1, &d.particleVbo);
    glBindVertexArray(d.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.particleVbo);
    // Nine floats, 36 bytes a vertex: position at byte 0, texture coordinates at 12, colour at 20.
    // DrawParticles writes its vertices in this order. The vertex array remembers the buffer, so
    // later uploads to particleVbo need no new attribute setup.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    d.textures.DetectAnisotropy();
    // Sampler units belong to each program and hold for its lifetime, so they are set once here.
    // SetMaterial binds the colour texture on unit 0, and DrawCamera binds the shadow map on unit
    // 1.
    for (GlShader& m : d.meshVariants) {
        m.Use();
        m.Set("uTex", 0);
        m.Set("uShadowMap", 1);
    }
    d.particleShader.Use();
    d.particleShader.Set("uTex", 0);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    d.ready = true;
    GraphicsDevice::SetCurrent(this);
    return true;
}

// Without a RenderWorld in the scene there are no cameras, but the framebuffer is still cleared
// and the canvases are drawn. The framebuffer argument must be a valid target of the given size,
// with 0 meaning the window's own.
void SceneRenderer::RenderFrame(Scene& scene, int width, int height, unsigned framebuffer) {
    Impl& d = *impl_;
    if (!d.ready) return;
    auto t0 = std::chrono::steady_clock::now();
    ++d.frame;
    ++d.poseEpoch;
    d.stats = RenderStats();
    width = std::max(1, width);
    height = std::max(1, height);

    RenderWorld* world = scene.FindSystem<RenderWorld>();
    std::vector<Camera*> cams = world ? world->cameras() : std::vector<Camera*>{};
    // Lower depth draws first, so a higher one lands on top. The stable sort keeps the world's
    // order for cameras of equal depth.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Cameras with targets first, so what they see is ready for the screen cameras and the UI.
    for (Camera* c : cams)
        if (c->targetTexture) {
            // Stays valid while the camera draws, although its materials may add textures to the
            // cache: map entries do not move on insertion, and Collect runs later in this
            // function.
            const auto& t = d.textures.RenderTarget(*c->targetTexture, d.frame);
            d.DrawCamera(*world, *c, t.width, t.height, t.fbo);
        }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    // Clears obey the depth mask, so a mask left off by earlier drawing would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cams)
        if (!c->targetTexture) d.DrawCamera(*world, *c, width, height, framebuffer);

    // Bound again because the cameras switch framebuffers for shadows and set their own viewports,
    // while the UI covers the whole picture.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    d.ui.DrawCanvases(scene, width, height, d.textures, d.frame, d.stats);
    if (!d.overlay.empty()) d.ui.DrawOverlay(d.overlay, width, height, d.stats);

    // Runs after the drawing because collecting may free objects the item lists still point to.
    if (d.frame % 120 == 0) {
        d.meshes.Collect(d.frame);
        d.textures.Collect(d.frame);
        // Drops poses not used in this frame. The key is a rig's address and is not followed here,
        // so a rig that has since been destroyed does no harm.
        std::erase_if(d.rigPoses, [&](const auto& kv) { return kv.second.epoch != d.poseEpoch; });
    }
    glBindVertexArray(0);
    d.stats.cpuMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Renders one camera into its target texture between frames. The frame number stays as it is, and
// the work is added to the last frame's stats until RenderFrame resets them. The caller's
// framebuffer and viewport are put back, but other state, such as the scissor test and the bound
// program, is not.
void SceneRenderer::RenderCamera(Camera& camera) {
    Impl& d = *impl_;
    if (!d.ready || !camera.targetTexture) return;
    RenderWorld& world = camera.scene().System<RenderWorld>();
    GLint prevFbo = 0, vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_VIEWPORT, vp);
    const auto& t = d.textures.RenderTarget(*camera.targetTexture, d.frame);
    ++d.poseEpoch;  // the animators may have moved on since the last frame
    d.DrawCamera(world, camera, t.width, t.height, t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

// Rows come bottom first, as GL delivers them, unlike ReadFramebuffer, which flips them. The
// target is created if it does not exist yet, and then reads as opaque black. A 64 by 32 texture
// gives 8192 bytes.
bool SceneRenderer::ReadPixels(const RenderTexture& rt, std::vector<uint8_t>& rgba) {
    Impl& d = *impl_;
    if (!d.ready) return false;
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    const auto& t = d.textures.RenderTarget(rt, d.frame);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    return glGetError() == GL_NO_ERROR;
}

// Reads whatever framebuffer is bound, so the caller binds it first and makes sure it covers width
// by height.
void SceneRenderer::ReadFramebuffer(int width, int height, std::vector<uint8_t>& out) const {
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL's first row is the bottom one, so the copy runs in reverse: with height 3, output row 0
    // comes from raw row 2 and output row 2 from raw row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
}

// Draws into a private framebuffer that is kept between calls and given new storage when the size
// changes. The picture stays there for RenderToPixels to read.
bool SceneRenderer::RenderOffscreen(Scene& scene, int width, int height) {
    Impl& d = *impl_;
    if (!d.ready || width < 1 || height < 1) return false;
    if (d.offW != width || d.offH != height || !d.offFbo) {
        if (!d.offFbo) {
            glGenFramebuffers(1, &d.offFbo);
            glGenRenderbuffers(1, &d.offColor);
            glGenRenderbuffers(1, &d.offDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, d.offColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, d.offDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, d.offFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.offColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.offDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        // Recorded after the completeness check, so a size that failed is set up again on the next
        // call instead of being taken as ready.
        d.offW = width;
        d.offH = height;
    }
    // Cameras and canvases lay out for the picture's size while it is drawn.
    int sw = Screen::width(), sh = Screen::height();
    Screen::SetSize(width, height);
    RenderFrame(scene, width, height, d.offFbo);
    Screen::SetSize(sw, sh);
    // Waits until the GPU is done, so a caller that times this call measures the whole picture and
    // not just the queuing of commands.
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

// Binds the private framebuffer for the read and leaves framebuffer 0 bound afterwards, not the
// one the caller had.
bool SceneRenderer::RenderToPixels(Scene& scene, int width, int height, std::vector<uint8_t>& rgbaTopDown) {
    if (!RenderOffscreen(scene, width, height)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->offFbo);
    ReadFramebuffer(width, height, rgbaTopDown);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

// Picks the directional light of greatest intensity. The comparison is strict, so the first of two
// equal lights wins, and starting from -1 lets a light of intensity 0 be chosen. Intensity is
// multiplied into the colour here, so users of sun.color must not apply it again.
void SceneRenderer::Impl::FindSun(RenderWorld& world) {
    sun = Sun();
    float best = -1;
    for (const Light* l : world.lights()) {
        if (l->type != LightType::Directional) continue;
        if (l->intensity > best) {
            best = l->intensity;
            sun.light = l;
        }
    }
    if (sun.light) {
        sun.direction = sun.light->transform().forward().normalized();
        sun.color = sun.light->color * sun.light->intensity;
    } else {
        sun.direction = Vector3(0.3f, -0.8f, 0.5f).normalized();
    }
}

// Sorts visible sub-meshes into the opaque and transparent lists. A renderer is tested against the
// view first and the layer distance second, and the mesh cache is asked for it after both, so a
// culled mesh is not fetched for this view.
void SceneRenderer::Impl::Gather(RenderWorld& world, const Camera& cam, const Vector3& camPos,
                                 const Frustum& planes) {
    opaque.clear();
    transparent.clear();
    Placed placed;
    for (Renderer* r : world.renderers()) {
        if (!Place(*r, cam, placed)) continue;
        const Bounds& wb = placed.bounds;
        if (!BoxVisible(planes, wb)) {
            ++stats.renderersCulled;
            continue;
        }
        // Culling measures to the nearest point of the box, so a long wall stays while its near
        // end is within the limit; a limit of 0 means none. Sorting uses the distance to the
        // centre instead.
        float dist = Vector3::Distance(camPos, wb.ClosestPoint(camPos));
        float limit = cam.layerCullDistances[static_cast<size_t>(r->gameObject().layer())];
        if (limit > 0 && dist > limit) {
            ++stats.renderersCulled;
            continue;
        }
        const GlMeshCache::Entry* e = meshes.Get(placed.mesh, frame);
        if (!e) continue;
        float centreDist = Vector3::Distance(camPos, wb.center);
        for (int s = 0; s < static_cast<int>(e->submeshes.size()); ++s) {
            if (e->submeshes[static_cast<size_t>(s)].count == 0) continue;
            const Material* m = r->MaterialForSubmesh(s).get();
            Item it{e, s, m, placed.model, Color::white(), r->receiveShadows, centreDist};
            (m->transparent() ? transparent : opaque).push_back(it);
        }
    }
    GatherRigs(world, cam, camPos, planes, opaque, false);
}

// A rig is drawn as coloured boxes that share one mesh and one material, so with batching the
// boxes of many rigs can go out in a single instanced draw. For shadows the view planes and layer
// distances are ignored, because a rig outside the view can still cast into it.
void SceneRenderer::Impl::GatherRigs(RenderWorld& world, const Camera& cam, const Vector3& camPos,
                                     const Frustum& planes, std::vector<Item>& out, bool forShadow) {
    const GlMeshCache::Entry* box = meshes.Get(rigBox, frame);
    if (!box) return;
    for (CharacterRig* rig : world.rigs()) {
        const int layer = rig->gameObject().layer();
        if (!(cam.cullingMask & LayerMask::Bit(layer))) continue;
        const Transform& t = rig->transform();
        Matrix4x4 model = t.localToWorldMatrix();
        // A rig brings no bounds here, so a box is derived from its height: height 1.8 at scale 2
        // gives h = 3.6, centred 1.8 above the rig's position.
        float h = rig->height * t.lossyScale().y;
        Bounds b(t.position() + Vector3(0, h * 0.5f, 0), Vector3(h, h * 1.2f, h));
        if (!forShadow) {
            if (!BoxVisible(planes, b)) {
                ++stats.renderersCulled;
                continue;
            }
            float limit = cam.layerCullDistances[static_cast<size_t>(layer)];
            float dist = Vector3::Distance(camPos, b.ClosestPoint(camPos));
            if (limit > 0 && dist > limit) {
                ++stats.renderersCulled;
                continue;
            }
        } else if (Vector3::Distance(camPos, b.center) > QualitySettings::shadowDistance() + h) {
            continue;
        }
        float dist = Vector3::Distance(camPos, b.center);
        // Posing comes after the culling tests, so rigs that are skipped cost no pose.
        for (const auto& [m, color] : PoseOf(*rig, model).parts)
            out.push_back(Item{box, 0, rigMaterial.get(), m, color, true, dist});
    }
}

// The first call in an epoch computes the boxes, and later calls return them unchanged, whatever
// `model` they pass. The reference stays valid while other rigs are added, because map entries do
// not move on insertion.
const RigPose& SceneRenderer::Impl::PoseOf(const CharacterRig& rig, const Matrix4x4& model) {
    RigPose& pose = rigPoses[&rig];
    if (pose.epoch == poseEpoch) return pose;
    pose.epoch = poseEpoch;
    pose.parts.clear();
    for (const CharacterRig::Part& p : rig.Pose())
        pose.parts.emplace_back(model * Matrix4x4::TRS(p.position, p.rotation, p.size), p.color);
    return pose;
}

// Keeps one map and gives it new storage when the size differs, so cameras that need the same size
// share it. When it does rebuild, it leaves its framebuffer bound; ShadowPass binds that one
// anyway.
void SceneRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowTex && shadowSize == size) return;
    if (!shadowTex) {
        glGenTextures(1, &shadowTex);
        glGenFramebuffers(1, &shadowFbo);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // 24-bit depth comes as unsigned ints on ES 3.0 (floats only with the 32F format); the
    // desktop takes the same pair.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode makes a lookup return the result of the depth test instead of the depth. With
    // linear filtering, neighbouring results can be blended, which softens the edge of a shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // Depth only. glDrawBuffer is desktop-only; glDrawBuffers is in both.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
}

// Renders the sun's depth map for this camera and stores the values the mesh shader needs. Returns
// false with shadowMode 0 when there is nothing to do: no sun, shadows switched off, an
// orthographic camera or an empty depth range. It changes the framebuffer, viewport, culling and
// depth state, which DrawCamera sets again afterwards.
bool SceneRenderer::Impl::ShadowPass(RenderWorld& world, const Camera& cam, const Vector3& camPos,
                                     const Vector3& camFwd, float aspect) {
    shadowMode = 0;
    if (!sun.light || sun.light->shadows == LightShadows::None) return false;
    if (QualitySettings::shadows() == ShadowQuality::Disable) return false;
    // Maps and minimaps look straight down and do without shadows.
    if (cam.orthographic) return false;
    float near = std::max(cam.nearClipPlane, 0.01f);
    float dist = std::min(QualitySettings::shadowDistance(), cam.farClipPlane);
    if (dist <= near) return false;

    // The cast relies on both enums giving the same resolution the same number.
    ShadowResolution res = sun.light->shadowResolution == LightShadowResolution::FromQualitySettings
                               ? QualitySettings::shadowResolution()
                               : static_cast<ShadowResolution>(static_cast<int>(sun.light->shadowResolution));
    int size = QualitySettings::ShadowMapSize(res);
    // A CPU rasteriser fills and samples every texel itself: past 2048 the map costs more
    // than the rest of the frame, for detail a 1280-pixel view hardly shows.
    if (textures.softwareRasterizer()) size = std::min(size, kSoftwareShadowMapMax);
    EnsureShadowMap(size);

    // A sphere around the view slice [near, shadow distance] keeps the map steady as the view turns.
    float tanY = std::tan(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    float tanX = tanY * aspect;
    float mid = (near + dist) * 0.5f;
    Vector3 centre = camPos + camFwd * mid;
    float radius = 0;
    for (float z : {near, dist})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vector3 local(sx * tanX * z, sy * tanY * z, z);
                Vector3 p = camPos + cam.transform().rotation() * local;
                radius = std::max(radius, Vector3::Distance(p, centre));
            }
    // Whole units absorb small rounding differences between headings, which would otherwise alter
    // the texel size and make edges shimmer.
    radius = std::ceil(radius);

    // An up vector parallel to the view direction defines no rotation, so a nearly vertical sun
    // uses the forward axis instead.
    Quaternion lightRot = Quaternion::LookRotation(sun.direction, std::fabs(sun.direction.y) > 0.99f ? Vector3::forward()
                                                                                                    : Vector3::up());
    // Rotation without translation, so the light's axes stay anchored at the world origin. The
    // snapping below depends on this: a grid that moved with the camera would hold nothing still.
    Matrix4x4 lightToWorld = Matrix4x4::TRS(Vector3::zero(), lightRot, Vector3::one());
    Matrix4x4 worldToLight = lightToWorld.inverse();
    // Snap the centre to whole texels, so edges do not crawl as the camera moves.
    float texelWorld = 2 * radius / static_cast<float>(size);
    Vector3 lc = worldToLight.MultiplyPoint3x4(centre);
    // With radius 152 and a 2048 map a texel spans 304 / 2048 = 0.148 units, so a centre at x = 10
    // moves to 67 texels, about 9.95.
    lc.x = std::floor(lc.x / texelWorld) * texelWorld;
    lc.y = std::floor(lc.y / texelWorld) * texelWorld;
    // Casters up to 300 m towards the sun (tall buildings, hills) still throw shadows in.
    const float behind = 300.0f;
    float zNear = lc.z - radius - behind, zFar = lc.z + radius;
    Matrix4x4 proj = Matrix4x4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, zNear, zFar);
    lightViewProj = proj * worldToLight;

    // Casters are gathered apart from the visible items, since an object outside the view can
    // throw its shadow into it. The camera's culling mask still applies, so a layer hidden from
    // the camera casts nothing.
    casters.clear();
    Placed placed;
    for (Renderer* r : world.renderers()) {
        if (!r->castShadows || !Place(*r, cam, placed)) continue;
        const Bounds& wb = placed.bounds;
        Vector3 c = worldToLight.MultiplyPoint3x4(wb.center);
        float e = wb.extents.magnitude();
        // Tests a sphere around the caster's box against the light's volume. With radius 152 and a
        // sphere of 5, a caster is skipped once its centre is more than 157 from the map's centre
        // on either axis.
        if (std::fabs(c.x - lc.x) > radius + e || std::fabs(c.y - lc.y) > radius + e || c.z - e > zFar ||
            c.z + e < zNear)
            continue;
        const GlMeshCache::Entry* entry = meshes.Get(placed.mesh, frame);
        if (!entry) continue;
        for (int s = 0; s < static_cast<int>(entry->submeshes.size()); ++s) {
            const Material* m = r->MaterialForSubmesh(s).get();
            if (m->transparent() || entry->submeshes[static_cast<size_t>(s)].count == 0) continue;
            // Material is null because the shadow pass writes depth alone; DrawItems must not look
            // at it when shadowPass is set.
            casters.push_back(Item{entry, s, nullptr, placed.model, Color::white(), false, 0});
        }
    }
    GatherRigs(world, cam, camPos, {}, casters, true);
    stats.shadowCasters += static_cast<int>(casters.size());
    stats.shadowMapSize = size;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Thin walls and planes cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do not
    // shadow themselves. It is switched off after the pass, or the camera's own geometry would be
    // shifted too.
    glPolygonOffset(1.5f, 2.0f);
    shadowShader.Use();
    shadowShader.Set("uLightViewProj", lightViewProj);
    DrawItems(casters, shadowShader, batching, true);
    glDisable(GL_POLYGON_OFFSET_FILL);

    bool soft = sun.light->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
    shadowMode = soft ? 2 : 1;
    shadowStrength = Mathf::Clamp01(sun.light->shadowStrength);
    shadowTexel = 1.0f / static_cast<float>(size);
    // Turns a bias counted in half texels into the map's 0 to 1 depth range. A light bias of 1
    // with 0.148-unit texels and a range of 2 * 152 + 300 = 604 gives about 0.00012.
    shadowBias = sun.light->shadowBias * texelWorld * 0.5f / (zFar - zNear);
    shadowNormalOffset = texelWorld * 1.2f;
    shadowFadeEnd = dist;
    // Shadows fade over the last 15 percent: with a distance of 100, from 85 to 100.
    shadowFadeStart = dist * 0.85f;
    return true;
}

// GL 3.3 and ES 3.0 cannot start an instanced draw at a later instance, so the attribute pointers
// are moved instead. Instance 3 starts at byte 240, and its second vector at 256. The pointers are
// stored in the bound vertex array, so the mesh's array must be bound before this call.
void SceneRenderer::Impl::BindInstances(size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = firstInstance * kInstanceFloats * sizeof(float);
    for (unsigned i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kInstanceSlot + i);
        glVertexAttribPointer(kInstanceSlot + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kInstanceSlot + i, 1);
    }
}

// Chooses the smallest program that covers the material and lights: with shadows received, no
// point lights and some smoothness it is 1 + 4 = 5. DrawCamera has already given each variant the
// camera and light values, so switching programs needs just the material's own settings.
void SceneRenderer::Impl::SetMaterial(const Material& m, bool receiveShadows) {
    const int variant = (receiveShadows && shadowMode != 0 ? kVariantShadows : 0) |
                        (pointCount > 0 ? kVariantPoints : 0) | (m.smoothness > 0 ? kVariantSpecular : 0);
    if (meshShader != &meshVariants[variant]) {
        meshShader = &meshVariants[variant];
        meshShader->Use();
    }
    meshShader->Set("uColor", m.color);
    float bias = 0;
    // The lookup may upload and bind a texture itself, so the binding for drawing comes after it.
    // A result of 0 means no texture, and the shader is told not to sample.
    unsigned tex = textures.Texture(m.mainTexture.get(), frame, &bias);
    meshShader->Set("uUseTex", tex ? 1 : 0);
    meshShader->Set("uLodBias", bias);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    meshShader->Set("uUvST", m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    meshShader->Set("uUnlit", m.unlit() ? 1 : 0);
    meshShader->Set("uEmission", Rgb(m.emissionColor));
    meshShader->Set("uSmooth", Mathf::Clamp01(m.smoothness));
    meshShader->Set("uShadowMode", receiveShadows ? shadowMode : 0);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws items; when grouping, consecutive items with the same mesh piece and material become
// one instanced draw (the caller sorted them).
void SceneRenderer::Impl::DrawItems(std::vector<Item>& items, GlShader& shader, bool group, bool shadowPass) {
    if (items.empty()) return;
    if (group) {
        // Materials in queue order, then nearest first (by their nearest piece): covering
        // surfaces go down before what they cover, which the depth test then skips unshaded.
        nearestOfMaterial.clear();
        if (!shadowPass)
            for (const Item& it : items) {
                // Keeps the smallest distance per material. If A has pieces at 5 and 40 and B has
                // one at 10, A goes first as a whole, including its piece at 40.
                auto [pos, fresh] = nearestOfMaterial.emplace(it.material, it.distance);
                if (!fresh) pos->second = std::min(pos->second, it.distance);
            }
        std::sort(items.begin(), items.end(), [this, shadowPass](const Item& a, const Item& b) {
            if (!shadowPass && a.material != b.material) {
                if (a.material->renderQueue != b.material->renderQueue)
                    return a.material->renderQueue < b.material->renderQueue;
                const float na = nearestOfMaterial[a.material], nb = nearestOfMaterial[b.material];
                if (na != nb) return na < nb;
                // Breaks ties between materials with the same queue and distance. Without it their
                // items could mix, which would split the batches and leave the order between
                // materials undecided.
                return a.material < b.material;
            }
            if (!shadowPass && a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.submesh != b.submesh) return a.submesh < b.submesh;
            // Near first inside a batch: hidden pixels then fail the depth test early.
            return a.distance < b.distance;
        });
    }
    // All instances go to the GPU in one upload, in the sorted order. Each batch then reads its
    // own stretch, starting at the index of its first item.
    instanceData.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        float* f = &instanceData[i * kInstanceFloats];
        std::memcpy(f, items[i].model.m, 16 * sizeof(float));
        f[16] = items[i].tint.r;
        f[17] = items[i].tint.g;
        f[18] = items[i].tint.b;
        f[19] = items[i].tint.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    // These start at values that match no item, so the first one sets its material. They are local
    // to the call because another pass may have changed the program or texture in between.
    const Material* current = nullptr;
    int currentReceive = -1;
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        // Extends the batch while mesh piece, material and shadow setting agree. If items 0 to 2
        // match and item 3 does not, the first draw covers three instances and the loop continues
        // at 3.
        if (group)
            while (j < items.size() && items[j].mesh == items[i].mesh && items[j].submesh == items[i].submesh &&
                   (shadowPass || (items[j].material == items[i].material &&
                                   items[j].receiveShadows == items[i].receiveShadows)))
                ++j;
        const Item& it = items[i];
        if (!shadowPass && (it.material != current || static_cast<int>(it.receiveShadows) != currentReceive)) {
            SetMaterial(*it.material, it.receiveShadows);
            current = it.material;
            currentReceive = it.receiveShadows;
        }
        glBindVertexArray(it.mesh->vao);
        BindInstances(i);
        const GlMeshCache::Range& r = it.mesh->submeshes[static_cast<size_t>(it.submesh)];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(r.first) * sizeof(uint32_t)),
                                static_cast<GLsizei>(j - i));
        ++stats.drawCalls;
        // Three indices make a triangle, so 36 indices drawn for 3 instances count as 36
        // triangles. Draw calls and triangles include the shadow pass, instances leave it out.
        stats.triangles += static_cast<int>(r.count / 3 * (j - i));
        if (!shadowPass) stats.instances += static_cast<int>(j - i);
        i = j;
    }
    glBindVertexArray(0);
}

// Sets the fog values of the program passed in, which must be the one in use. Mode 0 is no fog,
// and the fog enum is shifted up by one to make room for it.
void SceneRenderer::Impl::SetFog(GlShader& s, const Vector3& camPos) {
    int mode = 0;
    if (RenderSettings::fog) mode = 1 + static_cast<int>(RenderSettings::fogMode);
    s.Set("uFogMode", mode);
    s.Set("uFogColor", Rgb(RenderSettings::fogColor));
    s.Set("uFogParams", Vector3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity));
    // The mesh program's one formula for every mode (see kMeshFragment); off is a factor of 1.
    constexpr float kLog2e = 1.44269504f;
    // Keeps the division finite when fog starts and ends at the same distance.
    const float range = std::max(RenderSettings::fogEndDistance - RenderSettings::fogStartDistance, 1e-4f);
    const float density = RenderSettings::fogDensity;
    float terms[4] = {1, 0, 0, 0};
    // Linear fog, (end - d) / range, is split into a constant and a slope. With start 50 and end
    // 250 these are 1.25 and 0.005, so the factor is 1 at distance 50 and 0 at 250.
    if (mode == 1) {
        terms[0] = RenderSettings::fogEndDistance / range;
        terms[1] = 1 / range;
    } else if (mode == 2) {
        // exp(-x) equals 2 to the power of -x * log2(e), so the constant is folded into the
        // density here. The squared mode below squares the density too, which leaves the shader to
        // multiply by the squared distance.
        terms[2] = density * kLog2e;
    } else if (mode == 3) {
        terms[3] = density * density * kLog2e;
    }
    s.Set("uFogTerms", terms[0], terms[1], terms[2], terms[3]);
    s.Set("uCamPos", camPos);
}

void SceneRenderer::Impl::DrawSky(const Matrix4x4& viewProj, const Vector3& camPos) {
    // At the far plane, drawn only where no geometry is.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals the far plane, so the test must accept equal values or the sky
    // would fail everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyShader.Use();
    skyShader.Set("uInvViewProj", viewProj.inverse());
    skyShader.Set("uCamPos", camPos);
    skyShader.Set("uTop", Rgb(RenderSettings::skyTopColor));
    skyShader.Set("uHorizon", Rgb(RenderSettings::skyHorizonColor));
    skyShader.Set("uGround", Rgb(RenderSettings::skyGroundColor));
    skyShader.Set("uSunDir", sun.direction);
    skyShader.Set("uSunColor", sun.light ? Rgb(sun.color) : Vector3::zero());
    skyShader.Set("uFog", RenderSettings::fog ? 1 : 0);
    skyShader.Set("uFogColor", Rgb(RenderSettings::fogColor));
    // A core context needs some vertex array bound to draw, even though these three vertices read
    // no attributes.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws each system as camera-facing quads, after the solid geometry. Systems are ordered far to
// near by their transform's position; the particles within a system keep their stored order.
void SceneRenderer::Impl::DrawParticles(RenderWorld& world, const Camera& cam, const Matrix4x4& viewProj,
                                        const Vector3& camPos) {
    std::vector<std::pair<float, ParticleSystem*>> systems;
    for (ParticleSystem* p : world.particleSystems()) {
        if (p->particleCount() == 0) continue;
        if (!(cam.cullingMask & LayerMask::Bit(p->gameObject().layer()))) continue;
        systems.push_back({Vector3::Distance(camPos, p->transform().position()), p});
    }
    if (systems.empty()) return;
    std::stable_sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const Quaternion camRot = cam.transform().rotation();
    const Vector3 right = camRot * Vector3::right(), up = camRot * Vector3::up();
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by geometry but write no depth, so they do not cut holes in one
    // another. The mask goes back on at the end, since later depth clears depend on it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    particleShader.Use();
    particleShader.Set("uViewProj", viewProj);
    SetFog(particleShader, camPos);
    glBindVertexArray(particleVao);
    for (auto& [dist, ps] : systems) {
        particleData.clear();
        const bool local = ps->main.simulationSpace == ParticleSimulationSpace::Local;
        const Transform& t = ps->transform();
        for (const Particle& p : ps->particles()) {
            // Local particles follow their system's transform, while others are already in world
            // space. Only the position is transformed: the quad's size ignores the system's scale.
            Vector3 c = local ? t.TransformPoint(p.position) : p.position;
            Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Two triangles share the diagonal from corner 0 to corner 2. That makes 6 vertices or
            // 54 floats a particle, so 10 particles give 540 floats and a draw of 540 / 9 = 60
            // vertices.
            for (int k : {0, 1, 2, 0, 2, 3})
                particleData.insert(particleData.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                                         p.color.r, p.color.g, p.color.b, p.color.a});
        }
        stats.particles += ps->particleCount();
        const Material* m = ps->material.get();
        bool additive = ps->additive || (m && m->additive());
        particleShader.Set("uAdditive", additive ? 1 : 0);
        particleShader.Set("uTint", m ? m->color : Color::white());
        float bias = 0;
        // A system without a material is drawn untextured with a white tint, so its particles' own
        // colours show.
        unsigned tex = m ? textures.Texture(m->mainTexture.get(), frame, &bias) : 0;
        particleShader.Set("uLodBias", bias);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        particleShader.Set("uUseTex", tex ? 1 : 0);
        // Additive colours arrive premultiplied by alpha.
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleData.size() / 9));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Renders one camera into its part of a target. The sun has to be found before the shadow pass and
// the uniforms that use it, and the framebuffer is bound after the shadow pass because that pass
// binds its own.
void SceneRenderer::Impl::DrawCamera(RenderWorld& world, Camera& cam, int targetW, int targetH, unsigned fbo) {
    ++stats.cameras;
    // The camera's rect is in fractions of the target: x 0.5 and width 0.5 on 1280 pixels give a
    // viewport from 640 that is 640 wide. Sizes stay at 1 or more, so the aspect never divides by
    // zero.
    int vx = static_cast<int>(std::lround(cam.rect.x * targetW));
    int vy = static_cast<int>(std::lround(cam.rect.y * targetH));
    int vw = std::max(1, static_cast<int>(std::lround(cam.rect.width * targetW)));
    int vh = std::max(1, static_cast<int>(std::lround(cam.rect.height * targetH)));
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const Transform& ct = cam.transform();
    const Vector3 camPos = ct.position();
    const Vector3 camFwd = ct.forward();
    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 proj = ProjectionFor(cam, aspect);
    const Matrix4x4 viewProj = proj * view;
    const auto planes = FrustumPlanes(viewProj);

    FindSun(world);
    Gather(world, cam, camPos, planes);
    bool shadows = ShadowPass(world, cam, camPos, camFwd, aspect);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    // Clears ignore the viewport, so without the scissor this camera would wipe the parts of the
    // target that belong to others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what geometry leaves, after it
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise fronts in the left-handed world stay clockwise on screen
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Up to four point lights, nearest first.
    std::vector<std::pair<float, const Light*>> points;
    // Ranks lights by the distance to the edge of their range, not to their centre: one 30 away
    // with range 25 scores 5 and beats one 10 away with range 2, which scores 8. Lights of every
    // type but directional are treated as points.
    for (const Light* l : world.lights())
        if (l->type != LightType::Directional)
            points.push_back({Vector3::Distance(camPos, l->transform().position()) - l->range, l});
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    pointCount = std::min<int>(4, static_cast<int>(points.size()));
    // Uniforms belong to a program, and SetMaterial may switch to any variant in the middle of a
    // pass, so each one receives the full camera and light state.
    for (GlShader& v : meshVariants) {
        v.Use();
        v.Set("uViewProj", viewProj);
        v.Set("uLightViewProj", lightViewProj);
        v.Set("uSunDir", sun.direction);
        v.Set("uSunColor", Rgb(sun.color));
        v.Set("uAmbient", Rgb(RenderSettings::ambientLight));
        v.Set("uShadowStrength", shadowStrength);
        v.Set("uShadowTexel", shadowTexel);
        v.Set("uShadowBias", shadowBias);
        v.Set("uShadowNormalOffset", shadowNormalOffset);
        v.Set("uShadowFadeStart", shadows ? shadowFadeStart : 1e9f);
        v.Set("uShadowFadeEnd", shadows ? shadowFadeEnd : 2e9f);
        SetFog(v, camPos);
        v.Set("uPointCount", pointCount);
        for (int i = 0; i < pointCount; ++i) {
            const Light* l = points[static_cast<size_t>(i)].second;
            Vector3 p = l->transform().position();
            v.Set(kPointPos[i], p.x, p.y, p.z, l->range);
            v.Set(kPointColor[i], Rgb(l->color * l->intensity));
        }
    }
    // The loop leaves the last variant bound, so the pointer and the bound program are brought
    // back into step before SetMaterial compares them.
    meshShader = &meshVariants[0];
    meshShader->Use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);

    DrawItems(opaque, *meshShader, batching, false);
    // Drawn after the opaque items, so pixels they cover are not shaded twice, and before the
    // transparent ones, which blend over it.
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(viewProj, camPos);
    // DrawSky leaves its own program bound. Without this call SetMaterial could see an unchanged
    // variant, skip Use and set the material on the wrong program.
    meshShader->Use();

    if (!transparent.empty()) {
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        // Depth is tested but not written, so a transparent piece is hidden by solid ones without
        // hiding other transparent pieces.
        glDepthMask(GL_FALSE);
        // One at a time, far to near, so that blending layers correctly.
        for (Item& it : transparent) {
            if (it.material->additive())
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // A list of one with grouping off keeps the far-to-near order, at the price of an
            // upload and a draw per piece.
            std::vector<Item> one{it};
            DrawItems(one, *meshShader, false, false);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glActiveTexture(GL_TEXTURE1);
    // Takes the shadow map off its unit, since the next camera's shadow pass may render into the
    // same texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    DrawParticles(world, cam, viewProj, camPos);
    // Lifts the limit to this camera's rectangle, so later clears and the UI reach the whole
    // target.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace platform
