/*
 * Joins the named keys with the numbered ones built from the counts in the header, so a raised
 * count lengthens the list by itself, while a new single key must be added to the initial list by
 * hand.
 */
#include "core/SaveKeys.h"

namespace SaveKeys {

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys = {
        ShadowQuality, SetShadowQuality, ShadowDistance, AnisoLevel, SetAnisoLevel, HQTextures,
        SetTextureQuality, SteeringInt, SetSteeringInt, VSync, SetVSync, CameraVelocity, SpawnTimer,
        TotalCoins, TotalXP, PlayerLevel, SetAmmo,
        CurrentMission, CurrentMissionInt, ShownMissionsTextInt, CompletedAllMissions, RaceMission,
        CompletedAllRaceMissions, CurrentRifleMission, GunLevel};
    // Starts at 1 because weapon 0 has no ownership key: a count of 10 gives OwnWeapon1 to
    // OwnWeapon9. The next loop starts at 0, since that weapon does have ammunition keys.
    for (int i = 1; i < WeaponCount; ++i) keys.push_back(OwnWeapon(i));
    for (int i = 0; i < WeaponCount; ++i) {
        keys.push_back(WeaponAmmo(i));
        keys.push_back(WeaponClips(i));
    }
    for (int h = 1; h <= HouseCount; ++h) keys.push_back(OwnHouse(h));
    for (int h = 1; h <= HouseCount; ++h) keys.push_back(StartInHouse(h));
    for (int c = 1; c <= GarageCarCount; ++c) keys.push_back(OwnCar(c));
    keys.push_back(BuildingInt);
    keys.push_back(TotalCars);
    keys.push_back(TotalStarts);
    keys.push_back(TotalVideosWatched);
    for (const char* k : CompletedMissionKeys) keys.push_back(k);
    return keys;
}

}  // namespace SaveKeys
