/*
 * Fills the streets with traffic by searching the node lists built in Start for a place that suits
 * the player's and the camera's positions. Update drives it: a zone test chooses the kind of
 * search, TakeSnapshot freezes the positions, a search returns a node, RandomCar a vehicle, and
 * Place puts it there and starts its driver. The searches read the snapshot and not the live
 * transforms, so TakeSnapshot has to come first. GetTerrainHit can hold back the timed spawns, but
 * not the mission car.
 */
#include "world/CarSpawnScript.h"

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/RaceScript.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "world/SeekSteer.h"
#include "world/SpawnPolice.h"
#include "world/Waypoint.h"

using platform::Physics;
using platform::QueryTriggerInteraction;
using platform::Random;
using platform::RaycastHit;
using platform::Vector3;

void CarSpawnScript::Start() {
    SpawnTimer = 1;
    if (Waypoints) Waypoints->SetActive(false);
    if (!Player)
        if (platform::SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!CameraTransform)
        if (platform::SceneObject* c = scene().Find("Main Camera")) CameraTransform = &c->transform();

    // The two start cars.
    auto startCar = [&](size_t index, const platform::Ref<platform::SceneObject>& node) {
        if (index >= Vehicles.size() || !node) return;
        if (Waypoint* w = node->GetComponent<Waypoint>()) Place(Vehicles[index], *w, "Car");
    };
    startCar(1, Waypoint1);
    startCar(0, Waypoint2);

    SpawnWaypoints.clear();
    if (Waypoints)
        for (Waypoint* w : Waypoints->GetComponentsInChildren<Waypoint>(true))
            if (!w->Waypoint1) SpawnWaypoints.push_back(w);

    SpawnTimerFloat = platform::PreferenceStore::Instance().GetFloat(SaveKeys::SpawnTimer);
    CameraDistance = 8;
    TotalCars = 0;
    SpawnCar5 = false;

    // Far spawns: every second node of the far set, and of those the ones in a spawn zone.
    NewWaypoints.clear();
    Spawn2.clear();
    Waypoints01.clear();
    if (Waypoints1) {
        for (Waypoint* w : Waypoints1->GetComponentsInChildren<Waypoint>(true)) Waypoints01.push_back(w);
        for (auto& w : Waypoints01)
            if (auto* r = w->GetComponent<platform::MeshRenderer>()) r->SetEnabled(false);
        const int n = static_cast<int>(Waypoints01.size());
        // With 10 nodes this takes 0, 2, 4 and 6; with fewer than four it takes none.
        for (int i = 0; i < n - 3; i += 2) {
            Waypoint* w = Waypoints01[static_cast<size_t>(i)].get();
            if (auto* r = w->GetComponent<platform::MeshRenderer>()) r->SetEnabled(true);
            NewWaypoints.push_back(w);
        }
        for (auto& w : NewWaypoints) {
            // The zones are triggers, so the query has to include them. The break keeps a node
            // that touches two cubes from entering Spawn2 twice.
            for (platform::Collider* c : Physics::OverlapSphere(w->transform().position(), 1, Physics::AllLayers,
                                                                 QueryTriggerInteraction::Collide))
                if (c->isTrigger() && c->gameObject().name() == "SetSpawnCube") {
                    Spawn2.push_back(w);
                    break;
                }
        }
    }

    CarsLength = static_cast<int>(Vehicles.size());
    PoliceScript = scene().FindObjectOfType<SpawnPolice>(true);
    HitSetSpawnTimer = 1;
    UpdateSpawnedCars();
    CanSpawnCars2 = true;
    SpawnWaypointsCount = static_cast<int>(SpawnWaypoints.size());
    Spawn2Count = static_cast<int>(Spawn2.size());
    DistanceMultiplier = 1;
    DistInt = 45;
}

void CarSpawnScript::SpawnStartVehicle(int index) {
    if (!StartVehicles) return;
    platform::Transform& parent = StartVehicles->transform();
    if (parent.childCount() == 0) return;
    if (index < 0 || index >= parent.childCount()) index = 0;
    parent.GetChild(index)->gameObject().SetActive(true);
}

// Rebuilt from this object's children, which works because Place parents its cars here; inactive
// drivers are included.
void CarSpawnScript::UpdateSpawnedCars() {
    Spawned.clear();
    for (SeekSteer* s : GetComponentsInChildren<SeekSteer>(true)) Spawned.push_back(s);
}

// ToPosCamera is the camera's position brought to the player's height: camera (10, 6, 20) and
// player height 1 give (10, 1, 20). A missing transform leaves the earlier values in place.
void CarSpawnScript::TakeSnapshot() {
    if (Player) PlayerPos = Player->position();
    if (CameraTransform) {
        CameraPos = CameraTransform->position();
        CameraTransformPos = CameraTransform->forward().normalized();
    }
    ToPosCamera = Vector3(CameraPos.x, PlayerPos.y, CameraPos.z);
}

void CarSpawnScript::Update() {
    const float dt = platform::Time::deltaTime();
    HitSetSpawnTimer -= dt;
    if (HitSetSpawnTimer <= 0) {
        SpawnV2 = HitSetSpawnCube();
        HitSetSpawnTimer = 3;
    }

    SpawnTimer -= dt;
    // While CanSpawn is false the timer stays below zero, so the first frame that allows spawning
    // tries at once. A try that finds no node still restarts the timer.
    if (SpawnTimer <= 0 && CanSpawn) {
        // At most one over the limit: the test admits a spawn at the limit itself.
        if (TotalCars <= TotalCarsInt && !RaceScript::InRace) {
            TakeSnapshot();
            if (SpawnV2) SpawnCarV2();
            else SpawnRandomCar();
        }
        SpawnTimer = TotalCars < 4 ? 0.3f : SpawnTimerFloat;
    }

    // The request is repeated each frame until a car exists, with the far list searched last. The
    // car limit does not apply here.
    if (SpawnCar5) {
        TakeSnapshot();
        Waypoint* node = SpawnTransform02();
        if (!node) node = GetSpawnTransform1();
        if (!node) node = GetSpawnV2();
        if (node && Vehicles.size() > 4) {
            if (SeekSteer* d = Place(Vehicles[4], *node)) {
                d->MissionCar = true;
                Mission5Car = &d->gameObject();
            }
        }
        if (Mission5Car) SpawnCar5 = false;
    }

    RaycastTimer -= dt;
    if (RaycastTimer <= 0) {
        GetTerrainHit();
        RaycastTimer = 1;
    }
}

// The driver is enabled last, once it has its node and network. Null means either that no car was
// made or that the car has no SeekSteer; in the second case it still stands in the scene.
SeekSteer* CarSpawnScript::Place(const std::string& prefab, Waypoint& node, const char* name) {
    const platform::Transform& t = node.transform();
    platform::SceneObject* car = platform::Instantiate(prefab, t.position(), t.rotation(), &transform(), &scene());
    if (!car) return nullptr;
    // The projectiles know traffic cars by this name.
    car->SetName(name ? name : "Car(Clone)");
    car->SetActive(true);
    UpdateSpawnedCars();
    SeekSteer* driver = car->GetComponent<SeekSteer>();
    if (driver) {
        driver->CurrentWaypointNew = &node.transform();
        driver->SetSpawn = true;
        if (!driver->WaypointsParent) driver->WaypointsParent = Waypoints;
        driver->SetEnabled(true);
    }
    return driver;
}

Waypoint* CarSpawnScript::NearestLaneNode(const Vector3& p) const {
    Waypoint* best = nullptr;
    float bestD = 0;
    for (const auto& w : SpawnWaypoints) {
        if (!w || w->NextCubes.empty()) continue;
        const float d = (w->transform().position() - p).sqrMagnitude();
        if (!best || d < bestD) best = w.get(), bestD = d;
    }
    return best;
}

void CarSpawnScript::SpawnRandomCar() {
    Waypoint* node = nullptr;
    if (CanSpawnCars2 && Random::Range(0, 3) == 2) node = GetSpawnTransform1();
    else node = SpawnTransform02();
    if (!node) return;
    if (const std::string* prefab = RandomCar()) {
        SpawnPoint = &node->transform();
        Place(*prefab, *node);
    }
}

void CarSpawnScript::SpawnCarV2() {
    Waypoint* node = nullptr;
    if (CanSpawnCars2 && Random::Range(0, 3) == 2) node = GetSpawnTransform1();
    else node = GetSpawnV2();
    if (!node) return;
    if (const std::string* prefab = RandomCar()) {
        SpawnPoint = &node->transform();
        if (SeekSteer* d = Place(*prefab, *node)) d->SpawnCarV2 = true;
    }
}

// Call this only once a node is found: choosing the police car raises the police count at once,
// before anything is placed. With a crime level above 0 and police allowed, that choice comes up
// one time in three.
const std::string* CarSpawnScript::RandomCar() {
    if (Vehicles.empty()) return nullptr;
    if (GUIControls::CrimeLevel > 0 && CanSpawnPoliceCar && Vehicles.size() > 4 && Random::Range(0, 3) == 0) {
        if (PoliceScript) PoliceScript->TotalCars += 1;
        return &Vehicles[4];
    }
    return &Vehicles[static_cast<size_t>(Random::Range(0, static_cast<int>(Vehicles.size())))];
}

Waypoint* CarSpawnScript::SpawnTransform02() {
    const int count = static_cast<int>(SpawnWaypoints.size());
    if (count - DistanceMultiplier - 1 <= 0) return nullptr;
    int i = 0;
    do {
        Waypoint* node = SpawnWaypoints[static_cast<size_t>(i)].get();
        if (node) {
            const float d = Vector3::Distance(node->transform().position(), PlayerPos);
            // The stride grows with distance: at 92 m it is 6 and the next five nodes are skipped,
            // under 30 m it is 1. It is at least 1, which keeps the loop moving, and it carries
            // over to the next call.
            DistanceMultiplier = platform::Mathf::Max(1, static_cast<int>(d / 15));
            if (GetVisibility(*node, d)) return node;
        }
        i += DistanceMultiplier;
    } while (i < count - DistanceMultiplier - 1);
    return nullptr;
}

// True means the node may be used: in range and on the camera's side, yet hidden. The cheap test
// goes first, so that rays are cast only for nodes that pass it.
bool CarSpawnScript::GetVisibility(const Waypoint& node, float d) {
    return IsVisible01(node, d) && !IsVisible(node.transform().position());
}

// The upper limit moves between calls: a pass lowers it to 35 m, and a node out of range puts it
// back to 45. A node at 40 m is thus refused right after a pass, but can be accepted when tried
// again.
bool CarSpawnScript::IsVisible01(const Waypoint& node, float d) {
    if (d < 10 || d > static_cast<float>(DistInt)) {
        DistInt = 45;
        return false;
    }
    if (Vector3::Dot(CameraTransformPos, node.transform().position() - CameraPos) < 0) return false;
    DistInt = 35;
    return true;
}

bool CarSpawnScript::CarNear(const Vector3& p) const {
    return !Physics::OverlapSphere(p, 4, CarsLayer, QueryTriggerInteraction::Ignore).empty();
}

// False needs all three: a building on the line to the camera, struck at least 8 m from the
// camera, and no car within 4 m. True thus covers an occupied spot as well as a visible one.
bool CarSpawnScript::IsVisible(const Vector3& p) const {
    const Vector3 from = p + Vector3(0, 3, 0);
    RaycastHit hit;
    if (!Physics::Raycast(from, ToPosCamera - from, hit, 50, Buildings, QueryTriggerInteraction::Ignore)) return true;
    if (Vector3::Distance(hit.point, CameraPos) < CameraDistance) return true;
    return CarNear(p);
}

// The random start keeps the choice from favouring the head of the list; if nothing fits,
// SpawnTransform02 decides.
Waypoint* CarSpawnScript::GetSpawnTransform1() {
    const int count = static_cast<int>(SpawnWaypoints.size());
    if (count == 0) return nullptr;
    const int k = Random::Range(0, count);
    auto tryNode = [&](int i) -> Waypoint* {
        Waypoint* node = SpawnWaypoints[static_cast<size_t>(i)].get();
        if (node && CanSpawn2(*node) && CanSpawn1(node->transform().position())) return node;
        return nullptr;
    };
    for (int i = k; i < count - 1; ++i)
        if (Waypoint* n = tryNode(i)) return n;
    for (int i = 0; i < k; ++i)
        if (Waypoint* n = tryNode(i)) return n;
    return SpawnTransform02();
}

// 0.4 is the cosine of about 66 degrees, so the node has to lie well off the view direction, or
// behind, at 7 to 24 m from the player.
bool CarSpawnScript::CanSpawn2(const Waypoint& node) const {
    const Vector3 p = node.transform().position();
    const float d = Vector3::Distance(p, PlayerPos);
    return d >= 7 && d <= 24 && Vector3::Dot(CameraTransformPos, (p - CameraPos).normalized()) < 0.4f;
}

// The distance test runs the other way from IsVisible: the ray must meet a building less than 8 m
// from the camera, and no hit at all refuses the node.
bool CarSpawnScript::CanSpawn1(const Vector3& p) const {
    const Vector3 from = p + Vector3(0, 3, 0);
    RaycastHit hit;
    if (!Physics::Raycast(from, ToPosCamera - from, hit, 50, Buildings, QueryTriggerInteraction::Ignore)) return false;
    if (Vector3::Distance(hit.point, CameraPos) >= CameraDistance) return false;
    return !CarNear(p);
}

Waypoint* CarSpawnScript::GetSpawnV2() {
    const int count = static_cast<int>(Spawn2.size());
    if (count == 0) return nullptr;
    const int k = Random::Range(0, count);
    auto tryNode = [&](int i) -> Waypoint* {
        Waypoint* node = Spawn2[static_cast<size_t>(i)].get();
        if (node && IsVisibleV2(*node) && CanSpawnV2(node->transform().position())) return node;
        return nullptr;
    };
    for (int i = k; i < count - 1; ++i)
        if (Waypoint* n = tryNode(i)) return n;
    for (int i = 0; i < k; ++i)
        if (Waypoint* n = tryNode(i)) return n;
    return nullptr;
}

// Accepts nodes ahead of the camera, from 45 m up to but not including 90 m from the player. The
// cosine is drawn afresh per node, so the allowed angle varies between about 32 and 41 degrees.
bool CarSpawnScript::IsVisibleV2(const Waypoint& node) const {
    const Vector3 p = node.transform().position();
    const float d = Vector3::Distance(p, PlayerPos);
    if (d < 45 || d >= 90) return false;
    return Vector3::Dot(CameraTransformPos, (p - CameraPos).normalized()) >= Random::Range(0.75f, 0.85f);
}

bool CarSpawnScript::CanSpawnV2(const Vector3& p) const { return !CarNear(p); }

bool CarSpawnScript::HitSetSpawnCube() const {
    if (!CameraTransform) return false;
    auto found = Physics::OverlapSphere(CameraTransform->position(), 0.5f, SpawnCubes, QueryTriggerInteraction::Collide);
    return !found.empty() && found.front()->gameObject().name() == "SetSpawnCube";
}

// The permissive values are set first, so a missing camera or no ground within 50 m leaves
// spawning allowed. Only layers 11 and 18 turn it off, until a later call finds something else
// below.
void CarSpawnScript::GetTerrainHit() {
    CanSpawn = true;
    SpawnPolice::SpawnTimerMultiplier = 5;
    if (!CameraTransform) return;
    RaycastHit hit;
    if (!Physics::Raycast(CameraTransform->position(), Vector3::down(), hit, 50, Physics::AllLayers,
                          QueryTriggerInteraction::Ignore))
        return;
    const int layer = hit.collider ? hit.collider->gameObject().layer() : 0;
    if (layer == 11 || layer == 18) {
        CanSpawn = false;
        SpawnPolice::SpawnTimerMultiplier = 1;
    }
}
