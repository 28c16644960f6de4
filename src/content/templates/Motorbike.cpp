/*
 * Builds the motorbike template in its parked state and registers it under kMotorbikePrefab. The
 * builder takes its meshes, materials and sounds from one shared set, made on first use, then
 * hangs colliders, drawn parts, boarding points and scripts on a single rigid body. Physics boxes
 * stay directly under the bike while the drawn body and wheels go under "Chassis", so the picture
 * can lean without turning the colliders. The parts that belong to riding start disabled. The
 * scripts are wired last, because they are given pointers to children and wheels that must exist
 * by then.
 */
#include "content/templates/Motorbike.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "content/GameLayers.h"
#include "content/city/MeshBatch.h"
#include "content/templates/CarEffects.h"
#include "content/templates/VehicleParts.h"
#include "missions/EnterTextScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/MotorScript.h"
#include "vehicles/RotateWheels.h"
#include "vehicles/WheelSkidmarks.h"

namespace content::templates {

using city::MeshBatch;
using platform::Color;
using platform::SceneObject;
using platform::Vector3;

namespace {

namespace parts = content::templates::parts;
using parts::MaterialPtr;
using parts::MeshPtr;

// Two batches as one mesh: sub-mesh 0 the frame (its own material), sub-mesh 1 the paint (the
// second material, which a bike picks at start).
MeshPtr TwoPart(const MeshPtr& first, const MeshPtr& second, const char* name) {
    // The arrays are copied because the meshes passed in are const and stay untouched. The offset
    // must be read before the second batch is appended: with 100 vertices in the first mesh, index
    // 0 of the second becomes 100.
    auto m = std::make_shared<platform::Mesh>(name);
    std::vector<Vector3> v = first->vertices(), n = first->normals();
    std::vector<platform::Vector2> uv = first->uv();
    std::vector<Color> c = first->colors();
    const int offset = static_cast<int>(v.size());
    v.insert(v.end(), second->vertices().begin(), second->vertices().end());
    n.insert(n.end(), second->normals().begin(), second->normals().end());
    uv.insert(uv.end(), second->uv().begin(), second->uv().end());
    c.insert(c.end(), second->colors().begin(), second->colors().end());
    std::vector<int> b = second->triangles();
    for (int& i : b) i += offset;
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    // UVs and colours go in only when there is one for each vertex. If the first mesh had 100
    // vertices without UVs and the second 40 with them, the joined list would hold 40 against 140
    // vertices and would pair the second mesh's UVs with the first one's vertices, so it is
    // dropped.
    if (uv.size() == m->vertices().size()) m->SetUVs(std::move(uv));
    if (c.size() == m->vertices().size()) m->SetColors(std::move(c));
    // The sub-mesh numbers fix the material order: renderers of these meshes must list the base
    // material first and the paint second.
    m->SetTriangles(first->triangles(), 0);
    m->SetTriangles(std::move(b), 1);
    m->RecalculateBounds();
    return m;
}

// Everything bikes have in common. The shared pointers are handed to each bike as they are, so
// changing one of these materials in place would show on other bikes that use it.
struct BikeLook {
    MeshPtr body, wheel;
    MaterialPtr frame, tyre, rider;
    std::vector<MaterialPtr> paints;
    MaterialPtr burnt;
    platform::AudioClipPtr engine, gear, skid;
    std::array<platform::AudioClipPtr, 3> hits;
};

// The static local is filled by the lambda on the first call and lives until the program ends;
// later calls return the same object, so building another bike makes no new meshes or sounds.
const BikeLook& Look() {
    static const BikeLook look = [] {
        BikeLook l;
        const Color white = Color::white();
        // Boxes are given as two opposite corners in the bike's own space: +z is forward (lamp and
        // fairing at positive z, tail at negative), +x is the right side and y = 0 the ground.
        MeshBatch frame, paint;
        // Frame, engine block, forks and handlebars in dark metal.
        frame.AddBox({-0.16f, 0.3f, -0.35f}, {0.16f, 0.6f, 0.25f}, Color(0.55f, 0.55f, 0.58f));   // engine
        frame.AddBox({-0.05f, 0.55f, -0.7f}, {0.05f, 0.62f, 0.6f}, white);                       // spine
        frame.AddBox({-0.12f, 0.32f, 0.55f}, {-0.08f, 1.0f, 0.62f}, white);                      // forks
        frame.AddBox({0.08f, 0.32f, 0.55f}, {0.12f, 1.0f, 0.62f}, white);
        frame.AddBox({-0.38f, 0.98f, 0.5f}, {0.38f, 1.02f, 0.55f}, white);                       // bars
        frame.AddBox({-0.12f, 0.28f, -0.72f}, {-0.08f, 0.36f, -0.2f}, white);                    // swing arm
        frame.AddBox({0.08f, 0.28f, -0.72f}, {0.12f, 0.36f, -0.2f}, white);
        frame.AddBox({-0.14f, 0.7f, -0.55f}, {0.14f, 0.78f, 0.05f}, Color(0.12f, 0.12f, 0.12f)); // seat
        frame.AddBox({-0.06f, 0.4f, -0.6f}, {0.06f, 0.48f, -0.1f}, Color(0.7f, 0.7f, 0.72f), 63); // exhaust
        frame.AddBox({-0.08f, 0.84f, 0.62f}, {0.08f, 0.94f, 0.66f}, Color(1, 1, 0.85f));         // lamp
        // Tank, fairing and tail in the bike's paint.
        paint.AddBox({-0.18f, 0.62f, 0.0f}, {0.18f, 0.88f, 0.5f}, white);                       // tank
        paint.AddBox({-0.2f, 0.7f, 0.5f}, {0.2f, 1.0f, 0.68f}, white);                           // fairing
        paint.AddBox({-0.13f, 0.66f, -0.78f}, {0.13f, 0.8f, -0.5f}, white);                      // tail
        paint.AddBox({-0.09f, 0.62f, 0.66f}, {0.09f, 0.66f, 0.85f}, white);                      // front guard
        l.body = TwoPart(frame.Build("MotorbikeFrame"), paint.Build("MotorbikePaint"), "Motorbike");
        MeshBatch wheel;
        // A narrow tyre about the x axis with a light hub.
        const int sides = 16;
        const float r = kMotorbikeWheelRadius, w = 0.12f;
        for (int i = 0; i < sides; ++i) {
            // Each of the 16 segments covers 22.5 degrees, between directions d0 and d1 in the y-z
            // plane. Segment 0 runs from (0, 0, 1), straight ahead, to about (0, 0.38, 0.92), so
            // the ring starts at the front and climbs over the top.
            float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
            Vector3 d0(0, std::sin(a0), std::cos(a0)), d1(0, std::sin(a1), std::cos(a1));
            // Segments 0, 4, 8 and 12 get a lighter hub, four marks a quarter turn apart that let
            // the eye see the wheel turning.
            Color tyre(0.1f, 0.1f, 0.1f), hub = (i % 4 == 0) ? Color(0.95f, 0.95f, 0.95f) : Color(0.6f, 0.6f, 0.62f);
            wheel.AddQuad(Vector3(-w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d0 * r, Vector3(w / 2, 0, 0) + d1 * r,
                          Vector3(-w / 2, 0, 0) + d1 * r, (d0 + d1).normalized(), tyre);
            for (float sx : {-1.0f, 1.0f}) {
                Vector3 c(sx * w / 2, 0, 0), face(sx, 0, 0);
                // Each side face is two rings: tyre from the full radius in to 0.7 of it, then hub
                // from there to 0.04. That last figure is a plain length, not a share of r, so it
                // does not scale with the wheel.
                wheel.AddQuad(c + d0 * r, c + d1 * r, c + d1 * (r * 0.7f), c + d0 * (r * 0.7f), face, tyre);
                wheel.AddQuad(c + d0 * (r * 0.7f), c + d1 * (r * 0.7f), c + d1 * 0.04f, c + d0 * 0.04f, face, hub);
            }
        }
        MeshBatch rim;  // a painted rim stripe: the wheels wear the paint too
        for (int i = 0; i < sides; ++i) {
            float a0 = 6.2831853f * static_cast<float>(i) / sides, a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
            Vector3 d0(0, std::sin(a0), std::cos(a0)), d1(0, std::sin(a1), std::cos(a1));
            for (float sx : {-1.0f, 1.0f}) {
                // The stripe stands 2 mm outside the side face, at x = 0.062 against 0.06, because
                // two surfaces in the same plane would flicker. From 0.62 to 0.72 of the radius,
                // it covers the seam between tyre and hub at 0.7.
                Vector3 c(sx * (w / 2 + 0.002f), 0, 0), face(sx, 0, 0);
                rim.AddQuad(c + d0 * (r * 0.72f), c + d1 * (r * 0.72f), c + d1 * (r * 0.62f), c + d0 * (r * 0.62f), face,
                            white);
            }
        }
        l.wheel = TwoPart(wheel.Build("MotorbikeWheel"), rim.Build("MotorbikeRim"), "MotorbikeWheel");
        l.frame = std::make_shared<platform::Material>("MotorbikeFrame", Color(0.2f, 0.2f, 0.22f));
        l.frame->smoothness = 0.6f;
        // White, because the tyre and hub shades are already in the wheel's vertex colours.
        l.tyre = std::make_shared<platform::Material>("MotorbikeTyre", Color::white());
        // One material for each paint a bike may wear. The list must not be empty, since the
        // builder draws the body and wheels with the first entry.
        for (const Color& c : {Color(0.85f, 0.1f, 0.1f), Color(0.1f, 0.3f, 0.8f), Color(0.95f, 0.7f, 0.05f),
                               Color(0.1f, 0.6f, 0.25f), Color(0.9f, 0.9f, 0.92f)}) {
            auto m = std::make_shared<platform::Material>("MotorbikePaint", c);
            m->smoothness = 0.8f;
            l.paints.push_back(m);
        }
        l.burnt = std::make_shared<platform::Material>("Burnt", Color(0.08f, 0.07f, 0.07f));
        using platform::AudioSynth;
        // A buzzing single: a saw an octave over a square, pitched by the speed.
        l.engine = AudioSynth::Mix(*AudioSynth::Tone(90.0f, 1.0f, AudioSynth::Wave::Saw, 0.5f),
                                   *AudioSynth::Tone(45.0f, 1.0f, AudioSynth::Wave::Square, 0.3f), 0.6f, 0.4f)
                       ->Renamed("MotorbikeEngine");
        l.gear = AudioSynth::Envelope(*AudioSynth::Burst(0.06f, 0.001f, 0.04f, AudioSynth::NoiseColour::White, 0.6f, 11),
                                      0.001f, 0.05f)
                     ->Renamed("GearShift");
        l.skid = AudioSynth::Noise(1.0f, AudioSynth::NoiseColour::Pink, 0.5f, 13)->Renamed("MotorbikeSkid");
        // The hit sounds run from softest to loudest, and the first argument grows with them: 0.2,
        // 0.3, 0.4. Keep that order if the index is to stand for the strength of the knock.
        const float loud[3] = {0.3f, 0.6f, 1.0f};
        for (int i = 0; i < 3; ++i)
            l.hits[static_cast<size_t>(i)] =
                AudioSynth::Burst(0.2f + 0.1f * static_cast<float>(i), 0.001f, 0.15f, AudioSynth::NoiseColour::Brown,
                                  loud[i], 17 + i);
        return l;
    }();
    return look;
}

SceneObject& BuildMotorbike(platform::Scene& s) {
    const BikeLook& look = Look();
    const int layer = layers::Cars;
    // Parked: light and free to fall over; riding makes it 150 kg (MotorScript).
    SceneObject& bike = parts::Body(s, kMotorbikePrefab, layer, "Motor", 15, {0, 0.06f, 0.1f});
    auto* body = bike.GetComponent<platform::RigidBody>();
    body->SetAngularDrag(1.0f);

    // First child: the body box while ridden (off while parked).
    SceneObject& first = parts::Child(s, bike, "BodyCollider", {}, layer);
    // Unlike the other three body boxes, this one is not handed to MotorScript below, so code that
    // switches it has to reach it through the hierarchy. Creating another child ahead of it would
    // change its place there.
    auto* firstBox = first.AddComponent<platform::BoxCollider>();
    firstBox->SetCenter({0, 0.62f, 0});
    firstBox->SetSize({0.4f, 0.5f, 1.6f});
    firstBox->SetEnabled(false);
    // The body while parked: the whole bike down to the ground.
    SceneObject& parked = parts::Child(s, bike, "MotorCollider", {}, layer);
    auto* parkedBox = parked.AddComponent<platform::BoxCollider>();
    // Half the height of 1.0 either side of y = 0.5 reaches from 0 to 1.0, so this box can rest on
    // the ground while the wheel colliders are off. The ridden box spans only 0.37 to 0.87 and
    // leaves the ground to the wheels.
    parkedBox->SetCenter({0, 0.5f, 0});
    parkedBox->SetSize({0.36f, 1.0f, 1.9f});
    // The rider's body while ridden.
    SceneObject& riderBox = parts::Child(s, bike, "PlayerCollider", {}, layer);
    auto* playerBox = riderBox.AddComponent<platform::BoxCollider>();
    // Spans y = 0.9 to 1.6, just above the ridden body box, which ends at 0.87.
    playerBox->SetCenter({0, 1.25f, -0.2f});
    playerBox->SetSize({0.45f, 0.7f, 0.5f});
    playerBox->SetEnabled(false);
    // A traffic rider's body, where the player's shots find it ("NPCCollider").
    SceneObject& npcRider = parts::Child(s, bike, "NPCCollider", {}, layer);
    auto* npcBox = npcRider.AddComponent<platform::BoxCollider>();
    // Same place and size as the player's box, but on an object of its own, so a hit can tell
    // which kind of rider was struck and each can be switched alone.
    npcBox->SetCenter({0, 1.25f, -0.2f});
    npcBox->SetSize({0.45f, 0.7f, 0.5f});
    npcBox->SetEnabled(false);

    // The drawn bike leans about its contact line; the wheels lean with it.
    SceneObject& chassis = parts::Child(s, bike, "Chassis", {}, layer);
    chassis.AddComponent<platform::MeshFilter>(look.body);
    // Frame first, paint second, to match the sub-meshes made by TwoPart.
    chassis.AddComponent<platform::MeshRenderer>()->SetSharedMaterials({look.frame, look.paints[0]});

    parts::WheelTuning tuning;
    tuning.radius = kMotorbikeWheelRadius;
    tuning.travel = 0.15f;
    tuning.mass = 10;
    // Ridden at 150 kg with the load shared evenly, each wheel carries about 736 N, which a 14000
    // N/m spring takes up in about 5 cm of the 15 cm travel. Raising the mass or softening the
    // spring eats into what is left for bumps.
    tuning.spring = 14000;
    tuning.damper = 1400;
    tuning.parkedBrake = 0;
    // The order of this list sets the indices used from here on: 0 is the front wheel, 1 the rear,
    // for colliders and meshes alike. Swapping the entries would swap the grip below and the
    // wheels given to the scripts.
    parts::Wheels wheels = parts::AddWheels(s, bike, {{"Front", 0, kMotorbikeAxleFront}, {"Rear", 0, kMotorbikeAxleRear}},
                                            tuning, look.wheel, look.tyre, layer, layers::Wheel, "BikeWheels");
    // Only the drawn wheels move under the chassis; the wheel colliders stay where they are, so
    // leaning the picture does not tilt the suspension. The chassis sits at the bike's origin, so
    // keeping the local pose leaves the wheels in place.
    if (platform::Transform* meshes = bike.transform().Find("BikeWheels")) meshes->SetParent(&chassis.transform(), false);
    // AddWheels was given just the tyre material, but the wheel mesh has two sub-meshes, so both
    // slots are set here.
    for (platform::Transform* m : wheels.meshes)
        if (auto* r = m->gameObject().GetComponent<platform::MeshRenderer>()) r->SetSharedMaterials({look.tyre, look.paints[0]});
    for (platform::WheelCollider* w : wheels.colliders) {
        // The rear tyre holds on harder than the front: pushed too far, the bike runs wide on
        // the front wheel rather than spinning round on the driven rear.
        const bool rear = w == wheels.colliders[1];
        // Front and rear share the first four values; only the last, the stiffness, differs,
        // giving the rear about twice the sideways grip.
        w->SetSidewaysFriction({0.2f, 1.2f, 0.5f, 0.8f, rear ? 2.5f : 1.2f});
        w->SetEnabled(false);
        auto* marks = w->gameObject().AddComponent<WheelSkidmarks>();
        marks->WheelWidth = 0.1f;
        marks->SkidValue = 0.2f;
        marks->SetEnabled(false);
    }

    // The ways on: the two sides, the seat, the grips.
    SceneObject& area = parts::Child(s, bike, "MotorArea", {0, 0.8f, 0}, layer);
    auto* areaBox = area.AddComponent<platform::BoxCollider>();
    // A trigger notices the player without blocking the way. It reaches 1.3 m to each side and
    // from the ground to 1.6 m, so both standing points, at 0.6 m, lie inside it.
    areaBox->SetIsTrigger(true);
    areaBox->SetSize({2.6f, 1.6f, 2.4f});
    parts::Child(s, bike, "EnterPos1", {0.6f, 0, -0.15f}, layer, 0);   // right
    parts::Child(s, bike, "EnterPos2", {-0.6f, 0, -0.15f}, layer, 0);  // left
    parts::Child(s, bike, "TargetPos", {0, 0.42f, -0.3f}, layer);
    // The grips lie on the handlebar box, which ends at x = 0.38 either side around y = 1.0, so
    // moving the bars means moving these two points.
    parts::Child(s, bike, "EnterR", {0.36f, 1.0f, 0.52f}, layer);
    parts::Child(s, bike, "EnterL", {-0.36f, 1.0f, 0.52f}, layer);
    // Bike and rider together: about half a metre up, a little ahead of the middle.
    SceneObject& com = parts::Child(s, bike, "COM", {0, 0.5f, 0.1f}, layer);

    // Sound, fire and the explosion (shown by the damage).
    SceneObject& engine = parts::Child(s, bike, "EngineAudio", {0, 0.45f, 0}, layer);
    platform::AudioSource& engineAudio = parts::Source(engine, look.engine, 1.0f, true);
    // At this pitch the clip's 90 and 45 Hz tones sound at 63 and 31.5 Hz, until the pitch is set
    // anew.
    engineAudio.SetPitch(0.7f);
    SceneObject& fire1 = parts::Child(s, bike, "Fire1", {0, 0.6f, 0.2f}, layer);
    fire1.SetActive(false);
    SceneObject& fire2 = parts::Child(s, bike, "Fire2", {0, 0.6f, -0.4f}, layer);
    fire2.SetActive(false);
    SceneObject& boom = parts::Child(s, bike, "Explosion", {0, 0.5f, 0}, layer);
    boom.SetActive(false);

    auto* spin = bike.AddComponent<RotateWheels>();
    spin->Motor = true;
    spin->Wheel1 = wheels.meshes[0];
    spin->Wheel2 = wheels.meshes[1];
    spin->SetEnabled(false);

    // Not switched off here, unlike RotateWheels and EnterTextScript. It gets the colliders and
    // objects as direct pointers, so renaming a child does not break these links, but removing one
    // does.
    auto* m = bike.AddComponent<MotorScript>();
    m->rigid = body;
    m->ColliderF = wheels.colliders[0];
    m->ColliderR = wheels.colliders[1];
    m->WheelF = wheels.meshes[0];
    m->WheelR = wheels.meshes[1];
    m->MotorCollider = parkedBox;
    m->PlayerCollider = playerBox;
    m->NPCCollider = npcBox;
    m->COM = &com.transform();
    m->Chassis = &chassis.transform();
    m->Fire1 = &fire1;
    m->Fire2 = &fire2;
    m->Explosion = &boom;
    m->Audio = look.engine;
    m->GearAudio = look.gear;
    m->SkidSound = look.skid;
    m->HitSounds = look.hits;
    // The whole list goes over, though the renderers above start on the first paint. A new paint
    // has to replace the second material on the body and on both wheels to keep them matched.
    m->Materials = look.paints;
    m->ExplosionMaterial = look.burnt;
    // The knock template named below has to be registered before a hit asks for it. Calling this
    // for each bike built is harmless, as repeat calls do nothing.
    RegisterCarEffects();
    auto* text = bike.AddComponent<EnterTextScript>();
    text->HitObject = kVehicleHitPrefab;
    text->SetEnabled(false);
    m->EnterText = text;
    return bike;
}

}  // namespace

void RegisterMotorbike() {
    // The name doubles as the "already done" mark, so a second call returns before registering the
    // builder again.
    if (platform::Prefab::Exists(kMotorbikePrefab)) return;
    platform::Prefab::Register(kMotorbikePrefab, BuildMotorbike);
}

}  // namespace content::templates
