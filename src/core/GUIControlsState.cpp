// What the hub publishes for the state dump: the global statics, the mode, the player's
// totals and every stored key.
#include "core/GUIControls.h"
#include "core/SaveGameScript.h"
#include "core/SaveKeys.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/StateRegistry.h"
#include "platform/render/Light.h"
#include "platform/ui/RawImage.h"
#include "player/CameraOrbit.h"

namespace {

// Fills the unnamed top-level node of the dump. It is a free function and reads only statics and
// services, so it works without a hub object.
void PublishStatics(platform::StateNode& s) {
    s.Set("mode", PlayerModeName(GUIControls::Mode()));
// The list macro expands this once per entry and uses the entry's name as the key. A static added
// to the list is therefore published without a change here, and renaming one renames its key in
// the dump.
#define GUICONTROLS_PUBLISH_(type, name, start) Statics::Publish(s, #name, GUIControls::name);
    GUICONTROLS_STATICS(GUICONTROLS_PUBLISH_)
#undef GUICONTROLS_PUBLISH_
#define GUICONTROLS_PROPERTY_PUBLISH_(type, name) Statics::Publish(s, #name, GUIControls::name());
    GUICONTROLS_PROPERTIES(GUICONTROLS_PROPERTY_PUBLISH_)
#undef GUICONTROLS_PROPERTY_PUBLISH_
    // The other classes' statics, one object each.
    Statics::PublishAll(s);

    // The graphics settings the hub applies.
    using platform::QualitySettings;
    platform::StateNode& q = s.Child("QualitySettings");
    // Enumerations are written as plain numbers, so reordering their values changes what a reader
    // of the dump sees.
    q.Set("shadows", static_cast<int>(QualitySettings::shadows()));
    q.Set("shadowResolution", static_cast<int>(QualitySettings::shadowResolution()));
    q.Set("shadowDistance", QualitySettings::shadowDistance());
    q.Set("anisotropicFiltering", static_cast<int>(QualitySettings::anisotropicFiltering()));
    q.Set("masterTextureLimit", QualitySettings::masterTextureLimit());
    q.Set("vSyncCount", QualitySettings::vSyncCount());

    // Every key the game knows, zeros included, then anything else the store holds.
    auto& prefs = platform::PreferenceStore::Instance();
    platform::StateNode& p = s.Child("prefs");
    // The key's declared kind picks the getter, so a float key has to be known to IsFloatKey to
    // keep its fraction.
    for (const std::string& key : SaveKeys::AllKeys()) {
        if (SaveKeys::IsFloatKey(key))
            p.Set(key, prefs.GetFloat(key));
        else
            p.Set(key, prefs.GetInt(key));
    }
    // This pass goes by the kind the store holds. A known key that is also stored is set a second
    // time here, after the pass above.
    for (const platform::PreferenceEntry& e : prefs.Keys()) {
        if (e.kind == platform::PreferenceKind::Float)
            p.Set(e.key, e.floatValue);
        else
            p.Set(e.key, e.intValue);
    }
}

}  // namespace

// The handle is a function static, so it outlives any one hub and a later hub finds the earlier
// registration. Zero means that nothing has been registered yet.
void GUIControls::PublishStaticState() {
    // Registering again replaces the earlier registration (it may also have been cleared).
    static platform::StateRegistry::Handle handle = 0;
    if (handle) platform::StateRegistry::Unregister(handle);
    handle = platform::StateRegistry::Register("", PublishStatics);
}

// The callback captures this and reads the members when a dump is made, not now. It must not
// outlive the hub, which is why the registration is kept in the member stateReg_.
void GUIControls::PublishInstanceState() {
    stateReg_ = platform::StateRegistry::Scoped("", [this](platform::StateNode& s) {
        s.Set("PlayerTotals", PlayerTotals);
        s.Set("PlayerLevel", PlayerLevel);
        s.Set("TotalXP", TotalXP);
        s.Set("PlayerKilled", PlayerKilled);
        s.Set("CPUTotal", CPUTotal);
        std::vector<std::string> dialogs;
        // A dialog counts as open only when its parents are active too. The names come out in the
        // order of this list, whatever order the dialogs were opened in.
        for (const Ref<platform::SceneObject>& d :
             {PauseMenu, Graphics, Settings, OpenPrivacyPolicy, WatchVideo, GameOver, LevelUpDialog, MissionCompleted,
              RaceCompleted, ExitRace, RaceWatchVideo, RaceOver, BugReport, WeaponStore, WeaponConfirmation})
            if (d && d->activeInHierarchy()) dialogs.push_back(d->name());
        // The buy and save dialogs belong to SaveGameScript, which adds them after the hub's own;
        // a scene without that script simply adds none.
        if (const SaveGameScript* property = SaveGameScript::Find()) property->AppendOpenDialogs(dialogs);
        s.Set("dialogs", dialogs);
        platform::StateNode& g = s.Child("GUIControls");
        g.Set("CPUTotal", CPUTotal);
        g.Set("StartTimer", StartTimer);
        g.Set("StartScreenTimer", StartScreenTimer);
        g.Set("StartFreezeTimer", StartFreezeTimer);
        g.Set("FreezeTimer", FreezeTimer);
        g.Set("StuntTextTimer", StuntTextTimer);
        g.Set("LoadingTimer", LoadingTimer);
        g.Set("AdTimer", AdTimer);
        g.Set("PlayerKilledTimer", PlayerKilledTimer);
        g.Set("RewardTextSize", RewardTextSize);
        g.Set("ShowKillRewardText", ShowKillRewardText);
        g.Set("EnableMotorScripts", EnableMotorScripts);
        g.Set("ExitMotor", ExitMotor);
        g.Set("LevelUpReward", LevelUpReward);
        // A missing LockGUI is reported as false, the same as a disabled one.
        g.Set("LockGUI", LockGUI && LockGUI->enabled());
        g.Set("StartScreenShown", StartScreen && StartScreen->activeInHierarchy());
        g.Set("CameraSetPos", CameraOrbit::SetPos);
        // Without a light both keys are left out, so a reader must not expect them in every dump.
        if (Light1) {
            g.Set("LightShadows", static_cast<int>(Light1->shadows));  // 0 none, 2 soft
            g.Set("LightShadowResolution", static_cast<int>(Light1->shadowResolution));
        }
        g.Set("ResetCameraPos", CameraOrbit::ResetCameraPos);
    });
}
