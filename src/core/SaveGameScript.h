#pragma once

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define SAVEGAMESCRIPT_STATICS(X)                                    \
    X(int, StartInHouse1Int, 0) /* the stored keys as read at start */ \
    X(int, StartInHouse2Int, 0)                                      \
    X(int, StartInHouse3Int, 0)                                      \
    X(int, StartInHouse4Int, 0)                                      \
    X(int, StartInHouse5Int, 0)                                      \
    X(int, OwnHouse1Int, 0)                                          \
    X(int, OwnHouse2Int, 0)                                          \
    X(int, OwnHouse3Int, 0)                                          \
    X(int, OwnHouse4Int, 0)                                          \
    X(int, OwnHouse5Int, 0)                                          \
    X(int, OwnCar1Int, 0)                                            \
    X(int, OwnCar2Int, 0)                                            \
    X(int, OwnCar3Int, 0)                                            \
    X(bool, OwnHouse1, false)                                        \
    X(bool, OwnHouse2, false)                                        \
    X(bool, OwnHouse3, false)                                        \
    X(bool, OwnHouse4, false)                                        \
    X(bool, OwnHouse5, false)                                        \
    X(bool, OwnCar1, false) /* owned at start-up */                  \
    X(bool, OwnCar2, false)                                          \
    X(bool, OwnCar3, false)                                          \
    X(bool, StartInHouse1, false)                                    \
    X(bool, StartInHouse2, false)                                    \
    X(bool, StartInHouse3, false)                                    \
    X(bool, StartInHouse4, false)                                    \
    X(bool, StartInHouse5, false)                                    \
    X(bool, EnteredGarage, false)

// Houses, garage cars and saving. For now its start-up: owned property and the start house
// from the store, and a run that starts outside any house starts with 10000 coins. The
// purchase and save dialogs come with the property feature.
class SaveGameScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SaveGameScript, SAVEGAMESCRIPT_STATICS)

    // Coins of a run that does not start in a saved house.
    static constexpr int kStartCoins = 10000;

    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::Transform> House1StartPosition, House2StartPosition, House3StartPosition,
        House4StartPosition, House5StartPosition;
    platform::Ref<platform::SceneObject> Car1, Car2, Car3;                                  // shown only when owned
    platform::Ref<platform::SceneObject> BuyCar1Pointred, BuyCar2Pointred, BuyCar3Pointred;  // their purchase markers

    void Start() override;
};
