/*
 * Adds the fire, wreck, crash and water effects to a car and registers the effect prefabs that can
 * be spawned by name. AddCarBodyEffects is the way in for a car: it registers the prefabs first,
 * hangs flames on the car's two fire markers, adds a crash source, then fills in the CarScript
 * settings. The car must already have its Fire1 and Fire2 children and its CarScript, as
 * BuildCarOfShape arranges. The synthesized clips and the burnt material are built once, on first
 * use, and shared by the cars after that.
 */
#include "content/templates/CarEffects.h"

#include <memory>

#include "combat/Explosion.h"
#include "content/GameLayers.h"
#include "content/city/CityLayout.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"

namespace content::templates {

using platform::AudioSynth;
using platform::Color;
using platform::ParticleSystem;
using platform::SceneObject;
using platform::Vector3;

namespace {

// Adds a new system on each call rather than looking for one already there, so call it once per
// object and keep the reference.
ParticleSystem& Particles(SceneObject& o) { return *o.AddComponent<ParticleSystem>(); }

// Flames licking up from the bonnet or the boot, with dark smoke above them.
void Flames(platform::Scene& s, SceneObject& fire) {
    // The flames hang below the fire marker, so they follow the car, and they take over the
    // marker's layer.
    SceneObject& flames = s.CreateObject("Flames", &fire.transform());
    flames.SetLayer(fire.layer());
    ParticleSystem& f = Particles(flames);
    f.main.playOnAwake = true;
    f.main.duration = 1;
    f.main.startLifetime = {0.45f, 0.9f};
    f.main.startSpeed = {1.2f, 2.4f};
    f.main.startSize = {0.5f, 0.95f};
    f.main.startColor = Color(1.0f, 0.55f, 0.12f, 1);
    f.main.startColor2 = Color(1.0f, 0.85f, 0.3f, 1);
    f.main.randomBetweenColors = true;
    // World space leaves flames already emitted behind when the car moves, so a rolling wreck
    // trails fire instead of carrying it rigidly.
    f.main.simulationSpace = platform::ParticleSimulationSpace::World;
    // With lifetimes of 0.45 to 0.9 s, 50 a second keeps roughly 34 flames alive at once. Raising
    // the rate or the lifetime raises that count for both ends of a burning car.
    f.emission.rateOverTime = 50;
    f.shape.angle = 12;
    f.shape.radius = 0.35f;
    f.overLifetime.enabled = true;
    f.overLifetime.endColor = Color(0.9f, 0.2f, 0.05f, 0);
    f.overLifetime.endSize = 0.3f;
    // Overlapping flames add up to a brighter core. The smoke below is left out of this, since
    // adding its near-black colour would hardly show.
    f.additive = true;
    flames.transform().SetLocalRotation(platform::Quaternion::Euler(-90, 0, 0));  // cone up

    SceneObject& smoke = s.CreateObject("Smoke", &flames.transform());
    smoke.SetLayer(fire.layer());
    ParticleSystem& k = Particles(smoke);
    k.main.duration = 1;
    k.main.startLifetime = {1.5f, 2.5f};
    k.main.startSpeed = {1.2f, 2.0f};
    k.main.startSize = {0.6f, 1.1f};
    k.main.startColor = Color(0.12f, 0.11f, 0.1f, 0.7f);
    k.main.simulationSpace = platform::ParticleSimulationSpace::World;
    k.emission.rateOverTime = 12;
    k.shape.angle = 18;
    k.shape.radius = 0.3f;
    k.overLifetime.enabled = true;
    k.overLifetime.endColor = Color(0.3f, 0.3f, 0.3f, 0);
    k.overLifetime.endSize = 3.0f;
    // The parent is turned by -90 degrees about x, so local +z points up here: this lifts the
    // smoke 0.6 above the base of the flames, not forward.
    smoke.transform().SetLocalPosition({0, 0, 0.6f});
    // Off until something switches the object on. The smoke is a child, so this one switch
    // controls both.
    flames.SetActive(false);
}

// One material for all burnt cars: changing it at run time would change the look of each wreck
// that uses it.
std::shared_ptr<platform::Material> Burnt() {
    static auto m = [] {
        auto mat = std::make_shared<platform::Material>("Burnt", Color(0.08f, 0.07f, 0.065f));
        mat->smoothness = 0.05f;
        return mat;
    }();
    return m;
}

// The burst gives the noise and the falling 90 to 30 sweep the low boom. Both inputs are
// temporaries that live until the full expression ends, so the references handed to Mix stay
// valid.
platform::AudioClipPtr BlastClip() {
    static auto clip = AudioSynth::Mix(*AudioSynth::Burst(1.6f, 0.005f, 1.2f, AudioSynth::NoiseColour::Brown, 1.0f, 21),
                                       *AudioSynth::Sweep(90, 30, 1.2f, AudioSynth::Wave::Sine, 0.8f), 1.0f, 0.7f)
                           ->Renamed("Blast");
    return clip;
}

platform::AudioClipPtr CrashClip() {
    static auto clip = AudioSynth::Burst(0.35f, 0.002f, 0.25f, AudioSynth::NoiseColour::Pink, 0.9f, 23)->Renamed("Crash");
    return clip;
}

// Fireball, sound and Explosion sit on the root, the smoke on a child. This prefab is separate
// from the switched-off child, also named "Bomb", that BuildCarOfShape gives a car.
SceneObject& BuildBomb(platform::Scene& s) {
    SceneObject& bomb = s.CreateObject("Bomb");
    bomb.SetLayer(layers::TransparentFX);
    // The fireball: one burst of bright, quickly fading balls.
    ParticleSystem& fire = Particles(bomb);
    fire.main.loop = false;
    fire.main.duration = 0.6f;
    fire.main.startLifetime = {0.5f, 0.9f};
    fire.main.startSpeed = {3.0f, 7.0f};
    fire.main.startSize = {1.2f, 2.4f};
    fire.main.startColor = Color(1.0f, 0.7f, 0.25f, 1);
    fire.main.startColor2 = Color(1.0f, 0.4f, 0.1f, 1);
    fire.main.randomBetweenColors = true;
    fire.main.simulationSpace = platform::ParticleSimulationSpace::World;
    // No steady stream: the 40 balls of the burst at time 0 are all there is.
    fire.emission.rateOverTime = 0;
    fire.emission.bursts = {{0, 40}};
    fire.shape.shape = platform::ParticleShape::Sphere;
    fire.shape.radius = 0.8f;
    fire.overLifetime.enabled = true;
    fire.overLifetime.endColor = Color(0.6f, 0.1f, 0.02f, 0);
    fire.overLifetime.endSize = 2.0f;
    fire.additive = true;
    // Then a column of black smoke.
    SceneObject& smoke = s.CreateObject("BombSmoke", &bomb.transform());
    smoke.SetLayer(layers::TransparentFX);
    ParticleSystem& k = Particles(smoke);
    k.main.loop = false;
    k.main.duration = 1.0f;
    // The smoke starts just after the flash. The fireball is gone by about 0.9 s, but the last
    // puffs can live until 0.1 + 2.8 = 2.9 s, so removing the object sooner cuts the column short.
    k.main.startDelay = 0.1f;
    k.main.startLifetime = {1.5f, 2.8f};
    k.main.startSpeed = {2.0f, 4.0f};
    k.main.startSize = {1.5f, 2.5f};
    k.main.startColor = Color(0.1f, 0.09f, 0.08f, 0.85f);
    k.main.simulationSpace = platform::ParticleSimulationSpace::World;
    k.emission.rateOverTime = 0;
    k.emission.bursts = {{0, 25}};
    k.shape.shape = platform::ParticleShape::Sphere;
    k.shape.radius = 1.0f;
    k.overLifetime.enabled = true;
    k.overLifetime.endColor = Color(0.25f, 0.25f, 0.25f, 0);
    k.overLifetime.endSize = 2.5f;
    auto* boom = bomb.AddComponent<platform::AudioSource>();
    boom->SetClip(BlastClip());
    boom->SetSpatialBlend(1);
    // The blast carries much farther than the crash (4 to 60) and the knock (3 to 50).
    boom->SetMinDistance(8);
    boom->SetMaxDistance(150);
    boom->SetVolume(1);
    boom->SetPlayOnAwake(true);
    bomb.AddComponent<Explosion>();
    return bomb;
}

// Water thrown up by a wheel (white) or sand by a wheel on the beach (beige), one short stream.
SceneObject& BuildSpray(platform::Scene& s, const char* name, Color colour, float size) {
    SceneObject& o = s.CreateObject(name);
    o.SetLayer(layers::TransparentFX);
    ParticleSystem& p = Particles(o);
    // Does not start by itself: whoever holds the copy has to play it.
    p.main.playOnAwake = false;
    p.main.duration = 1;
    p.main.startLifetime = {0.4f, 0.7f};
    p.main.startSpeed = {2.0f, 4.0f};
    // The size given is the upper limit: 0.5 for water yields drops of 0.3 to 0.5.
    p.main.startSize = {size * 0.6f, size};
    p.main.startColor = colour;
    p.main.gravityModifier = 0.8f;
    p.main.simulationSpace = platform::ParticleSimulationSpace::World;
    p.emission.rateOverTime = 30;
    p.shape.angle = 25;
    p.shape.radius = 0.2f;
    p.overLifetime.enabled = true;
    // Same colour with zero alpha, so the spray fades out without shifting its tint.
    p.overLifetime.endColor = Color(colour.r, colour.g, colour.b, 0);
    // Backwards and up from the wheel (the copy faces back along the car).
    o.transform().SetLocalRotation(platform::Quaternion::Euler(-30, 0, 0));
    return o;
}

// The knock of a driven vehicle against something: a short low thud. Off as a template; the
// copy plays as it is switched on.
SceneObject& BuildVehicleHit(platform::Scene& s) {
    static const platform::AudioClipPtr thud =
        AudioSynth::Mix(*AudioSynth::Burst(0.35f, 0.002f, 0.12f, AudioSynth::NoiseColour::Brown, 0.9f, 23),
                        *AudioSynth::Envelope(*AudioSynth::Tone(70, 0.25f, AudioSynth::Wave::Sine, 0.7f), 0.002f, 0.2f))
            ->Renamed("VehicleHit");
    SceneObject& o = s.CreateObject(kVehicleHitPrefab);
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetClip(thud);
    a->SetPlayOnAwake(true);
    a->SetSpatialBlend(1);
    a->SetMinDistance(3);
    a->SetMaxDistance(50);
    o.SetActive(false);
    return o;
}

}  // namespace

void RegisterCarEffects() {
    // Each name is checked on its own, so repeated calls, one per car built, are harmless and a
    // prefab already registered under a name is kept.
    if (!platform::Prefab::Exists("Bomb")) platform::Prefab::Register("Bomb", BuildBomb);
    if (!platform::Prefab::Exists(kVehicleHitPrefab)) platform::Prefab::Register(kVehicleHitPrefab, BuildVehicleHit);
    if (!platform::Prefab::Exists("OceanHit"))
        platform::Prefab::Register("OceanHit", [](platform::Scene& s) -> SceneObject& {
            // The lambda fixes the name, colour and size, because a registered builder receives
            // only the scene.
            return BuildSpray(s, "OceanHit", Color(0.92f, 0.96f, 1.0f, 0.8f), 0.5f);
        });
    if (!platform::Prefab::Exists("OceanTerrainHit"))
        platform::Prefab::Register("OceanTerrainHit", [](platform::Scene& s) -> SceneObject& {
            return BuildSpray(s, "OceanTerrainHit", Color(0.8f, 0.72f, 0.55f, 0.7f), 0.4f);
        });
}

void AddCarBodyEffects(SceneObject& car) {
    RegisterCarEffects();
    platform::Scene& s = car.scene();
    for (const char* name : {"Fire1", "Fire2"})
        if (platform::Transform* t = car.transform().Find(name)) Flames(s, t->gameObject());
    auto* crash = car.AddComponent<platform::AudioSource>();
    crash->SetClip(CrashClip());
    crash->SetSpatialBlend(1);
    crash->SetMinDistance(4);
    crash->SetMaxDistance(60);
    crash->SetPlayOnAwake(false);
    // Stays silent until the source is enabled and played.
    crash->SetEnabled(false);
    auto* body = car.GetComponent<CarScript>();
    // A car without a CarScript still keeps the flames and the crash source added above.
    if (!body) return;
    body->ExplosionMaterial = Burnt();
    // These strings must match the names used in RegisterCarEffects.
    body->OceanHit = "OceanHit";
    body->OceanTerrainHit = "OceanTerrainHit";
    body->OceanPosY = city::kSeaLevel;
    body->BuoyancyForce = 1.0f;
    using namespace layers;
    // Despite its name, this mask takes in the Player layer too.
    body->NPCMask = Bit(Pedestrians) | Bit(Enemy) | Bit(GangMember) | Bit(Player);
    body->Buildings = Bit(Environment) | Bit(Terrain) | Bit(PlayerCharacter) | Bit(DrivenVehicle);
}

}  // namespace content::templates
