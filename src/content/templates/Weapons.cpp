#include "content/templates/Weapons.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "combat/GangCamera.h"
#include "combat/PracticeTarget.h"
#include "combat/RifleScript.h"
#include "combat/WeaponTable.h"
#include "content/GameLayers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace content::templates {

using namespace platform;

namespace {

// The grips hang from the figure (origin at the hips) where the right hand is: the aiming
// grip where the arm points at the target, the reload grip where it hangs at rest. The pose
// tables are in tenths of a metre, so both grips scale by 0.1 and each model by 10 back.
constexpr float kGripScale = 0.1f;
const Vector3 kAimGripPos{0.16f, 0.5f, 0.17f};
const Vector3 kReloadGripPos{0.295f, 0.083f, -0.037f};
const Vector3 kReloadGripEuler{120, 0, 0};  // the hanging hand holds the pistol pointing forward and down

std::shared_ptr<Material> Mat(const char* name, Color c, float smooth = 0.4f) {
    auto m = std::make_shared<Material>(name, c);
    m->smoothness = smooth;
    return m;
}
const Color kSteel{0.13f, 0.13f, 0.14f, 1};
const Color kBlack{0.06f, 0.06f, 0.07f, 1};
const Color kWood{0.46f, 0.27f, 0.12f, 1};
const Color kOlive{0.27f, 0.31f, 0.2f, 1};
const Color kChrome{0.7f, 0.72f, 0.75f, 1};

struct ModelBuilder {
    Scene& scene;
    Transform& model;
    void Box(const char* name, Vector3 pos, Vector3 size, Color c, Vector3 euler = {}) {
        SceneObject& o = Primitives::CreateObject(scene, PrimitiveType::Box, name, Mat(name, c), &model);
        o.transform().SetLocalPosition(pos);
        o.transform().SetLocalEulerAngles(euler);
        o.transform().SetLocalScale(size);
    }
    // A tube along z from z0 to z1.
    void Tube(const char* name, Vector3 start, float length, float diameter, Color c) {
        SceneObject& o = Primitives::CreateObject(scene, PrimitiveType::Cylinder, name, Mat(name, c, 0.6f), &model);
        o.transform().SetLocalPosition(start + Vector3(0, 0, length * 0.5f));
        o.transform().SetLocalEulerAngles({90, 0, 0});
        o.transform().SetLocalScale({diameter, length * 0.5f, diameter});
    }
};

// Each model in metres: the right hand's grip at the origin, the barrel along +z. Returns the
// muzzle and the left hand's place.
struct ModelPoints {
    Vector3 muzzle, left;
};

ModelPoints BuildModel(int index, ModelBuilder& b) {
    switch (index) {
        case 0:  // pistol: slide over a slanted grip
            b.Box("Grip", {0, -0.045f, -0.01f}, {0.03f, 0.11f, 0.04f}, kBlack, {-15, 0, 0});
            b.Box("Slide", {0, 0.025f, 0.05f}, {0.032f, 0.035f, 0.19f}, kSteel);
            b.Box("Guard", {0, -0.012f, 0.04f}, {0.01f, 0.02f, 0.05f}, kBlack);
            return {{0, 0.025f, 0.15f}, {-0.035f, -0.05f, 0.0f}};
        case 1:  // M10: a square box with the magazine in the grip
            b.Box("Body", {0, 0.02f, 0.05f}, {0.05f, 0.08f, 0.24f}, kBlack);
            b.Box("Magazine", {0, -0.08f, 0}, {0.032f, 0.16f, 0.04f}, kSteel);
            b.Tube("Barrel", {0, 0.035f, 0.17f}, 0.08f, 0.025f, kSteel);
            return {{0, 0.035f, 0.25f}, {0, -0.01f, 0.14f}};
        case 2:  // UMG: longer body, folding stock, magazine ahead of the grip
            b.Box("Body", {0, 0.03f, 0.07f}, {0.05f, 0.07f, 0.34f}, kSteel);
            b.Box("Grip", {0, -0.04f, 0}, {0.03f, 0.09f, 0.04f}, kBlack, {-12, 0, 0});
            b.Box("Magazine", {0, -0.06f, 0.09f}, {0.028f, 0.13f, 0.04f}, kBlack, {10, 0, 0});
            b.Box("Stock", {0, 0.03f, -0.16f}, {0.02f, 0.05f, 0.14f}, kBlack);
            b.Tube("Barrel", {0, 0.04f, 0.24f}, 0.08f, 0.022f, kSteel);
            return {{0, 0.04f, 0.32f}, {0, -0.04f, 0.09f}};
        case 3:  // BM4 shotgun: long barrel, pump under it, wooden stock
            b.Tube("Barrel", {0, 0.05f, 0.05f}, 0.62f, 0.035f, kSteel);
            b.Tube("Tube", {0, 0.012f, 0.1f}, 0.5f, 0.03f, kSteel);
            b.Box("Pump", {0, 0.012f, 0.38f}, {0.055f, 0.05f, 0.16f}, kWood);
            b.Box("Receiver", {0, 0.03f, 0.0f}, {0.05f, 0.08f, 0.16f}, kBlack);
            b.Box("Grip", {0, -0.04f, -0.02f}, {0.035f, 0.09f, 0.045f}, kWood, {-20, 0, 0});
            b.Box("Stock", {0, 0.0f, -0.26f}, {0.045f, 0.11f, 0.32f}, kWood, {-6, 0, 0});
            return {{0, 0.05f, 0.67f}, {0, 0.0f, 0.38f}};
        case 4:  // M500 revolver: big drum and a long barrel
            b.Box("Grip", {0, -0.05f, -0.02f}, {0.035f, 0.12f, 0.045f}, kWood, {-15, 0, 0});
            b.Box("Frame", {0, 0.02f, 0.02f}, {0.035f, 0.05f, 0.1f}, kChrome);
            b.Tube("Drum", {0, 0.02f, -0.01f}, 0.07f, 0.065f, kChrome);
            b.Tube("Barrel", {0, 0.035f, 0.06f}, 0.22f, 0.028f, kChrome);
            b.Box("Rib", {0, 0.055f, 0.16f}, {0.012f, 0.015f, 0.2f}, kChrome);
            return {{0, 0.035f, 0.28f}, {-0.035f, -0.055f, 0.0f}};
        case 5:  // M4: black rifle with a carry handle and straight magazine
            b.Box("Receiver", {0, 0.04f, 0.05f}, {0.05f, 0.08f, 0.3f}, kBlack);
            b.Box("Handguard", {0, 0.04f, 0.3f}, {0.055f, 0.06f, 0.22f}, kBlack);
            b.Tube("Barrel", {0, 0.045f, 0.4f}, 0.18f, 0.018f, kSteel);
            b.Box("Handle", {0, 0.1f, 0.06f}, {0.02f, 0.03f, 0.14f}, kBlack);
            b.Box("Magazine", {0, -0.05f, 0.1f}, {0.03f, 0.14f, 0.05f}, kSteel, {8, 0, 0});
            b.Box("Grip", {0, -0.04f, -0.01f}, {0.03f, 0.09f, 0.04f}, kBlack, {-18, 0, 0});
            b.Box("Stock", {0, 0.03f, -0.2f}, {0.045f, 0.08f, 0.24f}, kBlack);
            return {{0, 0.045f, 0.58f}, {0, 0.01f, 0.3f}};
        case 6:  // AK: wooden furniture and the curved magazine
            b.Box("Receiver", {0, 0.04f, 0.06f}, {0.05f, 0.07f, 0.3f}, kSteel);
            b.Box("Handguard", {0, 0.035f, 0.3f}, {0.055f, 0.055f, 0.2f}, kWood);
            b.Tube("Barrel", {0, 0.05f, 0.38f}, 0.22f, 0.018f, kSteel);
            b.Tube("GasTube", {0, 0.075f, 0.22f}, 0.2f, 0.016f, kSteel);
            b.Box("Magazine", {0, -0.05f, 0.12f}, {0.03f, 0.1f, 0.05f}, kSteel, {10, 0, 0});
            b.Box("MagazineTip", {0, -0.13f, 0.16f}, {0.03f, 0.08f, 0.05f}, kSteel, {35, 0, 0});
            b.Box("Grip", {0, -0.04f, -0.01f}, {0.03f, 0.09f, 0.04f}, kWood, {-18, 0, 0});
            b.Box("Stock", {0, 0.0f, -0.22f}, {0.045f, 0.09f, 0.26f}, kWood, {-8, 0, 0});
            return {{0, 0.05f, 0.6f}, {0, 0.0f, 0.3f}};
        case 7:  // M700: bolt rifle, long wooden stock, scope
            b.Box("Stock", {0, 0.0f, 0.05f}, {0.05f, 0.07f, 0.75f}, kWood);
            b.Box("Butt", {0, -0.03f, -0.28f}, {0.045f, 0.12f, 0.2f}, kWood, {-6, 0, 0});
            b.Tube("Barrel", {0, 0.045f, 0.2f}, 0.5f, 0.022f, kSteel);
            b.Tube("Scope", {0, 0.1f, -0.05f}, 0.3f, 0.045f, kBlack);
            b.Box("Mount", {0, 0.07f, 0.05f}, {0.02f, 0.03f, 0.12f}, kBlack);
            return {{0, 0.045f, 0.7f}, {0, -0.01f, 0.3f}};
        case 8:  // SDV: long thin scoped rifle, olive, with a box magazine and open stock
            b.Box("Body", {0, 0.03f, 0.1f}, {0.045f, 0.07f, 0.55f}, kOlive);
            b.Tube("Barrel", {0, 0.04f, 0.35f}, 0.5f, 0.02f, kSteel);
            b.Tube("Scope", {0, 0.1f, -0.02f}, 0.32f, 0.05f, kBlack);
            b.Box("Magazine", {0, -0.05f, 0.08f}, {0.03f, 0.09f, 0.06f}, kBlack);
            b.Box("StockTop", {0, 0.03f, -0.27f}, {0.03f, 0.025f, 0.22f}, kOlive);
            b.Box("StockBottom", {0, -0.05f, -0.28f}, {0.03f, 0.025f, 0.2f}, kOlive, {-12, 0, 0});
            b.Box("ButtPlate", {0, -0.01f, -0.38f}, {0.035f, 0.12f, 0.03f}, kBlack);
            return {{0, 0.04f, 0.85f}, {0, 0.0f, 0.32f}};
        default:  // M82: heavy rifle with a muzzle brake, a big scope and a bipod
            b.Box("Receiver", {0, 0.04f, 0.1f}, {0.07f, 0.1f, 0.6f}, kBlack);
            b.Tube("Barrel", {0, 0.05f, 0.4f}, 0.55f, 0.035f, kSteel);
            b.Box("Brake", {0, 0.05f, 0.97f}, {0.07f, 0.045f, 0.08f}, kBlack);
            b.Tube("Scope", {0, 0.13f, -0.05f}, 0.36f, 0.06f, kBlack);
            b.Box("Magazine", {0, -0.05f, 0.12f}, {0.045f, 0.1f, 0.08f}, kBlack);
            b.Box("Stock", {0, 0.02f, -0.3f}, {0.05f, 0.1f, 0.28f}, kBlack);
            b.Box("BipodL", {-0.03f, -0.09f, 0.6f}, {0.012f, 0.2f, 0.012f}, kSteel, {0, 0, 15});
            b.Box("BipodR", {0.03f, -0.09f, 0.6f}, {0.012f, 0.2f, 0.012f}, kSteel, {0, 0, -15});
            return {{0, 0.05f, 1.02f}, {0, 0.0f, 0.4f}};
    }
}

// Fire sound: a noise crack with a low thump; heavier weapons lower and longer.
AudioClipPtr FireClip(int index) {
    struct Shape {
        float seconds, decay, thump;
        AudioSynth::NoiseColour colour;
    };
    static const Shape shapes[weapons::kCount] = {
        {0.25f, 0.06f, 180, AudioSynth::NoiseColour::White}, {0.12f, 0.03f, 220, AudioSynth::NoiseColour::White},
        {0.14f, 0.035f, 200, AudioSynth::NoiseColour::White}, {0.5f, 0.16f, 80, AudioSynth::NoiseColour::Brown},
        {0.45f, 0.13f, 95, AudioSynth::NoiseColour::Pink},    {0.18f, 0.045f, 150, AudioSynth::NoiseColour::Pink},
        {0.2f, 0.05f, 130, AudioSynth::NoiseColour::Pink},    {0.6f, 0.18f, 90, AudioSynth::NoiseColour::Pink},
        {0.65f, 0.2f, 75, AudioSynth::NoiseColour::Brown},    {0.8f, 0.26f, 60, AudioSynth::NoiseColour::Brown},
    };
    const Shape& s = shapes[index];
    auto crack = AudioSynth::Burst(s.seconds, 0.001f, s.decay, s.colour, 0.9f, static_cast<uint32_t>(31 + index));
    auto thump = AudioSynth::Envelope(*AudioSynth::Sweep(s.thump, s.thump * 0.4f, s.seconds, AudioSynth::Wave::Sine, 0.8f),
                                      0.001f, s.seconds * 0.8f);
    return AudioSynth::Mix(*crack, *thump, 1.0f, 0.7f);
}

// Reload: the magazine out, a pause, the magazine in and the slide.
AudioClipPtr ReloadClipSound(int index) {
    auto click = [index](float f) {
        return AudioSynth::Envelope(*AudioSynth::Tone(f + 40.0f * static_cast<float>(index), 0.03f, AudioSynth::Wave::Square, 0.35f),
                                    0.001f, 0.025f);
    };
    auto a = AudioSynth::Concat(*click(900), *AudioSynth::Silence(0.5f));
    auto b = AudioSynth::Concat(*click(700), *AudioSynth::Silence(0.25f));
    return AudioSynth::Concat(*AudioSynth::Concat(*a, *b), *click(1300));
}

AudioSource& Source(SceneObject& o, AudioClipPtr clip) {
    AudioSource& s = *o.AddComponent<AudioSource>();
    s.SetClip(std::move(clip));
    s.SetPlayOnAwake(false);
    s.SetSpatialBlend(1);
    s.SetMinDistance(2);
    s.SetMaxDistance(120);
    return s;
}

// A short bright burst at the muzzle, played once per shot.
void AddFlash(Scene& scene, Transform& parent, Vector3 at, float size) {
    SceneObject& flash = scene.CreateObject("Flash", &parent);
    flash.transform().SetLocalPosition(at);
    ParticleSystem& p = *flash.AddComponent<ParticleSystem>();
    p.main.duration = 0.05f;
    p.main.loop = false;
    p.main.playOnAwake = false;
    p.main.startLifetime = {0.04f, 0.07f};
    p.main.startSpeed = {0.5f, 1.5f};
    p.main.startSize = {size * 0.6f, size};
    p.main.startColor = Color{1, 0.85f, 0.4f, 1};
    p.main.simulationSpace = ParticleSimulationSpace::World;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 6}};
    p.shape.angle = 12;
    p.shape.radius = 0.01f;
    p.additive = true;
}

SceneObject& BuildWeapon(Scene& scene, int index, Transform& grip) {
    const auto& spec = weapons::kWeapons[static_cast<size_t>(index)];
    SceneObject& w = scene.CreateObject(spec.object, &grip);
    w.SetTag("Weapon");
    w.SetLayer(layers::PlayerCharacter);
    // The model is turned so that the aiming pose points the barrel where the player aims.
    const Quaternion modelRot = Quaternion::Inverse(Quaternion::Euler(weapons::kAimPose[static_cast<size_t>(index)].euler));
    SceneObject& model = scene.CreateObject("Model", &w.transform());
    model.transform().SetLocalRotation(modelRot);
    model.transform().SetLocalScale(Vector3::one() / kGripScale);
    ModelBuilder b{scene, model.transform()};
    ModelPoints pts = BuildModel(index, b);
    // Points of the model in the weapon's own units.
    auto local = [&](Vector3 p) { return modelRot * (p / kGripScale); };
    const float flashSize = index >= 3 ? 0.12f : 0.07f;
    if (index == 0)
        AddFlash(scene, model.transform(), pts.muzzle, flashSize);  // the pistol's sits under its first child
    else
        AddFlash(scene, w.transform(), local(pts.muzzle), flashSize);
    SceneObject& right = scene.CreateObject(spec.right, &w.transform());
    right.transform().SetLocalPosition(local({0, -0.03f, 0}));
    SceneObject& left = scene.CreateObject(spec.left, &w.transform());
    left.transform().SetLocalPosition(local(pts.left));

    Source(w, FireClip(index));
    SceneObject& reload = scene.CreateObject("ReloadAudio", &w.transform());
    Source(reload, ReloadClipSound(index));
    BoxCollider& box = *w.AddComponent<BoxCollider>();
    box.SetSize(Vector3(0.06f, 0.12f, 0.5f) / kGripScale);
    box.SetEnabled(false);
    return w;
}

}  // namespace

void RegisterWeaponEffects() {
    if (!Prefab::Exists("BulletHit"))
        Prefab::Register("BulletHit", [](Scene& s) -> SceneObject& {
            // A dark round hole on the surface: a thin disc whose forward points into it.
            SceneObject& hole = s.CreateObject("BulletHit");
            SceneObject& disc = Primitives::CreateObject(s, PrimitiveType::Cylinder, "Hole",
                                                         Mat("BulletHole", Color{0.05f, 0.04f, 0.04f, 1}, 0.1f),
                                                         &hole.transform());
            disc.transform().SetLocalEulerAngles({90, 0, 0});
            disc.transform().SetLocalPosition({0, 0, -0.004f});
            disc.transform().SetLocalScale({0.06f, 0.003f, 0.06f});
            return hole;
        });
    if (!Prefab::Exists("HitAudio"))
        Prefab::Register("HitAudio", [](Scene& s) -> SceneObject& {
            SceneObject& o = s.CreateObject("HitAudio");
            AudioSource& a = Source(o, AudioSynth::Envelope(*AudioSynth::Mix(*AudioSynth::Tone(2300, 0.25f, AudioSynth::Wave::Triangle, 0.5f),
                                                                              *AudioSynth::Tone(3400, 0.25f, AudioSynth::Wave::Sine, 0.3f)),
                                                            0.001f, 0.2f));
            a.SetEnabled(false);
            return o;
        });
    if (!Prefab::Exists("Sparks"))
        Prefab::Register("Sparks", [](Scene& s) -> SceneObject& {
            SceneObject& o = s.CreateObject("Sparks");
            ParticleSystem& p = *o.AddComponent<ParticleSystem>();
            p.main.duration = 0.1f;
            p.main.loop = false;
            p.main.startLifetime = {0.1f, 0.3f};
            p.main.startSpeed = {2, 5};
            p.main.startSize = {0.02f, 0.05f};
            p.main.startColor = Color{1, 0.8f, 0.3f, 1};
            p.main.gravityModifier = 1;
            p.main.simulationSpace = ParticleSimulationSpace::World;
            p.emission.rateOverTime = 0;
            p.emission.bursts = {{0, 14}};
            p.shape.shape = ParticleShape::Sphere;
            p.shape.radius = 0.02f;
            p.additive = true;
            return o;
        });
}

void BuildPlayerWeapons(Scene& scene, SceneObject& player) {
    RegisterWeaponEffects();
    Transform* figure = player.transform().Find("PlayerModel");
    Transform& holder = figure ? *figure : player.transform();

    SceneObject& aimGrip = scene.CreateObject("AimGrip", &holder);
    aimGrip.transform().SetLocalPosition(kAimGripPos);
    aimGrip.transform().SetLocalScale(Vector3::one() * kGripScale);
    SceneObject& reloadGrip = scene.CreateObject("ReloadGrip", &holder);
    reloadGrip.transform().SetLocalPosition(kReloadGripPos);
    reloadGrip.transform().SetLocalEulerAngles(kReloadGripEuler);
    reloadGrip.transform().SetLocalScale(Vector3::one() * kGripScale);
    scene.CreateObject("ReloadGP", &reloadGrip.transform());

    // All ten start under the aiming grip; the start-up moves the one-handed ones as it poses them.
    for (int i = 0; i < weapons::kCount; ++i) BuildWeapon(scene, i, aimGrip.transform());

    // The magazine in the left hand during a reload.
    SceneObject& clip = Primitives::CreateObject(scene, PrimitiveType::Box, "ReloadClip", Mat("ReloadClip", kSteel),
                                                 &holder);
    clip.transform().SetLocalPosition({-0.2f, 0.05f, 0.25f});
    clip.transform().SetLocalScale({0.03f, 0.13f, 0.05f});

    // Where the head looks while aiming: ahead along the aim.
    SceneObject& look = scene.CreateObject("LookObj", &holder);
    look.transform().SetLocalPosition({0, 0.6f, 10});
}

namespace {

void SetLayerDeep(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (Transform* c : o.transform().children()) SetLayerDeep(c->gameObject(), layer);
}

// Half extents in the model's frame of its parts (boxes and z-tubes), ignoring small tilts.
void ModelBounds(Transform& model, Vector3& lo, Vector3& hi) {
    lo = Vector3(1e9f, 1e9f, 1e9f);
    hi = Vector3(-1e9f, -1e9f, -1e9f);
    for (Transform* c : model.children()) {
        const Vector3 p = c->localPosition();
        const Vector3 sc = c->localScale();
        const bool tube = std::abs(c->localEulerAngles().x - 90) < 1;
        const Vector3 half = tube ? Vector3(sc.x * 0.5f, sc.z * 0.5f, sc.y) : sc * 0.5f;
        lo = Vector3(std::min(lo.x, p.x - half.x), std::min(lo.y, p.y - half.y), std::min(lo.z, p.z - half.z));
        hi = Vector3(std::max(hi.x, p.x + half.x), std::max(hi.y, p.y + half.y), std::max(hi.z, p.z + half.z));
    }
}

}  // namespace

SceneObject& BuildWeaponModel(Scene& scene, int index, Transform& parent) {
    SceneObject& model = scene.CreateObject(std::string("Model") + weapons::kWeapons[static_cast<size_t>(index)].object, &parent);
    ModelBuilder b{scene, model.transform()};
    BuildModel(index, b);
    return model;
}

std::vector<Camera*> BuildWeaponStudio(Scene& scene) {
    // Far out beyond the sea and below it: no game camera sees this far.
    const Vector3 origin{6000, -400, 6000};
    constexpr float kSpacing = 20;  // metres between the weapons' stands
    constexpr int kPictureWidth = 512, kPictureHeight = 256;
    const float aspect = static_cast<float>(kPictureWidth) / kPictureHeight;
    SceneObject& studio = scene.CreateObject("WeaponStudio");
    studio.transform().SetPosition(origin);
    std::vector<Camera*> cameras;
    for (int i = 0; i < weapons::kCount; ++i) {
        SceneObject& stand = scene.CreateObject(std::string("WeaponStand") + weapons::kWeapons[static_cast<size_t>(i)].object,
                                                &studio.transform());
        stand.transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0, 0});
        SceneObject& model = scene.CreateObject("Model", &stand.transform());
        ModelBuilder b{scene, model.transform()};
        BuildModel(i, b);
        SetLayerDeep(stand, layers::WeaponStudio);
        Vector3 lo, hi;
        ModelBounds(model.transform(), lo, hi);
        const Vector3 centre = (lo + hi) * 0.5f;
        const Vector3 size = hi - lo;

        // From the weapon's right side, a little above and ahead, muzzle to the right of the picture.
        SceneObject& cam = scene.CreateObject("WeaponPictureCamera" + std::to_string(i + 1), &stand.transform());
        const Quaternion look = Quaternion::Euler(16, -72, 0);
        cam.transform().SetLocalRotation(look);
        cam.transform().SetLocalPosition(centre - (look * Vector3::forward()) * 3.0f);
        Camera& c = *cam.AddComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = std::max(size.y * 0.5f + 0.03f, (size.z * 0.5f) / aspect) * 1.18f;
        c.nearClipPlane = 0.5f;
        c.farClipPlane = 6;
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color{0.58f, 0.63f, 0.7f, 1};  // light, so the dark steel stands out
        c.cullingMask = layers::Bit(layers::WeaponStudio);
        c.depth = -10;
        c.targetTexture = std::make_shared<RenderTexture>(kPictureWidth, kPictureHeight);
        c.SetEnabled(false);
        stand.SetActive(false);  // live only while its store picture shows
        cameras.push_back(&c);
    }
    return cameras;
}

void BuildRifleCamera(Scene& scene) {
    SceneObject& cam = scene.CreateObject("RifleCamera");
    Camera& c = *cam.AddComponent<Camera>();
    c.fieldOfView = 55;
    c.nearClipPlane = 0.05f;
    c.depth = 1;
    c.backgroundColor = Color{0.64f, 0.76f, 0.90f, 1};
    c.clearFlags = CameraClearFlags::SolidColor;
    // The shooter and the rifle in his hands would block the view beside the lens.
    c.cullingMask = LayerMask::Everything & ~LayerMask::Bit(layers::PlayerCharacter);
    c.SetEnabled(false);
}

// Boards on posts near the start, each a ring of three scoring faces, so that shots can be
// tried before there is anyone to shoot at.
void BuildPracticeTargets(Scene& scene, const std::vector<Vector3>& feet, float yawDeg) {
    RegisterWeaponEffects();
    int n = 0;
    for (const Vector3& p : feet) {
        SceneObject& t = scene.CreateObject("PracticeTarget" + std::to_string(++n));
        t.AddComponent<PracticeTarget>();
        t.transform().SetPosition(p);
        t.transform().SetEulerAngles({0, yawDeg, 0});
        SceneObject& post = Primitives::CreateObject(scene, PrimitiveType::Box, "Post", Mat("TargetPost", kWood),
                                                     &t.transform());
        post.transform().SetLocalPosition({0, 0.6f, 0.05f});
        post.transform().SetLocalScale({0.08f, 1.2f, 0.08f});  // no collider: the board takes the hits
        SceneObject& board = Primitives::CreateObject(scene, PrimitiveType::Box, "Board",
                                                      Mat("TargetBoard", Color{0.92f, 0.9f, 0.84f, 1}), &t.transform());
        board.SetTag("Target");
        board.transform().SetLocalPosition({0, 1.45f, 0});
        board.transform().SetLocalScale({0.9f, 0.9f, 0.04f});
        board.AddComponent<BoxCollider>();
        // Rings drawn just in front of the board (no colliders: the board takes the hits).
        const Color rings[] = {{0.85f, 0.15f, 0.12f, 1}, {0.95f, 0.95f, 0.92f, 1}, {0.85f, 0.15f, 0.12f, 1}};
        const float sizes[] = {0.66f, 0.42f, 0.18f};
        for (int r = 0; r < 3; ++r) {
            SceneObject& ring = Primitives::CreateObject(scene, PrimitiveType::Cylinder, "Ring", Mat("TargetRing", rings[r]),
                                                         &t.transform());
            ring.transform().SetLocalPosition({0, 1.45f, -0.025f - 0.002f * static_cast<float>(r)});
            ring.transform().SetLocalEulerAngles({90, 0, 0});
            ring.transform().SetLocalScale({sizes[r], 0.002f, sizes[r]});
        }
    }
}

}  // namespace content::templates

namespace content::templates {

void ConnectWeapons(Scene& scene, SceneObject& player, SceneObject& camera) {
    auto* scope = player.GetComponent<RifleScript>();
    if (!scope) return;
    auto find = [&](const char* name) -> SceneObject* {
        for (Transform* t : scene.FindObjectsOfType<Transform>(true))
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    };
    scope->PlayerCamera = camera.GetComponent<Camera>();
    if (SceneObject* o = find("RifleCamera")) scope->RifleCamera = o->GetComponent<Camera>();
    scope->Player = &player.transform();
    scope->PlayerController = find("StickArea");
    scope->RifleGUI = find("RifleGUI");
    scope->WeaponButtons = find("WeaponButtons");
    if (SceneObject* o = find("AimTexture")) scope->AimTexture = o->GetComponent<Image>();
    if (SceneObject* o = find("AimButton")) scope->AimButton = o->GetComponent<Button>();
    if (SceneObject* o = find("RifleSlider")) scope->RifleSlider = o->GetComponent<Slider>();

    // The development overview on V and J, over the game canvas.
    auto& overview = *camera.AddComponent<GangCamera>();
    overview.MainCamera = camera.GetComponent<Camera>();
    overview.Canvas1 = find("GameCanvas");
}

}  // namespace content::templates
