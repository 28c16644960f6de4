#pragma once

#include <array>

#include "platform/math/Vector3.h"

// The player's ten weapons as data: names, numbers and the held poses. The index is GunInt;
// the weapon store numbers the same weapons from 1. Poses are local to the grip the weapon
// hangs from, tuned to the player's figure.
namespace weapons {

inline constexpr int kCount = 10;

struct Weapon {
    const char* object;       // scene object
    const char* right;        // hand targets
    const char* left;
    const char* ammoKey;      // stored cartridge and spare-clip counts
    const char* clipsKey;
    const char* label;        // shown in the weapon box
    int clipSize;             // what a reload puts in the clip, and the cap ResetAmmo keeps
    float fireInterval;       // least seconds between two shots while fire is held
    float range;              // metres of the shot's ray
    float recoilKick;         // local units the weapon jumps back along its depth per shot
    float baseDamage;
    float falloffEnd;         // metres at which the damage reaches its floor
    float damageFloor;        // least fraction of the base damage
};

inline constexpr std::array<Weapon, kCount> kWeapons{{
    {"Gun1", "PistolR", "PistolL", "GunAmmo", "GunClips", "PISTOL", 10, 0.2f, 40, 0.2f, 24, 23, 0.1f},
    {"M10", "M10Right", "M10Left", "M10Ammo", "M10Clips", "M10", 24, 0.09f, 45, 0.2f, 22, 23, 0.1f},
    {"UMG", "UMGRight", "UMGLeft", "UMGAmmo", "UMGClips", "UMG", 30, 0.1f, 45, 0.2f, 26, 23, 0.1f},
    {"BM4", "BM4Right", "BM4Left", "BM4Ammo", "BM4Clips", "BM4", 10, 0.7f, 26, 0.5f, 100, 10, 0.1f},
    {"M500", "M500Right", "M500Left", "M500Ammo", "M500Clips", "M500", 10, 0.4f, 26, 0.7f, 150, 10, 0.1f},
    {"M4", "M4Right", "M4Left", "M4Ammo", "M4Clips", "M4", 30, 0.1f, 70, 0.2f, 37, 23, 0.1f},
    {"AK", "AKRight", "AKLeft", "AKAmmo", "AKClips", "AK", 30, 0.1f, 70, 0.2f, 40, 23, 0.1f},
    {"M700", "M700Right", "M700Left", "M700Ammo", "M700Clips", "M700", 2, 0.5f, 150, 0.5f, 150, 23, 0.5f},
    {"SDV", "SDVRight", "SDVLeft", "SDVAmmo", "SDVClips", "SDV", 4, 0.5f, 220, 0.5f, 240, 23, 0.5f},
    {"M82", "M82Right", "M82Left", "M82Ammo", "M82Clips", "M82", 7, 0.5f, 240, 0.5f, 270, 23, 0.5f},
}};

// Rifles with a scope.
constexpr bool IsRifle(int index) { return index >= 7 && index <= 9; }
// Held in the right hand only at rest (the pistol and the two machine pistols).
constexpr bool OneHanded(int index) { return index >= 0 && index <= 2; }

struct Pose {
    platform::Vector3 position;
    platform::Vector3 euler;  // degrees
};

// Aiming: under the aiming grip.
inline constexpr std::array<Pose, kCount> kAimPose{{
    {{1.2f, -0.1f, 4.2f}, {-100, 85, -89}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.7f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.64f, -0.3f, 2.97f}, {-84, -44, 224}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
    {{1.51f, -0.8f, 3.4f}, {-79, -68, -112}},
}};

// At rest. The one-handed weapons move to the reload grip; the others keep their parent.
inline constexpr std::array<Pose, kCount> kRestPose{{
    {{-0.15f, 1.42f, 0.72f}, {-12, -40, 180}},
    {{-0.14f, 1.67f, 0.73f}, {-179, 140, 180}},
    {{-0.15f, 1.04f, 0.75f}, {-1, -40, 0}},
    {{-1, -4.6f, 2.6f}, {-110, -260, 10}},
    {{0, -4.6f, 2.4f}, {-114, 90, 15}},
    {{-0.9f, -4.7f, 2.2f}, {-68, -75, 180}},
    {{-1, -4.5f, 2.6f}, {-105, -260, 10}},
    {{-0.3f, -4, 2.4f}, {-115, 100, 17}},
    {{-0.3f, -4, 2.4f}, {-115, 100, 17}},
    {{-0.3f, -4, 2.4f}, {-115, 100, 17}},
}};

// Crouching replaces the pose of three weapons: the pistol under the reload grip, the M4 and
// the AK under the aiming grip.
struct CrouchPose {
    int index;
    bool aimingGrip;
    Pose pose;
};
inline constexpr std::array<CrouchPose, 3> kCrouchPose{{
    {0, false, {{-0.15f, 1.42f, 0.72f}, {-12, -40, 180}}},
    {5, true, {{-1.4f, -1.82f, 3.04f}, {-70, -90, 218}}},
    {6, true, {{-1.2f, -1.8f, 3}, {-64, -100, 230}}},
}};

// Reloading: under the reload grip, every animation pass.
inline constexpr std::array<Pose, kCount> kReloadPose{{
    {{-0.3f, 0.84f, 0.79f}, {344, 320, 161}},
    {{0.15f, 1.75f, 0.55f}, {-152, 140, 172}},
    {{-0.24f, 1, 0.79f}, {-28, -42, -8}},
    {{0.67f, 2.9f, 0.24f}, {-28, -42, -8}},
    {{0.3f, 2.2f, 0.2f}, {-28, -42, -8}},
    {{0.5f, 2.8f, 0.4f}, {-28, -42, -8}},
    {{1, 2.6f, 0.2f}, {-34, -40, -16}},
    {{0.4f, 2.6f, 0.6f}, {-19, -44, -8}},
    {{0.4f, 2.6f, 0.6f}, {-19, -44, -8}},
    {{0.4f, 2.6f, 0.6f}, {-19, -44, -8}},
}};

// Damage by hit distance d (metres): full at 1 m or nearer, falling linearly to the weapon's
// floor at its fall-off end, truncated toward zero.
int Damage(int index, float d);

// Decal size on a car for the hit collider's local scale x: colliders scaled above 10 get
// the inverse, the two usual scales their tuned sizes. Compared within a tolerance, so that a
// scale of 1 that arrives as 0.9999 still counts as 1.
float CarDecalScale(float s);

}  // namespace weapons
