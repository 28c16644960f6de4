/*
 * Builds a vehicle piece by piece out of scene objects. Body makes the root, which has to exist
 * first because the other builders hang their parts under it. Those parts are placed through
 * Child, in the vehicle's own frame or, for the door's pieces, in the door's. Where the vehicle's
 * behaviours need direct access, the builders return pointers to components that the scene objects
 * own. The result is a parked vehicle: parked box on, brakes applied, idle sound switched off.
 */
#include "content/templates/VehicleParts.h"

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content::templates::parts {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

// Position and yaw are relative to the parent, so a vehicle can be built at the origin and moved
// afterwards with its parts in place.
SceneObject& Child(platform::Scene& s, SceneObject& parent, const char* name, Vector3 local, int layer, float yaw) {
    SceneObject& o = s.CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    o.SetLayer(layer);
    return o;
}

// Mesh and material are shared pointers, so many objects can draw the same pair, as the wheels of
// one vehicle do.
void Draw(SceneObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
    o.AddComponent<platform::MeshFilter>(mesh);
    o.AddComponent<platform::MeshRenderer>(material);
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

SceneObject& Body(platform::Scene& s, const char* name, int layer, const char* tag, float mass, Vector3 com) {
    SceneObject& v = s.CreateObject(name);
    v.SetLayer(layer);
    v.SetTag(tag);
    auto* body = v.AddComponent<platform::RigidBody>();
    body->SetMass(mass);
    body->SetAngularDrag(0.5f);
    // Sets the balance point explicitly instead of leaving it to follow from the colliders, which
    // are switched on and off between parked and driven.
    body->SetCenterOfMass(com);
    return v;
}

// Both boxes are on one object and have no names, so only the order in which they are added tells
// them apart: driven first, parked second. Keep that order.
SceneObject& BodyColliders(platform::Scene& s, SceneObject& vehicle, const Box& driven, const Box& parked,
                           const platform::Mesh& hull, int layer, const char* tag) {
    SceneObject& c = Child(s, vehicle, "CarCollider", {}, layer);
    c.SetTag(tag);
    auto* first = c.AddComponent<platform::BoxCollider>();
    first->SetCenter(driven.center);
    first->SetSize(driven.size);
    first->SetEnabled(false);
    auto* second = c.AddComponent<platform::BoxCollider>();
    second->SetCenter(parked.center);
    second->SetSize(parked.size);
    auto* mesh = c.AddComponent<platform::MeshCollider>();
    std::vector<uint32_t> idx;
    // The hull's indices are signed while the collider takes unsigned ones, so they are copied
    // over one by one.
    for (int i : hull.triangles()) idx.push_back(static_cast<uint32_t>(i));
    mesh->SetMesh(hull.vertices(), idx);
    mesh->SetConvex(true);
    mesh->SetEnabled(false);
    return c;
}

// Makes a collider and a mesh for each spec in the same pass, so entry i of both returned lists is
// the same wheel, in the order of `specs`. An empty list gives the two parent objects and no
// wheels.
Wheels AddWheels(platform::Scene& s, SceneObject& vehicle, const std::vector<WheelSpec>& specs, const WheelTuning& t,
                 const MeshPtr& mesh, const MaterialPtr& material, int meshLayer, int wheelLayer, const char* meshRoot) {
    Wheels out;
    SceneObject& colliders = Child(s, vehicle, "Wheel Colliders", {}, wheelLayer);
    colliders.AddComponent<platform::BoxCollider>()->SetEnabled(false);
    SceneObject& meshes = Child(s, vehicle, meshRoot, {}, meshLayer);
    for (const WheelSpec& spec : specs) {
        // With the default tuning the mount is at 0.34 + 0.2 / 2 = 0.44 m. At rest the spring sits
        // at half its travel, which brings the wheel's centre down 0.1 m to 0.34 m, one radius
        // above the ground.
        SceneObject& wo = Child(s, colliders, spec.name, {spec.x, t.radius + t.travel * 0.5f, spec.z}, wheelLayer);
        auto* w = wo.AddComponent<platform::WheelCollider>();
        w->SetRadius(t.radius);
        w->SetSuspensionDistance(t.travel);
        w->SetMass(t.mass);
        // About 1.5 Hz on a quarter of a car, damped to about 0.4 of critical.
        w->SetSuspensionSpring({t.spring, t.damper, 0.5f});
        w->SetForceAppPointDistance(0.25f);
        w->SetForwardFriction({0.4f, 1.0f, 0.8f, 0.6f, 1.0f});
        w->SetSidewaysFriction({0.25f, 1.0f, 0.5f, 0.75f, 1.0f});
        // Parked with the brakes on, as a left car is: a person leaning on it does not roll it away.
        w->SetBrakeTorque(t.parkedBrake);
        // The mesh is placed straight at that resting height. It shares its name with the
        // collider, so a search by name has to start from the right parent.
        SceneObject& m = Child(s, meshes, spec.name, {spec.x, t.radius, spec.z}, meshLayer);
        Draw(m, mesh, material);
        out.colliders.push_back(w);
        out.meshes.push_back(&m.transform());
    }
    return out;
}

SceneObject& Door(platform::Scene& s, SceneObject& vehicle, Vector3 hinge, const MeshPtr& panel, const MaterialPtr& paint,
                  Vector3 handle, int layer) {
    // The door's origin is the hinge, and panel and handle are its children, so turning this one
    // object swings them all. The panel mesh must therefore be modelled relative to the hinge.
    SceneObject& door = Child(s, vehicle, "CarDoor", hinge, layer);
    Draw(Child(s, door, "DoorPanel", {}, layer), panel, paint);
    Child(s, door, "CarDoorHandle", handle, layer);
    return door;
}

void AddEntryPlaces(platform::Scene& s, SceneObject& vehicle, const EntryPlaces& e, int layer) {
    // The object itself stands at the centre of the area, so the box needs a size but no centre of
    // its own.
    SceneObject& area = Child(s, vehicle, "EnterArea", e.area.center, layer);
    auto* box = area.AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(e.area.size);
    Child(s, vehicle, "EnterPos", e.enterPos, layer);
    Child(s, vehicle, "EnterPos1", e.enterPos1, layer);
    Child(s, vehicle, "EnterTarget", e.enterTarget, layer);
    Child(s, vehicle, "ExitPos", e.exitPos, layer);
}

// Each sound gets its own child, so it can be found by name and placed separately: both engine
// sounds at `engineAt`, the skid near the ground. The idle source is switched off as a component,
// while the skid source stays enabled at zero volume and only needs its volume raised.
Sounds AddSounds(platform::Scene& s, SceneObject& vehicle, const SoundClips& clips, Vector3 engineAt, int layer) {
    Sounds out;
    out.idle = &Source(Child(s, vehicle, "CarEngineAudio", engineAt, layer), clips.idle, 0.3f, true);
    out.idle->SetEnabled(false);
    out.engine = &Source(Child(s, vehicle, "engineSound", engineAt, layer), clips.engine, 0.5f, true);
    out.skid = &Source(Child(s, vehicle, "skidSound", {0, 0.2f, 0}, layer), clips.skid, 0.0f, true);
    return out;
}

}  // namespace content::templates::parts
