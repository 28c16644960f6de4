#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "combat/WeaponTable.h"
#include "core/Statics.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class SceneObject;
class Transform;
class Text;
class Slider;
class Image;
class Button;
class Camera;
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace Statics {
// The ownership flags read as a list in the state dump.
inline void Publish(platform::StateNode& s, std::string_view key, const std::vector<int>& v) {
    platform::StateNode list = platform::StateNode::List();
    for (int x : v) list.Push(platform::StateNode::Int(x));
    s.Set(key, list);
}
}  // namespace Statics

// Statics: one line each (see core/Statics.h). The counts and ownership live for the whole run
// of the game; the store, the save and the rifle missions read and change them directly.
#define GUNIK_STATICS(X)                                                                   \
    X(int, PistolAmmo, 10) /* cartridges in the pistol's clip */                           \
    X(int, PistolClips, 3) /* spare clips */                                               \
    X(int, M10Ammo, 0)                                                                     \
    X(int, M10Clips, 0)                                                                    \
    X(int, UMGAmmo, 0)                                                                     \
    X(int, UMGClips, 0)                                                                    \
    X(int, BM4Ammo, 0)                                                                     \
    X(int, BM4Clips, 0)                                                                    \
    X(int, M500Ammo, 0)                                                                    \
    X(int, M500Clips, 0)                                                                   \
    X(int, M4Ammo, 0)                                                                      \
    X(int, M4Clips, 0)                                                                     \
    X(int, AKAmmo, 0)                                                                      \
    X(int, AKClips, 0)                                                                     \
    X(int, M700Ammo, 0)                                                                    \
    X(int, M700Clips, 0)                                                                   \
    X(int, SDVAmmo, 0)                                                                     \
    X(int, SDVClips, 0)                                                                    \
    X(int, M82Ammo, 0)                                                                     \
    X(int, M82Clips, 0)                                                                    \
    X(std::vector<int>, OwnWeapon, {}) /* 1 = owned, by weapon index; entry 0 always 1 */  \
    X(bool, Reloading, false) /* a reload is running */                                    \
    X(int, GunInt, 0) /* selected weapon; a new scene starts with the pistol */            \
    X(bool, GunButtonClicked, false) /* fire button held */                                \
    X(bool, IsAiming, false)                                                               \
    X(bool, SetAim, false) /* request to toggle aiming */                                  \
    X(bool, ResetWeaponAim, false) /* request to re-apply the held pose */                 \
    X(bool, CrouchClicked, false) /* crouch handshake: the button raises CrouchClicked, */ \
    X(bool, SetCrouch, false) /* the input toggles and raises SetCrouch */                 \
    X(bool, ResetCrouch, false) /* or ResetCrouch */                                       \
    X(bool, Crouching, false)                                                              \
    X(bool, EnterCar, false) /* request to lower and put the weapon away for a vehicle */  \
    X(bool, SetCarIK, false) /* the left hand is on a car door */                          \
    X(bool, RifleAim, false) /* the scope is looking: shots go through the scope camera */

// The player's ten weapons, on the player: ownership and ammunition, selecting and reloading,
// aiming, firing and hits, the soft target lock, and the hands on the weapon in the animation
// pass.
class GunIK : public platform::Behaviour {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    BAYSIDE_STATICS(GunIK, GUNIK_STATICS)
    // Cartridges in the clip and spare clips of weapon `index` (0 to 9).
    static int& Ammo(int index);
    static int& Clips(int index);

    // ---- Scene settings ----
    int TotalWeapons = weapons::kCount;
    uint32_t BulletMask = 0;  // layers shots and the lock ray hit; 0: found from the layer names at start
    std::string BulletHit = "BulletHit";   // decal template
    std::string HitAudio = "HitAudio";     // metal-hit sound template
    std::string SparkEffect = "Sparks";    // spark template
    Ref<platform::Transform> lookObj;      // where the head looks while aiming
    bool PlayerShot = false;               // all hand and look weights 0

    // ---- Found at start ----
    std::vector<Ref<platform::SceneObject>> Weapons;
    std::vector<Ref<platform::Transform>> RightTargets, LeftTargets;
    std::vector<Ref<platform::ParticleSystem>> Flashes;
    std::vector<platform::AudioClipPtr> FireClips;  // PistolAudio ... M82Audio
    Ref<platform::SceneObject> ReloadClip;
    Ref<platform::Transform> OriginalGP, ReloadGP;
    Ref<platform::Text> AmmoText, ReloadingText;
    Ref<platform::Slider> RifleSlider;
    Ref<platform::Image> AimTexture;
    Ref<platform::Camera> Camera1, RifleCamera;
    Ref<platform::Transform> CameraTransform;
    Ref<platform::SceneObject> WeaponButtons;  // fire and reload, shown only while aiming
    Ref<platform::Button> CrouchButton, AimButton, ReloadButton;
    Ref<platform::SceneObject> GUI;
    Ref<platform::Animator> animator;

    // ---- Instance state ----
    float ReloadTimer = 2;  // seconds left of the running reload
    bool IsRifle = false;
    bool ikActive = false;
    std::vector<float> StartWeaponPos, CurrentWeaponPos;  // recoil rest and current depth, per weapon
    bool ResetWeapon = false;                             // the recoil is returning
    bool SetIK = false;      // latch that makes SetAim a toggle
    bool CrouchAim = false;  // aiming before the crouch: aiming returns after it
    // This frame's fire request per weapon (StartPistolTimer ... StartM82Timer).
    std::array<bool, weapons::kCount> StartWeaponTimer{};
    bool StartFireTimer = false;
    float FireTimer = 0;
    platform::RaycastHit hit;  // the last shot's hit; valid during the shot only
    bool HitSomething = false;
    // Target lock: free, locked, or paused after a release.
    bool LockAim = false;
    Ref<platform::Transform> RotationTarget;
    float LockOffset = 0;
    Ref<platform::Transform> RotationCube;
    float LockAimTimer = 0;  // 0 at start: the first pause ends at once
    bool StartLockAimTimer = false;
    int ShotsFired = 0;  // for the state dump

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Catalogue, selection, reload (GunIK.cpp) ----
    void ResetWeapons();
    void UpdateAmmoText();
    void ReloadWeapon();
    void SetReload();
    static void ResetAmmo();
    void OnReloadButtonClick();
    void OnWeaponClick();
    void OnGetRifle(int index);
    void OnSetSwimmingWeapon();
    void SetPistol();
    void ShowBuyAmmo();
    void DropWeapon();
    int GetWeaponDamage(float distance) const { return weapons::Damage(GunInt, distance); }
    static bool GetIsRifle(int index) { return weapons::IsRifle(index); }
    int GetWeaponInt() const { return GunInt < TotalWeapons ? GunInt + 1 : 1; }
    platform::SceneObject* SelectedWeapon() const;
    platform::SceneObject* WeaponAt(int index) const;

    // ---- Aiming, firing, hits (GunIKFire.cpp) ----
    void OnFireWeapon(float range);
    bool HitLayers() const;
    void OnCarHit(int damage);
    void OnMotorHit(int damage);
    void OnEnemyHit(int damage, float height);
    void OnGangMemberHit(int damage, float height);
    void OnEnemy1Killed();
    void GetTargetHit();
    void SetLockAim();
    void ResetLock();
    void OnEnterAim();
    void OnResetEnterAim();
    void OnCrouchButtonClick();
    // Lowers and puts the weapon away because a vehicle is being entered (the EnterCar request).
    void PutAwayForVehicle();

private:
    void FindScene();
    void ReadStoredCounts();
    void ReloadStep();
    void AimToggleStep();
    void CrouchSteps();
    void RecoilStep();
    void FireStep();
    void ShowOnly(int index);
    void ShowScopeSlider(bool on);
    void TurnCrouchIconBack();
    void Pose(platform::SceneObject& w, platform::Transform* parent, const weapons::Pose& p);
    platform::Ref<platform::SceneObject> Spawn(const std::string& prefab, const platform::Vector3& at,
                                               float lifetime);

    platform::StateRegistry::Scoped stateReg_;
};
