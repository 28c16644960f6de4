/*
 * Moves one traffic vehicle along a graph of nodes, from placement to removal. Start chooses a
 * node, puts the vehicle on it and raises the shared car total; Update then runs separate timers
 * for the obstacle probe, the out-of-sight check, the player distance and the arrival test, and
 * moves the body. Two nodes are held, the one being driven to and the one after it. RemoveVehicle
 * and ReleaseCount share removed_ and counted_, which keep the total balanced whichever ends the
 * drive.
 */
#include "world/SeekSteer.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "missions/RifleMissions.h"
#include "vehicles/CarScript.h"
#include "vehicles/MotorScript.h"
#include "world/CarSpawnScript.h"
#include "world/Waypoint.h"

using platform::Mathf;
using platform::Physics;
using platform::QueryTriggerInteraction;
using platform::Random;
using platform::RaycastHit;
using platform::Transform;
using platform::Vector3;

namespace {

// A node that cannot start a car is a scene fault worth one warning, not one per spawn.
void WarnDeadEnd(const Transform& node) {
    // Keyed by the position rounded to one decimal, so repeated spawns at a node warn once.
    static std::set<std::string> warned;
    const Vector3 p = node.position();
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    if (!warned.insert(where).second) return;
    platform::Log::Warning("SeekSteer: start node '" + node.gameObject().name() + "' at " + where +
                           " has no successors; the car is removed");
}

}  // namespace

// Setting removed_ first makes a second call return false, so the total is not lowered twice. A
// car that fails in Start still has counted_ false and goes without touching the total.
bool SeekSteer::RemoveVehicle() {
    if (removed_) return false;
    removed_ = true;
    Drive = false;
    if (counted_) CarSpawnScript::TotalCars -= 1;
    scene().Destroy(&gameObject());
    return true;
}

// Leaves the object alone but sets removed_, even for an uncounted car, so Update stops and a
// later RemoveVehicle does nothing.
bool SeekSteer::ReleaseCount() {
    if (removed_) return false;
    removed_ = true;
    Drive = false;
    if (!counted_) return false;
    CarSpawnScript::TotalCars -= 1;
    return true;
}

// Keeps the spawner's node when SetSpawn is on and one is given, otherwise draws from
// NewWaypoints. False on an empty list or a null entry, with CurrentWaypointNew left as it was.
bool SeekSteer::PickStart() {
    if (!SetSpawn || !CurrentWaypointNew) {
        if (NewWaypoints.empty()) return false;
        const int count = static_cast<int>(NewWaypoints.size());
        // The upper bound is exclusive: near the player the draw covers at most nodes 0 to 4,
        // otherwise 1 to count - 1, passing over node 0. With a single node the second range
        // starts past the end, and the clamp brings k back to 0.
        int k = SpawnNearPlayer ? Random::Range(0, Mathf::Min(5, count)) : Random::Range(1, count);
        if (k >= count) k = count - 1;
        Waypoint* node = NewWaypoints[static_cast<size_t>(k)].get();
        if (!node) return false;
        CurrentWaypointNew = &node->transform();
    }
    return true;
}

void SeekSteer::Start() {
    Drive = true;
    Speed = Random::Range(0.5f, 0.7f);
    CanDrive = true;
    CalculateTimer = 0.5f;
    Acceleration = 1;
    Rigid = GetComponent<platform::RigidBody>();
    if (!Player)
        if (platform::SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!CameraTransform)
        if (platform::SceneObject* c = scene().Find("Main Camera")) CameraTransform = &c->transform();

    if (!GangsterCar) {
        if (NewWaypoints.size() <= 10 && WaypointsParent) {
            if (SetSpawn) platform::Log::Message("Set Waypoints");
            NewWaypoints.clear();
            for (Waypoint* w : WaypointsParent->GetComponentsInChildren<Waypoint>(true)) NewWaypoints.push_back(w);
        }
        Waypoint* start = PickStart() ? CurrentWaypointNew->gameObject().GetComponent<Waypoint>() : nullptr;
        if (!start || start->NextCubes.empty() || !start->NextCubes.front()) {
            // Nothing to drive to: the car goes before it ever counted itself.
            if (CurrentWaypointNew) WarnDeadEnd(*CurrentWaypointNew);
            else platform::Log::Warning("SeekSteer: no start node; the car is removed");
            RemoveVehicle();
            return;
        }
        transform().SetPosition(CurrentWaypointNew->position());
        NextWaypointNew = start->NextCubes.front();
        GetNextWaypoint();
        CalculateDistance = true;
    } else {
        WaypointsG.clear();
        if (WaypointsGangster)
            for (Waypoint* w : WaypointsGangster->GetComponentsInChildren<Waypoint>(true)) WaypointsG.push_back(w);
        if (WaypointsG.size() < 2 || !WaypointsG[0] || !WaypointsG[1]) {
            platform::Log::Warning("SeekSteer: the gangster chain needs two nodes; the car is removed");
            RemoveVehicle();
            return;
        }
        CurrentWaypointNew = &WaypointsG[0]->transform();
        NextWaypointNew = &WaypointsG[1]->transform();
        transform().SetPosition(CurrentWaypointNew->position());
        CurrentWaypointG = 1;
        Speed = 0.7f;
    }

    Distance = Player ? Vector3::Distance(transform().position(), Player->position()) : 0;
    ColliderTimer = 1;
    VelocityTimer = 1.5f;
    if (NextWaypointNew) transform().LookAt(NextWaypointNew->position());
    // Must come before SetPosY, which can remove the car: RemoveVehicle gives the count back only
    // when counted_ is set.
    CarSpawnScript::TotalCars += 1;
    counted_ = true;

    if (Motor) {
        MotorScript1 = GetComponent<MotorScript>();
        if (MotorAudio) MotorAudio->SetVolume(0.5f);
        RotateWheelsInt = 1;
        CalculatePitch = Distance < 24;
        SetPosY(true);
    } else {
        CarScript1 = GetComponent<CarScript>();
        SetPosY(false);
    }
    SetWheelsSpinning(true);
}

// Chooses the node after the current target. Update moves CurrentWaypointNew on before calling,
// because ordinary traffic draws from that node's successors. A node without any leaves
// NextWaypointNew unchanged.
void SeekSteer::GetNextWaypoint() {
    if (GangsterCar) {
        const int last = static_cast<int>(WaypointsG.size()) - 1;
        if (last < 0) return;
        if (CurrentWaypointG < last) {
            ++CurrentWaypointG;
        } else {
            // The index belongs to NextWaypointNew, one ahead of the target. With three nodes it
            // starts at 1, becomes 2 when node 0 is reached and wraps when node 1 is reached, so
            // MissionOver is called as the car sets out for node 2.
            CurrentWaypointG = 0;
            if (platform::SceneObject* rm = scene().Find("RifleMissions"))
                if (auto* r = rm->GetComponent<RifleMissions>()) r->MissionOver();
        }
        if (Waypoint* w = WaypointsG[static_cast<size_t>(CurrentWaypointG)].get()) NextWaypointNew = &w->transform();
        return;
    }
    WaypointsList.clear();
    Waypoint* node = CurrentWaypointNew ? CurrentWaypointNew->gameObject().GetComponent<Waypoint>() : nullptr;
    if (!node) return;
    for (const auto& t : node->NextCubes)
        if (t) WaypointsList.push_back(t);
    if (WaypointsList.size() >= 2)
        NextWaypointNew = WaypointsList[static_cast<size_t>(Random::Range(0, static_cast<int>(WaypointsList.size())))];
    else if (WaypointsList.size() == 1)
        NextWaypointNew = WaypointsList.front();
}

// Sets the vehicle on the road below and keeps only its yaw. With nothing in reach of the ray it
// stays put; over anything but "Roads" an ordinary car is removed.
void SeekSteer::SetPosY(bool motor) {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), Vector3::down(), hit, SnapRayLength, Physics::AllLayers,
                          QueryTriggerInteraction::Ignore))
        return;
    if (!hit.collider || hit.collider->gameObject().name() != "Roads") {
        if (!DebugCar && !GangsterCar) RemoveVehicle();
        return;
    }
    if (hit.distance <= 0) return;
    Vector3 e = transform().eulerAngles();
    Vector3 p = transform().position();
    p.y = hit.point.y + (motor ? MotorRoadHeight : 0.0f);
    transform().SetPositionAndRotation(p, platform::Quaternion::Euler(0, e.y, 0));
}

// Stores 1 or 0, not a number of hits. Update goes on reading TotalCollisions until the next probe
// replaces it.
int SeekSteer::CalculateCollisions() {
    RaycastHit hit;
    TotalCollisions = Physics::BoxCast(transform().position(), Scale, transform().forward(), hit,
                                       platform::Quaternion::identity(), ProbeLength, CarsMask,
                                       QueryTriggerInteraction::Ignore)
                          ? 1
                          : 0;
    return TotalCollisions;
}

// Full stop for an obstacle. Zero Acceleration makes the restart ramp up from nothing, and
// RotateWheelsInt = 0 tells Update to switch the wheels on again once driving resumes.
void SeekSteer::OnMotorAreaEnter() {
    if (!isActiveAndEnabled()) return;
    SetWheelsSpinning(false);
    if (Rigid) {
        Rigid->SetVelocity(Vector3::zero());
        Rigid->SetDrag(5);
        Rigid->SetAngularDrag(5);
    }
    CanDrive = false;
    Acceleration = 0;
    RotateWheelsInt = 0;
}

// True only if a ray from 3 above the point towards the player strikes the Buildings mask and ends
// within CameraNear of the camera. No hit, no player or no camera all count as unseen.
bool SeekSteer::IsVisible(const Vector3& p) const {
    if (!Player || !CameraTransform) return false;
    const Vector3 from = p + Vector3(0, 3, 0);
    const Vector3 to = Player->position() + Vector3(0, 0.5f, 0);
    RaycastHit hit;
    if (!Physics::Raycast(from, to - from, hit, SightRayLength, Buildings, QueryTriggerInteraction::Ignore))
        return false;
    return Vector3::Distance(hit.point, CameraTransform->position()) < CameraNear;
}

bool SeekSteer::GetVisibility1() {
    if (DebugCar || GangsterCar) return false;
    if (!IsVisible(transform().position())) return RemoveVehicle();
    return false;
}

bool SeekSteer::GetVisibility01() {
    if (DebugCar || GangsterCar || !CameraTransform) return false;
    // VisibleInt counts checks in a row with the car behind the camera. The first three also test
    // the sight ray; the fourth removes the car without asking where it is. A check with the car
    // in front resets a count below 3.
    if (VisibleInt >= 3) return RemoveVehicle();
    const Vector3 toCar = transform().position() - CameraTransform->position();
    if (Vector3::Dot(CameraTransform->forward(), toCar) < 0) {
        VisibleInt += 1;
        return GetVisibility1();
    }
    VisibleInt = 0;
    return false;
}

bool SeekSteer::GetVisibilityV2() {
    if (!CameraTransform) return false;
    const Vector3 toCar = transform().position() - CameraTransform->position();
    // The car must be at least 15 away and more than about 45 degrees off the view axis. Nothing
    // here resets VisibleInt, so two such checks add up even with others between them.
    if (toCar.magnitude() >= 15 && Vector3::Dot(CameraTransform->forward().normalized(), toCar.normalized()) < 0.7f) {
        VisibleInt += 1;
        if (VisibleInt >= 2) return RemoveVehicle();
    }
    return false;
}

void SeekSteer::SetCarColliders1(float distance) {
    if (!EnterArea) return;
    if (distance > 10) EnterArea->SetEnabled(false);
    else if (CanSetEnterArea) EnterArea->SetEnabled(true);
}

Vector3 SeekSteer::FollowRoad(const Vector3& p) {
    // Raised roads: no suspension carries a driven body up a ramp, so it keeps to the surface
    // below it and tilts with it. The ray starts just under the body's colliders.
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3(0, RoadProbeLift, 0), Vector3::down(), hit, 2, Physics::AllLayers,
                          QueryTriggerInteraction::Ignore))
        return p;
    if (!hit.collider || hit.collider->gameObject().name() != "Roads") return p;
    const float yaw = transform().eulerAngles().y;
    transform().SetRotation(platform::Quaternion::FromToRotation(Vector3::up(), hit.normal) *
                            platform::Quaternion::Euler(0, yaw, 0));
    return Vector3(p.x, hit.point.y + (Motor ? MotorRoadHeight : 0.0f), p.z);
}

// Compares ground positions only, so a ramp's height does not matter. A point exactly abreast
// gives 0 and is not ahead.
bool SeekSteer::AheadOf(const Vector3& p) const {
    Vector3 to = p - transform().position(), fwd = transform().forward();
    to.y = fwd.y = 0;
    return Vector3::Dot(fwd, to) > 0;
}

bool SeekSteer::HeadsAt(const Vector3& p) const {
    Vector3 to = p - transform().position(), fwd = transform().forward();
    to.y = fwd.y = 0;
    return Vector3::Angle(fwd, to) < HeadingTolerance;
}

// FollowRoad supplies the height but also tilts the body, so the rotation is written again with
// yaw only. Clearing CurrentDirection.y takes the slope out of the smoothed direction.
void SeekSteer::LevelOut() {
    const Vector3 p = FollowRoad(transform().position());
    transform().SetPositionAndRotation(p, platform::Quaternion::Euler(0, transform().eulerAngles().y, 0));
    CurrentDirection.y = 0;
}

void SeekSteer::SetWheelsSpinning(bool on) {
    if (Wheels) Wheels->SetEnabled(on);
}

// Uses the timer of whichever body the vehicle has. BodyCountdownRunning tests in the same order,
// so it asks the timer that was started.
void SeekSteer::StartBodyCountdown(float seconds) {
    if (CarScript1) {
        CarScript1->StartDriveTimer = true;
        CarScript1->DriveTimer = seconds;
    } else if (MotorScript1) {
        MotorScript1->StartDriveTimer = true;
        MotorScript1->DriveTimer = seconds;
    } else {
        // A vehicle without a body of its own counts down here.
        ownCountdown_ = true;
        ownTimer_ = seconds;
    }
}

bool SeekSteer::BodyCountdownRunning() const {
    if (CarScript1) return CarScript1->StartDriveTimer;
    if (MotorScript1) return MotorScript1->StartDriveTimer;
    return ownCountdown_;
}

void SeekSteer::Update() {
    if (removed_) return;
    const float dt = platform::Time::deltaTime();

    if (ownCountdown_) {
        ownTimer_ -= dt;
        if (ownTimer_ <= 0) {
            if (TotalCollisions == 1) {
                ownTimer_ = 1;
            } else {
                ownCountdown_ = false;
                SetWheelsSpinning(true);
                CanDrive = true;
            }
        }
    }

    CollisionTimer -= dt;
    if (CollisionTimer <= 0) {
        if (CalculateCollisions() == 1) {
            OnMotorAreaEnter();
        } else if (!CanDrive) {
            StartBodyCountdown(Random::Range(0.5f, 1.5f));
            // The way has cleared: the car may move again, but from a pace of 0. The ramp below
            // adds 0.3 a second, so full pace takes about 3.3 s.
            Acceleration = 0;
            CanDrive = true;
            Accelerate = true;
        } else if (Acceleration == 0) {
            Accelerate = true;
        }
        CollisionTimer = 0.4f;
    }

    ColliderTimer -= dt;

    if (VisibilityTimer > 0) {
        VisibilityTimer -= dt;
    } else {
        if (Distance > 20 && !MissionCar && !SpawnCarV2) GetVisibility01();
        if (SpawnCarV2 && !removed_) GetVisibilityV2();
        VisibilityTimer = VelocityTimer;
        if (removed_) return;
    }

    if (CalculateDistance && ColliderTimer <= 0) {
        if (Player) Distance = Vector3::Distance(transform().position(), Player->position());
        if (Motor) CalculatePitch = Distance < 24;
        SetCarColliders1(Distance);
        ColliderTimer = 0.9f;
    }

    // A direction of length 13.5 is half of 27 and gives pitch 1.05.
    if (CalculatePitch && MotorAudio) MotorAudio->SetPitch(Mathf::Lerp(0.7f, 1.4f, CurrentDirection.magnitude() / 27));

    // Only the driving below stops here; the probe, the removal checks and the distance above go
    // on for a car being entered.
    if (!Drive || EnterCar) return;

    if (!CanDrive) {
        if (Rigid && Rigid->velocity().magnitude() >= 1) return;
        if (!BodyCountdownRunning() && TotalCollisions != 1) StartBodyCountdown(Random::Range(0.5f, 1.0f));
        return;
    }

    if (Accelerate) {
        if (Acceleration < 1) Acceleration = Mathf::Min(1.0f, Acceleration + 0.3f * dt);
        if (Acceleration >= 1) Accelerate = false;
    }

    if (TotalCollisions == 1) CanDrive = false;  // this frame still moves

    if (RotateWheelsInt == 0) {
        SetWheelsSpinning(true);
        RotateWheelsInt = 1;
    }

    if (SetCarPos) {
        CarPosTimer -= dt;
        if (CarPosTimer <= 0 && CurrentWaypointNew) {
            transform().SetPosition(CurrentWaypointNew->position() - Vector3(0, 0.5f, 0));
            CarPosTimer = Random::Range(3.0f, 8.0f);
        }
    } else if (CurrentWaypointNew) {
        const Vector3 before = transform().position();
        const Vector3 node = CurrentWaypointNew->position();
        // The node is taken at the car's own height, so the aim point is not pulled up or down; on
        // raised roads FollowRoad sets the height.
        DistanceV3 = Vector3(node.x, before.y, node.z);
        TargetDirection = DistanceV3 + transform().forward() * LookAhead - before;
        CurrentDirection = Vector3::Lerp(CurrentDirection, TargetDirection, dt * damping * 5);
        // CurrentDirection is not normalised, so pace grows with its length. A node 10 straight
        // ahead gives a target length of 17; once smoothing has caught up, Speed 0.6 and
        // Acceleration 1 give 17 * 0.2 = 3.4 a second.
        Vector3 after = before + CurrentDirection * (dt * (Speed / 3) * Acceleration);
        if (UpWaypoint) after = FollowRoad(after);
        transform().SetPosition(after);
        if (Rotate || SetRotate) {
            if (!UpWaypoint || Motor) {
                transform().LookAt(before + CurrentDirection);
            } else if (RotationCube) {
                // Only the helper's yaw is copied; aiming the body itself would undo the tilt
                // FollowRoad just gave it.
                RotationCube->LookAt(after + CurrentDirection);
                const Vector3 own = transform().eulerAngles();
                transform().SetRotation(platform::Quaternion::Euler(own.x, RotationCube->eulerAngles().y, own.z));
            }
        }
    }

    if (CalculateTimer >= 0) {
        CalculateTimer -= dt;
    } else if (CurrentWaypointNew) {
        const float d = Vector3::Distance(transform().position(), CurrentWaypointNew->position());
        // A wide turn can carry the car past its node: passing it close by counts as reaching
        // it, so the car drives on instead of circling the node.
        const bool passed = d < PassDistance && !AheadOf(CurrentWaypointNew->position());
        if (d < ArriveDistance || passed) {
            const Waypoint* reached = CurrentWaypointNew->gameObject().GetComponent<Waypoint>();
            const bool raised = reached && reached->Waypoint1;
            CurrentWaypointNew = NextWaypointNew;
            // UpWaypoint still describes the stretch just finished, so this test must come before
            // the assignment below.
            if (UpWaypoint && !raised) LevelOut();
            UpWaypoint = raised;
            Rotate = true;
            GetNextWaypoint();
        }
        // d was measured before any switch of node, so an arrival, at under 4, lands here and the
        // next check follows in 0.5 s.
        if (d < 5) {
            CalculateTimer = 0.5f;
        } else if (Distance < 7) {
            CalculateTimer = 0.7f;
        } else if (Distance < 10) {
            CalculateTimer = 1.4f;
        } else {
            // Far from the player the body stops turning, but only once it heads at its node:
            // a junction's turn is one long diagonal step, and a car that stopped turning half
            // way round would aim past its node for good.
            Rotate = !HeadsAt(CurrentWaypointNew->position());
            CalculateTimer = 2;
        }
    }
}
