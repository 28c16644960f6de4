#pragma once

#include <string>
#include <vector>

#include "core/Statics.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Collider;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define SAVEGAMESCRIPT_STATICS(X)                                        \
    X(platform::Vector3, House1Start, {}) /* copied from the scene */    \
    X(platform::Vector3, House2Start, {})                                \
    X(platform::Vector3, House3Start, {})                                \
    X(platform::Vector3, House4Start, {})                                \
    X(platform::Vector3, House5Start, {})                                \
    X(platform::Vector3, GarageExitPositionV3, {})                       \
    X(int, StartInHouse1Int, 0) /* the stored keys as read at start */   \
    X(int, StartInHouse2Int, 0)                                          \
    X(int, StartInHouse3Int, 0)                                          \
    X(int, StartInHouse4Int, 0)                                          \
    X(int, StartInHouse5Int, 0)                                          \
    X(int, OwnHouse1Int, 0)                                              \
    X(int, OwnHouse2Int, 0)                                              \
    X(int, OwnHouse3Int, 0)                                              \
    X(int, OwnHouse4Int, 0)                                              \
    X(int, OwnHouse5Int, 0)                                              \
    X(int, OwnCar1Int, 0)                                                \
    X(int, OwnCar2Int, 0)                                                \
    X(int, OwnCar3Int, 0)                                                \
    X(bool, OwnHouse1, false)                                            \
    X(bool, OwnHouse2, false)                                            \
    X(bool, OwnHouse3, false)                                            \
    X(bool, OwnHouse4, false)                                            \
    X(bool, OwnHouse5, false)                                            \
    X(bool, OwnCar1, false) /* owned at start-up */                      \
    X(bool, OwnCar2, false)                                              \
    X(bool, OwnCar3, false)                                              \
    X(bool, BoughtCar1, false) /* bought in this run */                  \
    X(bool, BoughtCar2, false)                                           \
    X(bool, BoughtCar3, false)                                           \
    X(bool, StartInHouse1, false)                                        \
    X(bool, StartInHouse2, false)                                        \
    X(bool, StartInHouse3, false)                                        \
    X(bool, StartInHouse4, false)                                        \
    X(bool, StartInHouse5, false)                                        \
    X(bool, InHouse1Area, false) /* the volume last entered */           \
    X(bool, InHouse2Area, false)                                         \
    X(bool, InHouse3Area, false)                                         \
    X(bool, InHouse4Area, false)                                         \
    X(bool, InHouse5Area, false)                                         \
    X(bool, InCar1Area, false)                                           \
    X(bool, InCar2Area, false)                                           \
    X(bool, InCar3Area, false)                                           \
    X(bool, ShowBuyHouse, false)                                         \
    X(bool, ShowSaveGame, false)                                         \
    X(bool, ShowBuyCar, false)                                           \
    X(bool, EnteredGarage, false)                                        \
    X(bool, SavedInHouse2, false) /* the buy-and-save mission's goal */  \
    X(float, MessageTime, 1.5f)                                          \
    X(float, BoughtCarTextTime, 3.0f)                                    \
    X(bool, StartTextTimer, false)                                       \
    X(bool, StartBoughtCarTextTimer, false)

// Houses, garage cars and saving: the buy and save dialogs of the five "House N" volumes and
// the three "BuyCarN" volumes in the garage, the garage doors, the save itself, and at start-up
// the owned property and the start in the house of the last save.
class SaveGameScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SaveGameScript, SAVEGAMESCRIPT_STATICS)

    // Coins of a run that does not start in a saved house.
    static constexpr int kStartCoins = 10000;
    static constexpr int kHousePrices[5] = {50000, 10000, 50000, 100000, 100000};
    static constexpr int kCarPrices[3] = {5000, 40000, 50000};

    // ---- Scene ----
    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::Transform> House1StartPosition, House2StartPosition, House3StartPosition,
        House4StartPosition, House5StartPosition;
    platform::Ref<platform::SceneObject> Car1, Car2, Car3;                                  // shown only when owned
    platform::Ref<platform::SceneObject> BuyCar1Pointred, BuyCar2Pointred, BuyCar3Pointred;  // their purchase markers
    platform::Ref<platform::Transform> GarageEnterPosition, GarageExitPosition;
    platform::Ref<platform::SceneObject> GarageCars, GaragePointreds;  // shown only inside the garage
    platform::Ref<platform::SceneObject> BuyBuilding, BuyCar, SaveGame;
    platform::Ref<platform::Text> BuyBuildingText, BuyCarText;
    platform::Ref<platform::Button> BuyBuildingYes, BuyBuildingNo, BuyCarYes, BuyCarNo, SaveGameYes, SaveGameNo;
    platform::Ref<platform::Text> MessageText, BoughtCarText;

    // The number 1 to 5 of the house whose area the player is in, or 0.
    static int HouseArea();
    // The number 1 to 3 of the garage car whose area the player is in, or 0.
    static int CarArea();
    static bool OwnsHouse(int house);
    // Owned at start-up or bought in this run.
    static bool OwnsCar(int car);
    // The scene's SaveGameScript, or null.
    static SaveGameScript* Find();
    // Appends the names of the open property dialogs (for the state dump).
    void AppendOpenDialogs(std::vector<std::string>& dialogs) const;

    // A trigger volume the player (or the player's vehicle) entered.
    void OnEnter(platform::Collider& other);
    void OnEnterVolume(const std::string& name);
    // Writes the progress keys, in the save's order, within the caller's batch.
    void SaveGameStats();

    void OnBuyBuildingYesClick();
    void OnBuyBuildingNoClick();
    void OnBuyCarYesClick();
    void OnBuyCarNoClick();
    void OnSaveGameYesClick();
    void OnSaveGameNoClick();

    void Start() override;
    void Update() override;

private:
    void CloseDialog(platform::SceneObject* dialog, bool resume);
    void SetYesLabel(platform::Button* yes, int price);
    void ShowMessage(const std::string& text);
};
