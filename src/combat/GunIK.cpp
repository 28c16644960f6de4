// The weapon catalogue: finding the ten weapons, ownership and ammunition from the stored
// keys, selecting, reloading, the held pose and dropping the weapon.
#include "combat/GunIK.h"

#include <algorithm>
#include <map>
#include <set>

#include "combat/RifleScript.h"
#include "core/GUIControls.h"
#include "missions/GunStoreScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using platform::SceneObject;
using platform::Transform;
using weapons::kWeapons;

namespace {

// Entry i here, in kClips and in kWeapons must describe the same weapon, because one index is used
// for all three.
int* const kAmmo[weapons::kCount] = {&GunIK::PistolAmmo, &GunIK::M10Ammo,  &GunIK::UMGAmmo, &GunIK::BM4Ammo,
                                     &GunIK::M500Ammo,   &GunIK::M4Ammo,   &GunIK::AKAmmo,  &GunIK::M700Ammo,
                                     &GunIK::SDVAmmo,    &GunIK::M82Ammo};
int* const kClips[weapons::kCount] = {&GunIK::PistolClips, &GunIK::M10Clips,  &GunIK::UMGClips, &GunIK::BM4Clips,
                                      &GunIK::M500Clips,   &GunIK::M4Clips,   &GunIK::AKClips,  &GunIK::M700Clips,
                                      &GunIK::SDVClips,    &GunIK::M82Clips};
int outOfRange_ = 0;  // what a bad index reads and writes, so that it never touches a real count

// Recoil rest depth of the two machine pistols: they hang at the reload grip at start, so
// their own depth then says nothing about the aiming pose.
constexpr float kMachinePistolRestDepth = 3.4f;

}  // namespace

// Returns a reference, so callers both read and assign through it. A bad index gets the shared
// spare, set to zero on each call: after Ammo(-1) = 5, the next Ammo(-1) reads 0 again.
int& GunIK::Ammo(int index) {
    if (index < 0 || index >= weapons::kCount) return outOfRange_ = 0;
    return *kAmmo[index];
}
int& GunIK::Clips(int index) {
    if (index < 0 || index >= weapons::kCount) return outOfRange_ = 0;
    return *kClips[index];
}

// Null covers both a bad index and a slot whose weapon was not found, so callers need one test
// only.
SceneObject* GunIK::WeaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
    return Weapons[static_cast<size_t>(index)].get();
}

SceneObject* GunIK::SelectedWeapon() const { return WeaponAt(GunInt); }

// Every object the start-up looks for, by name, inactive ones included, in one pass.
void GunIK::FindScene() {
    platform::Scene& sc = scene();
    // The keys are entered first with null values and act as the list of wanted names. The passes
    // below fill only existing keys that are still null, so the first object found under a name
    // wins.
    std::map<std::string, SceneObject*> byName;
    for (int i = 0; i < weapons::kCount; ++i) {
        byName[kWeapons[static_cast<size_t>(i)].object] = nullptr;
        byName[kWeapons[static_cast<size_t>(i)].right] = nullptr;
        byName[kWeapons[static_cast<size_t>(i)].left] = nullptr;
    }
    for (const char* n : {"ReloadClip", "ReloadGP", "GUI", "AimTexture", "RifleCamera", "WeaponButtons", "AmmoText",
                          "ReloadingText", "RifleSlider", "CrouchButton", "AimButton", "ReloadButton", "LookObj"})
        byName[n] = nullptr;
    // The weapons and their hand targets only under this player: armed people carry weapons
    // of the same names. Everything else anywhere in the scene.
    std::set<std::string> weaponNames;
    for (const auto& w : kWeapons) weaponNames.insert({w.object, w.right, w.left});
    for (Transform* t : gameObject().GetComponentsInChildren<Transform>(true)) {
        auto it = byName.find(t->gameObject().name());
        if (it != byName.end() && !it->second && weaponNames.count(it->first)) it->second = &t->gameObject();
    }
    for (Transform* t : sc.FindObjectsOfType<Transform>(true)) {
        auto it = byName.find(t->gameObject().name());
        if (it != byName.end() && !it->second && !weaponNames.count(it->first)) it->second = &t->gameObject();
    }
    auto get = [&](const char* n) { return byName[n]; };

    // Weapons: the tagged objects, then slots 0 to 9 by name. A slot whose weapon is missing
    // stays empty (warned once) rather than reading or writing past the list.
    Weapons.clear();
    // The order in which tagged objects arrive does not matter, since the slots are overwritten by
    // name below. If there are more of them than TotalWeapons, the rest stay at the end of the
    // list, where ShowOnly still hides them.
    for (SceneObject* o : sc.FindGameObjectsWithTag("Weapon"))
        if (o->transform().IsChildOf(transform())) Weapons.push_back(o);
    if (static_cast<int>(Weapons.size()) < TotalWeapons) Weapons.resize(static_cast<size_t>(TotalWeapons));
    std::string missing;
    for (int i = 0; i < TotalWeapons && i < weapons::kCount; ++i) {
        SceneObject* w = get(kWeapons[static_cast<size_t>(i)].object);
        Weapons[static_cast<size_t>(i)] = w;
        if (!w) missing += std::string(missing.empty() ? "" : ", ") + kWeapons[static_cast<size_t>(i)].object;
    }
    if (!missing.empty()) platform::Log::Warning("GunIK: no weapon object named " + missing + "; those slots stay empty");

    // Sized by the full table rather than by TotalWeapons, so the loops over all weapons can index
    // these lists without a check.
    RightTargets.assign(weapons::kCount, nullptr);
    LeftTargets.assign(weapons::kCount, nullptr);
    Flashes.assign(weapons::kCount, nullptr);
    FireClips.assign(weapons::kCount, nullptr);
    for (int i = 0; i < weapons::kCount; ++i) {
        const auto& spec = kWeapons[static_cast<size_t>(i)];
        if (SceneObject* r = get(spec.right)) RightTargets[static_cast<size_t>(i)] = &r->transform();
        if (SceneObject* l = get(spec.left)) LeftTargets[static_cast<size_t>(i)] = &l->transform();
        SceneObject* w = WeaponAt(i);
        if (!w) continue;
        // The pistol's flash sits under its first child.
        Transform* flashParent = &w->transform();
        if (i == 0 && w->transform().childCount() > 0) flashParent = w->transform().GetChild(0);
        if (Transform* f = flashParent->Find("Flash")) Flashes[static_cast<size_t>(i)] = f->gameObject().GetComponent<platform::ParticleSystem>();
        if (auto* a = w->GetComponent<platform::AudioSource>()) FireClips[static_cast<size_t>(i)] = a->clip();
    }
    ReloadClip = get("ReloadClip");
    // What is kept is the parent of the object with this name, since weapons are hung beside it,
    // not under it.
    if (SceneObject* r = get("ReloadGP")) ReloadGP = r->transform().parent();
    // The aiming grip is whatever weapon 0 hangs from at this moment. It has to be read before
    // ResetWeapons first runs, because that can move the weapon to the other grip.
    if (WeaponAt(0)) OriginalGP = WeaponAt(0)->transform().parent();
    GUI = get("GUI");
    if (SceneObject* o = get("AimTexture")) AimTexture = o->GetComponent<platform::Image>();
    if (SceneObject* o = get("RifleCamera")) RifleCamera = o->GetComponent<platform::Camera>();
    WeaponButtons = get("WeaponButtons");
    if (SceneObject* o = get("AmmoText")) AmmoText = o->GetComponent<platform::Text>();
    if (SceneObject* o = get("ReloadingText")) ReloadingText = o->GetComponent<platform::Text>();
    if (SceneObject* o = get("RifleSlider")) RifleSlider = o->GetComponent<platform::Slider>();
    if (SceneObject* o = get("CrouchButton")) CrouchButton = o->GetComponent<platform::Button>();
    if (SceneObject* o = get("AimButton")) AimButton = o->GetComponent<platform::Button>();
    if (SceneObject* o = get("ReloadButton")) ReloadButton = o->GetComponent<platform::Button>();
    if (!lookObj)
        if (SceneObject* o = get("LookObj")) lookObj = &o->transform();
    animator = GetComponent<platform::Animator>();
    // A mask set beforehand is kept; only zero is filled in. The shifted bits add layers 10, 11,
    // 16, 18 and 23 by number.
    if (!BulletMask)
        BulletMask = platform::LayerMask::GetMask({"Default", "TransparentFX", "Environment", "Road", "Enemy", "GangMember",
                                                "Helicopter", "AIVehicle", "Cars", "Terrain", "OceanCollider"}) |
                     (1u << 10) | (1u << 11) | (1u << 16) | (1u << 18) | (1u << 23);
}

void GunIK::ReadStoredCounts() {
    auto& prefs = platform::PreferenceStore::Instance();
    for (int i = 0; i < weapons::kCount; ++i) {
        Ammo(i) = prefs.GetInt(kWeapons[static_cast<size_t>(i)].ammoKey);
        Clips(i) = prefs.GetInt(kWeapons[static_cast<size_t>(i)].clipsKey);
    }
    // A pistol without spare clips is topped up whatever its clip held: stored counts of 7/0
    // become 10/2.
    if (PistolClips == 0) {
        PistolAmmo = 10;
        PistolClips = 2;
    }
    // At least one entry is made, so slot 0 can be written below. The pistol counts as owned
    // without looking at the store.
    OwnWeapon.assign(static_cast<size_t>(std::max(TotalWeapons, 1)), 0);
    OwnWeapon[0] = 1;
    for (int i = 1; i < TotalWeapons; ++i)
        OwnWeapon[static_cast<size_t>(i)] = prefs.GetInt("OwnWeapon" + std::to_string(i));
}

// The order matters. The count is clamped before anything is sized by it, the scene is searched
// before objects are used, and the rest depths are read before ResetWeapons moves the weapons. The
// aiming and reloading flags are static and can carry values from an earlier instance, so they are
// cleared here.
void GunIK::Start() {
    // 1.
    IsAiming = SetAim = false;
    GunInt = 0;
    Reloading = false;
    RifleAim = false;
    // 2. to 4. The tables hold ten weapons: a scene setting outside 1..10 would index past them.
    TotalWeapons = std::clamp(TotalWeapons, 1, weapons::kCount);
    FindScene();
    if (WeaponAt(0)) WeaponAt(0)->SetActive(true);
    if (ReloadClip) {
        // The renderer is switched on while the object itself is hidden, so SetReload only has to
        // activate the object to show the clip.
        if (auto* r = ReloadClip->GetComponent<platform::MeshRenderer>()) r->SetEnabled(true);
        ReloadClip->SetActive(false);
    }
    // 5.
    CurrentWeaponPos.assign(static_cast<size_t>(TotalWeapons), 0);
    StartWeaponPos.assign(static_cast<size_t>(TotalWeapons), 0);
    for (int i = 0; i < TotalWeapons && i < weapons::kCount; ++i) {
        SceneObject* w = WeaponAt(i);
        // Taken from the pose the weapon has in the scene; RecoilStep later brings the weapon back
        // to this depth after a shot.
        StartWeaponPos[static_cast<size_t>(i)] =
            (i == 1 || i == 2) ? kMachinePistolRestDepth : (w ? w->transform().localPosition().z : 0);
    }
    // 6.
    LockAimTimer = 0;
    // 7.
    for (auto& w : Weapons) {
        if (!w) continue;
        w->SetActive(false);
        if (auto* r = w->GetComponent<platform::MeshRenderer>()) r->SetEnabled(true);
    }
    if (WeaponAt(0)) WeaponAt(0)->SetActive(true);
    // 8.
    if (ReloadButton) ReloadButton->onClick.AddListener([this] { OnReloadButtonClick(); });
    if (CrouchButton) CrouchButton->onClick.AddListener([this] { OnCrouchButtonClick(); });
    // 9.
    ResetWeapons();
    // 10.
    GunButtonClicked = EnterCar = false;
    // 11. and 12.
    ReadStoredCounts();
    // 13.
    UpdateAmmoText();
    RotationCube = transform().Find("RotationCube");
    if (SceneObject* cam = scene().Find("Main Camera")) {
        CameraTransform = &cam->transform();
        Camera1 = cam->GetComponent<platform::Camera>();
    }
    if (WeaponButtons) WeaponButtons->SetActive(false);
    ShowScopeSlider(false);
    if (ReloadingText) ReloadingText->SetEnabled(false);
}

void GunIK::OnEnable() {
    // The callback captures this object, so the registration is kept in stateReg_ and dropped in
    // OnDisable, before the captured pointer could go stale.
    stateReg_ = platform::StateRegistry::Scoped("GunIK", [this](platform::StateNode& s) {
        s.Set("GunInt", GunInt);
        s.Set("Weapon", GunInt >= 0 && GunInt < weapons::kCount ? kWeapons[static_cast<size_t>(GunInt)].object : "");
        s.Set("IsAiming", IsAiming);
        s.Set("Reloading", Reloading);
        s.Set("ReloadTimer", ReloadTimer);
        s.Set("IsRifle", IsRifle);
        s.Set("ikActive", ikActive);
        s.Set("Crouching", Crouching);
        s.Set("GunButtonClicked", GunButtonClicked);
        s.Set("RifleAim", RifleAim);
        s.Set("SetCarIK", SetCarIK);
        s.Set("LockAim", LockAim);
        s.Set("LockTarget", RotationTarget ? RotationTarget->gameObject().name() : std::string());
        s.Set("LockAimTimer", LockAimTimer);
        s.Set("StartLockAimTimer", StartLockAimTimer);
        s.Set("StartFireTimer", StartFireTimer);
        s.Set("FireTimer", FireTimer);
        s.Set("ShotsFired", ShotsFired);
        s.Set("AmmoText", AmmoText ? AmmoText->text : std::string());
        s.Set("Crosshair", AimTexture && AimTexture->isActiveAndEnabled());
        platform::StateNode own = platform::StateNode::List();
        for (int o : OwnWeapon) own.Push(platform::StateNode::Int(o));
        s.Set("OwnWeapon", own);
        for (int i = 0; i < weapons::kCount; ++i) {
            platform::StateNode& w = s.Child(kWeapons[static_cast<size_t>(i)].object);
            w.Set("Ammo", Ammo(i));
            w.Set("Clips", Clips(i));
        }
    });
}

void GunIK::OnDisable() { stateReg_.Reset(); }

// Places a weapon in local coordinates under a grip. A null parent means it stays where it hangs.
// The parent is set first, because the position and angles are relative to it.
void GunIK::Pose(SceneObject& w, Transform* parent, const weapons::Pose& p) {
    if (parent && w.transform().parent() != parent) w.transform().SetParent(parent, false);
    w.transform().SetLocalPosition(p.position);
    w.transform().SetLocalEulerAngles(p.euler);
}

// Puts the selected weapon into the pose that follows from GunInt, IsAiming and Crouching, so
// callers change those first and call this last. The pose tables are indexed only after a weapon
// was found, which keeps a negative GunInt away from them.
void GunIK::ResetWeapons() {
    SceneObject* w = SelectedWeapon();
    const size_t i = static_cast<size_t>(GunInt);
    if (w) {
        if (IsAiming) {
            ikActive = true;
            Pose(*w, OriginalGP.get(), weapons::kAimPose[i]);
        } else {
            // One-handed weapons move to the reload grip and let go of the hand targets. The
            // others stay under their present parent and keep ikActive as it was.
            Pose(*w, weapons::OneHanded(GunInt) ? ReloadGP.get() : nullptr, weapons::kRestPose[i]);
            if (weapons::OneHanded(GunInt)) ikActive = false;
        }
        // Comes last so that a crouch pose, where the table has one for this weapon, replaces the
        // pose set above.
        if (Crouching)
            for (const auto& c : weapons::kCrouchPose)
                if (c.index == GunInt) Pose(*w, c.aimingGrip ? OriginalGP.get() : ReloadGP.get(), c.pose);
    }
    UpdateAmmoText();
}

void GunIK::UpdateAmmoText() {
    if (!AmmoText) return;
    const std::string s = std::to_string(Ammo(GunInt)) + "/" + std::to_string(Clips(GunInt));
    if (AmmoText->text != s) AmmoText->text = s;
}

// Fills the clip at once and then starts the reload; the wait comes from Update, which accepts no
// trigger while Reloading is set. Cartridges left in the old clip are lost: with a clipSize of 10,
// 3/2 becomes 10/1. With no spare clip nothing is loaded and the weapon store opens instead.
void GunIK::ReloadWeapon() {
    const int i = GunInt;
    if (i < 0 || i >= weapons::kCount) return;
    if (Clips(i) > 0) {
        Ammo(i) = kWeapons[static_cast<size_t>(i)].clipSize;
        // The pistol uses up no spare clips while TargetEntered is set.
        if (!(i == 0 && GunStoreScript::TargetEntered)) Clips(i) -= 1;
        SetReload();
        if (SceneObject* w = SelectedWeapon()) {
            // The reload sound is the second source in the weapon's subtree (the first fires).
            auto sources = w->GetComponentsInChildren<platform::AudioSource>(true);
            if (sources.size() > 1) sources[1]->Play();
        }
    } else {
        ShowBuyAmmo();
    }
    UpdateAmmoText();
}

// Does not set ReloadTimer: it counts on the value ReloadStep left at the end of the previous
// reload.
void GunIK::SetReload() {
    if (animator) {
        if (animator->layerCount() > 1) animator->SetLayerWeight(1, 1);
        animator->SetBool("Reloading", true);
    }
    if (ReloadClip) ReloadClip->SetActive(true);
    Reloading = true;
}

// Counts the reload down and undoes what SetReload switched on. The timer is set back to 2 seconds
// on finishing, ready for the next reload, and ResetWeapons runs after Reloading is cleared to put
// the weapon back in its pose.
void GunIK::ReloadStep() {
    if (!Reloading) return;
    ReloadTimer -= platform::Time::deltaTime();
    if (RifleScript::IsAiming && ReloadingText && !ReloadingText->enabled()) ReloadingText->SetEnabled(true);
    if (ReloadTimer > 0) return;
    if (animator) {
        if (animator->layerCount() > 1) animator->SetLayerWeight(1, 0);
        animator->SetBool("Reloading", false);
    }
    if (ReloadClip) ReloadClip->SetActive(false);
    ReloadTimer = 2;
    Reloading = false;
    if (ReloadingText) ReloadingText->SetEnabled(false);
    ResetWeapons();
}

// Only lowers counts: a clip above its size is cut to it, and a partly used clip is left alone.
void GunIK::ResetAmmo() {
    for (int i = 0; i < weapons::kCount; ++i) Ammo(i) = std::min(Ammo(i), kWeapons[static_cast<size_t>(i)].clipSize);
}

void GunIK::OnReloadButtonClick() {
    if (!Reloading) ReloadWeapon();
    UpdateAmmoText();
}

// Hides the whole list before showing one, so two weapons are never left visible. The index is
// stored as given, so the caller must pass a valid one; an empty slot is selected but shows
// nothing.
void GunIK::ShowOnly(int index) {
    for (auto& w : Weapons)
        if (w) w->SetActive(false);
    GunInt = index;
    if (SceneObject* w = SelectedWeapon()) w->SetActive(true);
}

void GunIK::ShowScopeSlider(bool on) {
    if (RifleSlider) RifleSlider->gameObject().SetActive(on);
}

// Looks for the next owned weapon above the current one and falls back to the pistol when there is
// none. With 0, 2 and 5 owned, a click goes from 2 to 5 and from 5 to 0. Ownership alone decides,
// whether or not the slot holds an object.
void GunIK::OnWeaponClick() {
    int start = GunInt + 1;
    if (GunInt >= TotalWeapons) start = 1;
    int chosen = 0;
    for (int i = start; i < TotalWeapons && i < static_cast<int>(OwnWeapon.size()); ++i)
        if (OwnWeapon[static_cast<size_t>(i)] == 1) {
            chosen = i;
            break;
        }
    ShowOnly(chosen);
    // A first value for the hand targets; ResetWeapons below still has the last word, turning them
    // on while aiming and off for a one-handed weapon at rest.
    ikActive = chosen > 2;
    IsRifle = weapons::IsRifle(chosen);
    if (IsAiming) ShowScopeSlider(IsRifle);
    ResetWeapons();
}

// Selects a given weapon directly. OwnWeapon is neither checked nor changed, so the caller has to
// see to ownership. An index outside the list leaves the current weapon in the hand.
void GunIK::OnGetRifle(int index) {
    if (index < 0 || index >= TotalWeapons) return;
    ShowOnly(index);
    ikActive = true;
    IsRifle = weapons::IsRifle(index);
    if (IsAiming) ShowScopeSlider(IsRifle);
    ResetWeapons();
}

void GunIK::OnSetSwimmingWeapon() {
    ShowOnly(0);
    ikActive = false;
    IsRifle = false;
    ResetWeapons();
}

// The ten cartridges are added first and then cut to the clip size, so a full clip gains nothing.
// The cut runs over all weapons, not just the pistol.
void GunIK::SetPistol() {
    ShowOnly(0);
    IsRifle = false;
    PistolAmmo += 10;
    ResetAmmo();
    ResetWeapons();
}

void GunIK::ShowBuyAmmo() {
    // The store counts from 1, so weapon 0 asks for entry 1.
    if (GUI)
        if (auto* hub = GUI->GetComponent<GUIControls>()) hub->OnShowWeaponStore(GunInt + 1);
}

// Turns the held weapon into a loose physics object. A body is added only if it has none, the
// collider is switched on, and detaching keeps the world position so it falls from the hand. The
// slot and GunInt still refer to it afterwards.
void GunIK::DropWeapon() {
    if (SceneObject* w = SelectedWeapon()) {
        if (!w->GetComponent<platform::RigidBody>()) w->AddComponent<platform::RigidBody>();
        if (auto* box = w->GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
        w->transform().SetParent(nullptr, true);
    }
    if (animator) {
        animator->SetBool("Reloading", false);
        if (animator->layerCount() > 1) animator->SetLayerWeight(1, 0);
    }
    ikActive = false;
}
