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
    AddMissing(LevelUpDictionary, "LevelUp", PlayerLevel);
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

// Turning errors into bug reports is minimal for now: the bug-report feature fills it in later.
void GUIControls::LogEvent(const std::string& condition, const std::string& stackTrace, platform::LogType type) {}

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
