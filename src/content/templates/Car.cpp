#include "content/templates/Car.h"

#include <memory>
#include <string>

#include "content/GameLayers.h"
#include "content/city/MeshBatch.h"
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
#include "vehicles/CarScript.h"
#include "vehicles/VehicleController.h"

namespace content::templates {

using city::MeshBatch;
using platform::Color;
using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

namespace {

// Body dimensions (metres): a small saloon, 4.2 x 1.8, roof at 1.45.
constexpr float kHalfW = 0.9f, kHalfL = 2.1f, kSill = 0.28f, kBelt = 0.92f, kRoof = 1.45f;

struct CarLook {
    std::shared_ptr<platform::Mesh> paint, glass, trim, lights, wheel, interior, door;
    std::shared_ptr<platform::Material> glassMat, trimMat, lightMat, wheelMat, interiorMat;
    platform::AudioClipPtr engine, idle, skid;
};

// Built once and shared by every car: meshes, the fixed materials and the sounds.
const CarLook& Look() {
    static const CarLook look = [] {
        CarLook l;
        const Color white = Color::white();
        MeshBatch paint, glass, trim, lights, wheel, interior, door;
        // Lower body with a bonnet and a boot below the belt line, the cabin set in above it.
        paint.AddBox({-kHalfW, kSill, -kHalfL}, {kHalfW, kBelt - 0.1f, kHalfL}, white);
        paint.AddBox({-kHalfW + 0.02f, kBelt - 0.1f, -kHalfL + 0.15f}, {kHalfW - 0.02f, kBelt, kHalfL - 0.2f}, white);
        paint.AddBox({-kHalfW + 0.12f, kRoof - 0.06f, -0.95f}, {kHalfW - 0.12f, kRoof, 0.55f}, white);
        // Pillars at the four corners of the cabin.
        for (float x : {-kHalfW + 0.12f, kHalfW - 0.2f})
            for (float z : {-0.95f, 0.47f}) paint.AddBox({x, kBelt, z}, {x + 0.08f, kRoof - 0.06f, z + 0.08f}, white);
        glass.AddBox({-kHalfW + 0.14f, kBelt, -0.92f}, {kHalfW - 0.14f, kRoof - 0.06f, 0.52f}, white, 63 - 12);
        // Bumpers, sills, grille and the dark underside.
        trim.AddBox({-kHalfW - 0.02f, kSill - 0.02f, kHalfL - 0.05f}, {kHalfW + 0.02f, kSill + 0.22f, kHalfL + 0.08f}, white);
        trim.AddBox({-kHalfW - 0.02f, kSill - 0.02f, -kHalfL - 0.08f}, {kHalfW + 0.02f, kSill + 0.22f, -kHalfL + 0.05f}, white);
        trim.AddBox({-kHalfW + 0.3f, kSill + 0.25f, kHalfL}, {kHalfW - 0.3f, kSill + 0.45f, kHalfL + 0.02f}, white, 32);
        trim.AddBox({-kHalfW + 0.1f, 0.18f, -kHalfL + 0.3f}, {kHalfW - 0.1f, kSill, kHalfL - 0.3f}, white, 4 | 1 | 2);
        // Head lamps (front, +z) and tail lamps.
        for (float x : {-kHalfW + 0.12f, kHalfW - 0.42f}) {
            lights.AddBox({x, kBelt - 0.32f, kHalfL - 0.02f}, {x + 0.3f, kBelt - 0.16f, kHalfL + 0.02f}, Color(1, 1, 0.9f), 32);
            lights.AddBox({x, kBelt - 0.3f, -kHalfL - 0.02f}, {x + 0.3f, kBelt - 0.16f, -kHalfL + 0.02f}, Color(0.9f, 0.1f, 0.08f), 16);
        }
        // A wheel: tyre along the x axis with a silver rim on both faces.
        {
            const int sides = 14;
            const float r = kCarWheelRadius, w = 0.22f;
            for (int i = 0; i < sides; ++i) {
                float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
                Vector3 d0(0, std::sin(a0), std::cos(a0)), d1(0, std::sin(a1), std::cos(a1));
                Vector3 n = (d0 + d1).normalized();
                Color tyre(0.12f, 0.12f, 0.13f), rim(0.78f, 0.78f, 0.8f);
                wheel.AddQuad(Vector3(-w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d1 * r,
                              Vector3(-w / 2, 0, 0) + d1 * r, n, tyre);
                for (float sx : {-1.0f, 1.0f}) {
                    Vector3 c(sx * w / 2, 0, 0), face(sx, 0, 0);
                    wheel.AddQuad(c + d0 * r, c + d1 * r, c + d1 * (r * 0.62f), c + d0 * (r * 0.62f), face, tyre);
                    wheel.AddQuad(c + d0 * (r * 0.62f), c + d1 * (r * 0.62f), c + d1 * 0.05f, c + d0 * 0.05f, face, rim);
                }
            }
        }
        // Seats and dashboard, shown during the entry.
        // (Relative to the "CarInterior" object, 0.3 m above the car's origin.)
        interior.AddBox({-0.7f, 0.05f, -0.45f}, {-0.1f, 0.25f, 0.15f}, white);
        interior.AddBox({-0.7f, 0.25f, -0.55f}, {-0.1f, 0.85f, -0.4f}, white);
        interior.AddBox({0.1f, 0.05f, -0.45f}, {0.7f, 0.25f, 0.15f}, white);
        interior.AddBox({0.1f, 0.25f, -0.55f}, {0.7f, 0.85f, -0.4f}, white);
        interior.AddBox({-0.8f, 0.4f, 0.4f}, {0.8f, 0.65f, 0.6f}, white);
        // The driver's door, hinged at its front edge (local origin), reaching back 1.1 m.
        door.AddBox({-0.04f, -0.6f, -1.1f}, {0.02f, 0.0f, 0.0f}, white);
        l.paint = paint.Build("CarBody");
        l.glass = glass.Build("CarGlass");
        l.trim = trim.Build("CarTrim");
        l.lights = lights.Build("CarLights");
        l.wheel = wheel.Build("CarWheel");
        l.interior = interior.Build("CarInterior");
        l.door = door.Build("CarDoor");
        l.glassMat = std::make_shared<platform::Material>("CarGlass", Color(0.18f, 0.24f, 0.3f));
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
        l.engine = AudioSynth::Mix(*hum, *rumble, 0.7f, 0.5f)->Renamed("CarEngine");
        l.idle = AudioSynth::Mix(*AudioSynth::Tone(40.0f, 1.0f, AudioSynth::Wave::Saw, 0.4f), *rumble, 0.6f, 0.4f)
                     ->Renamed("CarIdle");
        l.skid = AudioSynth::Noise(1.0f, AudioSynth::NoiseColour::Pink, 0.5f, 9)->Renamed("Skid");
        return l;
    }();
    return look;
}

SceneObject& Child(platform::Scene& s, SceneObject& parent, const char* name, Vector3 local, int layer,
                   float yaw = 0) {
    SceneObject& o = s.CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    o.SetLayer(layer);
    return o;
}

void Draw(SceneObject& o, const std::shared_ptr<platform::Mesh>& mesh, const std::shared_ptr<platform::Material>& m) {
    o.AddComponent<platform::MeshFilter>(mesh);
    o.AddComponent<platform::MeshRenderer>(m);
}

platform::AudioSource& Source(SceneObject& o, const platform::AudioClipPtr& clip, float volume, bool loop) {
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetClip(clip);
    a->SetVolume(volume);
    a->SetLoop(loop);
    a->SetSpatialBlend(1.0f);
    a->SetMinDistance(3.0f);
    a->SetMaxDistance(40.0f);
    return *a;
}

SceneObject& BuildCar(platform::Scene& s) {
    const CarLook& look = Look();
    const int carLayer = layers::Cars;
    SceneObject& car = s.CreateObject(kCarPrefab);
    car.SetLayer(carLayer);
    car.SetTag("AICars");
    auto* body = car.AddComponent<platform::RigidBody>();
    body->SetMass(kCarMass);
    body->SetAngularDrag(0.5f);
    // Low centre of mass: the car leans in corners but does not roll over.
    body->SetCenterOfMass({0, 0.42f, 0.05f});

    // 0: the body colliders. First box: the lower body, used while driven; second: the whole
    // car up to the roof, used while parked; the mesh collider stays off (bullet hits).
    SceneObject& collider = Child(s, car, "CarCollider", {}, carLayer);
    collider.SetTag("AICars");
    auto* driven = collider.AddComponent<platform::BoxCollider>();
    driven->SetCenter({0, (kSill + kBelt) * 0.5f + 0.05f, 0});
    driven->SetSize({2 * kHalfW, kBelt - kSill + 0.1f, 2 * kHalfL});
    auto* parked = collider.AddComponent<platform::BoxCollider>();
    parked->SetCenter({0, (kSill + kRoof) * 0.5f, -0.05f});
    parked->SetSize({2 * kHalfW, kRoof - kSill, 2 * kHalfL});
    parked->SetEnabled(false);
    auto* hull = collider.AddComponent<platform::MeshCollider>();
    hull->SetMesh(look.paint->vertices(), [&] {
        std::vector<uint32_t> idx;
        for (int i : look.paint->triangles()) idx.push_back(static_cast<uint32_t>(i));
        return idx;
    }());
    hull->SetConvex(true);
    hull->SetEnabled(false);

    // Looks.
    SceneObject& chassis = Child(s, car, "Chassis", {}, carLayer);
    Draw(chassis, look.paint, std::make_shared<platform::Material>("CarPaint", Color(0.7f, 0.1f, 0.1f)));
    chassis.GetComponent<platform::MeshRenderer>()->sharedMaterial()->smoothness = 0.7f;
    Draw(Child(s, car, "Glass", {}, carLayer), look.glass, look.glassMat);
    Draw(Child(s, car, "Trim", {}, carLayer), look.trim, look.trimMat);
    Draw(Child(s, car, "Lights", {}, carLayer), look.lights, look.lightMat);
    // Its height is where the door probes start: 0.3 m, so that a player standing at the door
    // finds the ground within the 0.4 m the entry asks for.
    SceneObject& interior = Child(s, car, "CarInterior", {0, 0.3f, 0.1f}, carLayer);
    Draw(interior, look.interior, look.interiorMat);
    interior.GetComponent<platform::MeshRenderer>()->SetEnabled(false);

    // Wheels: colliders under "Wheel Colliders" (whose own box stays off), meshes under
    // "Car Wheels". The collider's mount sits one radius plus half the travel above the
    // ground, so that at rest the car's origin is on the ground.
    SceneObject& wheelRoot = Child(s, car, "Wheel Colliders", {}, layers::Wheel);
    wheelRoot.AddComponent<platform::BoxCollider>()->SetEnabled(false);
    SceneObject& wheelMeshes = Child(s, car, "Car Wheels", {}, carLayer);
    auto* controller = car.AddComponent<VehicleController>();
    const float travel = 0.2f;
    const struct {
        const char* name;
        float x, z;
    } wheels[] = {{"FL", -kCarTrackHalf, kCarAxleFront},
                  {"FR", kCarTrackHalf, kCarAxleFront},
                  {"RL", -kCarTrackHalf, kCarAxleRear},
                  {"RR", kCarTrackHalf, kCarAxleRear}};
    for (size_t i = 0; i < 4; ++i) {
        SceneObject& wo = Child(s, wheelRoot, wheels[i].name, {wheels[i].x, kCarWheelRadius + travel * 0.5f, wheels[i].z},
                                layers::Wheel);
        auto* w = wo.AddComponent<platform::WheelCollider>();
        w->SetRadius(kCarWheelRadius);
        w->SetSuspensionDistance(travel);
        w->SetMass(20.0f);
        // 1.5 Hz on a quarter of the car, damped to about 0.4 of critical.
        w->SetSuspensionSpring({30000.0f, 3200.0f, 0.5f});
        w->SetForceAppPointDistance(0.25f);
        w->SetForwardFriction({0.4f, 1.0f, 0.8f, 0.6f, 1.0f});
        w->SetSidewaysFriction({0.25f, 1.0f, 0.5f, 0.75f, 1.0f});
        SceneObject& mesh = Child(s, wheelMeshes, wheels[i].name, wo.transform().localPosition() - Vector3(0, travel * 0.5f, 0),
                                  carLayer);
        Draw(mesh, look.wheel, look.wheelMat);
        controller->Wheels[i] = w;
        controller->WheelMeshes[i] = &mesh.transform();
    }

    // The entry and exit places on the driver's side (left, -x) and the far side.
    SceneObject& area = Child(s, car, "EnterArea", {-kHalfW - 0.9f, 1.0f, 0.2f}, carLayer);
    auto* areaBox = area.AddComponent<platform::BoxCollider>();
    areaBox->SetIsTrigger(true);
    areaBox->SetSize({1.8f, 2.0f, 2.6f});
    // Both face along the car, so that their left points out of the driver's side.
    Child(s, car, "EnterPos", {-kHalfW - 0.55f, 0, 0.1f}, carLayer);
    Child(s, car, "EnterPos1", {kHalfW + 0.55f, 0, 0.1f}, carLayer);
    SceneObject& door = Child(s, car, "CarDoor", {-kHalfW - 0.01f, kBelt, 0.5f}, carLayer);
    Draw(Child(s, door, "DoorPanel", {}, carLayer), look.door, chassis.GetComponent<platform::MeshRenderer>()->sharedMaterial());
    Child(s, door, "CarDoorHandle", {-0.05f, -0.15f, -0.95f}, carLayer);
    Child(s, car, "EnterTarget", {-0.4f, 0.35f, -0.05f}, carLayer);
    Child(s, car, "ExitPos", {-kHalfW - 0.6f, 0, -0.05f}, carLayer);
    Child(s, car, "RotationCube", {}, carLayer);
    Child(s, car, "MissionArrow", {0, 2.5f, 0}, carLayer);
    Child(s, car, "Fire1", {0, 0.9f, kHalfL - 0.4f}, carLayer);
    Child(s, car, "Fire2", {0, 0.9f, -kHalfL + 0.4f}, carLayer);
    Child(s, car, "Bomb", {0, 0.5f, 0}, carLayer).SetActive(false);

    // Sounds: the idle engine heard while parked, the driving engine, the tyres.
    SceneObject& idle = Child(s, car, "CarEngineAudio", {0, 0.6f, kHalfL - 0.6f}, carLayer);
    Source(idle, look.idle, 0.3f, true).SetEnabled(false);
    SceneObject& engine = Child(s, car, "engineSound", {0, 0.6f, kHalfL - 0.6f}, carLayer);
    controller->EngineAudio = &Source(engine, look.engine, 0.5f, true);
    controller->engineClip = look.engine;
    SceneObject& skid = Child(s, car, "skidSound", {0, 0.2f, 0}, carLayer);
    Source(skid, look.skid, 0.0f, true);

    car.AddComponent<CarScript>();
    controller->SetEnabled(false);
    return car;
}

}  // namespace

void RegisterCar() {
    if (platform::Prefab::Exists(kCarPrefab)) return;
    platform::Prefab::Register(kCarPrefab, BuildCar);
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
