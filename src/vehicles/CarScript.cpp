/*
 * Keeps a car's health and acts on it: damage, two stages of fire, explosion, wreck and removal,
 * besides engine sound and water. OnEnable fills the missing references and restarts the timers;
 * after that Update takes one of two paths, for the player's car or for any other. Both share the
 * fires and Explode, but water and game over belong to the player's car, while removal, engine
 * sound and police sighting belong to the others. Collisions only lower CarTotals; the next update
 * reads it and decides. Once removed_ is set, the car does nothing more in Update.
 */
#include "vehicles/CarScript.h"

#include <set>

#include "core/GUIControls.h"
#include "missions/CompleteMissions.h"
#include "missions/RaceScript.h"
#include "missions/RifleMissions.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "vehicles/RotateWheels.h"
#include "vehicles/VehicleController.h"
#include "world/CarSpawnScript.h"
#include "world/CharacterScript.h"
#include "world/PoliceCarScript.h"
#include "world/SeekSteer.h"

using platform::Mathf;
using platform::Physics;
using platform::QueryTriggerInteraction;
using platform::Random;
using platform::RaycastHit;
using platform::SceneObject;
using platform::Vector3;

namespace {

constexpr float kSoundRange = 26;      // metres: the idle engine plays this near the player
constexpr float kSpawnedCarRange = 50;  // a spawned car beyond this is taken away
constexpr float kAbandonRange = 28;     // an abandoned car nearer than this stays

// Accepts null, so the result of a Find can be passed in directly.
platform::MeshRenderer* RendererOf(platform::Transform* t) {
    return t ? t->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
}

}  // namespace

// Runs at each enabling. References already set are kept, while timers and, except for gangster
// cars, health start afresh. The explosion flags are not touched here; ResetCar clears those.
void CarScript::OnEnable() {
    if (!GangsterCar) CarTotals = 100;
    DestroyTimer = 3;
    DroveTimer = 10;
    if (!Rigid) Rigid = GetComponent<platform::RigidBody>();
    if (!Car) Car = GetComponent<VehicleController>();
    platform::Transform& t = transform();
    if (!Fire1)
        if (platform::Transform* f = t.Find("Fire1")) Fire1 = &f->gameObject();
    if (!Fire2)
        if (platform::Transform* f = t.Find("Fire2")) Fire2 = &f->gameObject();
    if (!Bomb) Bomb = t.Find("Bomb");
    if (!CarCollider) CarCollider = RendererOf(t.Find("Chassis"));
    if (!CarDoor) {
        // The renderer sits on the door's first child, since the door object itself is the hinge
        // that turns.
        platform::Transform* door = t.Find("CarDoor");
        CarDoor = RendererOf(door && door->childCount() > 0 ? door->GetChild(0) : nullptr);
    }
    if (Wheels.empty() && Car)
        for (auto& w : Car->Wheels) Wheels.push_back(w);
    if (!Player)
        if (GUIControls* hub = GUIControls::Find()) Player = hub->Player;
    if (!CameraTransform)
        if (SceneObject* c = scene().Find("Main Camera")) CameraTransform = &c->transform();

    // The idle engine: its own volume, reach and pitch, so that a street of cars does not drone.
    if (!EngineAudio1)
        if (platform::Transform* a = t.Find("CarEngineAudio")) EngineAudio1 = a->gameObject().GetComponent<platform::AudioSource>();
    if (Car && Car->engineClip) EngineAudioClip = Car->engineClip;
    if (EngineAudio1) {
        EngineAudio1->SetClip(EngineAudioClip);
        EngineAudio1->SetLoop(true);
        EngineAudio1->SetVolume(Random::Range(0.24f, 0.39f));
        EngineAudio1->SetMaxDistance(static_cast<float>(Random::Range(7, 23)));
        EngineAudio1->SetSpatialBlend(1);
        EngineAudio1->SetPriority(Random::Range(100, 140));
        EngineAudio1->SetRolloffMode(platform::AudioRolloffMode::Linear);
    }
    static constexpr float kPitches[] = {0.5f, 0.75f, 0.9f};
    Pitch = kPitches[Random::Range(0, 3)];

    DistanceTimer = 5;
    Accelerating = true;
    // Spawned and gangster cars have no idle engine sound; DistanceCheck leaves out the same two
    // kinds.
    const bool quiet = SpawnedCar || GangsterCar;
    CalculatePitch = PlayerDistance() <= kSoundRange;
    if (EngineAudio1) {
        EngineAudio1->SetEnabled(CalculatePitch && !quiet);
        if (CalculatePitch && !quiet && EngineAudio1->gameObject().activeInHierarchy()) EngineAudio1->Play();
    }

    ColliderTimer = static_cast<float>(Random::Range(5, 10));
    Fire2Timer = 5;
    GameOverTimer = 3;
    // Stored only while the lists are empty: a wreck that is enabled again would otherwise save
    // its burnt look as the one ResetCar restores.
    if (CarColliderMaterials.empty() && CarCollider) CarColliderMaterials = CarCollider->sharedMaterials();
    if (CarDoorMaterials.empty() && CarDoor) CarDoorMaterials = CarDoor->sharedMaterials();
    if (Rigid) {
        drag_ = Rigid->drag();
        angularDrag_ = Rigid->angularDrag();
    }

    DidHitOcean = {false, false};
    // The gate starts armed: the first knock does damage and opens the one-second wait.
    CanHit = true;
    HitTimer = 1;
    ShowOceanHit = true;
    if (Car5 && GUIControls::CrimeLevel > 0) SetCar5Lights(true);
}

// Without a player the car counts as very far away, so it falls silent and passes the distance
// part of CanDestroy.
float CarScript::PlayerDistance() const {
    return Player ? Vector3::Distance(transform().position(), Player->transform().position()) : 1e9f;
}

// True when the car can vanish unnoticed. A dot product below 0.4 means more than about 66 degrees
// off the camera's forward direction: a car straight ahead gives 1 and stays, one directly beside
// gives 0 and may go. The player must also be more than 5 m away.
bool CarScript::CanDestroy() const {
    if (!CameraTransform) return PlayerDistance() > 5;
    const Vector3 to = (transform().position() - CameraTransform->position()).normalized();
    return Vector3::Dot(CameraTransform->forward().normalized(), to) < 0.4f && PlayerDistance() > 5;
}

// The effect is the first child of the fire object, and a fire without a child is ignored. The
// effect is made active before Play, because an inactive one would not run.
void CarScript::SetFire(const platform::Ref<SceneObject>& fire, bool on) {
    if (!fire || fire->transform().childCount() == 0) return;
    SceneObject& effect = fire->transform().GetChild(0)->gameObject();
    effect.SetActive(on);
    if (auto* p = effect.GetComponent<platform::ParticleSystem>()) {
        if (on) p->Play();
        else p->Stop();
    }
}

// The flags make each fire start once, while the countdown of the second runs on every call. With
// the starting value of 5, the car has five seconds from the second fire on; then health drops to
// 0 and the next update sets off the explosion. A timer at 0 also shuts this method off, which
// WreckRemoval relies on.
void CarScript::EnableFires() {
    if (DidDestroy || Fire2Timer <= 0) return;
    if (CarTotals <= FireHealth1 && !SetFire1) {
        SetFire1 = true;
        SetFire(Fire1, true);
    }
    if (CarTotals <= FireHealth2) {
        if (!SetFire2) {
            SetFire2 = true;
            SetFire(Fire2, true);
        }
        Fire2Timer -= platform::Time::deltaTime();
        // Left burning, the car blows up.
        if (Fire2Timer <= 0) CarTotals = 0;
    }
}

// Only the part common to both kinds of car: blast, burnt look and loose body. It does not set
// DidExplode; the callers do, and that is what keeps it from running again in the next frame.
void CarScript::Explode() {
    if (Bomb && platform::Prefab::Exists("Bomb")) {
        // The blast is a child of the car, so it moves along with the wreck, and is destroyed
        // after 3 seconds.
        SceneObject* blast = platform::Instantiate("Bomb", Bomb->position(), Bomb->rotation(), &transform(), &scene());
        if (blast) {
            blast->SetActive(true);
            scene().Destroy(blast, 3);
        }
    }
    if (ExplosionMaterial) {
        // The list keeps its length, one entry for each material slot: a chassis with four slots
        // gets the same material four times, so no part keeps its paint.
        if (CarCollider)
            CarCollider->SetSharedMaterials(
                std::vector<std::shared_ptr<platform::Material>>(CarCollider->sharedMaterials().size(), ExplosionMaterial));
        if (CarDoor)
            CarDoor->SetSharedMaterials(
                std::vector<std::shared_ptr<platform::Material>>(CarDoor->sharedMaterials().size(), ExplosionMaterial));
    }
    if (Rigid) {
        Rigid->SetDrag(0);
        Rigid->SetAngularDrag(1);
    }
}

// Brings a wreck back to full health. An empty material list means that nothing was stored, and
// the present look is then kept.
void CarScript::ResetCar() {
    CarTotals = 100;
    DidDestroy = false;
    DidExplode = false;
    if (CarCollider && !CarColliderMaterials.empty()) CarCollider->SetSharedMaterials(CarColliderMaterials);
    if (CarDoor && !CarDoorMaterials.empty()) CarDoor->SetSharedMaterials(CarDoorMaterials);
    SetFire1 = SetFire2 = false;
    SetFire(Fire1, false);
    SetFire(Fire2, false);
    Fire2Timer = 5;
    // The explosion's drags go too, or the revived car would roll on without resistance.
    if (Rigid) {
        Rigid->SetDrag(drag_);
        Rigid->SetAngularDrag(angularDrag_);
    }
}

void CarScript::Update() {
    const float dt = platform::Time::deltaTime();
    // Nothing may run once removal has been asked for, or the car could be destroyed or taken off
    // the count twice.
    if (removed_) return;
    if (PlayerCar) PlayerCarStep(dt);
    else OtherCarStep(dt);
}

// An intact car needs only fires and water and returns early. At zero health the car explodes
// once, and from then on each call counts towards the game over.
void CarScript::PlayerCarStep(float dt) {
    // The wait after a damaging knock. OnCollisionEnter clears CanHit, and a second later the next
    // knock may do damage again.
    if (!CanHit) {
        HitTimer -= dt;
        if (HitTimer <= 0) {
            CanHit = true;
            HitTimer = 1;
        }
    }
    if (!DidExplode && CarTotals > 0) {
        EnableFires();
        if (ShowOceanHit && SetOcean) Water(dt);
        return;
    }
    if (CarTotals <= 0 && !DidExplode) {
        Explode();
        GUIControls* hub = GUIControls::Find();
        // The player object is switched off inside a car, so the 50 points are taken only from a
        // player who stands outside.
        if (hub && Player && Player->activeInHierarchy() && !hub->PlayerKilled) {
            hub->PlayerTotals -= 50;
            hub->UpdatePlayerTotals();
        }
        DidExplode = true;
    }
    // The first report comes 3 seconds after the explosion, and it is repeated every 2 seconds for
    // as long as this wreck is the player's car.
    GameOverTimer -= dt;
    if (GameOverTimer <= 0) {
        if (GUIControls* hub = GUIControls::Find()) hub->OnGameOver(&gameObject());
        GameOverTimer = 2;
    }
    EnableFires();
    if (ShowOceanHit && SetOcean) Water(dt);
}

// The order matters: distance first, then explosion, wreck, driving off and abandonment.
// DistanceCheck, WreckRemoval and AbandonedCar may each destroy the car, so removed_ is tested
// after each of them before anything else touches it.
void CarScript::OtherCarStep(float dt) {
    if (StartColliderTimer) {
        ColliderTimer -= dt;
        if (ColliderTimer <= 0) {
            if (platform::Transform* c = transform().Find("CarCollider")) {
                auto boxes = c->gameObject().GetComponents<platform::BoxCollider>();
                // A parked car stands in its whole body box; the precise hull goes off again.
                if (!boxes.empty()) boxes.back()->SetEnabled(true);
                if (auto* mesh = c->gameObject().GetComponent<platform::MeshCollider>()) mesh->SetEnabled(false);
            }
            // Wheel colliders go off only while the controller is disabled; a car under its
            // control still needs them.
            if (Car && !Car->enabled())
                for (auto& w : Wheels)
                    if (w) w->SetEnabled(false);
            StartColliderTimer = false;
        }
    }
    if (CalculatePitch && !DroveCar && CarTotals > 0) EnginePitch(dt);
    DistanceCheck(dt);
    if (removed_) return;
    if (CarTotals <= 0 && !DidExplode) ExplodeTrafficCar();
    if (DidExplode) {
        WreckRemoval(dt);
        if (removed_) return;
    }
    DriveCountdown(dt);
    AbandonedCar(dt);
    if (removed_) return;
    EnableFires();
    // Looks for the player once a second, and only while there is a crime level. The first
    // sighting sets IsVisible, which ends the search.
    if (Car5 && !IsVisible && GUIControls::CrimeLevel > 0 && CarSpawnScript::CanSpawnPoliceCar) {
        VisibilityTimer -= dt;
        if (VisibilityTimer <= 0) {
            VisibilityTimer = 1;
            CalculateVisibility();
        }
    }
}

void CarScript::EnginePitch(float dt) {
    AccelerationTimer -= dt;
    if (AccelerationTimer <= 0) {
        AccelerationTimer = 1.5f;
        // Speed from the distance covered: traffic bodies are moved, not driven by their wheels.
        const Vector3 p = transform().position();
        // The mean speed over the interval: 15 m covered in 1.5 s gives 10 m/s.
        const float sample = Vector3::Distance(p, lastSamplePos_) / 1.5f;
        lastSamplePos_ = p;
        Accelerating = sample < Acceleration;
        Acceleration = sample;
    }
    // Closes a share dt of the gap in each frame, so the pitch glides: at 0.02 s a Magnitude of 0
    // moves to 0.012 on its way to 0.6. Pitch, drawn in OnEnable, is the base it is added to.
    Magnitude = Mathf::LerpUnclamped(Magnitude, Accelerating ? 0.6f : 0.0f, dt);
    if (EngineAudio1) EngineAudio1->SetPitch(Magnitude + Pitch);
}

// Looks every 1.5 seconds, the first time 5 seconds after enabling. At 30 m the engine falls
// silent but the car stays; at 60 m a spawned car is destroyed too, unless it belongs to the
// gangsters or the garage.
void CarScript::DistanceCheck(float dt) {
    DistanceTimer -= dt;
    if (DistanceTimer > 0) return;
    DistanceTimer = 1.5f;
    const float d = PlayerDistance();
    if (d > kSoundRange) {
        CalculatePitch = false;
        if (EngineAudio1) {
            EngineAudio1->Stop();
            EngineAudio1->SetEnabled(false);
        }
        // Goes round Remove without harm to the count, because Remove releases nothing for a
        // spawned car either.
        if (d > kSpawnedCarRange && SpawnedCar && !GangsterCar && !GarageCar) {
            removed_ = true;
            scene().Destroy(&gameObject());
        }
        return;
    }
    CalculatePitch = true;
    if (EngineAudio1 && !SpawnedCar && !GangsterCar) {
        if (!EnabledAudioSource) {
            EngineAudio1->gameObject().SetActive(true);
            EnabledAudioSource = true;
        }
        EngineAudio1->SetEnabled(true);
        // Asked first, so that a running engine does not start its clip again at each check.
        if (!EngineAudio1->isPlaying()) EngineAudio1->Play();
    }
}

void CarScript::ExplodeTrafficCar() {
    // A traffic body is kinematic while its driver moves it; the wreck has to be given to the
    // physics before the blast, or no force would move it.
    if (Rigid) Rigid->SetIsKinematic(false);
    Explode();
    SeekSteer* driver = GetComponent<SeekSteer>();
    if (auto* spin = GetComponentInChildren<RotateWheels>(true)) spin->SetEnabled(false);
    if (driver) {
        driver->Drive = false;
        driver->CanDrive = false;
        driver->SetEnabled(false);
    }
    if (Car) Car->SetEnabled(false);
    // Detached as well as hidden, so that the arrow is not destroyed together with the wreck.
    if (platform::Transform* arrow = transform().Find("MissionArrow")) {
        arrow->gameObject().SetActive(false);
        arrow->SetParent(nullptr);
    }
    if (CompleteMissions::MissionsCompleting) {
        // A mission whose car this was is lost with it.
        const int mission = static_cast<int>(CompleteMissions::CurrentMissionInt);
        const bool missionCar = (mission == 1 && gameObject().name() == "Mission1Car") ||
                                ((mission == 3 || mission == 9) && MissionCarInt == mission) ||
                                (mission == 6 && driver && driver->MissionCar);
        if (missionCar) CompleteMissions::MissionTime = 0;
    }
    // The race mission whose car this was cannot be finished any more.
    if (RaceScript::CompletingRaceMissions && RaceMissionCarInt != 0 && RaceMissionCarInt == RaceScript::CurrentMission)
        RaceScript::CompletingRaceMissions = false;
    if (platform::Transform* engine = transform().Find("engineSound")) scene().Destroy(&engine->gameObject());
    // Only made ready here: OnCollisionEnter plays it when the wreck first strikes something.
    if (auto* own = GetComponent<platform::AudioSource>()) own->SetEnabled(true);

    // The player close by is hurt the more the closer.
    GUIControls* hub = GUIControls::Find();
    if (hub && Player && !hub->PlayerKilled) {
        const float d = PlayerDistance();
        if (d < 3) {
            // At 2.5 m the player loses 20, at 2 m 25, and at 1 m or nearer the full 50. From 3 m
            // on there is no harm. Zero distance is handled apart to avoid the division.
            const float hurt = d > 0 ? Mathf::Clamp(50 / d, 0.0f, 50.0f) : 50.0f;
            hub->PlayerTotals -= static_cast<int>(hurt);
            hub->UpdatePlayerTotals();
        }
    }
    if (GangsterCar)
        if (SceneObject* rm = scene().Find("RifleMissions"))
            if (auto* r = rm->GetComponent<RifleMissions>()) r->OnTargetEliminated();

    // People next to it die and are thrown.
    std::set<CharacterScript*> hit;
    for (platform::Collider* c : Physics::OverlapSphere(transform().position(), 2, NPCMask)) {
        auto* person = c->gameObject().GetComponentInParent<CharacterScript>();
        // One person can have several colliders in the sphere; the set lets each be hit and thrown
        // once.
        if (!person || !hit.insert(person).second) continue;
        person->OnNPCShot(100);
        if (auto* body = person->GetComponent<platform::RigidBody>()) {
            body->SetIsKinematic(false);
            // The tuned forces throw a body of 1 kg: as accelerations they throw anyone alike.
            body->AddExplosionForce(static_cast<float>(Random::Range(400, 700)), person->transform().position(), 5, 0,
                                    platform::ForceMode::Acceleration);
            body->AddRelativeForce(Vector3(0, static_cast<float>(Random::Range(300, 400)), 0),
                                   platform::ForceMode::Acceleration);
        }
    }
    DidExplode = true;
}

void CarScript::Remove() {
    if (removed_) return;
    removed_ = true;
    // Only a car its driver counted lowers the count: a parked car never raised it.
    if (!SpawnedCar && !GarageCar)
        if (auto* driver = GetComponent<SeekSteer>()) driver->ReleaseCount();
    scene().Destroy(&gameObject());
}

// Three seconds after the explosion the wreck goes, if CanDestroy allows it. Otherwise the wait
// starts over, so a wreck in view is looked at again every 3 seconds. A gangster car's wreck is
// kept by this method however long it waits.
void CarScript::WreckRemoval(float dt) {
    DestroyTimer -= dt;
    gameObject().SetTag("AICars");
    if (platform::Transform* c = transform().Find("CarCollider")) c->gameObject().SetTag("AICars");
    Fire2Timer = 0;  // the fires stay as they are
    if (DestroyTimer > 0.1f) return;
    if (SetFire1 && SetFire2) {
        SetFire(Fire1, false);
        SetFire(Fire2, false);
    }
    if (!CanDestroy() || GangsterCar) {
        DestroyTimer = 3;
        return;
    }
    Remove();
}

// Starts the driver when the timer has run out. While SetNPC is set the timer stays expired, so
// the test repeats in each frame and the car leaves as soon as the flag is cleared.
void CarScript::DriveCountdown(float dt) {
    if (!StartDriveTimer) return;
    DriveTimer -= dt;
    if (DriveTimer > 0) return;
    SeekSteer* driver = GetComponent<SeekSteer>();
    if (!driver) return;
    if (driver->TotalCollisions == 1) {
        DriveTimer = 1;  // still blocked: look again in a second
        return;
    }
    if (SetNPC) return;
    // The body stays kinematic: its driver moves it.
    if (driver->Wheels) driver->Wheels->SetEnabled(true);
    driver->CanDrive = true;
    StartDriveTimer = false;
}

// Takes away a car the player has left. The first look comes after about 10 seconds, and with the
// player within 28 m it is repeated every 5. Farther off, the timer stays expired and the car is
// tested in each frame until it is out of view. Mission and garage cars are kept.
void CarScript::AbandonedCar(float dt) {
    if (!DroveCar) return;
    DroveTimer -= dt;
    if (DroveTimer > 0.1f) return;
    if (PlayerDistance() <= kAbandonRange) {
        DroveTimer = 5;
        return;
    }
    if (CanDestroy() && !gameObject().CompareTag("MissionCar")) {
        if (!GarageCar) Remove();
        return;
    }
    DestroyTimer = 5;
}

// Casts a ray from 2 m above the car towards the camera's place at the player's height. It has to
// meet something in the Buildings mask within 100 m, at a point less than 10 m from the player; a
// ray without a hit changes nothing.
void CarScript::CalculateVisibility() {
    if (!CameraTransform || !Player) return;
    const Vector3 from = transform().position() + Vector3(0, 2, 0);
    const Vector3 cam = CameraTransform->position();
    const Vector3 to(cam.x, Player->transform().position().y, cam.z);
    RaycastHit hit;
    if (!Physics::Raycast(from, to - from, hit, 100, Buildings, QueryTriggerInteraction::Ignore)) return;
    if (Vector3::Distance(hit.point, Player->transform().position()) >= 10) return;
    IsVisible = true;
    // The hand-over from traffic to chase: the traffic driver goes off as the chase script comes
    // on, so that the two do not both steer the car.
    if (auto* chase = GetComponent<PoliceCarScript>()) chase->SetEnabled(true);
    if (auto* driver = GetComponent<SeekSteer>()) driver->SetEnabled(false);
    if (auto* spin = GetComponentInChildren<RotateWheels>(true)) spin->SetEnabled(false);
    SetCar5Lights(true);
    PoliceCar = true;
}

// There are only two entries, so any other index is ignored.
void CarScript::ShowOceanTerrainHit(int i, bool show) {
    if (i < 0 || i > 1) return;
    ShowTerrainHit[static_cast<size_t>(i)] = show;
}

void CarScript::ShowOceanHits(int i, bool show) {
    if (i < 0 || i > 1) return;
    ShowSplash[static_cast<size_t>(i)] = show;
}

// Makes the water effects once, at the first need. With fewer than four wheels it makes none and
// tries again at the next call. A null entry is stored for a missing wheel or prefab, so that an
// index in OceanHits keeps matching the one in Wheels.
void CarScript::GetOceanHit() {
    if (DidSpawnOceanHit || Wheels.size() < 4) return;
    auto copy = [&](const std::string& prefab, platform::WheelCollider& w, float below) -> platform::ParticleSystem* {
        if (prefab.empty() || !platform::Prefab::Exists(prefab)) return nullptr;
        platform::Transform& wt = w.transform();
        // Turned half round from the wheel: a wheel at yaw 90 gives an effect at 270. Pitch and
        // roll are left at 0, so the effect starts out level.
        const float yaw = wt.eulerAngles().y + 180;
        SceneObject* o = platform::Instantiate(prefab, wt.position() - Vector3(0, below, 0),
                                               platform::Quaternion::Euler(0, yaw, 0), &wt, &scene());
        return o ? o->GetComponentInChildren<platform::ParticleSystem>(true) : nullptr;
    };
    OceanHits.clear();
    for (size_t i = 0; i < 4; ++i)
        OceanHits.push_back(Wheels[i] ? copy(OceanHit, *Wheels[i], 0) : nullptr);
    for (size_t i = 0; i < 2; ++i)
        OceanTerrainHits[i] = Wheels[i + 2] ? copy(OceanTerrainHit, *Wheels[i + 2], 0.1f) : nullptr;
    DidSpawnOceanHit = true;
}

// Runs in each frame, but measures on separate timers: speed every second, the ground under the
// wheels every 0.4 and the depth every 0.5. Effects, lift and drag use the latest results in
// between.
void CarScript::Water(float dt) {
    GetOceanHit();
    VelocityTimer -= dt;
    if (VelocityTimer <= 0) {
        VelocityTimer = 1;
        Velocity = Car ? Car->speed : 0;
    }
    oceanProbeTimer_ -= dt;
    if (oceanProbeTimer_ <= 0) {
        oceanProbeTimer_ = 0.4f;
        // Cleared at each probe, so the drag flag lasts only while a wheel finds water or the car
        // lies low enough further down.
        CalculateDrag = false;
        for (int i = 0; i < 2 && i < static_cast<int>(Wheels.size()); ++i) {
            platform::WheelCollider* w = Wheels[static_cast<size_t>(i)].get();
            if (!w) continue;
            RaycastHit hit;
            // Triggers are included, so a water surface without a solid collider is found as well.
            // If the ray meets nothing, the results of the last probe stay.
            if (Physics::Raycast(w->transform().position(), Vector3::down(), hit, SplashProbe, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide)) {
                DidHitOcean[static_cast<size_t>(i)] = false;
                const int layer = hit.collider->gameObject().layer();
                if (layer == SprayLayer) {
                    ShowOceanTerrainHit(i, hit.distance < 1);
                } else if (layer == WaterLayer) {
                    CalculateDrag = true;
                    DidHitOcean[static_cast<size_t>(i)] = true;
                } else {
                    ShowOceanTerrainHit(i, false);
                }
            }
            ShowOceanHits(i, DidHitOcean[static_cast<size_t>(i)]);
        }
    }
    auto run = [](platform::ParticleSystem* p, bool on) {
        // Called in each frame, so it acts only on a change; playing the effect anew each time
        // would restart it.
        if (!p) return;
        if (on && !p->isPlaying()) p->Play();
        if (!on && p->isPlaying()) p->Stop();
    };
    for (size_t i = 0; i < 2; ++i) {
        run(OceanTerrainHits[i].get(), ShowTerrainHit[i] && Velocity > 15);
        const bool splash = ShowSplash[i] && Velocity > 5;
        if (i < OceanHits.size()) run(OceanHits[i].get(), splash);
        // Only wheels 0 and 1 are probed; each result also serves the wheel two places on, 0 for 2
        // and 1 for 3.
        if (i + 2 < OceanHits.size()) run(OceanHits[i + 2].get(), splash);
    }

    CalculateBuoyancyTimer -= dt;
    if (CalculateBuoyancyTimer <= 0) {
        CalculateBuoyancyTimer = 0.5f;
        const bool was = CalculateBuoyancy;
        CalculateBuoyancy = OceanPosY - transform().position().y > 0.2f;
        // Has to happen at the moment of leaving the water, since the return below skips the line
        // that otherwise updates this flag.
        if (was && !CalculateBuoyancy) GUIControls::SetOceanTotals = false;
    }
    if (!CalculateBuoyancy) return;
    const float depth = OceanPosY - transform().position().y;
    const float b = depth * BuoyancyForce;
    if (b > 0 && Rigid) Rigid->AddForce(Vector3(0, b * 9.81f * dt, 0), platform::ForceMode::Acceleration);
    if (transform().position().y < 3.2f) CalculateDrag = true;
    // A depth of 0.5 m gives a drag of 0.75, and 1 m gives 1.5, which is above 1 and sets
    // SetOceanTotals. Between two depth checks the car may rise above the surface, and the
    // negative value is then held at 0.
    if (CalculateDrag) {
        // From the depth itself: a scene without lift (BuoyancyForce 0) still drags and drowns.
        Drag = depth * 1.5f;
        if (Rigid) Rigid->SetDrag(Mathf::Max(0.0f, Drag));
        GUIControls::SetOceanTotals = Drag > 1;
    }
}

// Traffic and player cars part here. Another car only tells its driver to turn, or sounds its
// wreck's first impact. The player's car takes damage and can run people over.
void CarScript::OnCollisionEnter(const platform::Collision& c) {
    if (!c.collider) return;
    const SceneObject& other = c.collider->gameObject();
    const int layer = other.layer();
    if (!PlayerCar) {
        if (layer == 15 && !PoliceCar)
            if (auto* driver = GetComponent<SeekSteer>()) driver->SetRotate = true;
        if (DidExplode && !DidHit) {
            DidHit = true;
            if (auto* own = GetComponent<platform::AudioSource>()) own->Play();
        }
        return;
    }
    if (CanHit) {
        const float impulse = c.impulse.magnitude();
        // Below zero means that the layer does no damage, so a knock with an impulse of 0 still
        // counts and starts the wait. An impulse of 8000 costs 20; one of 20000 would cost 50 and
        // is cut to 40 or 34, depending on the layer.
        float damage = -1;
        if (layer == platform::LayerMask::NameToLayer("Wheel")) damage = Mathf::Clamp(impulse / 400, 0.0f, 40.0f);
        else if (layer == platform::LayerMask::NameToLayer("Cars")) damage = Mathf::Clamp(impulse / 400, 0.0f, 34.0f);
        if (damage >= 0) {
            CarTotals -= damage;
            // Knocks alone never finish the car.
            if (CarTotals <= 0) CarTotals = 1;
            CanHit = false;
        }
    }
    // Not bound to CanHit: people are hit even during the wait after a knock, provided the
    // relative speed is above 5. The body's rotation is freed so that it can tumble.
    if (layer == platform::LayerMask::NameToLayer("Enemy") && c.relativeVelocity.magnitude() > 5) {
        if (auto* person = other.GetComponentInParent<CharacterScript>()) {
            person->OnNPCShot(100);
            if (auto* body = person->GetComponent<platform::RigidBody>()) body->SetFreezeRotation(false);
            if (auto* col = person->GetComponent<platform::Collider>()) col->SetEnabled(true);
        }
    }
}
