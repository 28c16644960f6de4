#include "content/templates/Car.h"
#include "content/templates/CarEffects.h"

#include <memory>
#include <string>

#include "content/GameLayers.h"
#include "content/city/MeshBatch.h"
#include "content/templates/PlayerTemplate.h"
#include "content/templates/VehicleParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "missions/EnterTextScript.h"
#include "vehicles/CarScript.h"
#include "vehicles/RotateWheels.h"
#include "vehicles/WheelSkidmarks.h"
#include "vehicles/VehicleController.h"

namespace content::templates {

using city::MeshBatch;
using platform::Color;
using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

namespace {

namespace parts = content::templates::parts;

// A body plan: a saloon and the two larger mission bodies share the drawing code.
struct CarShape {
    const char* prefab;
    float halfW, halfL, sill, belt, roof;  // metres
    float cabinRear, cabinFront;           // the cabin's z range
    float drivenHeight;                    // the first body box's height (mission cars are told by its size)
    float mass;
    float trackHalf, axleFront, axleRear;
    float maxSpeed;   // m/s, the electronic limit (x 4 the mph shown)
    float maxTorque;  // N*m at peak revs
    float grip = 1;   // forward friction stiffness of the tyres
};

// 4.2 x 1.8 m saloon, roof at 1.45 m.
// Top speeds: the saloon 120 mph, the van 96, the coupe 180 (the one that makes the
// race track's 140 mph speed challenge).
const CarShape kSaloon{kCarPrefab, 0.9f, 2.1f, 0.28f, 0.92f, 1.45f, -0.95f, 0.55f, 0.74f, kCarMass,
                       kCarTrackHalf, kCarAxleFront, kCarAxleRear, 30, 150};
// Mission bodies: a van (first box 2.4 x 1.6 x 6.3) and a wide coupe (2.2 x 1.4 x 4.2).
const CarShape kVan{kVanPrefab, 1.2f, 3.15f, 0.3f, 1.1f, 2.3f, -2.9f, 1.6f, 1.6f, 2200, 1.0f, 2.2f, -2.1f, 24, 240};
const CarShape kCoupe{kCoupePrefab, 1.1f, 2.1f, 0.28f, 0.9f, 1.32f, -0.8f, 0.5f, 1.4f, 1300, 0.88f, 1.3f, -1.28f, 45, 540, 2.3f};

struct CarLook {
    std::shared_ptr<platform::Mesh> paint, glass, trim, lights, interior, door;
};

struct SharedLook {
    std::shared_ptr<platform::Mesh> wheel;
    std::shared_ptr<platform::Material> glassMat, trimMat, lightMat, wheelMat, interiorMat;
    parts::SoundClips sounds;
    platform::AudioClipPtr crash;
};

// Wheel, fixed materials and the synthesized sounds, built once for every car.
const SharedLook& Shared() {
    static const SharedLook look = [] {
        SharedLook l;
        MeshBatch wheel;
        // A wheel: tyre along the x axis with a silver rim on both faces.
        const int sides = 14;
        const float r = kCarWheelRadius, w = 0.22f;
        for (int i = 0; i < sides; ++i) {
            float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
            Vector3 d0(0, std::sin(a0), std::cos(a0)), d1(0, std::sin(a1), std::cos(a1));
            Vector3 n = (d0 + d1).normalized();
            Color tyre(0.12f, 0.12f, 0.13f), rim(0.78f, 0.78f, 0.8f);
            wheel.AddQuad(Vector3(-w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d1 * r,
                          Vector3(-w / 2, 0, 0) + d1 * r, n, tyre);
            for (float sx : {-1.0f, 1.0f}) {
                Vector3 c(sx * w / 2, 0, 0), face(sx, 0, 0);
                wheel.AddQuad(c + d0 * r, c + d1 * r, c + d1 * (r * 0.62f), c + d0 * (r * 0.62f), face, tyre);
                // One spoke bar in a lighter grey shows the wheel turning.
                Color hub = (i % 7 == 0) ? Color(0.95f, 0.95f, 0.95f) : rim;
                wheel.AddQuad(c + d0 * (r * 0.62f), c + d1 * (r * 0.62f), c + d1 * 0.05f, c + d0 * 0.05f, face, hub);
            }
        }
        l.wheel = wheel.Build("CarWheel");
        // Tinted but see-through: the driver shows in the seat.
        l.glassMat = std::make_shared<platform::Material>("CarGlass", Color(0.18f, 0.24f, 0.3f, 0.35f));
        l.glassMat->shader = "Transparent";
        l.glassMat->doubleSided = true;
        l.glassMat->smoothness = 0.9f;
        l.trimMat = std::make_shared<platform::Material>("CarTrim", Color(0.1f, 0.1f, 0.11f));
        l.lightMat = std::make_shared<platform::Material>("CarLights", Color::white());
        l.lightMat->emissionColor = Color(0.3f, 0.28f, 0.2f);
        l.wheelMat = std::make_shared<platform::Material>("CarWheel", Color::white());
        l.interiorMat = std::make_shared<platform::Material>("CarInterior", Color(0.25f, 0.22f, 0.2f));
        // Engine: a low saw hum with rumble, looped; the controller pitches it by the revs.
        using platform::AudioSynth;
        auto hum = AudioSynth::Tone(55.0f, 1.0f, AudioSynth::Wave::Saw, 0.6f);
        auto rumble = AudioSynth::Noise(1.0f, AudioSynth::NoiseColour::Brown, 0.5f, 7);
        l.sounds.engine = AudioSynth::Mix(*hum, *rumble, 0.7f, 0.5f)->Renamed("CarEngine");
        l.sounds.idle = AudioSynth::Mix(*AudioSynth::Tone(40.0f, 1.0f, AudioSynth::Wave::Saw, 0.4f), *rumble, 0.6f, 0.4f)
                            ->Renamed("CarIdle");
        l.sounds.skid = AudioSynth::Noise(1.0f, AudioSynth::NoiseColour::Pink, 0.5f, 9)->Renamed("Skid");
        l.crash = AudioSynth::Burst(0.6f, 0.002f, 0.15f, AudioSynth::NoiseColour::Brown, 0.9f, 11)->Renamed("CarCrash");
        return l;
    }();
    return look;
}

CarLook BuildLook(const CarShape& c) {
    CarLook l;
    const Color white = Color::white();
    const float hw = c.halfW, hl = c.halfL;
    MeshBatch paint, glass, trim, lights, interior, door;
    // Lower body with a bonnet and a boot below the belt line, the cabin set in above it.
    paint.AddBox({-hw, c.sill, -hl}, {hw, c.belt - 0.1f, hl}, white);
    paint.AddBox({-hw + 0.02f, c.belt - 0.1f, -hl + 0.15f}, {hw - 0.02f, c.belt, hl - 0.2f}, white);
    paint.AddBox({-hw + 0.12f, c.roof - 0.06f, c.cabinRear}, {hw - 0.12f, c.roof, c.cabinFront}, white);
    // Pillars at the four corners of the cabin.
    for (float x : {-hw + 0.12f, hw - 0.2f})
        for (float z : {c.cabinRear, c.cabinFront - 0.08f})
            paint.AddBox({x, c.belt, z}, {x + 0.08f, c.roof - 0.06f, z + 0.08f}, white);
    glass.AddBox({-hw + 0.14f, c.belt, c.cabinRear + 0.03f}, {hw - 0.14f, c.roof - 0.06f, c.cabinFront - 0.03f}, white,
                 63 - 12);
    // Bumpers, grille and the dark underside.
    trim.AddBox({-hw - 0.02f, c.sill - 0.02f, hl - 0.05f}, {hw + 0.02f, c.sill + 0.22f, hl + 0.08f}, white);
    trim.AddBox({-hw - 0.02f, c.sill - 0.02f, -hl - 0.08f}, {hw + 0.02f, c.sill + 0.22f, -hl + 0.05f}, white);
    trim.AddBox({-hw + 0.3f, c.sill + 0.25f, hl}, {hw - 0.3f, c.sill + 0.45f, hl + 0.02f}, white, 32);
    trim.AddBox({-hw + 0.1f, 0.18f, -hl + 0.3f}, {hw - 0.1f, c.sill, hl - 0.3f}, white, 4 | 1 | 2);
    // Head lamps (front, +z) and tail lamps.
    for (float x : {-hw + 0.12f, hw - 0.42f}) {
        lights.AddBox({x, c.belt - 0.32f, hl - 0.02f}, {x + 0.3f, c.belt - 0.16f, hl + 0.02f}, Color(1, 1, 0.9f), 32);
        lights.AddBox({x, c.belt - 0.3f, -hl - 0.02f}, {x + 0.3f, c.belt - 0.16f, -hl + 0.02f},
                      Color(0.9f, 0.1f, 0.08f), 16);
    }
    // Seats and dashboard, shown during the entry (relative to "CarInterior", 0.3 m up).
    interior.AddBox({-0.7f, 0.05f, -0.45f}, {-0.1f, 0.25f, 0.15f}, white);
    interior.AddBox({-0.7f, 0.25f, -0.55f}, {-0.1f, 0.6f, -0.4f}, white);
    interior.AddBox({0.1f, 0.05f, -0.45f}, {0.7f, 0.25f, 0.15f}, white);
    interior.AddBox({0.1f, 0.25f, -0.55f}, {0.7f, 0.6f, -0.4f}, white);
    interior.AddBox({-0.8f, 0.4f, 0.4f}, {0.8f, 0.65f, 0.6f}, white);
    // The driver's door, hinged at its front edge (local origin), reaching back 1.1 m from
    // the sill to the roof, its window frame open.
    const float doorDown = c.belt - c.sill - 0.05f, doorUp = c.roof - c.belt - 0.08f;
    door.AddBox({-0.04f, -doorDown, -1.1f}, {0.02f, 0.0f, 0.0f}, white);
    door.AddBox({-0.03f, 0.0f, -1.1f}, {0.01f, doorUp, -1.02f}, white);
    door.AddBox({-0.03f, doorUp - 0.06f, -1.1f}, {0.01f, doorUp, 0.0f}, white);
    l.paint = paint.Build(std::string(c.prefab) + "Body");
    l.glass = glass.Build(std::string(c.prefab) + "Glass");
    l.trim = trim.Build(std::string(c.prefab) + "Trim");
    l.lights = lights.Build(std::string(c.prefab) + "Lights");
    l.interior = interior.Build(std::string(c.prefab) + "Interior");
    l.door = door.Build(std::string(c.prefab) + "Door");
    return l;
}

SceneObject& BuildCarOfShape(platform::Scene& s, const CarShape& c, const CarLook& look) {
    const SharedLook& shared = Shared();
    const int layer = layers::Cars;
    // Low centre of mass: the car leans in corners but does not roll over.
    SceneObject& car = parts::Body(s, c.prefab, layer, "AICars", c.mass, {0, 0.42f, 0.05f});

    // First child: the body colliders (mission cars are recognised by the first box's size).
    parts::BodyColliders(s, car, {{0, c.sill + c.drivenHeight * 0.5f, 0}, {2 * c.halfW, c.drivenHeight, 2 * c.halfL}},
                         {{0, (c.sill + c.roof) * 0.5f, -0.05f}, {2 * c.halfW, c.roof - c.sill, 2 * c.halfL}},
                         *look.paint, layer, "AICars");

    // Looks.
    SceneObject& chassis = parts::Child(s, car, "Chassis", {}, layer);
    auto paint = std::make_shared<platform::Material>("CarPaint", Color(0.7f, 0.1f, 0.1f));
    paint->smoothness = 0.7f;
    parts::Draw(chassis, look.paint, paint);
    parts::Draw(parts::Child(s, car, "Glass", {}, layer), look.glass, shared.glassMat);
    parts::Draw(parts::Child(s, car, "Trim", {}, layer), look.trim, shared.trimMat);
    parts::Draw(parts::Child(s, car, "Lights", {}, layer), look.lights, shared.lightMat);
    // Its height is where the door probes start: 0.3 m, so that a player standing at the door
    // finds the ground within the 0.4 m the entry asks for.
    SceneObject& interior = parts::Child(s, car, "CarInterior", {0, 0.3f, 0.1f}, layer);
    parts::Draw(interior, look.interior, shared.interiorMat);
    interior.GetComponent<platform::MeshRenderer>()->SetEnabled(false);

    auto* controller = car.AddComponent<VehicleController>();
    controller->maxSpeed = c.maxSpeed;
    controller->maxEngineTorque = c.maxTorque;
    parts::WheelTuning tuning;
    tuning.radius = kCarWheelRadius;
    // Heavier bodies get stiffer springs, keeping about 1.5 Hz.
    tuning.spring = 30000.0f * c.mass / kCarMass;
    tuning.damper = 3200.0f * c.mass / kCarMass;
    parts::Wheels wheels = parts::AddWheels(s, car,
                                            {{"FL", -c.trackHalf, c.axleFront},
                                             {"FR", c.trackHalf, c.axleFront},
                                             {"RL", -c.trackHalf, c.axleRear},
                                             {"RR", c.trackHalf, c.axleRear}},
                                            tuning, shared.wheel, shared.wheelMat, layer, layers::Wheel);
    // Sports tyres on the coupe: without them its engine only spins the rear wheels.
    for (platform::WheelCollider* w : wheels.colliders) {
        platform::WheelFrictionCurve f = w->forwardFriction();
        f.stiffness = c.grip;
        w->SetForwardFriction(f);
    }
    auto* spin = car.AddComponent<RotateWheels>();
    for (size_t i = 0; i < 4; ++i) {
        controller->Wheels[i] = wheels.colliders[i];
        controller->WheelMeshes[i] = wheels.meshes[i];
        // Marks only while the player drives it.
        auto* marks = wheels.colliders[i]->gameObject().AddComponent<WheelSkidmarks>();
        marks->WheelWidth = 0.22f;
        marks->SetEnabled(false);
    }
    // The wheel meshes spin on their own only for a car moved without wheel physics.
    spin->Wheel1 = wheels.meshes[0];
    spin->Wheel2 = wheels.meshes[1];
    spin->Wheel3 = wheels.meshes[2];
    spin->Wheel4 = wheels.meshes[3];
    spin->SetEnabled(false);

    // Getting in and out on the driver's side (left, -x); the far-side point is for players
    // coming round the other side.
    parts::AddEntryPlaces(s, car,
                          {{{-c.halfW - 0.9f, 1.0f, 0.2f}, {1.8f, 2.0f, 2.6f}},
                           {-c.halfW - 0.55f, 0, 0.1f},
                           {c.halfW + 0.55f, 0, 0.1f},
                           {-0.4f, 0.02f, -0.05f},  // the seat: a sitting person's head stays under the roof
                           {-c.halfW - 0.6f, 0, -0.05f}},
                          layer);
    parts::Door(s, car, {-c.halfW - 0.01f, c.belt, c.cabinFront - 0.05f}, look.door, paint, {-0.05f, -0.15f, -0.95f},
                layer);
    // Seen in the driver's seat while the player drives (the player object is off meanwhile).
    BuildSeatedPlayerFigure(s, car, {-0.4f, 0.02f, -0.05f});
    parts::Child(s, car, "RotationCube", {}, layer);
    parts::Child(s, car, "MissionArrow", {0, 2.5f, 0}, layer);
    parts::Child(s, car, "Fire1", {0, 0.9f, c.halfL - 0.4f}, layer);
    parts::Child(s, car, "Fire2", {0, 0.9f, -c.halfL + 0.4f}, layer);
    parts::Child(s, car, "Bomb", {0, 0.5f, 0}, layer).SetActive(false);

    // The car's own source: the crash a wreck makes; on only while the player drives it.
    parts::Source(car, shared.crash, 0.8f, false).SetEnabled(false);
    parts::Sounds sounds = parts::AddSounds(s, car, shared.sounds, {0, 0.6f, c.halfL - 0.6f}, layer);
    controller->EngineAudio = sounds.engine;
    controller->engineClip = shared.sounds.engine;

    car.AddComponent<CarScript>();
    AddCarBodyEffects(car);  // flames, burnt look, crash sound, the body's settings
    auto* enterText = car.AddComponent<EnterTextScript>();
    enterText->HitObject = kVehicleHitPrefab;
    enterText->SetEnabled(false);
    controller->SetEnabled(false);
    return car;
}

template <const CarShape& Shape>
SceneObject& BuildCar(platform::Scene& s) {
    static const CarLook look = BuildLook(Shape);
    return BuildCarOfShape(s, Shape, look);
}

}  // namespace

void RegisterCar() {
    if (platform::Prefab::Exists(kCarPrefab)) return;
    platform::Prefab::Register(kCarPrefab, BuildCar<kSaloon>);
    platform::Prefab::Register(kVanPrefab, BuildCar<kVan>);
    platform::Prefab::Register(kCoupePrefab, BuildCar<kCoupe>);
}

void PaintCar(SceneObject& car, const Color& paint) {
    auto m = std::make_shared<platform::Material>("CarPaint", paint);
    m->smoothness = 0.7f;
    if (platform::Transform* t = car.transform().Find("Chassis"))
        if (auto* r = t->gameObject().GetComponent<platform::MeshRenderer>()) r->SetSharedMaterial(m);
    if (platform::Transform* t = car.transform().Find("CarDoor/DoorPanel"))
        if (auto* r = t->gameObject().GetComponent<platform::MeshRenderer>()) r->SetSharedMaterial(m);
}

}  // namespace content::templates
