#include "core/SaveGameScript.h"

#include <array>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"

namespace {

struct House {
    int& startInt;
    int& ownInt;
    bool& own;
    bool& startIn;
};

struct GarageCar {
    int& ownInt;
    bool& own;
};

}  // namespace

void SaveGameScript::Start() {
    auto& prefs = platform::PreferenceStore::Instance();
    const std::array<House, SaveKeys::HouseCount> houses{{
        {StartInHouse1Int, OwnHouse1Int, OwnHouse1, StartInHouse1},
        {StartInHouse2Int, OwnHouse2Int, OwnHouse2, StartInHouse2},
        {StartInHouse3Int, OwnHouse3Int, OwnHouse3, StartInHouse3},
        {StartInHouse4Int, OwnHouse4Int, OwnHouse4, StartInHouse4},
        {StartInHouse5Int, OwnHouse5Int, OwnHouse5, StartInHouse5},
    }};
    const std::array<GarageCar, SaveKeys::GarageCarCount> cars{{{OwnCar1Int, OwnCar1}, {OwnCar2Int, OwnCar2}, {OwnCar3Int, OwnCar3}}};
    const std::array<platform::Transform*, SaveKeys::HouseCount> startPositions{
        House1StartPosition.get(), House2StartPosition.get(), House3StartPosition.get(), House4StartPosition.get(),
        House5StartPosition.get()};
    const std::array<platform::SceneObject*, SaveKeys::GarageCarCount> carObjects{Car1.get(), Car2.get(), Car3.get()};
    const std::array<platform::SceneObject*, SaveKeys::GarageCarCount> carMarkers{
        BuyCar1Pointred.get(), BuyCar2Pointred.get(), BuyCar3Pointred.get()};

    // The stored property as it stands at this start.
    for (int i = 0; i < SaveKeys::HouseCount; ++i) {
        houses[i].startInt = prefs.GetInt(SaveKeys::StartInHouse(i + 1));
        houses[i].ownInt = prefs.GetInt(SaveKeys::OwnHouse(i + 1));
    }
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i) cars[i].ownInt = prefs.GetInt(SaveKeys::OwnCar(i + 1));

    for (const House& h : houses) h.own = h.ownInt == 1;
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i) {
        cars[i].own = cars[i].ownInt == 1;
        if (carObjects[i]) carObjects[i]->SetActive(cars[i].own);
    }

    // Start in the house of the last save.
    bool startInHouse = false;
    for (int i = 0; i < SaveKeys::HouseCount; ++i) {
        houses[i].startIn = houses[i].startInt == 1;
        if (!houses[i].startIn) continue;
        startInHouse = true;
        if (Player && startPositions[i]) Player->transform().SetPosition(startPositions[i]->position());
    }
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i)
        if (carMarkers[i]) carMarkers[i]->SetActive(!cars[i].own);

    // A run outside any saved house: fresh coins, and property and early missions start over.
    if (!startInHouse) {
        GUIControls::TotalCoins = kStartCoins;
        prefs.RunBatch([&] {
            for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::OwnHouse(i), 0);
            for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::StartInHouse(i), 0);
            for (const char* key : SaveKeys::CompletedMissionKeys) prefs.SetInt(key, 0);
        });
    } else {
        GUIControls::TotalCoins = prefs.GetInt(SaveKeys::TotalCoins);
    }
    if (GUIControls* hub = GUIControls::Find()) hub->UpdateCoinsText();
    EnteredGarage = false;
}
