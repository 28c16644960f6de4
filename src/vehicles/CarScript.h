#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Statics.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class Material;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
class SceneObject;
class Transform;
class WheelCollider;
}  // namespace platform

class VehicleController;

// Statics: one line each (see core/Statics.h).
#define CARSCRIPT_STATICS(X)                                          \
    X(bool, SetOcean, false) /* an ocean exists: water checks run */ \
    X(bool, ShowOceanHit, false) /* set whenever a car is enabled */

// A car's body: its health, fire as the health falls, the explosion at 0 with what it does to
// people near it, removal of wrecks and abandoned cars out of the player's sight, the idle
// engine near the player, the police car's sighting of the player and, for the car the player
// drives, crash damage, splashes, buoyancy and sinking in the sea and the game over after it
// blew up. Damage from weapons, bullets and missiles is subtracted from CarTotals directly.
class CarScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CarScript, CARSCRIPT_STATICS)

    platform::Ref<platform::SceneObject> Player;  // the player character
    float CarTotals = 100;                        // health 0 to 100
    bool DidExplode = false;
    std::shared_ptr<platform::Material> ExplosionMaterial;  // burnt look
    bool PlayerCar = false;                                 // the player drives this car
    platform::Ref<platform::Transform> CameraTransform;
    platform::Ref<platform::RigidBody> Rigid;
    float DestroyTimer = 3;  // wreck removal, seconds
    bool DroveCar = false;   // the player drove and left it
    float DroveTimer = 10;   // abandoned-car countdown
    bool DidDestroy = false;
    platform::Ref<platform::AudioSource> EngineAudio1;  // idle loop on "CarEngineAudio"
    platform::AudioClipPtr EngineAudioClip;
    float Magnitude = 0, Pitch = 0.5f;
    float DistanceTimer = 5;
    bool CalculatePitch = false;
    bool EnabledAudioSource = false;
    bool StartDriveTimer = false;  // restart countdown for the traffic driver
    float DriveTimer = 0;
    float AccelerationTimer = 0, Acceleration = 0;
    bool Accelerating = true;
    bool DidHit = false;
    int MissionCarInt = 0, RaceMissionCarInt = 0;  // story and race mission this car belongs to
    bool StartColliderTimer = false;               // a weapon hit swapped the body collider
    float ColliderTimer = 0;
    platform::Ref<platform::SceneObject> Fire1, Fire2;  // fire effects: their first child burns
    bool SetFire1 = false, SetFire2 = false;
    float Fire2Timer = 5;     // burn-out: explodes this long after the second fire
    float GameOverTimer = 3;  // the player's car: blown up to game over
    platform::Ref<platform::MeshRenderer> CarCollider, CarDoor;  // body and door meshes
    std::vector<std::shared_ptr<platform::Material>> CarColliderMaterials, CarDoorMaterials;
    platform::Ref<platform::Transform> Bomb;  // the explosion effect (inactive child "Bomb")
    bool GarageCar = false, SpawnedCar = false, GangsterCar = false;  // kind of car
    bool SetNPC = false;   // the driver was pulled out: driving never restarts
    float HitTimer = 1;    // one collision damage a second
    bool CanHit = true;
    std::string OceanHit, OceanTerrainHit;  // splash and ground-spray templates
    bool DidSpawnOceanHit = false;
    float OceanHitTimer = 0;
    std::vector<platform::Ref<platform::WheelCollider>> Wheels;  // front 0, 1; rear 2, 3
    std::vector<platform::Ref<platform::ParticleSystem>> OceanHits;
    std::array<bool, 2> DidHitOcean{};
    std::array<platform::Ref<platform::ParticleSystem>, 2> OceanTerrainHits;
    std::array<bool, 2> ShowTerrainHit{}, ShowSplash{};
    float Velocity = 0, VelocityTimer = 1;
    bool CalculateBuoyancy = false;
    float CalculateBuoyancyTimer = 0.5f;
    bool CalculateDrag = false;
    float Drag = 0;
    float BuoyancyForce = 1, OceanPosY = 0;  // scene settings
    platform::Ref<VehicleController> Car;
    bool Car5 = false;  // the police car
    platform::Ref<platform::ParticleSystem> Light1, Light2;  // police lights
    bool IsVisible = false;
    float VisibilityTimer = 1;
    uint32_t Buildings = 0, NPCMask = 0;
    bool PoliceCar = false;  // the police car has switched to chasing
    float CameraMultiplier = 0;  // pulls the vehicle camera closer on small cars

    static constexpr float FireHealth1 = 40, FireHealth2 = 24;
    static constexpr float SplashProbe = 5;     // metres down from a front wheel
    static constexpr int WaterLayer = 31, SprayLayer = 18;

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& c) override;

    // Police car only: show starts both lights and plays the siren once (a car the player
    // drives shows none), hide stops them.
    void SetCar5Lights(bool show);
    bool lightsOn() const { return lightsOn_; }
    // Out of the camera's view cone and more than 5 m from the player.
    bool CanDestroy() const;
    void EnableFires();
    void CalculateVisibility();
    void GetOceanHit();
    void ShowOceanTerrainHit(int i, bool show);
    void ShowOceanHits(int i, bool show);
    // Health back to 100, unburnt, no fire, and the drags the explosion changed.
    void ResetCar();
    // The blast: effect, burnt look, drags; shared by the player's car and the others.
    void Explode();

private:
    void PlayerCarStep(float dt);
    void OtherCarStep(float dt);
    void DriveCountdown(float dt);
    void EnginePitch(float dt);
    void DistanceCheck(float dt);
    void ExplodeTrafficCar();
    void WreckRemoval(float dt);
    void AbandonedCar(float dt);
    void Water(float dt);
    void Remove();
    void SetFire(const platform::Ref<platform::SceneObject>& fire, bool on);
    float PlayerDistance() const;

    bool lightsOn_ = false;
    bool removed_ = false;
    float drag_ = 0, angularDrag_ = 0.05f;  // the body's drags on enabling, for the reset
    float oceanProbeTimer_ = 0.4f;
    platform::Vector3 lastSamplePos_;
};
