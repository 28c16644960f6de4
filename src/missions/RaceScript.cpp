/*
 * Runs the race missions with two kinds of instance of one component, told apart by
 * MissionsPointred. The marker instance reacts to the player in OnEnter, where it states the goal,
 * hands out a mission car if needed and starts a clock that MarkerUpdate counts down. The track
 * instance waits for StartRace, then TrackUpdate leads through a chain of flags: placing the cars,
 * holding the player still, swapping the canvas, counting down and racing. RestartRace enters that
 * chain again at its first step. The stored mission number runs from 1 to 5, and a higher one
 * means that all are done.
 */
#include "missions/RaceScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/CurrentWaypoint.h"
#include "missions/RifleMissions.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleController.h"
#include "world/AICar.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

constexpr int kMaxOpponents = 3;
constexpr float kGroundProbe = 10;  // metres down from the grid and the spawn points

// Called every frame for the clock, speed and position, so the text is assigned only when it
// differs. An unset text is skipped.
void SetText(platform::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
void ShowText(platform::Text* t, bool show) {
    if (t) t->SetEnabled(show);
}
void ShowObject(SceneObject* o, bool show) {
    if (o && o->activeSelf() != show) o->SetActive(show);
}
// A marker's look and trigger together.
void ShowLookAndTrigger(SceneObject* o, bool show) {
    // The object itself stays active. That matters when the marker is the object carrying this
    // script, because MarkerUpdate must go on running the mission clock after the marker has
    // vanished.
    if (!o) return;
    if (auto* r = o->GetComponent<platform::MeshRenderer>()) r->SetEnabled(show);
    for (platform::MeshRenderer* r : o->GetComponentsInChildren<platform::MeshRenderer>(true)) r->SetEnabled(show);
    if (auto* c = o->GetComponent<platform::Collider>()) c->SetEnabled(show);
}

}  // namespace

std::string RaceScript::GoalText(int mission) {
    switch (mission) {
        case 1: return "Get the car and complete a race\nPosition: 3 or more";
        case 2: return "Get a car and drive it at 140 mph at the race track.";
        case 3: return "Get the buggy and complete a race\nPosition: 3 or more";
        case 4:
        case 5: return "Get a car and complete a race\nPosition: 3 or more";
        default: return {};
    }
}

// Gives the first instance in the active scene that is not a marker, or null when there is no
// scene or no such instance, so callers have to check.
RaceScript* RaceScript::Track() {
    platform::Scene* s = platform::SceneManager::GetActiveScene();
    if (!s) return nullptr;
    for (RaceScript* r : s->FindObjectsOfType<RaceScript>(true))
        if (!r->MissionsPointred) return r;
    return nullptr;
}

RaceScript* RaceScript::Marker() {
    platform::Scene* s = platform::SceneManager::GetActiveScene();
    if (!s) return nullptr;
    for (RaceScript* r : s->FindObjectsOfType<RaceScript>(true))
        if (r->MissionsPointred) return r;
    return nullptr;
}

// Counts the rivals strictly ahead of the player by Completion and adds one. With the player at
// 2.5 and rivals at 3.1, 2.5 and 1.0 the result is 2, as a tie goes to the player. Without a
// player in the list the answer is 1.
int RaceScript::Position(const std::vector<CurrentWaypoint*>& cars) {
    const CurrentWaypoint* player = nullptr;
    for (const CurrentWaypoint* c : cars)
        if (c && c->Player) player = c;
    if (!player) return 1;
    int pos = 1;
    for (const CurrentWaypoint* c : cars)
        if (c && !c->Player && c->Completion > player->Completion) ++pos;
    return pos;
}

int RaceScript::PlayerPosition() const {
    std::vector<CurrentWaypoint*> cars;
    for (const auto& c : Cars)
        if (c) cars.push_back(c.get());
    return Position(cars);
}

// Searches the list built on the grid first, then falls back on the car given to StartRace1, which
// covers calls made before that list exists. May return null.
CurrentWaypoint* RaceScript::PlayerWaypoint() const {
    for (const auto& c : Cars)
        if (c && c->Player) return c.get();
    return CurrentPlayer ? CurrentPlayer->GetComponent<CurrentWaypoint>() : nullptr;
}

// Fills only references that are still unset, so it can be called again: Start does so once and
// OnEnter repeats it for objects that were not there earlier. GUI has to be looked up before
// Minimap, which is taken from the same object.
void RaceScript::FindShared() {
    platform::Scene& sc = scene();
    if (!TextPos)
        if (SceneObject* o = sc.Find("TextPos")) TextPos = o->GetComponent<platform::Text>();
    if (!TextCompletions)
        if (SceneObject* o = sc.Find("TextCompletions")) TextCompletions = o->GetComponent<platform::Text>();
    if (!GUI)
        if (SceneObject* g = sc.Find("GUI")) GUI = g->GetComponent<GUIControls>();
    if (!Minimap && GUI) Minimap = GUI->gameObject().GetComponent<CameraScript>();
    if (!Pointred) Pointred = CompleteMissions::Find();
}

void RaceScript::Start() {
    auto& prefs = platform::PreferenceStore::Instance();
    FindShared();
    if (MissionsPointred) {
        InRace = false;
    } else {
        if (!StartPos)
            if (SceneObject* o = scene().Find("StartPos1")) StartPos = &o->transform();
        ResetVelocityTimer = 0.3f;
        TotalCars = 0;
        // The children of "RaceCars" become the opponents' templates, unless the list was already
        // filled.
        if (RaceCars.empty())
            if (platform::Transform* t = transform().Find("RaceCars"))
                for (platform::Transform* c : t->children()) RaceCars.emplace_back(&c->gameObject());
        if (!SpawnedCars)
            if (platform::Transform* t = transform().Find("SpawnedCars")) SpawnedCars = &t->gameObject();
        RaceTimer = kRaceTimer;
        CompletingRaceMissions = false;
    }
    DrivingCar1 = DrivingCar3 = DrivingCar = false;
    TotalCars = 0;
    if (MissionsPointred) ResetPointreds();
    // A stored 0 becomes mission 1, since no mission has the number 0.
    if (prefs.GetInt(SaveKeys::RaceMission) == 0) prefs.SetInt(SaveKeys::RaceMission, 1);
    if (CurrentMission > 5) CompletedAllMissions = true;
    CurrentMission = prefs.GetInt(SaveKeys::RaceMission);
    SetCameraTarget();
}

void RaceScript::ShowMarker(bool show) { ShowLookAndTrigger(RaceMissionsPointred ? RaceMissionsPointred.get() : &gameObject(), show); }

// Brings the markers back to the state between missions, undoing what OnEnter hid: the buildings
// return, and so does the story marker unless the story is finished. Past mission 5 the race
// marker goes away. A separate marker object is deactivated then, but this script's own object
// only loses its look and trigger.
void RaceScript::ResetPointreds() {
    SceneObject* marker = RaceMissionsPointred ? RaceMissionsPointred.get() : &gameObject();
    if (CurrentMission > 5) {
        ShowLookAndTrigger(marker, false);
        if (marker != &gameObject()) ShowObject(marker, false);
        CompletedAllMissions = true;
    } else {
        if (marker != &gameObject()) ShowObject(marker, true);
        ShowLookAndTrigger(marker, true);
    }
    ShowLookAndTrigger(RacePointred.get(), false);
    if (Pointred && platform::PreferenceStore::Instance().GetInt(SaveKeys::CompletedAllMissions) != 1)
        ShowObject(&Pointred->gameObject(), true);
    ShowObject(Buildings.get(), true);
}

// Points the minimap at the race marker, or takes its sign away once mission 5 is passed.
// RaceTarget is set before the sign is shown.
void RaceScript::SetCameraTarget() {
    if (!Minimap) return;
    if (CurrentMission > 5) {
        Minimap->ShowRacePointred1(false);
        return;
    }
    SceneObject* marker = RaceMissionsPointred ? RaceMissionsPointred.get() : &gameObject();
    Minimap->RaceTarget = &marker->transform();
    Minimap->ShowRacePointred1(true);
}

// The argument is inverted on the way: showing passes 0 to the rifle missions and hiding passes 1.
void RaceScript::ShowOtherMarkers(bool show) {
    if (RifleMissions* rifle = RifleMissions::Find()) rifle->ResetPointreds(show ? 0 : 1);
}

// Only notes the car and raises the flag; the placing itself is done by the following TrackUpdate.
void RaceScript::StartRace1(SceneObject* Player) {
    CurrentPlayer = Player;
    StartRace = true;
}

void RaceScript::SetRaceCollider(int Show) {
    if (RaceCollider) RaceCollider->SetEnabled(Show != 0);
}

// Stops the mission clock without the steps that MarkerUpdate takes when time runs out. The
// remaining time is left as it is, because OnEnter refills it for the next mission.
void RaceScript::ResetShowMissionsTimer() {
    ShowMissionsTimer = false;
    ShowText(MissionsText.get(), false);
}

// Removes the cars handed out for missions 1 and 3, except one that has become the player's own
// and carries the PlayerCar tag. With TotalCars at 0, SpawnCar begins again at the first spawn
// point.
void RaceScript::DestroyCars() {
    for (SceneObject* car : {SpawnedCar1.get(), SpawnedCar3.get()})
        if (car && !car->CompareTag("PlayerCar")) scene().Destroy(car, 1);
    TotalCars = 0;
    ShowText(TextPos.get(), false);
    ShowText(TextCompletions.get(), false);
}

void RaceScript::OnTriggerEnter(platform::Collider& other) {
    // A collider belonging to a body is judged by the body's object, so any part of the player
    // counts, while a car passes only if its own object is named "Player".
    SceneObject& who = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (who.name() == "Player") OnEnter(who);
}

void RaceScript::OnEnter(SceneObject& who) {
    (void)who;
    FindShared();
    // 1.
    SetEnabled(true);
    // MarkerUpdate switches both instances off when the text of a refusal runs out, so each new
    // entry has to switch them on again.
    if (RaceScript* track = Track()) track->SetEnabled(true);
    // Without a GUI the level counts as 0, which leads to the refusal below.
    const int level = GUI ? GUI->PlayerLevel : 0;
    // 2.
    if (level <= 9) {
        SetText(RaceMissionsText.get(), "Reach level 10 to enter");
        ShowText(RaceMissionsText.get(), true);
        StartTextTimer = true;
        MissionsTextTimer = 3;
    } else if (MissionsPointred && CurrentMission >= 1 && CurrentMission <= 5) {
        // 3.
        SetText(RaceMissionsText.get(), GoalText(CurrentMission));
        ShowText(RaceMissionsText.get(), true);
        StartTextTimer = true;
        MissionsTextTimer = 3;
        if (Minimap) Minimap->ShowPointred1(CurrentMission == 1 || CurrentMission == 3);
        // Puts a fresh mission car at its place. The copy from an earlier attempt goes first,
        // unless it is now the player's own car, so repeated attempts do not pile up cars. With no
        // prefab name or no place given, nothing is created.
        auto copy = [this](const std::string& prefab, SceneObject* at, platform::Ref<SceneObject>& slot, int mission) {
            if (slot && !slot->CompareTag("PlayerCar")) scene().Destroy(slot.get());
            if (prefab.empty() || !at) return;
            const platform::Transform& t = at->transform();
            SceneObject* car = platform::Instantiate(prefab, t.position(), t.rotation(), nullptr, &scene());
            if (!car) return;
            car->SetName("Cars");  // the player's kind of car: no traffic driver
            if (auto* cs = car->GetComponent<CarScript>()) cs->RaceMissionCarInt = mission;
            car->SetActive(true);
            slot = car;
        };
        if (CurrentMission == 1) copy(Race1Car, Race1CarPos.get(), SpawnedCar1, 1);
        if (CurrentMission == 3) copy(Race3Car, Race3CarPos.get(), SpawnedCar3, 3);
        if (Minimap) Minimap->ResetTextures(0);
        // From here on MarkerUpdate does the work: this flag turns on Guidance, and
        // ShowMissionsTimer starts the clock.
        CompletingRaceMissions = true;
        ShowMissionsTimer = true;
        MissionsTimer = kMissionTime;
        ShowText(MissionsText.get(), true);
        ShowOtherMarkers(false);
    }
    if (level > 9 && Pointred) {
        // The story controller rests while its marker is away: a hint it was timing would
        // stay on screen through the race.
        if (Pointred->StartCountdown) {
            ShowText(Pointred->GameText.get(), false);
            if (Pointred->GameTextBack) Pointred->GameTextBack->SetEnabled(false);
            Pointred->StartCountdown = false;
            Pointred->TextCountdown = 4;
        }
        ShowObject(&Pointred->gameObject(), false);
    }
    // 4.
    ShowObject(Buildings.get(), false);
}

void RaceScript::Update() {
    if (MissionsPointred) MarkerUpdate();
    else TrackUpdate();
}

// Runs each frame of a mission. In missions 1 and 3 camera target and arrow stay on the handed-out
// car until the player drives it, then the target moves on to RacePointred. Mission 2 has no car
// to fetch and only waits for DrivingCar; missions 4 and 5 get no guidance here.
void RaceScript::Guidance() {
    if (!Pointred) return;
    switch (CurrentMission) {
        case 1:
        case 3: {
            SceneObject* car = CurrentMission == 1 ? SpawnedCar1.get() : SpawnedCar3.get();
            const bool driving = CurrentMission == 1 ? DrivingCar1 : DrivingCar3;
            if (!driving) {
                if (car) {
                    Pointred->SetCameraTarget(car);
                    Pointred->SetMissionArrow(1, car, CurrentMission == 1 ? Race1ArrowOffset : Race3ArrowOffset);
                }
            } else {
                Pointred->SetCameraTarget(RacePointred.get());
                // Guarded so that the arrow is taken away once instead of on every frame of the
                // drive.
                if (Pointred->ShowMissionArrow) Pointred->SetMissionArrow(0, nullptr, {});
            }
            break;
        }
        case 2:
            if (DrivingCar) Pointred->SetCameraTarget(RacePointred.get());
            break;
        default: break;
    }
}

void RaceScript::MarkerUpdate() {
    const float dt = platform::Time::deltaTime();
    const int level = GUI ? GUI->PlayerLevel : 0;
    // 1. The goal text, and the marker put away once a mission is taken.
    if (StartTextTimer) {
        MissionsTextTimer -= dt;
        if (MissionsTextTimer <= 0) {
            StartTextTimer = false;
            ShowText(RaceMissionsText.get(), false);
            // This is the refused player below level 10: with the text gone there is nothing left
            // to update, so both instances rest until OnEnter wakes them.
            if (!InRace && !CompletingRaceMissions && level <= 9) {
                SetEnabled(false);
                if (RaceScript* track = Track()) track->SetEnabled(false);
            }
        } else if (MissionsTextTimer < 3 && level >= 10 && CompletingRaceMissions) {
            // The timer starts at 3, so this applies as soon as any time has passed: the marker
            // vanishes while the goal text still stands.
            ShowMarker(false);
        }
    }
    // 2.
    if (CompletingRaceMissions) Guidance();
    // 3. The mission clock.
    if (ShowMissionsTimer) {
        MissionsTimer -= dt;
        char buf[32];
        // Clamped because the last step can overshoot: 0.01 s left minus a 0.03 s frame would
        // otherwise show a negative time.
        std::snprintf(buf, sizeof buf, "Time: %.1f", static_cast<double>(std::max(0.0f, MissionsTimer)));
        SetText(MissionsText.get(), buf);
        // Time is up: the story controller is told, the mission cars go, and camera, arrow,
        // minimap and the other markers return to their state before OnEnter. CurrentMission is
        // not changed here, so the same mission can be taken again at the marker.
        if (MissionsTimer <= 0) {
            ShowMissionsTimer = false;
            ShowText(MissionsText.get(), false);
            if (Pointred) Pointred->MissionOver();
            CompletingRaceMissions = false;
            DestroyCars();
            if (Pointred) {
                Pointred->CameraTimer = 0;
                Pointred->SetCameraTarget(Pointred->MissionPoint ? Pointred->MissionPoint.get() : &Pointred->gameObject());
                Pointred->SetMissionArrow(0, nullptr, {});
            }
            if (Minimap) Minimap->ResetTextures(1);
            ShowOtherMarkers(true);
            if (CurrentMission <= 5) ShowMarker(true);
        }
    }
}

// Sets the player's car on the start pose, at rest. The ray follows the start point's own downward
// direction, and the car lands 0.3 above the hit: ground at height 2 puts it at 2.3. If nothing is
// hit within the probe length the car is still turned and stopped but keeps its position.
void RaceScript::PlaceOnGrid() {
    SceneObject* car = CurrentPlayer.get();
    if (!car || !StartPos) return;
    platform::Transform& ct = car->transform();
    ct.SetRotation(StartPos->rotation());
    auto* body = car->GetComponent<platform::RigidBody>();
    if (body) body->SetVelocity({});
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(StartPos->position(), StartPos->rotation() * Vector3(0, -1, 0), hit, kGroundProbe,
                                   platform::Physics::AllLayers, platform::QueryTriggerInteraction::Ignore))
        ct.SetPosition(hit.point + Vector3(0, 0.3f, 0));
    // Steering and torque left over from the drive to the start would otherwise act on the car
    // once it is released.
    for (platform::WheelCollider* w : car->GetComponentsInChildren<platform::WheelCollider>(true)) {
        w->SetSteerAngle(0);
        w->SetMotorTorque(0);
    }
    if (body) {
        body->ResetInertiaTensor();
        body->SetAngularVelocity({});
    }
}

// Places one opponent. TotalCars is both the number placed and the index of the next spawn point,
// so it grows only after success. False means that no car was added: the points are used up or
// unset, no template fits, or the copy failed.
bool RaceScript::SpawnCar() {
    if (TotalCars < 0 || TotalCars >= static_cast<int>(SpawnPoints.size())) return false;
    platform::Transform* point = SpawnPoints[static_cast<size_t>(TotalCars)].get();
    if (!point) return false;
    std::vector<SceneObject*> eligible;
    for (const auto& t : RaceCars) {
        if (!t) continue;
        const auto* w = t->GetComponent<CurrentWaypoint>();
        // A template opens up from the mission given by its MinRace; one without a CurrentWaypoint
        // is always allowed.
        if (!w || w->MinRace <= CurrentMission) eligible.push_back(t.get());
    }
    if (eligible.empty()) return false;
    // The later races draw from the faster templates past the first three, when there are any.
    const int count = static_cast<int>(eligible.size());
    // In mission 4 with five eligible templates the draw is between indexes 3 and 4; with only
    // three it falls back to 0 to 2. This relies on Range leaving out its upper bound, since count
    // itself is not a valid index.
    const int from = CurrentMission >= 4 && count > 3 ? 3 : 0;
    SceneObject* tmpl = eligible[static_cast<size_t>(platform::Random::Range(from, count))];
    // The spawn point's own position serves when the probe finds no ground.
    Vector3 at = point->position();
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(point->position(), point->rotation() * Vector3(0, -1, 0), hit, kGroundProbe,
                                   platform::Physics::AllLayers, platform::QueryTriggerInteraction::Ignore))
        at = hit.point;
    // The template supplies only its name, by which the prefab is instantiated. The copy goes
    // under SpawnedCars, where the countdown and RestartRace look for opponents.
    SceneObject* car = platform::Instantiate(tmpl->name(), at, point->rotation(),
                                             SpawnedCars ? &SpawnedCars->transform() : nullptr, &scene());
    if (!car) return false;
    car->SetActive(true);
    TotalCars += 1;
    return true;
}

// The steps hand over through flags, and their order counts. Step 3 arms the hold of step 4 and
// the delay of step 6, both of which begin in the same frame. Step 6 arms the countdown of step 5,
// which stands before it and so first ticks one frame later.
void RaceScript::TrackUpdate() {
    const float dt = platform::Time::deltaTime();
    SceneObject* car = CurrentPlayer.get();
    // 1. The live position and lap.
    if (Race) {
        PlayerPos = PlayerPosition();
        SetText(TextPos.get(), "POS: " + std::to_string(PlayerPos));
        const CurrentWaypoint* mine = PlayerWaypoint();
        SetText(TextCompletions.get(), "L: " + std::to_string(mine ? mine->Completions : 1));
    }
    // 2. The speed challenge.
    if (CurrentMission == 2 && ShowVelocityText && car) {
        const auto* body = car->GetComponent<platform::RigidBody>();
        // Speed times 4 is taken as mph, so a velocity of 35 reads 140. The display cuts off
        // decimals: 34.9 gives 139.6 and shows 139. The challenge needs a value strictly above the
        // limit.
        const float mph = body ? 4 * body->velocity().magnitude() : 0;
        if (mph > kChallengeMph && GUI) GUI->OnRaceCompleted(-1, static_cast<int>(kChallengeMph));
        SetText(MissionsText.get(), std::to_string(static_cast<int>(mph)) + "/140 mph");
    }
    // 3. On the grid: the player's car held at the start, the opponents placed one a frame.
    if (StartRace) {
        // Repeated on every frame while opponents are still being placed, so the car cannot roll
        // off the grid meanwhile.
        PlaceOnGrid();
        ResetVelocity = true;
        CanvasTimer = 0.5f;
        ShowText(TextPos.get(), true);
        ShowText(TextCompletions.get(), true);
        // Rebuilt on each placing frame, before that frame's spawn. With three spawn points and an
        // empty grid, frames one to three add a car each, and the fourth lists all of them and
        // then ends the step. Ending it right after the last spawn would leave that car out of the
        // position count.
        Cars.clear();
        for (CurrentWaypoint* w : scene().FindObjectsOfType<CurrentWaypoint>(false)) Cars.emplace_back(w);
        ShowText(MissionsText.get(), false);
        TotalCarsCompleted = 0;
        if (Minimap) {
            Minimap->ResetTextures(0);
            Minimap->ShowRacePointred1(false);
        }
        if (CurrentMission != 2) {
            // With fewer spawn points than opponents the race starts with the cars it could place.
            const int wanted = std::min(kMaxOpponents, static_cast<int>(SpawnPoints.size()));
            // A failed spawn ends the placing just as a full grid does, so a missing template
            // cannot keep the race from starting. After a restart with the grid still full, no car
            // is added.
            if (TotalCars >= wanted || !SpawnCar()) {
                StartRace = false;
                StartCanvasTimer = true;
            }
        } else {
            StartRace = false;
            StartCanvasTimer = true;
            ShowText(TextPos.get(), false);
            ShowText(TextCompletions.get(), false);
            ShowText(MissionsText.get(), true);
        }
    }
    // 4. Held still a moment after placing.
    if (ResetVelocity && car) {
        auto* body = car->GetComponent<platform::RigidBody>();
        auto* ctl = car->GetComponent<VehicleController>();
        ResetVelocityTimer -= dt;
        if (ResetVelocityTimer > 0) {
            // Kinematic, the body ignores forces while it settles on the grid, and the disabled
            // controller takes no input.
            if (body) body->SetIsKinematic(true);
            if (ctl) ctl->SetEnabled(false);
        } else {
            if (body) body->SetIsKinematic(false);
            // Control comes back only if the player is still driving this very car; otherwise the
            // controller stays off.
            if (ctl && GUIControls::VehicleControlling && GUIControls::CurrentPlayer.get() == car) ctl->SetEnabled(true);
            ResetVelocity = false;
            ResetVelocityTimer = 0.3f;
        }
    } else if (ResetVelocity) {
        // The car is gone, so there is nothing left to hold.
        ResetVelocity = false;
    }
    // 5. The countdown.
    if (StartRaceTimer) {
        RaceTimer -= dt;
        // The cast drops the fraction: 2.4 shows "2" and 1.0 shows "1", while anything below 1
        // shows "GO".
        SetText(TimerText.get(), RaceTimer < 1 ? std::string("GO") : std::to_string(static_cast<int>(RaceTimer)));
        if (RaceTimer <= 0) {
            if (CurrentMission != 2) {
                // All opponents' drivers are switched on in the same frame, so nobody gets a head
                // start. The speed challenge of mission 2 has no opponents and leaves Race alone.
                if (SpawnedCars)
                    for (platform::Transform* c : SpawnedCars->transform().children())
                        if (auto* driver = c->gameObject().GetComponent<AICar>()) driver->SetEnabled(true);
                Race = true;
            }
            ShowVelocityText = true;
            ShowObject(Canvas.get(), true);
            ShowObject(RaceCanvas.get(), false);
            // Refilled at once, so the next countdown does not begin at or below zero.
            RaceTimer = kRaceTimer;
            StartRaceTimer = false;
        }
    }
    // 6. Half a second after placing, the countdown takes the screen.
    if (StartCanvasTimer) {
        CanvasTimer -= dt;
        if (CanvasTimer <= 0) {
            StartCanvasTimer = false;
            CanvasTimer = 0.5f;
            ShowObject(Canvas.get(), false);
            ShowObject(RaceCanvas.get(), true);
            StartRaceTimer = true;
            RaceTimer = kRaceTimer;
            // Step 5 has already been passed in this frame, so the first figure is written here;
            // otherwise the canvas would appear with the old text.
            SetText(TimerText.get(), "3");
        }
    }
}

// Runs the same race again with the cars already there. Raising StartRace makes TrackUpdate put
// the player back on the grid and repeat the countdown, while the opponents are returned to their
// places here. TotalCars is kept, so a full grid is not filled twice.
void RaceScript::RestartRace() {
    StartRace = true;
    if (CurrentWaypoint* mine = PlayerWaypoint()) mine->ResetProgress();
    RaceTimer = kRaceTimer;
    // Stops a countdown that may still be running; step 6 of TrackUpdate starts a new one after
    // the placing.
    StartRaceTimer = false;
    // Keeps the speed challenge from being won before the new countdown ends, which raises this
    // flag again.
    ShowVelocityText = false;
    ShowText(TextPos.get(), true);
    ShowText(TextCompletions.get(), true);
    if (CurrentPlayer) {
        if (auto* ctl = CurrentPlayer->GetComponent<VehicleController>()) ctl->ExitCar = false;
        // The finish braked the car with drag: it drives freely again.
        if (auto* body = CurrentPlayer->GetComponent<platform::RigidBody>()) body->SetDrag(0);
    }
    if (SpawnedCars)
        for (platform::Transform* c : SpawnedCars->transform().children()) {
            SceneObject& o = c->gameObject();
            if (auto* w = o.GetComponent<CurrentWaypoint>()) {
                // Opponents go back to the pose kept in their own CurrentWaypoint, not to the
                // spawn points.
                c->SetPositionAndRotation(w->StartPos, w->StartRotation);
                w->ResetProgress();
                w->CalculateCompletion = true;
            }
            if (auto* driver = o.GetComponent<AICar>()) {
                driver->Velocity = 0;
                driver->SetVelocity = driver->ResetVelocity = driver->RaceCompleted = false;
                driver->ResetTarget = false;
                // The driver stays off until the countdown reaches zero and TrackUpdate enables
                // it.
                driver->SetEnabled(false);
            }
            if (auto* body = o.GetComponent<platform::RigidBody>()) {
                // Moving the transform does not stop the body, so its speed and spin are cleared
                // separately.
                body->SetVelocity({});
                body->SetAngularVelocity({});
            }
        }
    // Raised already here, so the position and lap texts are refreshed during the new countdown as
    // well. Mission 2 has no position to show.
    Race = CurrentMission != 2;
}
