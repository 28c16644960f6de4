#pragma once

#include "core/Statics.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// Statics: one line each (see core/Statics.h).
#define CHARACTERWEAPON_STATICS(X)                                                  \
    X(bool, PlayerSwimming, false) /* while the player swims enemies stand still */ \
    X(int, FireDistMultiplier, 1) /* reach factor of enemy fire */

namespace platform {
class Animator;
class AudioSource;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace platform

class GUIControls;

// The armed half of an enemy character: picks its weapon, turns to the player, walks up to its
// distance while side-stepping obstacles, fires with a chance to hit and reloads. Acts only while
// IsAiming and not Killed.
class CharacterWeapon : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CharacterWeapon, CHARACTERWEAPON_STATICS)

    // Character-local directions of the side-step rays and moves.
    static inline const platform::Vector3 ForwardRight{1, 0, 2}, ForwardLeft{-1, 0, 2};
    static inline const platform::Vector3 Right{1, 0, 0}, Forward{0, 0, 1};

    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::Transform> RotationCube;
    platform::Ref<GUIControls> GUI;
    int CharacterLevel = 0;  // crime level when it appeared
    int WeaponInt = 0;       // 0 pistol, 1 M4, 2 AK
    platform::Ref<platform::SceneObject> Gun, M4, AK;
    platform::Ref<platform::Transform> GunRight, GunLeft, M4Right, M4Left, AKRight, AKLeft;
    platform::Ref<platform::ParticleSystem> GunFlash, M4Flash, AKFlash;
    platform::AudioClipPtr GunSound, M4Sound, AKSound, WeaponSound;
    float PlayerDistance = 6;    // kept to the player; also the fire range
    float FireWeaponTimer = 0.5f;
    int TotalBullets = 5;
    bool CanReload = true;
    float ReloadTimer = 1.7f;
    platform::Ref<platform::AudioSource> BulletAudio, ReloadAudio;
    platform::AudioClipPtr ReloadSound;
    platform::Ref<platform::SceneObject> CarHitAudio;  // "BulletHit": a metal-hit sound template
    platform::Ref<platform::SceneObject> Sparks;       // spark effect template
    bool Killed = false;
    bool IsAiming = false;
    uint32_t EnemyLayer = 0;     // what blocks walking
    uint32_t BuildingLayer = 0;  // what shots test
    bool Gangster = false, BuildingGangster = false;
    int GangsterLevel = 0;
    bool ResetWeaponPos = false;
    platform::Vector3 PlayerPos;
    float RaycastTimer = 0.5f;
    bool DidHitRay1 = false, FireRaycasts2 = false;

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

    void FireWeapon();
    void ReloadWeapon();
    int WeaponDamage() const;
    float WeaponTimer() const;
    void DropWeapon();

    // The weapon object in use, or null.
    platform::SceneObject* Selected() const;

private:
    void HitPlayer();
    void HitCar(const platform::Vector3& origin, const platform::Vector3& target);
    platform::Animator* animator_ = nullptr;
    bool setAimingOnce_ = false;
};
