/*
 * Turns kills into a crime level, and the level into officers on the street. OnEnemyKill counts a
 * kill and has SetCrimeLevel load the limit and timers of the level earned. Update spends those
 * timers: the spawn timer ends in one placement try, the kill timer in a drop of one level.
 * TotalEnemies joins the two sides, as PlaceAt adds to it, LowerEnemyCount takes from it, and
 * Update spawns only while it is under MaxEnemies. Start has to run first, because both placements
 * give up without the points it collects.
 */
#include "world/SpawnPolice.h"

#include <algorithm>

#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/CarSpawnScript.h"
#include "world/CharacterScript.h"
#include "world/PeopleView.h"

using namespace platform;

// Tests run from the highest threshold down, so the first match is the highest level earned: 24
// kills miss 50 and give 4, 9 kills give 2.
int SpawnPolice::LevelForKills(int kills) {
    if (kills >= 50) return 5;
    if (kills >= 24) return 4;
    if (kills >= 10) return 3;
    if (kills >= 2) return 2;
    return kills >= 1 ? 1 : 0;
}

void SpawnPolice::Start() {
    if (!Player)
        if (SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!CameraTransform) CameraTransform = people::GameCamera(scene());
    if (!GUI) GUI = scene().Find("GUI");
    if (!WaypointsTransform && transform().childCount() > 0) WaypointsTransform = transform().GetChild(0);
    if (!GroundLayers) GroundLayers = LayerMask::GetMask({"Road", "Terrain"});
    Waypoints.clear();
    // A spawn point is a child object with an AudioSource; the source is switched off and just its
    // transform is kept. The order found here is the index order the placements use.
    for (AudioSource* a : GetComponentsInChildren<AudioSource>(true)) {
        a->SetEnabled(false);
        Waypoints.emplace_back(&a->transform());
    }
    stateReg_ = platform::StateRegistry::Scoped("SpawnPolice", [this](platform::StateNode& st) {
        st.Set("CrimeLevel", CrimeLevel);
        st.Set("MaxEnemies", MaxEnemies);
        st.Set("TotalEnemies", TotalEnemies);
        st.Set("TotalEnemiesKilled", TotalEnemiesKilled);
        st.Set("SpawnTimer", SpawnTimer);
        st.Set("KillTimer", KillTimer);
        st.Set("KillTimerInt", KillTimerInt);
    });
    SpawnInt = 1;
    TotalEnemiesKilled = 0;
    KillTimer = KillTimerInt = 50;
    SpawnTimerMultiplier = 2;
}

// Restarts both timers even when the level stays the same. Level 0 alone clears the kill count and
// removes officers, so a timed drop from 3 to 2 after 12 kills is undone by the 13th, which earns
// 3 again.
void SpawnPolice::SetCrimeLevel(int level) {
    level = std::clamp(level, 0, 5);
    CrimeLevel = level;
    if (level == 0) {
        SpawnTimer = SpawnTimerInt = 5;
        MaxEnemies = 0;
        TotalEnemiesKilled = 0;
        KillTimerInt = kKillTimerInt[0];
        DestroyEnemies();
    } else {
        SpawnTimer = SpawnTimerInt = 5;
        MaxEnemies = kMaxEnemies[level];
        KillTimerInt = kKillTimerInt[level];
    }
    KillTimer = KillTimerInt;
}

void SpawnPolice::OnEnemyKill() {
    TotalEnemiesKilled += 1;
    GUIControls* gui = GUIControls::Find();
    if (TotalEnemiesKilled == 1) {
        if (CrimeLevel != 1) {
            SetCrimeLevel(1);
            if (gui) gui->SetCrimeLevel(1, true);
        }
    } else {
        const int level = LevelForKills(TotalEnemiesKilled);
        if (level != CrimeLevel) {
            SetCrimeLevel(level);
            if (gui) gui->SetCrimeLevel(level, true);
        }
    }
    // A kill that leaves the level as it is still buys the full time again.
    KillTimer = KillTimerInt;
}

void SpawnPolice::LowerEnemyCount() { TotalEnemies = std::max(0, TotalEnemies - 1); }

void SpawnPolice::DestroyEnemies() {
    for (SceneObject* o : scene().FindGameObjectsWithTag("Enemy")) {
        auto* c = o->GetComponent<CharacterScript>();
        if (!c) continue;
        // An officer with an enabled script goes now and leaves the count; one with the script
        // disabled is marked and stays counted here.
        if (c->enabled()) {
            LowerEnemyCount();
            scene().Destroy(o);
        } else {
            c->DestroyPolice = true;
        }
    }
}

bool SpawnPolice::GroundPoint(const Vector3& at, Vector3& ground) const {
    RaycastHit hit;
    // The ray takes in all layers and triggers, and the mask is tested afterwards. A roof over the
    // road is thus hit first and refuses the point, where a masked ray would pass through it.
    if (!Physics::Raycast(at + Vector3(0, 15, 0), Vector3::down(), hit, 40, Physics::AllLayers,
                          QueryTriggerInteraction::Collide))
        return false;
    SceneObject* o = hit.collider ? &hit.collider->gameObject() : nullptr;
    if (!o || !(GroundLayers & (1u << o->layer())) || hit.point.y <= 3) return false;
    ground = hit.point;
    return true;
}

bool SpawnPolice::PlaceAt(const Vector3& at) {
    Vector3 ground;
    if (!GroundPoint(at, ground)) return false;
    SpawnPointV3 = ground;
    SceneObject* officer = Instantiate(PoliceTemplate, ground, Quaternion::identity());
    if (!officer) return false;
    officer->SetActive(true);
    TotalEnemies += 1;
    return true;
}

bool SpawnPolice::PlaceOutOfSight() {
    const int count = static_cast<int>(Waypoints.size());
    if (count == 0 || !CameraTransform) return false;
    // Point 0 is left out while there are others; a ring of one point uses that one.
    const int i = count == 1 ? 0 : Random::Range(1, count);
    Transform* p = Waypoints[static_cast<size_t>(i)].get();
    if (!p || !people::OutOfView(*CameraTransform, p->position(), 0.2f)) return false;
    return PlaceAt(p->position());
}

bool SpawnPolice::PlaceAhead() {
    const int count = static_cast<int>(Waypoints.size());
    if (count == 0 || !CameraTransform) return false;
    const int start = count == 1 ? 0 : Random::Range(1, count);
    for (int k = 0; k < count; ++k) {
        // Walks the points once from a random start and wraps, so point 0 gets its turn: 4 points
        // from 3 go 3, 0, 1, 2.
        const int i = (start + k) % count;
        Transform* p = Waypoints[static_cast<size_t>(i)].get();
        if (!p || people::ViewDot(*CameraTransform, p->position()) <= 0.4f) continue;
        Vector3 ground;
        // Ground is probed here first so that a bare point moves the search on; PlaceAt probes
        // again and its result ends the search.
        if (GroundPoint(p->position(), ground)) return PlaceAt(p->position());
    }
    return false;
}

void SpawnPolice::Update() {
    if (CrimeLevel <= 0) return;
    const float dt = Time::deltaTime();
    if (TotalEnemies < MaxEnemies) {
        // Below two officers the timer runs at double speed: the 5 s set with a level last 2.5 s,
        // and the 10 s set after a try (5 times a multiplier of 2) last 5 s.
        SpawnTimer -= TotalEnemies < 2 ? 2 * dt : dt;
        if (SpawnTimer <= 0) {
            if (Random::Range(0, 2) == 0) {
                if (WaypointsTransform) WaypointsTransform->SetLocalScale(Vector3::one());
                PlaceOutOfSight();
            } else {
                if (WaypointsTransform) {
                    const float s = Random::Range(1.8f, 2.3f);
                    WaypointsTransform->SetLocalScale({s, s, s});
                }
                PlaceAhead();
            }
            // The turn comes after the placement, so it sets where the points lie for the next
            // try. The timer restarts whether or not an officer was placed.
            if (WaypointsTransform) WaypointsTransform->SetEulerAngles({0, static_cast<float>(Random::Range(0, 360)), 0});
            SpawnTimer = std::min(10.0f, SpawnTimerInt * static_cast<float>(SpawnTimerMultiplier));
        }
    }
    CarSpawnScript::CanSpawnPoliceCar = TotalEnemies < MaxEnemies;
    KillTimer -= dt;
    if (KillTimer <= 0) {
        const int level = CrimeLevel - 1;
        SetCrimeLevel(level);
        if (GUIControls* gui = GUIControls::Find()) gui->SetCrimeLevel(level, false);
    }
    if (WaypointsTransform && Player) WaypointsTransform->SetPosition(Player->position());
}
