/*
 * Runs a chain of timed rifle missions, from the marker to the reward. Trigger volumes drive it:
 * OnEnterPointred turns a volume's name into the next step, in the fullest case entry, rifle
 * pickup, target point, kill and exit. Kills and destroyed cars are reported from outside, while
 * Update counts down the clock, the texts and the loading cover and finishes what they delay.
 * Flags such as EnteredEnter, PickedUpRifle and CompletedMission record the step reached, and the
 * handlers check them to ignore repeats. Start must come first, as it fills the references and
 * puts the component to sleep until a step needs Update.
 */
#include "missions/RifleMissions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/CharacterWeapon.h"
#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "combat/WeaponTable.h"
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "world/CharacterScript.h"

using platform::SceneObject;
using platform::Transform;

namespace {

constexpr float kRifleSpin = 70;        // degrees per second while it waits to be picked up
constexpr float kTargetPitch = 24;      // degrees down, without a target to look at
constexpr float kGangsterGone = 3;      // seconds until killed gangsters are cleared away
constexpr float kHelicopterGone = 5;
// Weapon numbers, used as indices into GunIK::OwnWeapon and, for the M700, into weapons::kWeapons.
constexpr int kM700 = 7, kSDV = 8, kM82 = 9;

// Accepts null, so callers can pass references that the scene did not provide, and leaves an
// object alone that is already in the wanted state.
void Show(SceneObject* o, bool show) {
    if (o && o->activeSelf() != show) o->SetActive(show);
}

void ShowAll(std::vector<platform::Ref<SceneObject>>& list, bool show) {
    for (auto& o : list) Show(o.get(), show);
}

// A volume's collider and its look: off while its activity is closed.
void Switch(SceneObject* o, bool on) {
    // The object itself stays active, unlike with Show, so its other components keep working while
    // it can be neither seen nor entered.
    if (!o) return;
    for (auto* r : o->GetComponentsInChildren<platform::MeshRenderer>(true)) r->SetEnabled(on);
    for (auto* c : o->GetComponentsInChildren<platform::Collider>(true)) c->SetEnabled(on);
}

// A null group gives null, which lets Start look up children of mission groups that may not exist.
SceneObject* ChildNamed(SceneObject* group, const char* name) {
    if (!group) return nullptr;
    Transform* t = group->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Gangsters of a group, by the name they share ("Gangsters4" holds "Gangster" children).
std::vector<platform::Ref<SceneObject>> ListOf(SceneObject* group, const char* holder) {
    // A missing group or holder gives an empty list, so the loops over it simply do nothing.
    std::vector<platform::Ref<SceneObject>> list;
    if (SceneObject* h = ChildNamed(group, holder))
        for (Transform* t : h->transform().children()) list.emplace_back(&t->gameObject());
    return list;
}

// The list keeps its entries after the objects are gone, which is why the loops over these lists
// test each reference.
void DestroyLater(platform::Scene& sc, std::vector<platform::Ref<SceneObject>>& list, float delay) {
    for (auto& o : list)
        if (o) sc.Destroy(o.get(), delay);
}

}  // namespace

// Missions 1, 2, 3 and 8 take the default of one. The cars of missions 3 and 6 are reported
// through OnTargetEliminated, which does not look at this number.
int RifleMissions::RequiredKillsOf(int mission) {
    switch (mission) {
        case 4:
        case 5: return 3;
        case 6: return 1;  // the car: no kills count
        case 7: return 7;
        case 9: return 5;
        default: return 1;
    }
}

// Missions 7 and above reach the last line and pay 10000.
int RifleMissions::RewardOf(int mission) {
    if (mission == 1) return 3000;
    if (mission == 2) return 4000;
    if (mission >= 3 && mission <= 6) return 5000;
    return 10000;
}

const char* RifleMissions::StartTextOf(int mission) {
    switch (mission) {
        case 1: return "Rifle Mission 1:\nGet the rifle and kill the\nrival gang member.";
        case 2: return "Rifle Mission 2:\nGo to the building and\nkill the gangster.";
        case 3: return "Rifle Mission 3:\nDestroy the rival gang\nmember car.";
        case 4: return "Rifle Mission 4:\nKill the gangsters.";
        case 5: return "Rifle Mission 5:\nKill the 3 gang members on the building.";
        case 6: return "Rifle Mission 6:\nDestroy the rival car.";
        case 7: return "Rifle Mission 7:\nGo to the building and\nkill the 7 gangsters.\n";
        case 8: return "Rifle Mission 8:\nKill the gangster in the\nhelicopter.";
        case 9: return "Rifle Mission 9:\nKill the rival gang members.";
        default: return "";
    }
}

RifleMissions* RifleMissions::Find() {
    platform::Scene* sc = platform::SceneManager::GetActiveScene();
    SceneObject* o = sc ? sc->Find("RifleMissions") : nullptr;
    return o ? o->GetComponent<RifleMissions>() : nullptr;
}

void RifleMissions::AppendOpenDialogs(std::vector<std::string>& dialogs) const {
    for (const auto& d : {RifleMissionsGUI, UpgradeRequired})
        if (d && d->activeInHierarchy()) dialogs.push_back(d->name());
}

// The story is locked while mission 1 is still to be done. For example, with CurrentMission still
// 0 and 3 stored, the 3 decides and the story is open; with nothing stored the 0 locks it. A scene
// without rifle missions does not lock it, since the player could not unlock it there.
bool RifleMissions::StoryLocked() {
    // Before the rifle missions have started, what is stored decides.
    const int mission = CurrentMission > 0 ? CurrentMission
                                           : platform::PreferenceStore::Instance().GetInt(SaveKeys::CurrentRifleMission);
    return mission <= 1 && Find() != nullptr;
}

GUIControls* RifleMissions::Hub() const { return GUIControls::Find(); }

// The component on the wired marker comes first; the search is the fallback when the marker is
// missing or does not carry one.
CompleteMissions* RifleMissions::Story() const {
    if (CompleteMissionsPointred)
        if (auto* m = CompleteMissionsPointred->GetComponent<CompleteMissions>()) return m;
    return CompleteMissions::Find();
}

// Missions count from 1 and the list from 0, so mission 4 is Missions[3]. A mission number outside
// the list, as before the first or after the last, gives null.
SceneObject* RifleMissions::Group() const {
    const int i = CurrentMission - 1;
    return i >= 0 && i < static_cast<int>(Missions.size()) ? Missions[static_cast<size_t>(i)].get() : nullptr;
}

// The ownership list can be shorter than the weapon numbers, so a missing entry counts as not
// owned.
bool RifleMissions::OwnsHeavyRifle() const {
    const auto& own = GunIK::OwnWeapon;
    auto owned = [&](int i) { return i < static_cast<int>(own.size()) && own[static_cast<size_t>(i)] == 1; };
    return owned(kSDV) || owned(kM82);
}

// Stops game time and sound together for a dialog. Whoever closes that dialog must call
// ResumeTime, or the game stays frozen.
void RifleMissions::PauseTime() {
    GUIControls::SetGameTimeScale(0);
    platform::AudioListener::pause = true;
}

void RifleMissions::ResumeTime() {
    GUIControls::SetGameTimeScale(1);
    platform::AudioListener::pause = false;
}

// Starts the text's time afresh, replacing a text still on screen. The timer runs even without a
// text object, because after a failed mission Update waits for its end to take the player out.
void RifleMissions::Say(const char* text) {
    if (CompletionText) {
        CompletionText->text = text;
        CompletionText->SetEnabled(true);
    }
    ShowCompletionText = true;
    CompletionTextTimer = kTextTime;
}

// Puts up the loading cover and returns at once. Update takes it down later and then does what is
// pending, such as MissionCompleted when CompletedMission is set. The component has to be enabled
// for that.
void RifleMissions::Loads() {
    ShowLoading = true;
    LoadingTimer = kLoadingTime;
    Show(Loading.get(), true);
}

void RifleMissions::SnapPlayer() {
    if (Player)
        if (auto* c = Player->GetComponent<ThirdPersonCharacter>()) c->OnEnter(false);
}

// Moves the player to a marked place and turns the follow camera the same way. A null place leaves
// the player where they are.
void RifleMissions::MovePlayer(Transform* to) {
    if (!to || !Player) return;
    Player->transform().SetPositionAndRotation(to->position(), to->rotation());
    // Without this the player would arrive still falling or running at the speed they had before
    // the move.
    if (auto* body = Player->GetComponent<platform::RigidBody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    // Physics must learn of the new position now, or queries in this frame could still find the
    // player at the old place.
    platform::Physics::SyncTransforms();
    CameraOrbit::x = to->eulerAngles().y;
}

void RifleMissions::ShowStoryMarker(bool show) {
    // The story stays closed while the first rifle mission waits, and once its chain is done.
    if (show && (CurrentMission <= 1 || CompleteMissions::CompletedAllMissions)) show = false;
    Switch(CompleteMissionsPointred.get(), show);
}

void RifleMissions::ShowRaceMarker(bool show) { Switch(RaceMissionsPointred.get(), show); }

void RifleMissions::HideGroups() {
    for (auto& g : Missions) Show(g.get(), false);
}

// Sets what the minimap points at. Null is ignored, so a failed lookup keeps the previous target,
// and so is a repeat, which is why OnEnterMission clears CameraTarget before it sets the first
// target.
void RifleMissions::SetCameraTarget(SceneObject* Target) {
    if (!Target || CameraTarget.get() == Target) return;
    CameraTarget = Target;
    if (Minimap) Minimap->PointredTarget = &Target->transform();
}

// Fills the references that are not already set, closes everything a mission may have left open,
// then loads the progress and shows the markers that fit it.
void RifleMissions::Start() {
    platform::Scene& sc = scene();
    // 1.
    Transform& self = transform();
    // The order of the children matters: child 0 is the marker and child n is the group of mission
    // n.
    if (!Pointred && self.childCount() > 0) Pointred = &self.GetChild(0)->gameObject();
    if (Missions.empty())
        for (int i = 1; i < self.childCount(); ++i) Missions.emplace_back(&self.GetChild(i)->gameObject());
    if (!Player) Player = sc.Find("Player");
    if (!CompletionText)
        if (SceneObject* t = sc.Find("RifleCompletionText")) CompletionText = t->GetComponent<platform::Text>();
    GUIControls* hub = Hub();
    if (!Minimap && hub) Minimap = hub->gameObject().GetComponent<CameraScript>();
    if (!Loading && hub) Loading = hub->Loading;
    if (!CompleteMissionsPointred) CompleteMissionsPointred = sc.Find("Pointred");
    if (!RaceMissionsPointred) RaceMissionsPointred = sc.Find("RaceMissionsPointred");
    if (!Buildings) Buildings = sc.Find("Buildings");
    if (!WeaponBox) WeaponBox = sc.Find("WeaponBox");
    // Takes the mission number, counted from 1, and gives null when there is no such group.
    auto group = [&](int n) -> SceneObject* {
        return n >= 1 && n <= static_cast<int>(Missions.size()) ? Missions[static_cast<size_t>(n - 1)].get() : nullptr;
    };
    // The pickup is called "Rifle1" in all three groups, so the group and not the name tells them
    // apart.
    Rifle1 = ChildNamed(group(1), "Rifle1");
    Rifle2 = ChildNamed(group(2), "Rifle1");
    Rifle3 = ChildNamed(group(3), "Rifle1");
    Gangster1 = ChildNamed(group(1), "Gangster1");
    Gangster2 = ChildNamed(group(2), "Gangster2");
    GangsterCar = ChildNamed(group(3), "GangsterCar");
    Gangsters4 = ListOf(group(4), "Gangsters4");
    Gangsters5 = ListOf(group(5), "Gangsters5");
    GangsterCar6 = ChildNamed(group(6), "GangsterCar6");
    Gangsters7 = ListOf(group(7), "Gangsters7");
    Heliopter8 = ChildNamed(group(8), "Heliopter8");
    Gangsters9 = ListOf(group(9), "Gangsters9");
    // Listeners are added once; a second Start would otherwise make one click run its handler
    // twice.
    if (!listening_) {
        if (RifleMissionsPlay) RifleMissionsPlay->onClick.AddListener([this] { OnRifleMissionsGUIClick(); });
        if (BuyUpgradeYes) BuyUpgradeYes->onClick.AddListener([this] { OnBuyRifleYesClick(); });
        if (BuyRifleX) BuyRifleX->onClick.AddListener([this] { OnBuyRifleXClick(); });
        listening_ = true;
    }
    RequiredKills = 1;
    if (Minimap && Pointred) {
        Minimap->RifleTarget = &Pointred->transform();
        Minimap->RifleMissionsEnabled = true;
        Minimap->ShowRiflePointred1(true);
    }
    // A reload mid-mission starts from the marker again.
    CompletingRifleMissions = running_ = failed_ = false;
    CompletedAllMissions = false;
    HideGroups();
    Show(RifleMissionsGUI.get(), false);
    Show(UpgradeRequired.get(), false);
    if (CompletionText) CompletionText->SetEnabled(false);
    if (MissionTimerText) MissionTimerText->SetEnabled(false);
    // 2.
    CurrentMission = platform::PreferenceStore::Instance().GetInt(SaveKeys::CurrentRifleMission);
    // Nothing stored reads as 0, which means the first mission.
    if (CurrentMission <= 0) CurrentMission = 1;
    Show(Pointred.get(), true);
    // 3.
    if (CurrentMission == 1) {
        Switch(CompleteMissionsPointred.get(), false);
        if (Minimap) Minimap->ShowPointred1(false);
    }
    // 4.
    if (CurrentMission > kMissions) {
        // Progress beyond the last mission means that the chain is done, so the marker and its
        // sign on the minimap go away.
        CompletedAllMissions = true;
        Show(Pointred.get(), false);
        if (Minimap) {
            Minimap->ShowRiflePointred1(false);
            Minimap->RifleMissionsEnabled = false;
        }
    }
    // 5.
    Mission6Timer = 2;
    TextUpdateTimer = 0;
    if (CompleteMissions* story = Story()) story->ResetCameraTarget();
    // Sleeps until a volume, a dialog or a report enables it again; there is nothing to count down
    // before that.
    SetEnabled(false);
}

// Handles a volume the player has entered, by its name. The start marker works outside a mission;
// the other volumes count just within the group of the mission under way. Whatever is ignored
// returns early and so skips the SnapPlayer and SetEnabled at the end.
void RifleMissions::OnEnterPointred(platform::Collider& pointred) {
    SceneObject& v = pointred.gameObject();
    const std::string& name = v.name();
    SceneObject* group = Group();
    const bool ours = group && v.transform().IsChildOf(group->transform());
    if (name == "RifleMissionsPointred") {
        if (running_) return;  // its own marker again, mid-mission
        if (CompletedAllMissions || ShowLoading || (UpgradeRequired && UpgradeRequired->activeSelf())) {
            CompletingRifleMissions = false;
            return;
        }
        // From mission 6 on the player needs one of the two heavy rifles. Without one the upgrade
        // dialog opens instead and time stands still until it is closed or the rifle is bought.
        if (CurrentMission >= 6 && !OwnsHeavyRifle()) {
            Show(UpgradeRequired.get(), true);
            PauseTime();
            CompletingRifleMissions = false;
            TotalKills = 0;
        } else {
            OnEnterMission();
        }
    } else if (!ours || !CompletingRifleMissions) {
        return;
    } else if (name == "EnterPointred") {
        // Entering twice would reset the clock and move the player again.
        if (EnteredEnter) return;
        EnteredPointred();
        // Missions 4 and 9 continue on the spot, without moving the player, so they need no cover.
        if (CurrentMission != 4 && CurrentMission != 9) Loads();
    } else if (name == "ExitPointred") {
        // The exit does not pay at once. It marks the mission as completed, and Update calls
        // MissionCompleted when the cover comes down, so the scene is cleared before the player
        // sees it.
        if (CompletedMission) return;
        MovePlayer(ExitPos.get());
        CompletedMission = true;
        Loads();
    } else if (name == "TargetPointred") {
        EnteredTarget();
    } else if (name == "Rifle1") {
        if (PickedUpRifle) return;
        PickUpRifle();
    } else {
        return;
    }
    SnapPlayer();
    // The step may have started a timer, and those run in Update.
    SetEnabled(true);
}

// Opens the current mission from its first step, whether it is new or a retry, so every flag,
// timer and object that an earlier try may have changed is put back here.
void RifleMissions::OnEnterMission() {
    const int n = CurrentMission;
    SceneObject* group = Group();
    // No group means there is nothing to play, so the mission is called off before anything is
    // shown or paused.
    if (!group) {
        CompletingRifleMissions = false;
        return;
    }
    Show(group, true);
    // The groups use the same names for these children, so they are looked up anew for each
    // mission.
    EnterPointred = ChildNamed(group, "EnterPointred");
    ExitPointred = ChildNamed(group, "ExitPointred");
    PosPointred = ChildNamed(group, "TargetPointred");
    BuildingCubes = ChildNamed(group, "BuildingCubes");
    SceneObject* enterPos = ChildNamed(group, "EnterPos");
    SceneObject* exitPos = ChildNamed(group, "ExitPos");
    EnterPos = enterPos ? &enterPos->transform() : nullptr;
    ExitPos = exitPos ? &exitPos->transform() : nullptr;
    for (auto* r : group->GetComponentsInChildren<platform::MeshRenderer>(true)) r->SetEnabled(true);
    Show(EnterPointred.get(), true);
    Show(ExitPointred.get(), false);
    Show(PosPointred.get(), false);
    Show(BuildingCubes.get(), false);
    // The targets wait for their step; a retry finds them where they were put.
    for (SceneObject* o : {Rifle1.get(), Rifle2.get(), Rifle3.get(), Gangster1.get(), Gangster2.get(),
                           GangsterCar.get(), GangsterCar6.get(), Heliopter8.get()})
        if (o && o->transform().IsChildOf(group->transform())) Show(o, false);
    for (auto* list : {&Gangsters4, &Gangsters5, &Gangsters7, &Gangsters9})
        for (auto& o : *list)
            if (o && o->transform().IsChildOf(group->transform())) Show(o.get(), false);
    // Time stops only if there is a dialog to close, since its button is what starts time again.
    if (RifleMissionsGUI) {
        if (RifleMissionsText) RifleMissionsText->text = StartTextOf(n);
        Show(RifleMissionsGUI.get(), true);
        PauseTime();
    }
    Show(Pointred.get(), false);
    CameraTarget = nullptr;
    // If time ran out before the entry, CameraTarget is still this same EnterPointred on a retry;
    // without the reset above, SetCameraTarget would drop it as a repeat.
    SetCameraTarget(EnterPointred.get());
    MissionTimer = kMissionTime;
    StartMissionTimer = true;
    // The text is written right below, so the next refresh is due one second later.
    TextUpdateTimer = 1;
    if (MissionTimerText) {
        MissionTimerText->text = "Time: " + std::to_string(static_cast<int>(MissionTimer)) + "s";
        MissionTimerText->SetEnabled(true);
    }
    CompletingRifleMissions = running_ = true;
    CompletedMission = false;
    EnteredEnter = EnteredTargetPos = PickedUpRifle = false;
    complete6_ = StartMisson6Timer = false;
    Mission6Timer = 2;
    TotalKills = 0;
    if (Minimap) {
        Minimap->ShowRiflePointred1(false);
        Minimap->ResetTextures(0);
    }
    // Hides the markers of the other activities so that none can be taken during the mission.
    ResetPointreds(1);
    if (GUIControls* hub = Hub()) hub->OnRifleMissionStart(n);
    // Start turns this off while mission 1 waits, and ResetPointreds does so while the story is
    // locked, so a mission has to turn it on for its own targets.
    if (Minimap) Minimap->ShowPointred1(true);
    RequiredKills = RequiredKillsOf(n);
    SetEnabled(true);
}

// The player has read the goal: closes the dialog and undoes the PauseTime of OnEnterMission.
void RifleMissions::OnRifleMissionsGUIClick() {
    if (GUIControls* hub = Hub()) hub->PlayClick();
    Show(RifleMissionsGUI.get(), false);
    ResumeTime();
    if (Sound)
        if (auto* a = GetComponent<platform::AudioSource>()) a->PlayOneShot(Sound);
}

// Carries out the entry step, which differs by mission: 1 to 3 offer a rifle first, 7 shows a
// target point, and the others bring out their targets at once.
void RifleMissions::EnteredPointred() {
    const int n = CurrentMission;
    SceneObject* rifles[] = {Rifle1.get(), Rifle2.get(), Rifle3.get()};
    // 1.
    if (n >= 1 && n <= 3) {
        // The target point stays hidden until PickUpRifle shows it, so the player cannot skip the
        // rifle. The clock is set to 40 seconds whatever was left of it.
        Show(rifles[n - 1], true);
        Show(PosPointred.get(), false);
        SetCameraTarget(rifles[n - 1]);
        if (CompletionText) CompletionText->text = "Pick up the rifle";
        MissionTimer = 40;
    }
    // 2.
    if (n != 4 && n != 6 && n != 9) {
        // These missions are played on the building, so its cubes appear before the player is put
        // there. Missions 4, 6 and 9 stay where they are.
        Show(BuildingCubes.get(), true);
        MovePlayer(EnterPos.get());
    }
    // 3. The entry is behind the player either way.
    Show(EnterPointred.get(), false);
    switch (n) {
        case 4:
            ShowAll(Gangsters4, true);
            // The minimap can point at one object, so the first of the group stands for all of
            // them.
            if (!Gangsters4.empty()) SetCameraTarget(Gangsters4[0].get());
            if (CompletionText) CompletionText->text = "Kill the gangsters";
            break;
        case 5:
            ShowAll(Gangsters5, true);
            if (!Gangsters5.empty()) SetCameraTarget(Gangsters5[0].get());
            MissionTimer = 70;
            break;
        case 6:
            Show(GangsterCar6.get(), true);
            SetCameraTarget(GangsterCar6.get());
            if (CompletionText) CompletionText->text = "Destroy the vehicle";
            break;
        case 7:
            // The gangsters stay hidden here; Update brings them out one at a time once the target
            // point is reached.
            Show(PosPointred.get(), true);
            SetCameraTarget(PosPointred.get());
            MissionTimer = 150;
            break;
        case 8:
            Show(Heliopter8.get(), true);
            SetCameraTarget(Heliopter8.get());
            if (CompletionText) CompletionText->text = "Kill the gangster";
            break;
        case 9:
            ShowAll(Gangsters9, true);
            if (!Gangsters9.empty()) SetCameraTarget(Gangsters9[0].get());
            if (CompletionText) CompletionText->text = "Eliminate the gangsters";
            break;
        default: break;
    }
    // 4.
    if (n != 5 && n != 7 && CompletionText) Say(CompletionText->text.c_str());
    // 5.
    EnteredEnter = true;
}

// Brings out the target and raises the rifle. The point must be showing, which for missions 1 to 3
// means that the rifle has been picked up.
void RifleMissions::EnteredTarget() {
    if (EnteredTargetPos || !PosPointred || !PosPointred->activeSelf()) return;
    const int n = CurrentMission;
    Show(PosPointred.get(), false);
    EnteredTargetPos = true;
    const char* text = "";
    switch (n) {
        case 1:
            Show(Gangster1.get(), true);
            SetCameraTarget(Gangster1.get());
            text = "Kill the rival gang member";
            break;
        case 2:
            Show(Gangster2.get(), true);
            SetCameraTarget(Gangster2.get());
            text = "Kill the rival gang member";
            break;
        case 3:
            Show(GangsterCar.get(), true);
            SetCameraTarget(GangsterCar.get());
            text = "Destroy the rival gang member car";
            break;
        case 7:
            if (!Gangsters7.empty()) SetCameraTarget(Gangsters7[0].get());
            GangsterTimer7 = 0;  // the first one comes at once
            text = "Kill the gangsters";
            break;
        default: break;
    }
    // Up with the rifle, unless it is up already.
    if (!GunIK::IsAiming)
        if (GUIControls* hub = Hub()) hub->OnAimButtonClick();
    Say(text);
    // The follow camera turns to the target, so that the scope opens on it.
    CameraOrbit::y = kTargetPitch;
    if (SceneObject* target = CameraTarget.get(); target && Player && target != PosPointred.get()) {
        // Measured from 1.6 above the player's origin, about eye height, to 1 above the target's.
        // A target 20 away and 10 lower gives d.y = -10.6.
        platform::Vector3 d = target->transform().position() + platform::Vector3(0, 1, 0) -
                              (Player->transform().position() + platform::Vector3(0, 1.6f, 0));
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Closer than this the direction would be unreliable, so the yaw stays as it was and the
        // pitch keeps the default set above.
        if (flat > 1) {
            CameraOrbit::x = std::atan2(d.x, d.z) * 57.2957795f;
            // A positive pitch looks down, hence the minus sign: with d.y = -10.6 and flat = 20
            // the result is about 28 degrees. The limits keep the view from tipping too far up or
            // down.
            CameraOrbit::y = std::clamp(-std::atan2(d.y, flat) * 57.2957795f, -30.0f, 60.0f);
        }
    }
}

// Gives the player the M700 with a full clip, then opens the target point, which is the next step
// of missions 1 to 3.
void RifleMissions::PickUpRifle() {
    PickedUpRifle = true;
    if (Player)
        if (auto* scope = Player->GetComponent<RifleScript>()) scope->SetEnabled(true);
    Show(Rifle1.get(), false);
    Show(Rifle2.get(), false);
    Show(Rifle3.get(), false);
    Show(PosPointred.get(), true);
    SetCameraTarget(PosPointred.get());
    auto& own = GunIK::OwnWeapon;
    // The list may end before index 7. It grows to eight entries, the new ones being 0, so that
    // writing the M700's entry stays within it.
    if (static_cast<int>(own.size()) <= kM700) own.resize(kM700 + 1, 0);
    own[kM700] = 1;
    // A full clip of the M700 holds two rounds.
    GunIK::M700Ammo = weapons::kWeapons[kM700].clipSize;
    GunIK* gun = Player ? Player->GetComponent<GunIK>() : nullptr;
    if (gun) gun->OnGetRifle(kM700);
    if (!GunIK::Reloading && WeaponBox) {
        std::vector<platform::Image*> images;
        // Turns off all weapon icons and collects them in the order they are found, leaving out
        // the frame and the arrow. GunInt is then an index into that order, so 7 shows the eighth
        // icon, and moving the icons around in the scene would show the wrong one.
        for (auto* img : WeaponBox->GetComponentsInChildren<platform::Image>(true)) {
            const std::string& n = img->gameObject().name();
            if (n == "WeaponBox" || n == "Arrow") continue;
            img->SetEnabled(false);
            images.push_back(img);
        }
        if (GunIK::GunInt >= 0 && GunIK::GunInt < static_cast<int>(images.size()))
            images[static_cast<size_t>(GunIK::GunInt)]->SetEnabled(true);
    }
    if (gun) gun->UpdateAmmoText();
}

void RifleMissions::EndOfAim() {
    // The same button call raises and lowers the rifle, so pressing it when the rifle is down
    // would raise it.
    if (GunIK::IsAiming)
        if (GUIControls* hub = Hub()) hub->OnAimButtonClick();
    if (Player)
        if (auto* scope = Player->GetComponent<RifleScript>()) scope->OnResetAimMissions();
}

// In mission 5 one hit alerts the whole group: all the gangsters start to aim, not just the one
// that was hit.
void RifleMissions::OnGangsterHit() {
    if (!CompletingRifleMissions || CurrentMission != 5) return;
    for (auto& g : Gangsters5)
        if (g)
            if (auto* w = g->GetComponent<CharacterWeapon>()) w->IsAiming = true;
}

// Counts a kill and, once there are enough, ends the mission in one of three ways: at once for 4
// and 9, through the cover for 8, and by walking to the exit for the rest. Kills before the entry
// or after completion do not count.
void RifleMissions::OnEnemyKilled() {
    if (!CompletingRifleMissions || !EnteredEnter || CompletedMission) return;
    TotalKills += 1;
    // With three required, the first two kills stop here and the third goes on.
    if (TotalKills < RequiredKills) return;
    const int n = CurrentMission;
    if (n == 4 || n == 9) {
        DestroyLater(scene(), n == 4 ? Gangsters4 : Gangsters9, kGangsterGone);
        MissionCompleted();
        return;
    }
    EndOfAim();
    Say("Target eliminated");
    // The target is down, so the player cannot run out of time on the way to the exit.
    StartMissionTimer = false;
    if (n == 8) {
        // The helicopter goes down; the player is taken off the roof as through the exit.
        if (Heliopter8) {
            // Taken out of the mission's group first, as MissionCompleted hides the groups when
            // the cover comes down and would hide the falling helicopter with them.
            Heliopter8->transform().SetParent(nullptr, true);
            scene().Destroy(Heliopter8.get(), kHelicopterGone);
        }
        MovePlayer(ExitPos.get());
        SnapPlayer();
        CompletedMission = true;
        Loads();
        SetEnabled(true);
        return;
    }
    if (n == 7) DestroyLater(scene(), Gangsters7, kGangsterGone);
    // The rest happens when the player enters this volume, in OnEnterPointred.
    Show(ExitPointred.get(), true);
    SetCameraTarget(ExitPointred.get());
}

// Reports a destroyed car, the target of missions 3 and 6. The complete6_ flag stops a second
// report from restarting the wait of mission 6.
void RifleMissions::OnTargetEliminated() {
    const int n = CurrentMission;
    if (!CompletingRifleMissions || (n != 3 && n != 6) || CompletedMission || complete6_) return;
    EndOfAim();
    Say("Target eliminated");
    StartMissionTimer = false;
    if (n == 6) {
        // Mission 6 has no exit to walk to; Update completes it after two seconds, which leaves
        // time to see the car destroyed.
        complete6_ = StartMisson6Timer = true;
        Mission6Timer = 2;
        SetEnabled(true);
        return;
    }
    Show(ExitPointred.get(), true);
    SetCameraTarget(ExitPointred.get());
}

// Fails the mission but keeps CurrentMission, so the same one is offered again. The failure ends
// in stages: the text shows now, and when it has gone Update sees failed_, puts up the cover and
// moves the player out. A mission whose exit was already reached can no longer fail.
void RifleMissions::MissionOver() {
    if (!CompletingRifleMissions || CompletedMission) return;
    Say("Mission over");
    failed_ = true;
    running_ = false;
    if (MissionTimerText) MissionTimerText->SetEnabled(false);
    StartMissionTimer = false;
    StartMisson6Timer = false;
    CompletingRifleMissions = false;
    if (Minimap) {
        Minimap->ShowRiflePointred1(true);
        Minimap->ResetTextures(1);
    }
    // Must follow the clearing of CompletingRifleMissions, which ResetPointreds reads to decide
    // whether the marker may show again.
    ResetPointreds(0);
    SetEnabled(true);
}

// Pays for the mission, clears up after it and moves on to the next. The number is kept in n
// because the hub must be told the finished mission, while CurrentMission changes further down.
void RifleMissions::MissionCompleted() {
    const int n = CurrentMission;
    GUIControls* hub = Hub();
    // 1.
    if (hub) hub->OnMissionCompleted(n, RewardOf(n));
    // 2.
    if (hub) hub->OnRifleMissionCompleted(n);
    // 3.
    Show(BuildingCubes.get(), false);
    HideGroups();
    if (Player)
        if (auto* scope = Player->GetComponent<RifleScript>()) scope->OnResetAimMissions();
    CompletingRifleMissions = running_ = false;
    // 5.
    PickedUpRifle = false;
    StartMissionTimer = false;
    MissionTimer = kMissionTime;
    if (MissionTimerText) MissionTimerText->SetEnabled(false);
    TotalKills = 0;
    EnteredEnter = EnteredTargetPos = CompletedMission = false;
    complete6_ = StartMisson6Timer = false;
    // 6. The next mission waits at the marker, mission 2 included; the story opens after mission 1.
    CurrentMission += 1;
    if (CurrentMission > kMissions) CompletedAllMissions = true;
    if (Minimap) Minimap->ResetTextures(1);
    // Comes after the step to the next mission, since the story marker depends on the number:
    // after mission 1 it is 2, which unlocks the story.
    ResetPointreds(0);
    if (CompletedAllMissions && Minimap) {
        Minimap->ShowRiflePointred1(false);
        Minimap->RifleMissionsEnabled = false;
    }
    // 7. Runs on until its last text has gone.
    CameraTarget = nullptr;
    if (CompleteMissions* story = Story()) story->ResetCameraTarget();
    // With no text or cover left to count down, the component goes back to sleep.
    SetEnabled(ShowCompletionText || ShowLoading);
}

// With 1 it hides the markers for a mission; with any other value it shows those that are still
// open.
void RifleMissions::ResetPointreds(int CompletingMission) {
    if (CompletingMission == 1) {
        Show(Pointred.get(), false);
        ShowStoryMarker(false);
        ShowRaceMarker(false);
        if (!(CompleteMissions::MissionsCompleting && CompleteMissions::CurrentMissionInt == 2))
            Show(Buildings.get(), false);
        for (auto& p : Pointreds) Show(p.get(), false);
        if (Minimap) Minimap->ShowRiflePointred1(false);
    } else {
        // The start marker returns only when no rifle mission is under way, and its sign on the
        // minimap follows it.
        const bool open = !CompletingRifleMissions;
        Show(Pointred.get(), open && !CompletedAllMissions);
        if (Minimap && open) {
            Minimap->ShowRiflePointred1(!CompletedAllMissions);
            if (Pointred) Minimap->RifleTarget = &Pointred->transform();
        }
        // A story mission already under way keeps its marker hidden.
        ShowStoryMarker(!CompleteMissions::MissionsCompleting);
        if (Minimap && StoryLocked()) Minimap->ShowPointred1(false);
        // The race marker comes back until all race missions are stored as completed.
        ShowRaceMarker(platform::PreferenceStore::Instance().GetInt(SaveKeys::CompletedAllRaceMissions) == 0);
        Show(Buildings.get(), true);
        for (auto& p : Pointreds) Show(p.get(), true);
    }
    if (CompleteMissions* story = Story()) story->ResetCameraTarget();
}

void RifleMissions::OnBuyRifleYesClick() {
    if (GUIControls* hub = Hub()) {
        hub->OnShowWeaponStore(9);
        hub->PlayClick();
    }
    // The upgrade dialog stays open and time stays stopped. Update watches for the purchase and
    // starts the mission itself, so it has to be enabled.
    InWeaponStore = true;
    SetEnabled(true);
}

// Declines the rifle: time runs again and no mission starts, so the player has to enter the marker
// once more.
void RifleMissions::OnBuyRifleXClick() {
    if (GUIControls* hub = Hub()) hub->PlayClick();
    Show(UpgradeRequired.get(), false);
    ResumeTime();
    InWeaponStore = false;
}

// Runs whatever is waiting on time: the cover first, then the text, the mission and the store. It
// turns itself off when none of them is left.
void RifleMissions::Update() {
    const float dt = platform::Time::deltaTime();
    GUIControls* hub = Hub();
    // 1.
    if (ShowLoading) {
        LoadingTimer -= dt;
        if (LoadingTimer <= 0) {
            ShowLoading = false;
            LoadingTimer = kLoadingTime;
            Show(Loading.get(), false);
            platform::AudioListener::pause = false;
            // The exit or the helicopter has set this flag. MissionCompleted decides by itself
            // whether the component stays enabled, so nothing may follow it here.
            if (CompletedMission) {
                MissionCompleted();
                return;
            }
            // The end of a failed mission: its text has gone and the cover has hidden the move, so
            // the groups can be put away.
            if (!CompletingRifleMissions && !ShowCompletionText) {
                HideGroups();
                if (CompleteMissions* story = Story()) story->ResetCameraTarget();
                SetEnabled(false);
                return;
            }
        }
    }
    // 2.
    if (ShowCompletionText) {
        CompletionTextTimer -= dt;
        if (CompletionTextTimer <= 0) {
            ShowCompletionText = false;
            CompletionTextTimer = kTextTime;
            if (CompletionText) CompletionText->SetEnabled(false);
            // The second stage of MissionOver, held back until the player has read the text.
            if (failed_) {
                failed_ = false;
                Loads();
                // A player who had not yet entered is still outside and needs no move. Mission 7
                // leaves the player in place.
                if (CurrentMission != 7 && EnteredEnter) {
                    MovePlayer(ExitPos.get());
                    SnapPlayer();
                }
                Show(Pointred.get(), !CompletedAllMissions);
                EnteredEnter = EnteredTargetPos = CompletedMission = PickedUpRifle = false;
                Show(BuildingCubes.get(), false);
            }
        }
    }
    // 3.
    if (CompletingRifleMissions) {
        const int n = CurrentMission;
        if (n >= 1 && n <= 3 && !PickedUpRifle) {
            // The remainder keeps the angle below 360. At 70 degrees per second a full turn takes
            // a little over five seconds.
            RifleRotation = std::fmod(RifleRotation + kRifleSpin * dt, 360.0f);
            SceneObject* rifles[] = {Rifle1.get(), Rifle2.get(), Rifle3.get()};
            if (SceneObject* r = rifles[n - 1])
                if (Transform* model = r->transform().Find("Model"))
                    model->SetLocalRotation(platform::Quaternion::Euler(-90, RifleRotation, 180));
        }
        if (StartMissionTimer) {
            MissionTimer -= dt;
            TextUpdateTimer -= dt;
            // The text is refreshed once a second rather than on every frame. The fraction is cut
            // off, so 39.9 shows as 39, and the lower limit keeps a negative time off the screen.
            if (TextUpdateTimer <= 0) {
                TextUpdateTimer = 1;
                if (MissionTimerText)
                    MissionTimerText->text =
                        "Time: " + std::to_string(static_cast<int>(std::max(0.0f, MissionTimer))) + "s";
            }
            if (MissionTimer <= 0) {
                MissionOver();
                MissionTimer = 100;
            }
        }
        if (n == 6 && StartMisson6Timer) {
            Mission6Timer -= dt;
            if (Mission6Timer <= 0) {
                StartMisson6Timer = false;
                Mission6Timer = 2;
                MissionCompleted();
                return;
            }
        }
        // The flag is tested again because MissionOver may have cleared it a few lines above, in
        // this same frame.
        if (n == 7 && EnteredTargetPos && CompletingRifleMissions) {
            GangsterTimer7 -= dt;
            if (GangsterTimer7 <= 0) {
                // One gangster comes at a time: the first at once, the next ones 3 to 5 seconds
                // apart. With seven of them, the last appears after about 18 to 30 seconds.
                GangsterTimer7 = platform::Random::Range(3.0f, 5.0f);
                for (auto& g : Gangsters7) {
                    if (!g || g->activeSelf()) continue;
                    auto* c = g->GetComponent<CharacterScript>();
                    // A killed gangster that is no longer active must not be brought back.
                    if (c && c->EnemyKilled) continue;
                    Show(g.get(), true);
                    SetCameraTarget(g.get());
                    break;
                }
            }
        }
    }
    // 4.
    if (InWeaponStore) {
        // Set on every frame of the wait, so that time stays stopped until the rifle question is
        // settled.
        GUIControls::SetGameTimeScale(0);
        const bool storeOpen = hub && hub->WeaponStore && hub->WeaponStore->activeInHierarchy();
        // Both are needed: the rifle must be bought and the store closed, so that the goal dialog
        // does not open behind the store.
        if (OwnsHeavyRifle() && !storeOpen) {
            InWeaponStore = false;
            Show(UpgradeRequired.get(), false);
            // Comes before OnEnterMission, which stops time again for its own dialog; the other
            // way round the game would run behind it.
            ResumeTime();
            CompletingRifleMissions = true;
            OnEnterMission();
        }
    }
    // 5. A developer's shortcut, never in play.
    if (DeveloperKeys && CompletingRifleMissions && platform::Input::GetKeyDown("3")) MissionCompleted();
    // The wait for the store keeps the component on too, as nothing else would notice the
    // purchase.
    if (!CompletingRifleMissions && !ShowCompletionText && !ShowLoading && !InWeaponStore) SetEnabled(false);
}
