#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

namespace platform {
class AudioSource;
class Material;
class Mesh;
class Scene;
class SceneObject;
class Transform;
class WheelCollider;
}  // namespace platform

// The pieces every vehicle template is made of (cars now; the motorbike and the helicopter
// reuse them): the body, its colliders, the wheels, the driver's door, the entry and exit
// places and the sounds. Each builder adds the children the vehicle behaviours look up by name.
namespace content::templates::parts {

using MeshPtr = std::shared_ptr<platform::Mesh>;
using MaterialPtr = std::shared_ptr<platform::Material>;

// A named child at a local position and heading, on `layer`.
platform::SceneObject& Child(platform::Scene& s, platform::SceneObject& parent, const char* name,
                             platform::Vector3 local, int layer, float yaw = 0);
// A mesh filter and renderer.
void Draw(platform::SceneObject& o, const MeshPtr& mesh, const MaterialPtr& material);
// A 3D sound source that fades out between 3 and 40 m.
platform::AudioSource& Source(platform::SceneObject& o, const platform::AudioClipPtr& clip, float volume, bool loop);

// The vehicle's own object: a rigid body of `mass` kg with its centre of mass at `com`.
platform::SceneObject& Body(platform::Scene& s, const char* name, int layer, const char* tag, float mass,
                            platform::Vector3 com);

struct Box {
    platform::Vector3 center, size;
};
// "CarCollider": the first box is the body while driven, the second while parked (on), and a
// convex hull of `hull` that stays off (for bullet hits).
platform::SceneObject& BodyColliders(platform::Scene& s, platform::SceneObject& vehicle, const Box& driven,
                                     const Box& parked, const platform::Mesh& hull, int layer, const char* tag);

struct WheelSpec {
    const char* name;
    float x, z;  // mount in the vehicle's frame
};
struct WheelTuning {
    float radius = 0.34f;
    float travel = 0.2f;        // suspension travel, metres
    float mass = 20;            // kg
    float spring = 30000, damper = 3200;
    float parkedBrake = 100;    // N*m on every wheel until someone drives it
};
struct Wheels {
    std::vector<platform::WheelCollider*> colliders;
    std::vector<platform::Transform*> meshes;
};
// Wheel colliders under "Wheel Colliders" (whose own box stays off) and their meshes under
// `meshRoot`. A mount sits one radius plus half the travel above the ground, so that at rest
// the vehicle's origin is on the ground.
Wheels AddWheels(platform::Scene& s, platform::SceneObject& vehicle, const std::vector<WheelSpec>& specs,
                 const WheelTuning& tuning, const MeshPtr& mesh, const MaterialPtr& material, int meshLayer,
                 int wheelLayer, const char* meshRoot = "Car Wheels");

// "CarDoor" hinged at its front edge (`hinge`), its panel drawn with `paint`, and "CarDoorHandle"
// at `handle` in the door's frame.
platform::SceneObject& Door(platform::Scene& s, platform::SceneObject& vehicle, platform::Vector3 hinge,
                            const MeshPtr& panel, const MaterialPtr& paint, platform::Vector3 handle, int layer);

// The places of getting in and out. "EnterArea" is the trigger the player's volume notices;
// "EnterPos" beside the driver's door and "EnterPos1" on the far side face along the vehicle
// (so that their left points out of the driver's side); "EnterTarget" is the seat; "ExitPos"
// where the player stands after climbing out.
struct EntryPlaces {
    Box area;
    platform::Vector3 enterPos, enterPos1, enterTarget, exitPos;
};
void AddEntryPlaces(platform::Scene& s, platform::SceneObject& vehicle, const EntryPlaces& e, int layer);

struct SoundClips {
    platform::AudioClipPtr idle, engine, skid;
};
struct Sounds {
    platform::AudioSource *idle = nullptr, *engine = nullptr, *skid = nullptr;
};
// "CarEngineAudio" (the idle engine heard while parked, off until near), "engineSound" (the
// driving engine) at `engineAt`, and "skidSound" (silent until a wheel slides).
Sounds AddSounds(platform::Scene& s, platform::SceneObject& vehicle, const SoundClips& clips,
                 platform::Vector3 engineAt, int layer);

}  // namespace content::templates::parts
