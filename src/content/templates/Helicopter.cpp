#include "content/templates/Helicopter.h"

#include <cmath>
#include <memory>

#include "content/GameLayers.h"
#include "combat/MissileScript.h"
#include "content/city/MeshBatch.h"
#include "content/templates/CarEffects.h"
#include "content/templates/VehicleParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/HelicopterControls.h"

namespace content::templates {

using city::MeshBatch;
using platform::Color;
using platform::SceneObject;
using platform::Vector3;

namespace {

namespace parts = content::templates::parts;
using parts::MaterialPtr;
using parts::MeshPtr;

struct HeliLook {
    MeshPtr body, glass, skids, rotor, tailRotor, door, missile;
    MaterialPtr paint, glassMat, metal, missileMat;
    platform::AudioClipPtr engine, crash, landing;
};

// The nose points along the helicopter's own +x (the chase camera sits behind that), the
// door is on its +z side.
const HeliLook& Look() {
    static const HeliLook look = [] {
        HeliLook l;
        const Color white = Color::white();
        MeshBatch body, glass, skids, rotor, tail, door, missile;
        body.AddBox({-1.4f, 0.55f, -0.85f}, {1.3f, 2.0f, 0.85f}, white);       // cabin
        body.AddBox({1.3f, 0.7f, -0.7f}, {1.9f, 1.6f, 0.7f}, white);           // nose
        body.AddBox({-5.2f, 1.35f, -0.18f}, {-1.4f, 1.75f, 0.18f}, white);     // tail boom
        body.AddBox({-5.4f, 1.4f, -0.06f}, {-4.7f, 2.6f, 0.06f}, white);       // fin
        body.AddBox({-0.25f, 2.0f, -0.25f}, {0.25f, 2.35f, 0.25f}, white);     // mast
        glass.AddBox({1.3f, 1.0f, -0.72f}, {2.0f, 1.75f, 0.72f}, white);        // windscreen
        glass.AddBox({0.2f, 1.3f, -0.87f}, {1.2f, 1.85f, 0.87f}, white);        // side windows
        for (float z : {-0.95f, 0.95f}) {
            skids.AddBox({-1.6f, 0.0f, z - 0.05f}, {1.7f, 0.1f, z + 0.05f}, white);
            skids.AddBox({-0.9f, 0.1f, z - 0.04f}, {-0.8f, 0.6f, z + 0.04f}, white);
            skids.AddBox({0.8f, 0.1f, z - 0.04f}, {0.9f, 0.6f, z + 0.04f}, white);
        }
        // Two blades through the hub, 9 m across; the tail rotor turns about z.
        rotor.AddBox({-4.5f, -0.03f, -0.15f}, {4.5f, 0.03f, 0.15f}, white);
        rotor.AddBox({-0.15f, -0.03f, -4.5f}, {0.15f, 0.03f, 4.5f}, white);
        tail.AddBox({-0.7f, -0.06f, -0.03f}, {0.7f, 0.06f, 0.03f}, white);
        tail.AddBox({-0.06f, -0.7f, -0.03f}, {0.06f, 0.7f, 0.03f}, white);
        // The door panel, hinged at its front edge, reaching back 1.2 m.
        door.AddBox({-1.2f, -0.6f, -0.03f}, {0.0f, 0.7f, 0.03f}, white);
        missile.AddBox({-0.06f, -0.06f, -0.5f}, {0.06f, 0.06f, 0.5f}, white);
        l.body = body.Build("HelicopterBody");
        l.glass = glass.Build("HelicopterGlass");
        l.skids = skids.Build("HelicopterSkids");
        l.rotor = rotor.Build("HelicopterRotor");
        l.tailRotor = tail.Build("HelicopterTailRotor");
        l.door = door.Build("HelicopterDoor");
        l.missile = missile.Build("Missile");
        l.paint = std::make_shared<platform::Material>("HelicopterPaint", Color(0.12f, 0.16f, 0.22f));
        l.paint->smoothness = 0.7f;
        l.glassMat = std::make_shared<platform::Material>("HelicopterGlass", Color(0.2f, 0.3f, 0.38f));
        l.glassMat->smoothness = 0.9f;
        l.metal = std::make_shared<platform::Material>("HelicopterMetal", Color(0.35f, 0.35f, 0.38f));
        l.missileMat = std::make_shared<platform::Material>("Missile", Color(0.85f, 0.85f, 0.8f));
        l.missileMat->emissionColor = Color(0.3f, 0.1f, 0.0f);
        using platform::AudioSynth;
        // Blade slap over a turbine whine; the rotor speed sets the pitch.
        l.engine = AudioSynth::Mix(*AudioSynth::Tone(22.0f, 1.0f, AudioSynth::Wave::Square, 0.6f),
                                   *AudioSynth::Tone(880.0f, 1.0f, AudioSynth::Wave::Sine, 0.15f), 0.8f, 0.3f)
                       ->Renamed("HelicopterEngine");
        l.crash = AudioSynth::Burst(0.6f, 0.001f, 0.5f, AudioSynth::NoiseColour::Brown, 1.0f, 31)->Renamed("Crash");
        l.landing = AudioSynth::Burst(0.25f, 0.002f, 0.2f, AudioSynth::NoiseColour::Brown, 0.6f, 37)->Renamed("Landing");
        return l;
    }();
    return look;
}

SceneObject& BuildMissile(platform::Scene& s) {
    const HeliLook& look = Look();
    SceneObject& m = s.CreateObject(kMissilePrefab);
    m.SetLayer(layers::TransparentFX);
    auto* body = m.AddComponent<platform::RigidBody>();
    // 100 N for one step sends 20 g off at 100 m/s.
    body->SetMass(0.02f);
    body->SetUseGravity(false);
    body->SetDrag(0);
    body->SetCollisionDetectionMode(platform::CollisionDetectionMode::Continuous);
    m.AddComponent<platform::SphereCollider>()->SetRadius(0.15f);
    parts::Draw(m, look.missile, look.missileMat);
    // Blows up where it strikes, with the blast a car makes when it goes up.
    m.AddComponent<MissileScript>()->ExplosionTemplate = "Bomb";
    return m;
}

SceneObject& BuildHelicopter(platform::Scene& s) {
    const HeliLook& look = Look();
    const int layer = layers::Helicopter;
    // H = 1200 x 9.81 / 22241 = 0.53 of full rotor speed holds it in the air.
    SceneObject& heli = parts::Body(s, kHelicopterPrefab, layer, "Untagged", kHelicopterMass, {0, 1.1f, 0});
    heli.SetName("Helicopter");
    auto* body = heli.GetComponent<platform::RigidBody>();
    body->SetAngularDrag(2.0f);
    body->SetDrag(0.5f);
    body->SetIsKinematic(true);  // parked until flown

    // The colliders the contacts are told apart by: the body and the skids.
    SceneObject& cube = parts::Child(s, heli, "Cube", {}, layer);
    auto* cubeBox = cube.AddComponent<platform::BoxCollider>();
    cubeBox->SetCenter({-0.6f, 1.3f, 0});
    cubeBox->SetSize({4.4f, 1.4f, 1.7f});
    SceneObject& landing = parts::Child(s, heli, "LandingCollider", {}, layer);
    auto* landingBox = landing.AddComponent<platform::BoxCollider>();
    landingBox->SetCenter({0.05f, 0.05f, 0});
    landingBox->SetSize({3.3f, 0.1f, 2.0f});

    parts::Draw(parts::Child(s, heli, "HelicopterBody", {}, layer), look.body, look.paint);
    parts::Draw(parts::Child(s, heli, "HelicopterGlass", {}, layer), look.glass, look.glassMat);
    parts::Draw(parts::Child(s, heli, "Skids", {}, layer), look.skids, look.metal);
    SceneObject& rotor = parts::Child(s, heli, "MainRotor", {0, 2.4f, 0}, layer);
    parts::Draw(rotor, look.rotor, look.metal);
    SceneObject& tail = parts::Child(s, heli, "TailRotor", {-5.0f, 1.9f, 0.2f}, layer);
    parts::Draw(tail, look.tailRotor, look.metal);

    // Boarding on the +z side: the door, the points walked to, the seat and the way out.
    SceneObject& area = parts::Child(s, heli, "HelicopterArea", {0.2f, 1.0f, 2.2f}, layer);
    auto* areaBox = area.AddComponent<platform::BoxCollider>();
    areaBox->SetIsTrigger(true);
    areaBox->SetSize({5.0f, 2.5f, 3.0f});
    SceneObject& enterPos = parts::Child(s, heli, "EnterPos", {0.6f, 0.2f, 1.6f}, layer);
    auto* enterBox = enterPos.AddComponent<platform::BoxCollider>();
    enterBox->SetIsTrigger(true);  // a marker for the boarding ray, never in the player's way
    enterBox->SetSize({0.8f, 1.6f, 0.8f});
    enterBox->SetCenter({0, 0.8f, 0});
    parts::Child(s, heli, "EnterPos1", {3.2f, 0.2f, 1.8f}, layer);
    SceneObject& door = parts::Child(s, heli, "CarDoor", {1.25f, 1.3f, 0.9f}, layer);
    parts::Draw(parts::Child(s, door, "DoorPanel", {}, layer), look.door, look.paint);
    parts::Child(s, door, "CarDoorHandle", {-1.05f, 0.0f, 0.06f}, layer);
    parts::Child(s, heli, "EnterTarget", {0.6f, 0.7f, 0.35f}, layer, 90);
    parts::Child(s, heli, "ExitPos", {0.6f, 0.2f, 1.6f}, layer);

    // Missiles leave from under the stub wings towards a point ahead and below.
    parts::Child(s, heli, "MissileRLocation", {0.6f, 0.5f, -1.2f}, layer, 90);
    parts::Child(s, heli, "MissileLLocation", {0.6f, 0.5f, 1.2f}, layer, 90);
    SceneObject& aim = parts::Child(s, heli, "HelicopterAimTarget", {60.0f, -12.0f, 0}, layer);

    // The engine, and the spray the downwash throws up over water.
    SceneObject& engine = parts::Child(s, heli, "HelicopterAudio", {0, 2.0f, 0}, layer);
    platform::AudioSource& audio = parts::Source(engine, look.engine, 0.9f, true);
    audio.SetMaxDistance(120);
    audio.SetEnabled(false);
    SceneObject& spray = parts::Child(s, heli, "OceanHit", {0, 0, 0}, layer);
    auto* ps = spray.AddComponent<platform::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 1.2f;
    ps->main.startSpeed = 6.0f;
    ps->main.startSize = 0.8f;
    ps->main.startColor = Color(0.9f, 0.95f, 1.0f, 0.6f);
    ps->main.gravityModifier = 0.6f;
    ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
    ps->emission.rateOverTime = 60;
    ps->shape.shape = platform::ParticleShape::Sphere;
    ps->shape.radius = 3.0f;
    spray.SetActive(false);

    auto* c = heli.AddComponent<HelicopterControls>();
    c->main_Rotor = &rotor.transform();
    c->tail_Rotor = &tail.transform();
    c->Audio = &audio;
    c->CrashSound = look.crash;
    c->LandingSound = look.landing;
    c->MissileRLocation = heli.transform().Find("MissileRLocation");
    c->MissileLLocation = heli.transform().Find("MissileLLocation");
    c->HelicopterAimTarget = &aim.transform();
    c->OceanHit = ps;
    // The buoyancy is an acceleration of depth x BuoyancyForce x g x frame time: at 50 to 60
    // frames a second, 40 floats it with about 1.3 m of the hull under.
    c->BuoyancyForce = 40;
    c->OceanColliders = layers::Bit(layers::OceanSurface) | layers::Bit(layers::OceanCollider);
    c->Rigid = body;
    c->SetEnabled(false);
    return heli;
}

}  // namespace

void RegisterHelicopter() {
    if (platform::Prefab::Exists(kHelicopterPrefab)) return;
    RegisterCarEffects();  // the missiles' blast
    platform::Prefab::Register(kHelicopterPrefab, BuildHelicopter);
    platform::Prefab::Register(kMissilePrefab, BuildMissile);
}

}  // namespace content::templates
