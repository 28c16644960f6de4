// Analytics events and the bug-report restart of the hub.
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "core/SaveKeys.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/InputLog.h"
#include "platform/services/BugReporter.h"
#include "platform/ui/Screen.h"
#include "combat/GunIK.h"
#include "missions/CompleteMissions.h"
#include "missions/RifleMissions.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace {
void AddMissing(platform::FieldMap& d, const std::string& key, platform::FieldValue v) {
    if (!d.count(key)) d.emplace(key, std::move(v));
}
}  // namespace

void GUIControls::InitializeDictionaries() {
    auto& prefs = platform::PreferenceStore::Instance();
    AddMissing(StatsDictionary, "TotalStarts", prefs.GetInt(SaveKeys::TotalStarts));
    AddMissing(StatsDictionary, "CPUTotal", CPUTotal);
    AddMissing(StatsDictionary, "TotalVideos", prefs.GetInt(SaveKeys::TotalVideosWatched));
    AddMissing(BuyWeaponDictionary, "OnBuyWeaponClick", StoreWeaponInt);
    // The level the run starts at: the hub reads its own from the store only in the next step.
    const int startLevel =
        PlayerLevel > 0 ? PlayerLevel : std::clamp(prefs.GetInt(SaveKeys::PlayerLevel), 1, kMaxLevel);
    AddMissing(LevelUpDictionary, "LevelUp", startLevel);
    AddMissing(MissionCompletedDictionary, "CurrentMission", 0);
    AddMissing(MissionStartDictionary, "MissionStart", 0);
    AddMissing(RifleMissionStartDictionary, "RifleMissionStart", 0);
    AddMissing(RifleMissionCompletedDictionary, "RifleMissionCompleted", 0);
}

void GUIControls::UpdateDictionary(platform::FieldMap& dictionary, const std::string& key, platform::FieldValue value) {
    dictionary[key] = std::move(value);
}

void GUIControls::SendEvent(const std::string& name, platform::FieldMap& dictionary, const std::string& key,
                            platform::FieldValue value) {
    UpdateDictionary(dictionary, key, std::move(value));
    platform::Analytics::Instance().CustomEvent(name, dictionary);
}

namespace {
constexpr float kReportInputSeconds = 60;

std::string Text(platform::Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string Text(const platform::FieldValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else return std::to_string(x);
        },
        v);
}
}  // namespace

// The first error of a scene becomes a report; everything after it (including the report's own
// exception log) is ignored until the scene starts again.
void GUIControls::LogEvent(const std::string& condition, const std::string& stackTrace, platform::LogType type) {
    if (DidSendReport) return;
    if (type != platform::LogType::Error && type != platform::LogType::Exception) return;
    DidSendReport = true;
    CreateReport(condition, stackTrace);
    if (BugReport) BugReport->SetActive(true);
    SetGameTimeScale(0);
}

void GUIControls::UpdateBugReport(const std::string& key, platform::FieldValue value) {
    if (BugReportDicionary.count(key)) return;
    BugReportDicionary.emplace(key, value);
    BugReportFields.emplace_back(key, std::move(value));
}

void GUIControls::CreateReport(const std::string& error, const std::string& trace) {
    UpdateBugReport("CompletingMission", CompleteMissions::MissionsCompleting);
    UpdateBugReport("CurrentMission", CompleteMissions::CurrentMission);
    UpdateBugReport("CompletingRifleMissions", RifleMissions::CompletingRifleMissions);
    UpdateBugReport("WeaponInt", GunIK::GunInt);
    UpdateBugReport("CameraLoc", Text(CameraPos()));
    UpdateBugReport("CameraRotation", Text(CameraRotation()));
    UpdateBugReport("CameraTargetObject", CameraTargetName());
    UpdateBugReport("CarScale", Text(GetCarScale()));
    UpdateBugReport("CrimeLevel", CrimeLevel);
    UpdateBugReport("IsAiming", GunIK::IsAiming);
    BugReportMessage = "Data: " + trace;
    for (const auto& [key, value] : BugReportFields) BugReportMessage += "\n " + key + " : " + Text(value);
    BugReportError = error;
    // What the player did before it, as a scenario script that feeds the same input again.
    const std::string size = std::to_string(platform::Screen::width()) + "x" + std::to_string(platform::Screen::height());
    BugReportScript = "# The player's input in the last " + std::to_string(static_cast<int>(kReportInputSeconds)) +
                      " seconds before: " + error.substr(0, error.find('\n')) +
                      "\n# Replay: bayside --headless --screen " + size + " --script THIS_FILE\n" +
                      platform::InputLog::Script(kReportInputSeconds);
}

namespace {
// Both buttons leave the same way: sound back, loading screen, the mission in progress dropped.
void LeaveReport(GUIControls& g) {
    g.PlayClick();
    platform::AudioListener::pause = false;
    if (g.BugReport) g.BugReport->SetActive(false);
    if (g.Loading) g.Loading->SetActive(true);
    CompleteMissions::MissionsCompleting = false;
}
}  // namespace

// The player agreed: the report is written to the data directory (nothing leaves the machine),
// logged, and its event recorded; the scene restarts after 1.5 s of real time.
void GUIControls::OnBugReportYesClick() {
    platform::BugReport report;
    report.title = BugReportError;
    report.description = BugReportMessage;
    report.fields = BugReportFields;
    report.script = BugReportScript;
    platform::BugReporter::Instance().Send(report);
    platform::Log::Exception(BugReportMessage, BugReportError);
    platform::Analytics::Instance().CustomEvent("BugReport", BugReportDicionary);
    LeaveReport(*this);
    StartBugTimer = true;
    BugRestartTimer = 1.5f;
}

// Declined: nothing is written or sent; the scene restarts at once.
void GUIControls::OnBugReportXClick() {
    LeaveReport(*this);
    platform::SceneManager::ReloadActiveScene();
}

void GUIControls::BugRestartStep() {
    if (!StartBugTimer) return;
    BugRestartTimer -= platform::Time::unscaledDeltaTime();
    if (BugRestartTimer <= 0) {
        StartBugTimer = false;
        platform::SceneManager::ReloadActiveScene();
    }
}

// ---- Start-up steps ----

void GUIControls::WireBugReport() {
    using namespace HubLookup;
    if (!BugReport) return;
    platform::SceneObject* body = Child(BugReport.get(), 0);
    BugReportYes = Get<platform::Button>(Child(body, 2));
    BugReportX = Get<platform::Button>(Child(body, 3));
    OnClick(BugReportYes, [this] { OnBugReportYesClick(); });
    OnClick(BugReportX, [this] { OnBugReportXClick(); });
}

// "Stats" goes out once per process, not once per scene start.
void GUIControls::ReportStats() {
    if (Player) PlayerAnimator = Player->GetComponent<platform::Animator>();
    InitializeDictionaries();
    if (!DidReportStats) {
        platform::Analytics::Instance().CustomEvent("Stats", StatsDictionary);
        DidReportStats = true;
    }
}
