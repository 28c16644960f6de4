/*
 * Runs a chain of story missions around a trigger marker: walking in starts the mission at the
 * current position, and the marker returns after success or failure while missions remain. OnEnter
 * calls StartMission, after which Update carries the mission: Guidance steers the player, the
 * clocks run, then failure and completion are checked. Pickup, garage, gun store and vehicle code
 * report progress through static flags polled here. CurrentMission is a position in MissionInts,
 * while CurrentMissionInt is the kind found there; the two must not be mixed up. Start has to run
 * first, since it sets TotalMissions and loads the position. With nothing left to time, the
 * component disables itself until a trigger wakes it.
 */
#include "missions/CompleteMissions.h"

#include <cmath>

#include "core/GUIControls.h"
#include "core/SaveGameScript.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/GunStoreScript.h"
#include "missions/ObjectPickup.h"
#include "missions/RaceScript.h"
#include "missions/RifleMissions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/CarScript.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

// A full turn takes 360 / 100 = 3.6 seconds, and it advances only in frames where SetMissionArrow
// is called to show the arrow.
constexpr float kArrowSpin = 100;        // degrees per second about its own forward axis
constexpr float kCameraInterval = 0.5f;  // seconds between minimap target changes
constexpr int kVehicleLayer = 15;        // the vehicle the player drives

// The tag that counts for a collider: its own, else that of the body it belongs to.
std::string TagOf(const platform::Collider& c) {
    const SceneObject& o = c.gameObject();
    const std::string& own = o.tag();
    if (own == "Player" || own == "PlayerCar" || own == "MissionCar") return own;
    // A vehicle's parts carry its kind; the body says whose it is.
    if (const platform::RigidBody* b = c.attachedRigidbody()) return b->gameObject().tag();
    return own;
}

// A null car, or one without a CarScript, counts as not exploded, so a vehicle that has not been
// created yet cannot fail a mission.
bool Exploded(SceneObject* car) {
    if (!car) return false;
    const auto* body = car->GetComponent<CarScript>();
    return body && body->DidExplode;
}

}  // namespace

// Returns null when there is no active scene or it holds no such component, so callers have to
// check the result.
CompleteMissions* CompleteMissions::Find() {
    platform::Scene* sc = platform::SceneManager::GetActiveScene();
    return sc ? sc->FindObjectOfType<CompleteMissions>(true) : nullptr;
}

// Null is accepted, so optional scene references need no check at the call. SetActive is called
// only on a real change, which lets Guidance call this each frame. Inside SetMissionArrow the int
// parameter of the same name hides this function.
void CompleteMissions::Show(SceneObject* o, bool show) {
    if (o && o->activeSelf() != show) o->SetActive(show);
}

// Kinds 7 and 9 word their destination by whether the scene has an object named "Ocean". An
// unknown kind gives an empty string, leaving just "Mission N" on screen.
std::string CompleteMissions::GoalText(int kind) const {
    const bool ocean = scene().Find("Ocean") != nullptr;
    switch (kind) {
        case 1: return ": Get the car and\ndrive it to its destination.";
        case 2: return ": Buy a building and save a game there.";
        case 3: return ": Buy a car from the garage.";
        case 4: return ": Complete level 3 at the target shoot.";
        case 5: return ": Get a car and complete a stunt.";
        case 6: return ": Steal a police car.";
        case 7:
            return ocean ? ": Pick up the package and take it to its destination."
                         : ": Pick up the package and take it to the mountains.";
        case 8: return ": Get the helicopter and pick up the packages from the buildings.";
        case 9: return ocean ? ": Find and steal the buggy." : ": Find the buggy in the mountains.";
        case 10: return ": Pick up the bomb and set it up under a car.";
        default: return "";
    }
}

// The latest call wins: it replaces both the text and the time left of an earlier message. Update
// does the counting and hides the text, so the component must be enabled for the message to go
// away.
void CompleteMissions::Say(const std::string& text, float seconds) {
    if (GameText) {
        GameText->text = text;
        GameText->SetEnabled(true);
    }
    StartCountdown = true;
    TextCountdown = seconds;
}

// The bomb button's picture, and its label with it.
void CompleteMissions::ShowBombButton(bool show) {
    if (!BlowBomb) return;
    BlowBomb->SetEnabled(show);
    for (auto* label : BlowBomb->gameObject().GetComponentsInChildren<platform::Text>(true)) label->SetEnabled(show);
}

// Switches the renderer and collider instead of the object, because deactivating the object would
// also stop this component's Update and with it the mission clock. A request to show is overruled
// while the rifle story holds the marker closed.
void CompleteMissions::ShowMarker(bool show) {
    if (show && RifleMissions::StoryLocked()) show = false;  // the first rifle mission comes first
    if (auto* r = gameObject().GetComponent<platform::MeshRenderer>()) r->SetEnabled(show);
    if (auto* c = gameObject().GetComponent<platform::Collider>()) c->SetEnabled(show);
}

void CompleteMissions::Start() {
    auto& prefs = platform::PreferenceStore::Instance();
    platform::Scene& sc = scene();
    if (!GUI)
        if (SceneObject* g = sc.Find("GUI")) GUI = g->GetComponent<GUIControls>();
    if (!Minimap && GUI) Minimap = GUI->gameObject().GetComponent<CameraScript>();
    if (!MissionPoint) MissionPoint = &gameObject();
    if (!Helicopter) Helicopter = sc.Find("Helicopter");
    // 1.
    ShownMissionsTextInt = prefs.GetInt(SaveKeys::ShownMissionsTextInt);
    if (BlowBomb)
        if (auto* b = BlowBomb->gameObject().GetComponent<platform::Button>())
            b->onClick.AddListener([this] { OnBlowBombClick(); });
    // 2. The value held from earlier in this run.
    Show(Buggy.get(), CurrentMissionInt > 8);
    // 3.
    // Not while the marker is closed for the first rifle mission: shown once it opens.
    if (ShownMissionsTextInt == 0 && !RifleMissions::StoryLocked()) {
        // Shown once per save: the stored value goes from 0 to 1 here. ShownMissionsText stays
        // true until the end of Start, which keeps the component enabled so that Update can time
        // the message out.
        Say("Enter the red marker to start completing missions", 5);
        ObjectPickup::StartPickupCountdown = false;
        ShownMissionsText = true;
        ShownMissionsTextInt = 1;
        prefs.SetInt(SaveKeys::ShownMissionsTextInt, 1);
    } else if (GameText) {
        GameText->SetEnabled(false);
    }
    // 4.
    MissionTime = kMissionTime;
    if (TimeLeftText) TimeLeftText->SetEnabled(false);
    for (const char* name : {"Mission1Car", "Mission6Pointred", "Mission7Box"})
        if (SceneObject* o = sc.Find(name)) o->SetActive(false);
    Show(Mission10.get(), false);
    MissionsCompleting = false;
    StartMissionCountdown = StartCompletionCountdown = false;
    // Drops a countdown left in the static by an earlier scene, but keeps the one Say has just
    // started: if the introduction was shown in this call, ShownMissionsText is true and the
    // countdown survives.
    if (ShownMissionsTextInt == 1 && !ShownMissionsText) StartCountdown = false;
    EnteredBuggy = SetBomb = BlowUpCar = DrivingAnyCar = false;
    Show(Buildings.get(), true);
    if (CarMissionsText) CarMissionsText->SetEnabled(false);
    ShowBombButton(false);
    if (Minimap) Minimap->SetSpawnedPointreds(-1, true);
    // 5.
    CurrentMissionInt = prefs.GetFloat(SaveKeys::CurrentMissionInt);
    // A stored kind of 0 means none has been saved yet, so it becomes 1. StartMission later
    // overwrites the static with the kind at the current position.
    if (CurrentMissionInt == 0) {
        CurrentMissionInt = 1;
        prefs.SetFloat(SaveKeys::CurrentMissionInt, 1);
    }
    // Needed before the checks below and before ResetCameraTarget, which both compare
    // CurrentMission with it.
    TotalMissions = static_cast<int>(MissionInts.size());
    CurrentMission = prefs.GetInt(SaveKeys::CurrentMission);
    // StartMission uses this as an index into MissionInts, and OnEnter checks only the upper
    // bound, so a negative value has to be removed here.
    if (CurrentMission < 0) CurrentMission = 0;
    CompletedAllMissions = false;
    ShowMarker(true);
    // 6.
    if (CurrentMission >= TotalMissions) {
        // With the chain finished, the whole object goes inactive, which removes the marker and
        // its trigger together.
        if (Minimap) Minimap->ShowPointred1(false);
        CompletedAllMissions = true;
        gameObject().SetActive(false);
    } else {
        ResetCameraTarget();
    }
    // 7.
    if (!ShownMissionsText) SetEnabled(false);
    // The flag is static, so it is cleared to keep the next Start from mistaking it for its own
    // introduction. Without an introduction the component is now disabled, and OnEnter enables it
    // again.
    ShownMissionsText = false;

    // Publishes a snapshot of the mission state by name. The callback reads through this, so its
    // registration is kept in a member that lives as long as the component. Unset references are
    // written as empty strings.
    stateReg_ = platform::StateRegistry::Scoped("", [this](platform::StateNode& s) {
        platform::StateNode& n = s.Child("CompleteMissions");
        n.Set("TotalMissions", TotalMissions);
        n.Set("TextCountdown", TextCountdown);
        n.Set("CompletionCountdown", CompletionCountdown);
        n.Set("MissionReward", MissionReward);
        n.Set("CameraTarget", CameraTarget ? CameraTarget->name() : std::string());
        n.Set("MissionArrow", MissionArrow1 && MissionArrow1->activeSelf());
        n.Set("MissionArrowOn", MissionArrow1 && MissionArrow1->activeSelf() && MissionArrow1->transform().parent()
                                    ? MissionArrow1->transform().parent()->gameObject().name()
                                    : std::string());
    });
}

void CompleteMissions::OnTriggerEnter(platform::Collider& other) { OnEnter(other); }

void CompleteMissions::OnTriggerExit(platform::Collider& other) { OnExit(other); }

// A person starts a mission only when none is running, the chain has one left and the collider is
// not on the driven vehicle's layer. A vehicle gets the CarMissionsText notice instead and starts
// nothing.
void CompleteMissions::OnEnter(platform::Collider& Player) {
    const std::string tag = TagOf(Player);
    SceneObject& who = Player.gameObject();
    // 1.
    if (tag == "Player" && !MissionsCompleting && !DrivingAnyCar && who.layer() != kVehicleLayer &&
        CurrentMission < static_cast<int>(MissionInts.size()))
        StartMission();
    // 2.
    if (tag == "PlayerCar" || tag == "MissionCar") {
        // The notice lasts 3 seconds, counted by the idle branch of Update, or ends sooner when
        // the vehicle leaves the trigger.
        if (CarMissionsText) CarMissionsText->SetEnabled(true);
        StartCarMissionsTimer = true;
        CarMissionsTextTimer = 3;
    }
    // 3.
    if (tag == "Player" && ObjectPickup::ObjectPickedUp) StartCountdown = true;
    // 4.
    TextCountdown = 4;
    // Wakes Update, which does all the timing. The 4 seconds just set apply to the goal text of a
    // mission started above, and since Update hides the marker once 3 or less remain, it
    // disappears about 4 - 3 = 1 second after the start, or sooner if a guidance text sets a
    // shorter time.
    SetEnabled(true);
}

void CompleteMissions::OnExit(platform::Collider& Player) {
    const std::string tag = TagOf(Player);
    if (tag == "Player") {
        if (DrivingAnyCar && GameText) GameText->SetEnabled(false);
    } else if (tag == "PlayerCar" || tag == "MissionCar") {
        if (CarMissionsText) CarMissionsText->SetEnabled(false);
        // During a mission the component must stay enabled, or the clock, guidance and completion
        // checks would all stop when a car drives off the marker.
        if (!MissionsCompleting) SetEnabled(false);
    }
}

// Requires CurrentMission to be a valid index, which OnEnter has checked. The position is not
// advanced here, so a failed mission is offered again. MissionTime is not reset either, except for
// kind 8: it keeps what Start, MissionCompleted, MissionOver or the finish step in Update left.
void CompleteMissions::StartMission() {
    const int P = CurrentMission;
    auto& coins = GUIControls::TotalCoins;
    // a.
    MissionsCompleting = true;
    if (Minimap) Minimap->ResetTextures(0);
    Show(Buildings.get(), false);
    if (Minimap) Minimap->SetSpawnedPointreds(-1, false);
    StartCountdown = StartMissionCountdown = true;
    if (GameText) GameText->SetEnabled(true);
    if (TimeLeftText) {
        TimeLeftText->SetEnabled(true);
        TimeLeftText->text = "Time: " + std::to_string(static_cast<int>(MissionTime)) + "s";
    }
    TextUpdateTimer = 1;
    // A retried mission starts with its items in place.
    ObjectPickup::ClearPickups();
    PickedUpBox = false;
    // Kind 2 completes as soon as this flag is true, so one left over from an earlier save would
    // finish the mission immediately.
    SaveGameScript::SavedInHouse2 = false;
    // Resetting these lets the guidance texts appear again when a mission is retried.
    SaidInCar = SaidPickedUp = SaidStunt = SaidLeftBuggy = SaidBombSetUp = SaidGoNear = SaidGetAway = SaidPoliceDrive =
        false;
    EnteredBuggy = SetBomb = BlowUpCar = false;
    CompletionPending = false;
    // b.
    const int kind = MissionInts[P];
    // Position and kind part ways here: with CurrentMission at 2 the text starts "Mission 3",
    // followed by the goal of whatever kind MissionInts[2] holds.
    CurrentMissionInt = static_cast<float>(kind);
    if (GameText) GameText->text = "Mission " + std::to_string(P + 1) + GoalText(kind);
    // c.
    switch (kind) {
        case 1: InstantiateCar1(); break;
        case 2:
            // Tops the balance up to 10000 instead of adding to it: 4000 coins become 10000, while
            // 12000 stay 12000. Kind 3 does the same with 5000.
            if (coins <= 9999) coins = 10000;
            if (GUI) GUI->UpdateCoinsText();
            // Undoes the hiding done above, because this mission's goal is to buy one of the
            // buildings.
            Show(Buildings.get(), true);
            break;
        case 3:
            if (coins <= 4999) coins = 5000;
            if (GUI) GUI->UpdateCoinsText();
            // The other two offers stay hidden until Guidance finds car 1 owned and the player
            // outside the garage.
            Show(BuyCar2.get(), false);
            Show(BuyCar3.get(), false);
            break;
        case 5:
            // The minimap marker stays off until the player controls a vehicle; Guidance then
            // switches it on and points it at the stunt.
            if (Minimap) Minimap->ShowPointred1(false);
            Show(Mission8Pointred.get(), true);
            break;
        case 7:
            Show(Mission7PickUpPoint.get(), true);
            Show(Mission7Box.get(), true);
            break;
        case 8:
            // Replaces whatever time was carried over, so the helicopter mission starts with 400
            // seconds.
            MissionTime = kHelicopterTime;
            Show(Mission10.get(), true);
            for (SceneObject* p : {Mission10PickupPoint1.get(), Mission10PickUpPoint2.get(), Mission10PickUpPoint3.get()})
                Show(p, true);
            break;
        case 9: Show(Buggy.get(), true); break;
        case 10:
            Show(Mission5PickUpPoint.get(), true);
            Show(Mission5Satchel.get(), true);
            break;
        default: break;
    }
    // d.
    if (GUI) GUI->OnMissionStart(P + 1);
    // The entry points of other activities are hidden while a mission runs; MissionCompleted and
    // MissionOver bring them back.
    Show(RaceMissionsPointred.get(), false);
    if (RifleMissions* rifle = RifleMissions::Find()) rifle->ResetPointreds(1);
    for (auto& p : Pointreds) Show(p.get(), false);
    // Kinds 3 and 4 each need one of the markers the loop has just hidden, so these lines must
    // follow it.
    if (kind == 3 && !Pointreds.empty()) Show(Pointreds[0].get(), true);
    if (kind == 4 && Pointreds.size() > 1) Show(Pointreds[1].get(), true);
}

// Accepts a call at most every half second and drops the others without queuing them. That works
// because Guidance repeats its request each frame: a target that changes 0.2 seconds after an
// accepted call is taken up about 0.3 seconds later. Repeating the same target restarts the wait
// as well. Set CameraTimer to 0 first when a change must happen at once. A null target leaves
// everything as it was.
void CompleteMissions::SetCameraTarget(SceneObject* Target) {
    if (CameraTimer > 0 || !Target) return;
    CameraTimer = kCameraInterval;
    if (CameraTarget.get() == Target) return;
    CameraTarget = Target;
    if (Minimap) Minimap->PointredTarget = &Target->transform();
}

// A Show of 0 hides the arrow; other values place it above Target and turn it a step further, so
// callers repeat the call each frame to keep it spinning. The arrow is created on first use and
// then reused.
void CompleteMissions::SetMissionArrow(int Show, SceneObject* Target, Vector3 Pos) {
    // 1.
    if (!MissionArrow1 && !MissionArrow.empty()) {
        SceneObject* copy = platform::Instantiate(MissionArrow, Vector3{}, platform::Quaternion::identity());
        if (copy) {
            copy->SetName("MissionArrow");
            // Starting inactive makes the placement step below run for the new copy.
            copy->SetActive(false);
            MissionArrow1 = copy;
        }
    }
    SceneObject* arrow = MissionArrow1.get();
    if (!arrow) return;
    // 2.
    if (Show == 0) {
        if (arrow->activeSelf()) arrow->SetActive(false);
        // Detaching keeps the arrow from being switched off or destroyed together with the vehicle
        // it last sat on.
        if (arrow->transform().parent()) arrow->transform().SetParent(nullptr, true);
        ShowMissionArrow = false;
        return;
    }
    // A null target leaves the arrow unchanged, which Guidance relies on while the police car has
    // not been found.
    if (!Target) return;
    // 3.
    if (!arrow->activeSelf() || arrow->transform().parent() != &Target->transform()) {
        // Done only when the arrow appears or changes target. Setting the rotation on each call
        // would cancel the spin; in turn, a new Pos for the same target has no effect while the
        // arrow is showing.
        arrow->SetActive(true);
        arrow->transform().SetParent(&Target->transform(), false);
        arrow->transform().SetLocalPosition(Pos);
        arrow->transform().SetLocalRotation(platform::Quaternion::Euler(90, 0, 0));
    }
    ShowMissionArrow = true;
    // 4.
    arrow->transform().Rotate(Vector3(0, 0, kArrowSpin * platform::Time::deltaTime()), platform::Space::Self);
}

// Does nothing while Mission1Car is set, so a retry uses the car already there. Mission1CarObject
// supplies the position and rotation; Mission1 is an optional parent.
void CompleteMissions::InstantiateCar1() {
    if (Mission1Car || !Mission1CarObject) return;
    const platform::Transform& t = Mission1CarObject->transform();
    SceneObject* car = platform::Instantiate(Mission1CarPrefab, t.position(), t.rotation(),
                                             Mission1 ? &Mission1->transform() : nullptr);
    if (!car) return;
    car->SetName("Mission1Car");
    // OnEnter and OnExit recognise a vehicle by this tag or "PlayerCar".
    car->SetTag("MissionCar");
    car->SetActive(true);
    Mission1Car = car;
}

// Takes the first child of "AI" whose driver is marked as the mission car. If there is none,
// PoliceCar1 stays unset and Guidance searches again in the next frame.
void CompleteMissions::FindPoliceCar() {
    SceneObject* ai = scene().Find("AI");
    if (!ai) return;
    for (platform::Transform* t : ai->transform().children()) {
        auto* driver = t->gameObject().GetComponent<SeekSteer>();
        if (driver && driver->MissionCar) {
            PoliceCar1 = &t->gameObject();
            return;
        }
    }
}

bool CompleteMissions::PoliceCarDriven() const { return GUIControls::DrivingMission6Car; }

// Called from Update in each frame of a running mission, so it states the wanted target, arrow and
// visibility afresh and leaves it to the helpers to skip repeats. It ends a mission by setting
// MissionTime to 0, which Update turns into MissionOver later in the same frame.
void CompleteMissions::Guidance(int kind) {
    using GC = GUIControls;
    switch (kind) {
        case 1:
            if (Exploded(Mission1Car.get())) MissionTime = 0;
            if (!GC::DrivingMission1Car) {
                SetCameraTarget(Mission1Car.get());
                SetMissionArrow(1, Mission1Car.get(), {0, 9, -2.9f});
                // The destination exists only while the player is in the car, so it cannot be
                // reached on foot, and it vanishes again if the player gets out.
                Show(FinishPoint.get(), false);
            } else {
                Show(FinishPoint.get(), true);
                SetCameraTarget(FinishPoint.get());
                SetMissionArrow(0, nullptr, {});
                if (!SaidInCar) {
                    SaidInCar = true;
                    Say("Now drive the car to its destination", 3);
                }
            }
            break;
        case 2:
            if (!SaveGameScript::SavedInHouse2) SetCameraTarget(House.get());
            break;
        case 3: {
            // A car owned from an earlier save counts as bought: it cannot be bought again.
            const bool bought = SaveGameScript::OwnsCar(1);
            const bool inside = SaveGameScript::EnteredGarage;
            if (Exploded(Mission7Car.get())) MissionTime = 0;
            // Four states lead the player through the purchase: outside without the car to the
            // entrance, inside without it to the offer, inside with it to the exit, and outside
            // with it to the car itself.
            if (!inside && !bought) SetCameraTarget(GarageEnter.get());
            if (inside && !bought) SetCameraTarget(BuyCar1.get());
            if (inside && bought) SetCameraTarget(GarageExit.get());
            if (!inside && bought) {
                SetCameraTarget(Mission7Car.get());
                // Nothing hides the arrow here once the player is driving: the same condition
                // completes the mission later in this Update, and MissionCompleted removes it.
                if (!GC::DrivingMission4Car) SetMissionArrow(1, Mission7Car.get(), {-0.03f, 1.15f, 0.1f});
                Show(BuyCar2.get(), true);
                Show(BuyCar3.get(), true);
            }
            break;
        }
        case 4:
            // Leads from the store entrance to the range and then to the first target. At later
            // levels no new target is requested, so the last one stays.
            if (!CarEnterExit::InGunStore)
                SetCameraTarget(GunStoreEnter.get());
            else if (!GunStoreScript::TargetEntered)
                SetCameraTarget(TargetPointred.get());
            else if (GunStoreScript::Level == 1)
                SetCameraTarget(Target1.get());
            break;
        case 5:
            // Only guidance happens here; completion arrives through OnMission5Completed.
            if (GC::VehicleControlling) {
                if (!SaidStunt) {
                    SaidStunt = true;
                    Say("Complete a stunt", 2);
                }
                if (Minimap && !Minimap->ShowPointred) Minimap->ShowPointred1(true);
                SetCameraTarget(Mission8Stunt.get());
            }
            break;
        case 6:
            if (Exploded(PoliceCar1.get())) MissionTime = 0;
            if (!PoliceCarDriven()) {
                // While no car is found, the search and the spawn request repeat each frame. The
                // two calls below then receive null and ignore it.
                if (!PoliceCar1) FindPoliceCar();
                // Until there is one, traffic is asked for a police car marked for the mission.
                if (!PoliceCar1) CarSpawnScript::SpawnCar5 = true;
                SetCameraTarget(PoliceCar1.get());
                SetMissionArrow(1, PoliceCar1.get(), {0.03f, 3.74f, 0.53f});
                Show(Mission6Pointred.get(), false);
            } else {
                Show(Mission6Pointred.get(), true);
                SetCameraTarget(Mission6Pointred.get());
                SetMissionArrow(0, nullptr, {});
            }
            break;
        case 7:
            // This is ObjectPickup's flag, not this class's member of the same name.
            if (!ObjectPickup::PickedUpBox) {
                SetCameraTarget(Mission7Box.get());
            } else {
                if (!SaidPickedUp) {
                    SaidPickedUp = true;
                    Say("Picked up package", 1);
                }
                Show(Mission7FinishPoint.get(), true);
                SetCameraTarget(Mission7FinishPoint.get());
            }
            break;
        case 8:
            if (!GC::FlyingHelicopter) {
                SetCameraTarget(Helicopter.get());
            } else {
                const bool got[] = {ObjectPickup::PickedUpBox1, ObjectPickup::PickedUpBox2, ObjectPickup::PickedUpBox3};
                SceneObject* points[] = {Mission10PickupPoint1.get(), Mission10PickUpPoint2.get(),
                                         Mission10PickUpPoint3.get()};
                // Packages are pointed out in a fixed order, whatever order they are taken in.
                // With the first and third collected, the loop hides point 1 and stops at index 1,
                // so the minimap shows point 2; point 3 is hidden only after that one is taken.
                // With all three collected, next reaches 3 and the finish point appears.
                int next = 0;
                while (next < 3 && got[next]) {
                    Show(points[next], false);
                    ++next;
                }
                if (next < 3) {
                    SetCameraTarget(points[next]);
                } else {
                    Show(Mission10FinishPoint.get(), true);
                    SetCameraTarget(Mission10FinishPoint.get());
                }
            }
            break;
        case 9:
            if (Exploded(Buggy.get())) MissionTime = 0;
            if (!GC::DrivingMission9Car) {
                SetCameraTarget(Buggy.get());
                SetMissionArrow(1, Buggy.get(), {0, 3.2f, -0.39f});
                if (EnteredBuggy && !SaidLeftBuggy) {
                    SaidLeftBuggy = true;
                    Say("Enter the buggy.", 3);
                }
            } else {
                Show(Mission4FinishPoint.get(), true);
                SetCameraTarget(Mission4FinishPoint.get());
                SetMissionArrow(0, nullptr, {});
                if (!EnteredBuggy) {
                    EnteredBuggy = true;
                    Say("Now drive the buggy to the city.", 3);
                }
                // Unlike the other one-off texts, the reminder to get back in is rearmed whenever
                // the player drives, so it appears after each exit. EnteredBuggy is kept, so the
                // driving instruction is given once per mission.
                SaidLeftBuggy = false;
            }
            break;
        case 10: {
            const bool bomb = ObjectPickup::PickedUpBomb;
            // 1.
            if (!bomb) {
                SetCameraTarget(Mission5Satchel.get());
            } else {
                // The car appears together with the instruction, so it is not shown before the
                // bomb has been picked up.
                if (!SaidBombSetUp) {
                    SaidBombSetUp = true;
                    Say("Now set the bomb up under the car.", 3);
                    Show(Mission5Car.get(), true);
                }
                SetCameraTarget(Mission5Car.get());
            }
            // 2.
            if (CarEnterExit::InDangerZone && !CarEnterExit::InBombZone && CarEnterExit::StartTextCountdown && bomb &&
                !SetBomb) {
                // Clearing the request shows the hint once for each time CarEnterExit raises it.
                CarEnterExit::StartTextCountdown = false;
                Say("Go near the car and tap the button to set the bomb.", 2);
            }
            // 3.
            if (CarEnterExit::InDangerZone && SetBomb && !SaidGetAway) {
                // SetBomb comes from the first tap in OnBlowBombClick; this text explains the
                // second.
                SaidGetAway = true;
                Say("Get away from the car and tap the button to detonate the bomb.", 3);
                if (Minimap) Minimap->ShowPointred1(false);
            }
            break;
        }
        default: break;
    }
}

// The order of steps matters. Guidance may zero the clock, failure is tested after the clock runs,
// and completion after failure, so a mission that has run out of time cannot also succeed in that
// frame. The finish cleanup follows completion because it may replace the time set there.
void CompleteMissions::Update() {
    const float dt = platform::Time::deltaTime();
    CameraTimer -= dt;
    const int kind = static_cast<int>(CurrentMissionInt);
    // 1.
    if (!MissionsCompleting && CurrentMission < TotalMissions) {
        ResetCameraTarget();
        if (StartCarMissionsTimer) {
            CarMissionsTextTimer -= dt;
            if (CarMissionsTextTimer <= 0) {
                StartCarMissionsTimer = false;
                CarMissionsTextTimer = 3;
                if (CarMissionsText) CarMissionsText->SetEnabled(false);
                if (!MissionsCompleting) SetEnabled(false);
            }
        }
    }
    // 2.
    if (MissionsCompleting) Guidance(kind);
    // 3.
    if (StartCountdown) TextCountdown -= dt;
    // 4.
    if (StartMissionCountdown && !GunStoreScript::TargetEntered) {
        // The clock stands still while the player is at the shooting range, so kind 4 costs time
        // only outside it.
        MissionTime -= dt;
        TextUpdateTimer -= dt;
        // The label is rewritten once a second. The cast drops the fraction, so 299.4 shows as
        // 299, and the lower limit of 0 keeps a negative time off the screen.
        if (TextUpdateTimer <= 0) {
            TextUpdateTimer = 1;
            if (TimeLeftText)
                TimeLeftText->text = "Time: " + std::to_string(static_cast<int>(std::max(0.0f, MissionTime))) + "s";
        }
    }
    // 5.
    if (StartCompletionCountdown) CompletionCountdown -= dt;
    // 6.
    if (StartCountdown && TextCountdown <= 0) {
        if (GameText) GameText->SetEnabled(false);
        StartCountdown = false;
        TextCountdown = 4;
        // The component may sleep only if no mission, completion delay or vehicle notice still
        // needs Update.
        if (!MissionsCompleting && !StartCompletionCountdown && !StartCarMissionsTimer) SetEnabled(false);
    }
    // 7.
    if (MissionTime <= 0 && MissionsCompleting) MissionOver();
    // 8.
    if (StartCompletionCountdown && CompletionCountdown <= 0) {
        // The reward is handed over 1.5 seconds after completion. CurrentMission has already been
        // increased, so finishing position 0 reports mission 1. MissionOver starts the same delay
        // with CompletionPending false, so a failure pays nothing.
        if (CompletionPending && GUI) GUI->OnMissionCompleted(CurrentMission, MissionReward);
        CompletionPending = false;
        if (GameText) GameText->SetEnabled(false);
        CompletionCountdown = 1.5f;
        StartCompletionCountdown = false;
        ObjectPickup::CanStartCompletionCountdown = false;
        if (!MissionsCompleting) SetEnabled(false);
    }
    // 9.
    if (MissionsCompleting && TextCountdown <= 3) ShowMarker(false);
    // 10.
    if (kind == 6 && ObjectPickup::StartPickupCountdown && DrivingAnyCar && !SaidPoliceDrive) {
        SaidPoliceDrive = true;
        Say("Now drive it to its destination", 3);
    }
    // 11.
    if (ObjectPickup::CanStartCompletionCountdown && !StartCompletionCountdown && MissionsCompleting) {
        // The flag is consumed here, and a completion delay already running blocks this branch, so
        // one report cannot complete two missions.
        ObjectPickup::CanStartCompletionCountdown = false;
        ResetCameraTarget();
        if (TimeLeftText) TimeLeftText->SetEnabled(false);
        MissionTime = kMissionTime;
        Say("Mission Completed!", 2);
        MissionCompleted(5000);
        ObjectPickup::EnteredM10FinishPoint = false;
    }
    // 12.
    if (MissionsCompleting) {
        if (kind == 2 && SaveGameScript::SavedInHouse2) {
            Say("Mission Completed! Save the game to save the stats.", 3);
            // Has to come before MissionCompleted, which increases CurrentMission itself: at
            // position 1 this stores 2, whereas after the call it would store 3 and skip a
            // mission.
            platform::PreferenceStore::Instance().SetInt(SaveKeys::CurrentMission, CurrentMission + 1);
            MissionCompleted(10000);
        } else if (kind == 3 && SaveGameScript::OwnsCar(1) && GUIControls::DrivingMission4Car) {
            // Owning the car is not enough; the player must also be driving it.
            Say("Mission Completed!", 3);
            MissionCompleted(5000);
        } else if ((kind == 4 && GunStoreScript::Level > 3) || (kind == 8 && ObjectPickup::EnteredM10FinishPoint)) {
            Say("Mission Completed!", 3);
            MissionCompleted(5000);
        } else if (kind == 10 && BlowUpCar) {
            Say("Mission Completed!", 3);
            ShowBombButton(false);
            MissionCompleted(5000);
        }
    }
    // 13.
    if (ObjectPickup::EnteredFinish) {
        ShowMarker(true);
        ObjectPickup::EnteredFinish = false;
        MissionsCompleting = false;
        Show(Buildings.get(), true);
        if (Minimap) Minimap->SetSpawnedPointreds(-1, true);
        StartMissionCountdown = false;
        MissionTime = kMissionTime;
        Show(FinishPoint.get(), false);
        if (kind == 6) {
            // Must come after the other assignments to MissionTime. StartMission keeps the value,
            // so the next mission begins with these 500 seconds, unless it is kind 8, which sets
            // its own.
            MissionTime = kAfterPoliceTime;
            Show(Mission6Pointred.get(), false);
            Show(Mission7FinishPoint.get(), false);
        }
        if (kind == 7) Show(Mission7FinishPoint.get(), false);
        if (kind == 8 || kind == 9) Show(Mission4FinishPoint.get(), false);
    }
    // 14.
    if (MissionsCompleting && kind == 2 && SaveGameScript::SavedInHouse2) {
        MissionTime = kMissionTime;
        StartMissionCountdown = false;
    }
    // Copies the text's state in one place, so code that switches GameText can ignore the band.
    // Disabling the component earlier in this Update does not end the call, so the band still goes
    // off with the text.
    if (GameTextBack && GameText && GameTextBack->enabled() != GameText->enabled())
        GameTextBack->SetEnabled(GameText->enabled());
    // 15. The bomb button: near the car with the bomb; off away from the zone before it is set.
    if (kind == 10 && MissionsCompleting && BlowBomb) {
        // Once the bomb is set, leaving the zone no longer hides the button, because the
        // detonating tap has to be made from outside.
        if (CarEnterExit::InBombZone && ObjectPickup::PickedUpBomb) ShowBombButton(true);
        if (!CarEnterExit::InDangerZone && !SetBomb) ShowBombButton(false);
    }
}

// Each call advances the chain by one, so it must run once per mission. Callers test
// MissionsCompleting first, and it is cleared here.
void CompleteMissions::MissionCompleted(int Coins) {
    // 1.
    if (GameText) GameText->SetEnabled(true);
    StartCompletionCountdown = true;
    CompletionCountdown = 1.5f;
    if (TimeLeftText) TimeLeftText->SetEnabled(false);
    MissionTime = kMissionTime;
    // Overrides the time given to Say by the caller. The 1.5 second completion delay ends sooner
    // and normally hides the text first.
    TextCountdown = 3;
    StartCountdown = true;
    StartMissionCountdown = false;
    MissionsCompleting = false;
    Show(Buildings.get(), true);
    if (Minimap) Minimap->SetSpawnedPointreds(-1, true);
    ShowMarker(true);
    // 2.
    CurrentMission += 1;
    GUIControls::MissionsCompleted += 1;
    CompletionPending = true;
    MissionReward = Coins;
    // 3.
    SetMissionArrow(0, nullptr, {});
    // 4.
    if (CurrentMission >= TotalMissions) {
        // Only the marker is hidden, not the object: Update still has to run the delay that pays
        // the last reward. Start deactivates the object the next time the scene loads.
        ShowMarker(false);
        if (Minimap) Minimap->ShowPointred1(false);
        CompletedAllMissions = true;
    } else if (Minimap) {
        Minimap->ShowPointred1(true);
    }
    if (Minimap) Minimap->ResetTextures(1);
    // 5.
    const int kind = static_cast<int>(CurrentMissionInt);
    if (kind == 7)
        if (SceneObject* m7 = scene().Find("Mission 7")) m7->SetActive(false);
    if (kind == 8) Show(Mission10FinishPoint.get(), false);
    // Tests the position after the increase, so this follows the ninth mission of the chain,
    // whereas the lines above test the kind.
    if (CurrentMission == 9) Show(Mission4FinishPoint.get(), false);
    // 6.
    if (SceneObject* car = scene().Find("Mission5Car"); car && car->activeInHierarchy()) scene().Destroy(car, 5);
    // 7.
    Show(RaceMissionsPointred.get(), true);
    if (RifleMissions* rifle = RifleMissions::Find()) rifle->ResetPointreds(0);
    for (auto& p : Pointreds) Show(p.get(), true);
    // Without this the half-second limit could swallow the change of target. ResetCameraTarget
    // also needs MissionsCompleting cleared and the position advanced, so it comes last.
    CameraTimer = 0;
    ResetCameraTarget();
}

// CurrentMission is left alone, so entering the marker again retries the same mission.
void CompleteMissions::MissionOver() {
    Say("Didn't complete mission.", 3);
    StartCompletionCountdown = true;
    CompletionCountdown = 1.5f;
    CompletionPending = false;
    StartMissionCountdown = false;
    // StartMission does not refill the clock, so without this a retry would begin at zero and fail
    // at once.
    MissionTime = kMissionTime;
    MissionsCompleting = false;
    Show(Buildings.get(), true);
    if (Minimap) Minimap->SetSpawnedPointreds(-1, true);
    CameraTimer = 0;
    ResetCameraTarget();
    if (TimeLeftText) TimeLeftText->SetEnabled(false);
    ShowMarker(true);
    PickedUpBox = false;
    GUIControls::MissionsOver += 1;
    Show(RaceMissionsPointred.get(), true);
    if (Minimap) Minimap->ResetTextures(1);
    if (RifleMissions* rifle = RifleMissions::Find()) rifle->ResetPointreds(0);
    for (auto& p : Pointreds) Show(p.get(), true);
    SetMissionArrow(0, nullptr, {});
    // The mission's own objects go back out of the way.
    for (SceneObject* o : {FinishPoint.get(), Mission6Pointred.get(), Mission7FinishPoint.get(),
                           Mission4FinishPoint.get(), Mission10.get()})
        Show(o, false);
    ShowBombButton(false);
}

// Called from outside when a stunt succeeds. The number is a kind, not a position, and stunts
// outside a running kind 5 mission are ignored.
void CompleteMissions::OnMission5Completed() {
    if (!MissionsCompleting || CurrentMissionInt != 5) return;
    Say("Mission Completed!", 3);
    Show(Mission8Pointred.get(), false);
    MissionCompleted(5000);
}

void CompleteMissions::OnBlowBombClick() {
    if (CurrentMissionInt != 10 || !MissionsCompleting) return;
    // A tap inside the danger zone only sets the bomb, since the check below fails there. A later
    // tap from outside passes it and detonates; the next Update sees BlowUpCar and completes the
    // mission.
    if (!BlowUpCar) SetBomb = true;
    // The first tap (near the car) sets the bomb; a tap from outside the zone detonates it.
    if (SetBomb && !CarEnterExit::InDangerZone) {
        BlowUpCar = true;
        Show(Mission5Bomb.get(), true);
        Show(Mission5Fire.get(), true);
        if (Mission5Car && CarBlownMaterial)
            for (const char* part : {"Car", "CarDoor"})
                if (platform::Transform* t = Mission5Car->transform().Find(part))
                    if (auto* r = t->gameObject().GetComponent<platform::MeshRenderer>()) r->SetSharedMaterial(CarBlownMaterial);
        ShowBombButton(false);
    }
}

// Points the minimap back at the marker, unless a mission, race or rifle mission is using it or
// the chain is finished. It still goes through the half-second limit of SetCameraTarget.
void CompleteMissions::ResetCameraTarget() {
    if (MissionsCompleting || CurrentMission >= TotalMissions) return;
    if (RaceScript::InRace || RifleMissions::CompletingRifleMissions) return;
    SetCameraTarget(MissionPoint ? MissionPoint.get() : &gameObject());
}
