#pragma once

#include <array>
#include <string>
#include <vector>

// Every key the game keeps in the preference store, in one place. All are read with the
// store's default of 0; where another start value is needed the reader tests for 0 and
// writes the value itself. Float keys are marked; all others are integers (flags 0/1).
namespace SaveKeys {

// Settings, written at once when they change.
inline constexpr const char* ShadowQuality = "ShadowQuality";        // 0 off, 1 soft low, 2 soft very high
inline constexpr const char* SetShadowQuality = "SetShadowQuality";  // 1 once a shadow button was pressed
inline constexpr const char* ShadowDistance = "ShadowDistance";      // float, world units
inline constexpr const char* AnisoLevel = "AnisoLevel";              // 1 anisotropic filtering forced on
inline constexpr const char* SetAnisoLevel = "SetAnisoLevel";
inline constexpr const char* HQTextures = "HQTextures";  // 1 full-resolution textures, 0 half
inline constexpr const char* SetTextureQuality = "SetTextureQuality";
inline constexpr const char* SteeringInt = "SteeringInt";  // 0 arrow buttons, 1 stick
inline constexpr const char* SetSteeringInt = "SetSteeringInt";
inline constexpr const char* VSync = "VSync";  // vertical-sync count 0, 1, 2
inline constexpr const char* SetVSync = "SetVSync";
inline constexpr const char* CameraVelocity = "CameraVelocity";  // float, 0.1 to 3
inline constexpr const char* SpawnTimer = "SpawnTimer";          // float, seconds between traffic spawns

// Economy and progress, written at a save in an owned house.
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* TotalXP = "TotalXP";
inline constexpr const char* PlayerLevel = "PlayerLevel";
inline constexpr const char* SetAmmo = "SetAmmo";  // first-run marker

// Story missions, races, rifle missions, target range.
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* CurrentMissionInt = "CurrentMissionInt";  // float, mission kind 1 to 10
inline constexpr const char* ShownMissionsTextInt = "ShownMissionsTextInt";
inline constexpr const char* CompletedAllMissions = "CompletedAllMissions";
inline constexpr const char* RaceMission = "RaceMission";  // next race 1 to 5, 6 all won
inline constexpr const char* CompletedAllRaceMissions = "CompletedAllRaceMissions";
inline constexpr const char* CurrentRifleMission = "CurrentRifleMission";
inline constexpr const char* GunLevel = "GunLevel";

// Weapons: the pistol (index 0) is always owned and has no ownership key.
inline constexpr int WeaponCount = 10;
inline std::string OwnWeapon(int index) { return "OwnWeapon" + std::to_string(index); }
// Key prefixes of the ammunition pairs, in weapon index order.
inline constexpr std::array<const char*, WeaponCount> WeaponKeyNames = {
    "Gun", "M10", "UMG", "BM4", "M500", "M4", "AK", "M700", "SDV", "M82"};
inline std::string WeaponAmmo(int index) { return std::string(WeaponKeyNames.at(index)) + "Ammo"; }
inline std::string WeaponClips(int index) { return std::string(WeaponKeyNames.at(index)) + "Clips"; }

// Property.
inline constexpr int HouseCount = 5;
inline constexpr int GarageCarCount = 3;
inline std::string OwnHouse(int house) { return "OwnHouse" + std::to_string(house); }          // 1 to 5
inline std::string StartInHouse(int house) { return "StartInHouse" + std::to_string(house); }  // 1 to 5
inline std::string OwnCar(int car) { return "OwnCar" + std::to_string(car); }                  // 1 to 3
inline constexpr const char* BuildingInt = "BuildingInt";  // house of the last save, 0 none
inline constexpr const char* TotalCars = "TotalCars";      // starts at 5, +1 per car bought

// Counters and reset-only keys.
inline constexpr const char* TotalStarts = "TotalStarts";
inline constexpr const char* TotalVideosWatched = "TotalVideosWatched";
inline constexpr std::array<const char*, 6> CompletedMissionKeys = {
    "CompletedMission1", "CompletedMission1x", "CompletedMission2",
    "CompletedMission3", "CompletedMission4",  "CompletedMission5"};

// Whether a key is stored as a float.
inline bool IsFloatKey(const std::string& key) {
    return key == ShadowDistance || key == CameraVelocity || key == SpawnTimer || key == CurrentMissionInt;
}

// Every fixed key, for listing the store (state dumps, the prefs tool).
std::vector<std::string> AllKeys();

}  // namespace SaveKeys
