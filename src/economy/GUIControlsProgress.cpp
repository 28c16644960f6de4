// Coins, experience and levels on the hub.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GUIControls.h"
#include "platform/services/Log.h"
#include "combat/GunIK.h"
#include "core/HubLookup.h"
#include "core/SaveKeys.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "missions/RaceScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
// Level L spans the experience totals (L-1)^2 x 100 to L^2 x 100, in 64 bits: the end of a
// level past kMaxLevel does not fit an int.
int64_t LevelStart(int level) { return int64_t{level - 1} * (level - 1) * 100; }
// The end of one level is the start of the next, and the checks use >=, so a total of exactly 400
// already completes level 2 (100 to 400) and belongs to level 3 (400 to 900).
int64_t LevelEnd(int level) { return int64_t{level} * level * 100; }
}  // namespace

// Adds in 64 bits and clamps to the int range, because overflowing an int is undefined behaviour.
// A total of 2147483000 plus 1000 gives 2147483647, and a negative gain stops at the lower limit
// in the same way.
int GUIControls::AddSaturated(int total, int gain) {
    const int64_t sum = int64_t{total} + gain;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void GUIControls::UpdateCoinsText() {
    if (!CoinsText) return;
    std::string s = std::string("$").append(std::to_string(TotalCoins));
    // The text is assigned only when it differs, so a repeated call with an unchanged balance
    // leaves the label untouched.
    if (CoinsText->text != s) CoinsText->text = s;
}

// The experience total that ends the present level, capped at the largest int because LevelEnd can
// return more than an int holds.
int GUIControls::LevelUpXP() const {
    return static_cast<int>(std::min<int64_t>(LevelEnd(PlayerLevel), std::numeric_limits<int>::max()));
}

// Shows the present level, then hands over to LevelUp if the total has reached the level's end.
// Call it after each change of TotalXP: nothing else in these methods starts a level-up.
void GUIControls::UpdatePlayerLevel() {
    if (LevelText) LevelText->text = "Level :" + std::to_string(PlayerLevel);
    if (LevelSlider) {
        LevelSlider->SetMinValue(static_cast<float>(LevelStart(PlayerLevel)));
        LevelSlider->SetMaxValue(static_cast<float>(LevelEnd(PlayerLevel)));
        // The floats serve the display only. Above 16777216 a float can't hold every whole number,
        // so the level decisions compare the integers instead.
        LevelSlider->SetValue(static_cast<float>(TotalXP));
    }
    // Runs before the test for level 10, so a rise from 9 to 10 enables the races in this same
    // call. LevelUp writes the slider and text again for the new level.
    if (TotalXP >= LevelEnd(PlayerLevel)) LevelUp();
    if (PlayerLevel >= 10)
        for (RaceScript* r : scene().FindObjectsOfType<RaceScript>(true)) r->SetEnabled(true);
}

// Experience already past the new level too goes on at once, in a loop (a large total may
// span thousands of levels). Every level risen pays its own reward: the dialog offers the
// sum (added to a reward still on offer), each level is reported and sounds.
void GUIControls::LevelUp() {
    // Must be read before the dialog is activated below. With the dialog closed, LevelUpReward may
    // still hold a sum already paid, so the total starts at 0. With it open, the uncollected sum
    // carries over: $1000 for level 2 plus $2000 for level 3 offers $3000.
    const bool onOffer = LevelUpDialog && LevelUpDialog->activeSelf();
    int total = onOffer ? LevelUpReward : 0;
    int risen = 0;
    // The caller has already found the first level complete, so the body runs before the test.
    // With 950 XP at level 1 it rises to 2, 3 and 4, as 950 passes the ends 400 and 900 but not
    // 1600. That makes risen 3 and the reward 1000 + 2000 + 3000 = 6000.
    do {
        PlayerLevel += 1;
        ++risen;
        // PlayerLevel is already the new level here: reaching 2 pays 1000, reaching 5 pays 4000,
        // and 6 or higher pays a flat 5000.
        total = AddSaturated(total, PlayerLevel < 6 ? (PlayerLevel - 1) * 1000 : 5000);
    } while (PlayerLevel < kMaxLevel && TotalXP >= LevelEnd(PlayerLevel));
    const int n = PlayerLevel;
    if (LevelSlider) {
        LevelSlider->SetMinValue(static_cast<float>(LevelStart(n)));
        LevelSlider->SetMaxValue(static_cast<float>(LevelEnd(n)));
        LevelSlider->SetValue(static_cast<float>(TotalXP));
    }
    if (LevelText) LevelText->text = "Level: " + std::to_string(n);
    // The game stays paused until OnLevelUpXClick pays the reward and sets the scale back to 1.
    SetGameTimeScale(0);
    if (LevelUpDialog) LevelUpDialog->SetActive(true);
    LevelUpReward = total;
    if (LevelUp2X && !onOffer) LevelUp2X->SetInteractable(true);  // a new offer may be doubled once
    if (LevelUpRewardText) LevelUpRewardText->text = "Reward: $" + std::to_string(LevelUpReward);
    for (int i = 0; i < risen; ++i) {
        SendEvent("LevelUp", LevelUpDictionary, "CurrentLevel", PlayerLevel);
        if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
    }
}

// Pays coins and experience at once, unlike a mission, whose reward waits for its dialog. The
// final UpdatePlayerLevel can open the level-up dialog and pause the game.
void GUIControls::OnEnemyKill(int Reward, int RewardXP) {
    ShowKillRewardText = true;
    // A second kill while the popup is still growing restarts it from half size with the new
    // amounts.
    RewardTextSize = 0.5f;
    if (KillRewardText) {
        KillRewardText->SetEnabled(true);
        KillRewardText->text = "+$" + std::to_string(Reward) + "\n+" + std::to_string(RewardXP) + " XP";
    }
    TotalCoins = AddSaturated(TotalCoins, Reward);
    UpdateCoinsText();
    TotalXP = AddSaturated(TotalXP, RewardXP);
    if (EnemyKilledAudio && EnemyKilledSound) EnemyKilledAudio->PlayOneShot(EnemyKilledSound);
    UpdatePlayerLevel();
}

void GUIControls::KillRewardStep() {
    if (!ShowKillRewardText) return;
    // Grows from half size to full in about 0.35 s of game time, then hides.
    if (RewardTextSize < 1.1f) {
        // The step scales with the frame time, so the speed doesn't depend on the frame rate. At
        // 60 frames a second it adds about 0.028, which takes 22 frames to go from 0.5 to 1.1.
        RewardTextSize += platform::Time::deltaTime() * 1.7f;
        if (KillRewardText) KillRewardText->transform().SetLocalScale({RewardTextSize, RewardTextSize, RewardTextSize});
    }
    // Tested separately rather than as an else, so the frame that reaches 1.1 also hides the
    // popup.
    if (RewardTextSize >= 1.1f) {
        if (KillRewardText) KillRewardText->SetEnabled(false);
        ShowKillRewardText = false;
        RewardTextSize = 0.5f;
    }
}

void GUIControls::OnMissionCompleted(int CurrentMission, int Coins) {
    // A second call while the dialog is open would replace a reward not yet collected, or one
    // already doubled, and report the mission twice.
    if (MissionCompleted && MissionCompleted->activeSelf()) return;
    if (MissionCompleted) MissionCompleted->SetActive(true);
    if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
    // Only stored here. OnMissionCompletedXClick pays both amounts, which leaves time for the
    // video to double them first.
    MissionReward = Coins;
    // Experience grows with the mission number: mission 4 gives 200 XP.
    MissionRewardXP = CurrentMission * 50;
    if (MissionCompleted2X) MissionCompleted2X->SetInteractable(true);  // a new reward may be doubled once
    if (MissionCompletedRewardText)
        MissionCompletedRewardText->text =
            "+$" + std::to_string(MissionReward) + "\n+" + std::to_string(MissionRewardXP) + " XP";
    SetGameTimeScale(0);
    platform::AudioListener::pause = true;
    SendEvent("MissionCompleted", MissionCompletedDictionary, "CurrentMission", CurrentMission);
}

void GUIControls::OnMissionStart(int Mission) {
    SendEvent("MissionStart", MissionStartDictionary, "CurrentMission", Mission);
}

void GUIControls::OnRifleMissionStart(int Mission) {
    SendEvent("RifleMissionStart", RifleMissionStartDictionary, "CurrentRifleMission", Mission);
}

// Only reports the event. Rifle missions get no dialog or reward from this method.
void GUIControls::OnRifleMissionCompleted(int Mission) {
    SendEvent("RifleMissionCompleted", RifleMissionCompletedDictionary, "CurrentRifleMission", Mission);
}

// ---- Start-up steps ----

// Coins, and the first run's gifts.
void GUIControls::RestoreCoins() {
    auto& prefs = platform::PreferenceStore::Instance();
    if (CoinsText) CoinsText->SetEnabled(true);
    TotalCoins = prefs.GetInt(SaveKeys::TotalCoins);
    // A stored 0 marks the first run. Writing 1 below keeps later starts from replacing the
    // player's coins and pistol ammunition with the gifts.
    if (prefs.GetInt(SaveKeys::SetAmmo) == 0) {
        TotalCoins = 10000;
        GunIK::PistolAmmo = 10;
        GunIK::PistolClips = 2;
        prefs.SetInt(SaveKeys::SetAmmo, 1);
    }
    if (Player)
        if (auto* gun = Player->GetComponentInChildren<GunIK>(true)) gun->UpdateAmmoText();
}

// Loads and bounds the saved progress, then wires the dialog, and only then calls
// UpdatePlayerLevel. That call may level up at once and needs the reward text and double button in
// place.
void GUIControls::RestoreLevel() {
    using namespace HubLookup;
    auto& prefs = platform::PreferenceStore::Instance();
    platform::Scene& sc = scene();
    if (platform::SceneObject* o = sc.Find("LevelSlider")) LevelSlider = o->GetComponent<platform::Slider>();
    if (platform::SceneObject* o = sc.Find("LevelText")) LevelText = o->GetComponent<platform::Text>();
    TotalXP = prefs.GetInt(SaveKeys::TotalXP);
    if (TotalXP < 0) {
        platform::Log::Warning("Stored TotalXP " + std::to_string(TotalXP) + " is below 0: using 0");
        TotalXP = 0;
    }
    // A stored 0 counts as no level yet and becomes 1 without a warning. Other values out of range
    // are reported and clamped below.
    if (prefs.GetInt(SaveKeys::PlayerLevel) == 0) prefs.SetInt(SaveKeys::PlayerLevel, 1);
    PlayerLevel = prefs.GetInt(SaveKeys::PlayerLevel);
    if (PlayerLevel < 1 || PlayerLevel > kMaxLevel) {
        // Keeps PlayerLevel within 1 to kMaxLevel, which the level formulas rely on: -3 becomes 1.
        // The stored value isn't rewritten here.
        const int used = std::clamp(PlayerLevel, 1, kMaxLevel);
        platform::Log::Warning("Stored PlayerLevel " + std::to_string(PlayerLevel) + " is outside 1 to " +
                               std::to_string(kMaxLevel) + ": using " + std::to_string(used));
        PlayerLevel = used;
    }
    if (LevelUpDialog) {
        // The controls are found by position inside the dialog's first child, so reordering them
        // in the scene would bind the wrong ones.
        platform::SceneObject* body = Child(LevelUpDialog.get(), 0);
        LevelUpRewardText = Get<platform::Text>(Child(body, 1));
        LevelUp2X = Get<platform::Button>(Child(body, 2));
        LevelUpX = Get<platform::Button>(Child(body, 3));
        OnClick(LevelUp2X, [this] { OnLevelUp2XClick(); });
        OnClick(LevelUpX, [this] { OnLevelUpXClick(); });
    }
    UpdatePlayerLevel();
}

// The kill popup at rest, and the overlays every scene starts without.
void GUIControls::ResetKillReward() {
    platform::Scene& sc = scene();
    if (platform::SceneObject* o = sc.Find("KillRewardText")) {
        KillRewardText = o->GetComponent<platform::Text>();
        // Matches the starting RewardTextSize, so the first popup doesn't flash at another size
        // before KillRewardStep scales it.
        o->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        if (KillRewardText) KillRewardText->SetEnabled(false);
    }
    RewardTextSize = 0.5f;
    ShowKillRewardText = false;
    if (platform::SceneObject* o = sc.Find("EnemyKilledAudio")) {
        EnemyKilledAudio = o->GetComponent<platform::AudioSource>();
        if (EnemyKilledAudio) EnemyKilledSound = EnemyKilledAudio->clip();
    }
    // Refills the delay that a death on foot waits out before the scene reloads.
    PlayerKilledTimer = 2.3f;
    CrimeLevel = 0;
    if (platform::SceneObject* o = sc.Find("LockGUI")) LockGUI = o->GetComponent<platform::RawImage>();
    if (SettingsCanvas) SettingsCanvas->SetActive(false);
}
