/*
 * Sells houses and garage cars and saves the game in an owned house. Entering a named volume marks
 * an area and raises a Show flag; Update opens the matching dialog and pauses the game, and the
 * button handlers registered in Start act on the marked area. A handler that closes a dialog must
 * also clear its flag, or Update opens it again. Purchases change coins and statics first and
 * reach the store with the next save, except the car count, which is stored at once. Start fills
 * the statics from the store and picks between continuing and a fresh run.
 */
#include "core/SaveGameScript.h"

#include <array>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/RaceScript.h"
#include "missions/RifleMissions.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/ThirdPersonCharacter.h"

using platform::SceneObject;

namespace {

constexpr float kMessageTime = 1.5f;     // "Game Saved", seconds
constexpr float kBoughtCarTime = 3.0f;   // the bought-car message, seconds

// These tables let loops reach the numbered statics by index. Index i stands for number i + 1 in
// every table, in the price lists and in the keys, so the order must stay the same in all of them.
bool* HouseAreas[] = {&SaveGameScript::InHouse1Area, &SaveGameScript::InHouse2Area, &SaveGameScript::InHouse3Area,
                      &SaveGameScript::InHouse4Area, &SaveGameScript::InHouse5Area};
bool* CarAreas[] = {&SaveGameScript::InCar1Area, &SaveGameScript::InCar2Area, &SaveGameScript::InCar3Area};
bool* OwnHouses[] = {&SaveGameScript::OwnHouse1, &SaveGameScript::OwnHouse2, &SaveGameScript::OwnHouse3,
                     &SaveGameScript::OwnHouse4, &SaveGameScript::OwnHouse5};
bool* OwnCars[] = {&SaveGameScript::OwnCar1, &SaveGameScript::OwnCar2, &SaveGameScript::OwnCar3};
// Kept apart from OwnCars: Start fills OwnCars from the store, while a purchase sets an entry
// here, and SaveGameStats writes only these.
bool* BoughtCars[] = {&SaveGameScript::BoughtCar1, &SaveGameScript::BoughtCar2, &SaveGameScript::BoughtCar3};

std::string Dollars(int price) { return std::string("$").append(std::to_string(price)); }
// House numbers start at 1, so 0 must not be passed: it would read in front of the price list.
std::string HouseDialogText(int house) {
    return "Buy this building\nfor " + Dollars(SaveGameScript::kHousePrices[house - 1]) + "?";
}
std::string CarDialogText(int car) { return "Buy this car\nfor " + Dollars(SaveGameScript::kCarPrices[car - 1]) + "?"; }

// The label of a purchase button: its first child's text.
platform::Text* Label(platform::Button* b) {
    if (!b) return nullptr;
    return HubLookup::Get<platform::Text>(HubLookup::Child(&b->gameObject(), 0));
}

// Stops both game time and sound. CloseDialog with resume set, or the save handler itself, has to
// undo both.
void OpenModal(SceneObject* dialog) {
    if (dialog) dialog->SetActive(true);
    GUIControls::SetGameTimeScale(0);
    platform::AudioListener::pause = true;
}

void ClearHouseAreas() {
    for (bool* a : HouseAreas) *a = false;
}

void PlayClick() {
    if (GUIControls* hub = GUIControls::Find()) hub->PlayClick();
}

void RefreshCoins() {
    if (GUIControls* hub = GUIControls::Find()) hub->UpdateCoinsText();
}

}  // namespace

// Gives the number of the marked house, or 0 for none. OnEnterVolume clears the old mark before it
// sets a new one, so at most one is set.
int SaveGameScript::HouseArea() {
    for (int i = 0; i < SaveKeys::HouseCount; ++i)
        if (*HouseAreas[i]) return i + 1;
    return 0;
}

int SaveGameScript::CarArea() {
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i)
        if (*CarAreas[i]) return i + 1;
    return 0;
}

// The range is checked before the table is read, so 0 from HouseArea gives false and does not
// index in front of the table.
bool SaveGameScript::OwnsHouse(int house) { return house >= 1 && house <= 5 && *OwnHouses[house - 1]; }

// True for a car from the store as well as for one bought but not yet saved; both the offer and
// the charge depend on it.
bool SaveGameScript::OwnsCar(int car) { return car >= 1 && car <= 3 && (*OwnCars[car - 1] || *BoughtCars[car - 1]); }

// Looks the script up in the active scene on each call, so no pointer to an object of an unloaded
// scene is kept.
SaveGameScript* SaveGameScript::Find() {
    platform::Scene* sc = platform::SceneManager::GetActiveScene();
    return sc ? sc->FindObjectOfType<SaveGameScript>(true) : nullptr;
}

void SaveGameScript::AppendOpenDialogs(std::vector<std::string>& dialogs) const {
    for (const auto& d : {BuyBuilding, BuyCar, SaveGame})
        if (d && d->activeInHierarchy()) dialogs.push_back(d->name());
}

// The order matters: the house positions are read before the player is moved to one, and the
// stored numbers are read before a fresh run resets them.
void SaveGameScript::Start() {
    using HubLookup::OnClick;
    auto& prefs = platform::PreferenceStore::Instance();
    // 1.
    OnClick(BuyBuildingYes, [this] { OnBuyBuildingYesClick(); });
    OnClick(BuyBuildingNo, [this] { OnBuyBuildingNoClick(); });
    OnClick(BuyCarYes, [this] { OnBuyCarYesClick(); });
    OnClick(BuyCarNo, [this] { OnBuyCarNoClick(); });
    OnClick(SaveGameYes, [this] { OnSaveGameYesClick(); });
    OnClick(SaveGameNo, [this] { OnSaveGameNoClick(); });
    platform::Vector3* starts[] = {&House1Start, &House2Start, &House3Start, &House4Start, &House5Start};
    const std::array<platform::Transform*, SaveKeys::HouseCount> startPositions{
        House1StartPosition.get(), House2StartPosition.get(), House3StartPosition.get(), House4StartPosition.get(),
        House5StartPosition.get()};
    // A house without a position marker keeps the vector it already has, and the player is not
    // moved there in step 5.
    for (int i = 0; i < SaveKeys::HouseCount; ++i)
        if (startPositions[i]) *starts[i] = startPositions[i]->position();
    // The exit position is copied once here; OnEnterVolume uses the copy, not the marker.
    if (GarageExitPosition) GarageExitPositionV3 = GarageExitPosition->position();

    // 2. The stored property as it stands at this start.
    int* startInts[] = {&StartInHouse1Int, &StartInHouse2Int, &StartInHouse3Int, &StartInHouse4Int, &StartInHouse5Int};
    int* ownInts[] = {&OwnHouse1Int, &OwnHouse2Int, &OwnHouse3Int, &OwnHouse4Int, &OwnHouse5Int};
    int* carInts[] = {&OwnCar1Int, &OwnCar2Int, &OwnCar3Int};
    for (int i = 0; i < SaveKeys::HouseCount; ++i) {
        *startInts[i] = prefs.GetInt(SaveKeys::StartInHouse(i + 1));
        *ownInts[i] = prefs.GetInt(SaveKeys::OwnHouse(i + 1));
    }
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i) *carInts[i] = prefs.GetInt(SaveKeys::OwnCar(i + 1));

    // 3.
    if (MessageText) MessageText->SetEnabled(false);
    if (BoughtCarText) {
        BoughtCarText->SetEnabled(false);
        BoughtCarText->text = "You bought this car.\nYou can now find it outside";
    }
    ShowBuyHouse = ShowSaveGame = ShowBuyCar = false;
    ClearHouseAreas();
    // The area marks are statics and survive a scene reload, so a mark from the old scene would
    // otherwise still count in the new one.
    for (bool* a : CarAreas) *a = false;

    // 4.
    const std::array<SceneObject*, SaveKeys::GarageCarCount> carObjects{Car1.get(), Car2.get(), Car3.get()};
    // Only a stored 1 means owned; any other number reads as not owned.
    for (int i = 0; i < SaveKeys::HouseCount; ++i) *OwnHouses[i] = *ownInts[i] == 1;
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i) {
        *OwnCars[i] = *carInts[i] == 1;
        if (carObjects[i]) carObjects[i]->SetActive(*OwnCars[i]);
    }

    // 5. Start in the house of the last save.
    bool* startIn[] = {&StartInHouse1, &StartInHouse2, &StartInHouse3, &StartInHouse4, &StartInHouse5};
    // Stays false when no house is marked as the start, and that alone makes step 7 begin a fresh
    // run.
    bool startInHouse = false;
    for (int i = 0; i < SaveKeys::HouseCount; ++i) {
        *startIn[i] = *startInts[i] == 1;
        if (!*startIn[i]) continue;
        startInHouse = true;
        // A save marks exactly one house. Were several marked, the last would set the position,
        // since the loop does not stop at the first.
        if (Player && startPositions[i]) Player->transform().SetPosition(*starts[i]);
    }
    // 6.
    const std::array<SceneObject*, SaveKeys::GarageCarCount> carMarkers{
        BuyCar1Pointred.get(), BuyCar2Pointred.get(), BuyCar3Pointred.get()};
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i)
        if (carMarkers[i]) carMarkers[i]->SetActive(!*OwnCars[i]);

    // 7. A run outside any saved house: fresh coins, and property and early missions start over.
    if (!startInHouse) {
        GUIControls::TotalCoins = kStartCoins;
        // The resets go in as one batch, so the store does not end up with some keys reset and
        // others not.
        prefs.RunBatch([&] {
            for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::OwnHouse(i), 0);
            for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::StartInHouse(i), 0);
            for (const char* key : SaveKeys::CompletedMissionKeys) prefs.SetInt(key, 0);
        });
    } else {
        // Coins come from the last save, so coins earned or spent after it do not carry over a
        // reload.
        GUIControls::TotalCoins = prefs.GetInt(SaveKeys::TotalCoins);
    }
    // Has to follow both branches, since each of them sets TotalCoins.
    RefreshCoins();
    // 8.
    EnteredGarage = false;
    SavedInHouse2 = false;
    MessageTime = kMessageTime;
    BoughtCarTextTime = kBoughtCarTime;
    StartTextTimer = StartBoughtCarTextTimer = false;
}

// Uses the same limit as the purchase handlers: with a price of 500, 500 coins show "Yes" and 499
// show "Get Coins", which is when a click leads to the video offer.
void SaveGameScript::SetYesLabel(platform::Button* yes, int price) {
    platform::Text* label = Label(yes);
    if (!label) return;
    const char* want = GUIControls::TotalCoins >= price ? "Yes" : "Get Coins";
    // Update calls this every frame during an offer, so the text is assigned only when it differs.
    if (label->text != want) label->text = want;
}

void SaveGameScript::OnEnter(platform::Collider& other) { OnEnterVolume(other.gameObject().name()); }

// Finds out what was entered from the object's name alone: "House 1" with a space, "BuyCar1"
// without. Renaming such an object in the scene disables it here, and a name that matches nothing
// has no effect.
void SaveGameScript::OnEnterVolume(const std::string& name) {
    for (int i = 0; i < SaveKeys::HouseCount; ++i) {
        if (name != "House " + std::to_string(i + 1)) continue;
        ClearHouseAreas();
        *HouseAreas[i] = true;
        if (BuyBuildingText) BuyBuildingText->text = HouseDialogText(i + 1);
        // An owned house offers saving, any other offers buying. Each branch clears the other's
        // flag, so the two offers are not raised together.
        if (!*OwnHouses[i]) {
            ShowBuyHouse = true;
            ShowSaveGame = false;
            SetYesLabel(BuyBuildingYes.get(), kHousePrices[i]);
        } else {
            ShowSaveGame = true;
            ShowBuyHouse = false;
        }
        return;
    }
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i) {
        if (name != "BuyCar" + std::to_string(i + 1)) continue;
        // The old mark goes first, because CarArea returns the lowest marked car and would
        // otherwise name the wrong one.
        for (bool* a : CarAreas) *a = false;
        *CarAreas[i] = true;
        // A car already owned or bought offers nothing (its marker is gone too).
        if (OwnsCar(i + 1)) return;
        ShowBuyCar = true;
        if (BuyCarText) BuyCarText->text = CarDialogText(i + 1);
        SetYesLabel(BuyCarYes.get(), kCarPrices[i]);
        return;
    }
    const bool enter = name == "GarageEnter";
    if (enter || name == "GarageExit") {
        if (Player) {
            // Without an entrance marker the player stays in place, but the garage contents are
            // still switched on below.
            if (enter && GarageEnterPosition)
                Player->transform().SetPosition(GarageEnterPosition->position());
            else if (!enter)
                Player->transform().SetPosition(GarageExitPositionV3);
        }
        // The cars and markers of the garage are active only while the player is inside.
        if (GarageCars) GarageCars->SetActive(enter);
        if (GaragePointreds) GaragePointreds->SetActive(enter);
        EnteredGarage = enter;
        if (Player)
            if (auto* c = Player->GetComponent<ThirdPersonCharacter>()) c->OnEnter(true);
    }
}

// Turns the Show flags into open dialogs and runs the message timers. Labels are refreshed before
// dialogs open, so a dialog does not appear with an outdated label.
void SaveGameScript::Update() {
    const float dt = platform::Time::deltaTime();
    // 1.
    if (int h = HouseArea(); h && ShowBuyHouse) SetYesLabel(BuyBuildingYes.get(), kHousePrices[h - 1]);
    // Repeated each frame because coins can arrive while the offer is open, which turns "Get
    // Coins" into "Yes".
    if (int c = CarArea(); c && ShowBuyCar) SetYesLabel(BuyCarYes.get(), kCarPrices[c - 1]);
    // 2.
    if (StartTextTimer) {
        // With frames of 0.5 seconds the 1.5 runs down to 1, 0.5 and 0, and the text goes off in
        // the third frame. The timer is then refilled for the next message.
        MessageTime -= dt;
        if (MessageTime <= 0) {
            if (MessageText) MessageText->SetEnabled(false);
            StartTextTimer = false;
            MessageTime = kMessageTime;
        }
    }
    // 3.
    if (StartBoughtCarTextTimer) {
        // The purchase handler only starts the timer; the text is switched on here.
        if (BoughtCarText) BoughtCarText->SetEnabled(true);
        BoughtCarTextTime -= dt;
        if (BoughtCarTextTime <= 0) {
            if (BoughtCarText) BoughtCarText->SetEnabled(false);
            StartBoughtCarTextTimer = false;
            BoughtCarTextTime = kBoughtCarTime;
        }
    }
    // 4.
    if (ShowBuyHouse && BuyBuilding && !BuyBuilding->activeSelf()) {
        // The buy offer wins over a save offer raised at the same time, so the two dialogs do not
        // open on top of each other.
        ShowSaveGame = false;
        OpenModal(BuyBuilding.get());
    }
    // The activeSelf test makes this happen once per offer and not again in every frame the dialog
    // stays open.
    if (ShowBuyCar && BuyCar && !BuyCar->activeSelf()) OpenModal(BuyCar.get());
    if (ShowSaveGame && SaveGame && !SaveGame->activeSelf()) OpenModal(SaveGame.get());
}

// Pass false for resume when another dialog follows or the caller restarts time and sound itself;
// the game then stays paused.
void SaveGameScript::CloseDialog(SceneObject* dialog, bool resume) {
    if (dialog) dialog->SetActive(false);
    if (!resume) return;
    GUIControls::SetGameTimeScale(1);
    platform::AudioListener::pause = false;
}

void SaveGameScript::OnBuyBuildingYesClick() {
    PlayClick();
    const int h = HouseArea();
    // A click counts only inside a marked area with the offer still up. A second click on the same
    // purchase stops here, as the flag is already cleared and the house owned.
    if (!h || !ShowBuyHouse || OwnsHouse(h)) return;
    const int price = kHousePrices[h - 1];
    // Too few coins leave the dialog, the flag and the area as they are, so the player can press
    // Yes again once there are enough.
    if (GUIControls::TotalCoins < price) {
        GUIControls::ShowWatchVideo = true;  // the coins-video offer opens over the buy dialog
        return;
    }
    GUIControls::TotalCoins -= price;
    RefreshCoins();
    *OwnHouses[h - 1] = true;
    // Not resumed, because the flag set below makes Update open the save dialog next.
    CloseDialog(BuyBuilding.get(), false);
    ShowBuyHouse = false;
    ShowSaveGame = true;  // straight on to saving; the game stays paused
}

void SaveGameScript::OnBuyBuildingNoClick() {
    PlayClick();
    CloseDialog(BuyBuilding.get(), true);
    ShowBuyHouse = false;
    // With the mark gone, the house is offered again only after its volume is entered anew.
    ClearHouseAreas();
}

void SaveGameScript::OnBuyCarYesClick() {
    PlayClick();
    const int c = CarArea();
    // Owned at start-up or already bought in this run: never charged or counted twice.
    if (!c || !ShowBuyCar || OwnsCar(c)) return;
    const int price = kCarPrices[c - 1];
    if (GUIControls::TotalCoins < price) {
        GUIControls::ShowWatchVideo = true;
        return;
    }
    *BoughtCars[c - 1] = true;
    // Unlike a house, a car does not lead on to saving, so the game resumes at once.
    CloseDialog(BuyCar.get(), true);
    SceneObject* markers[] = {BuyCar1Pointred.get(), BuyCar2Pointred.get(), BuyCar3Pointred.get()};
    SceneObject* cars[] = {Car1.get(), Car2.get(), Car3.get()};
    if (markers[c - 1]) markers[c - 1]->SetActive(false);
    ShowBuyCar = false;
    StartBoughtCarTextTimer = true;
    // Refilled so that a second purchase made while the message still shows gets the full time.
    BoughtCarTextTime = kBoughtCarTime;
    if (cars[c - 1]) cars[c - 1]->SetActive(true);
    GUIControls::TotalCoins -= price;
    RefreshCoins();
    auto& prefs = platform::PreferenceStore::Instance();
    // The count goes to the store right away, while the car itself is stored by the next save. The
    // saturating add keeps a very large stored count from overflowing.
    prefs.SetInt(SaveKeys::TotalCars, GUIControls::AddSaturated(prefs.GetInt(SaveKeys::TotalCars), 1));
}

void SaveGameScript::OnBuyCarNoClick() {
    PlayClick();
    // Only an offer not taken: a car bought earlier in this run stays bought.
    CloseDialog(BuyCar.get(), true);
    ShowBuyCar = false;
}

// Writes everything except the coins and the start house, which OnSaveGameYesClick writes. It
// opens no batch of its own and relies on being called inside the caller's.
void SaveGameScript::SaveGameStats() {
    auto& prefs = platform::PreferenceStore::Instance();
    GUIControls* hub = GUIControls::Find();
    // 3.
    for (int i = 0; i < SaveKeys::HouseCount; ++i)
        if (*OwnHouses[i]) prefs.SetInt(SaveKeys::OwnHouse(i + 1), 1);
    // Only cars bought in this run need writing, as those in OwnCars came from the store.
    for (int i = 0; i < SaveKeys::GarageCarCount; ++i)
        if (*BoughtCars[i]) prefs.SetInt(SaveKeys::OwnCar(i + 1), 1);
    // 4. Every weapon's pair as the player holds it. Without the player's weapons in the scene
    // their counts were never read, so the stored ones stay.
    const bool armed = scene().FindObjectOfType<GunIK>(true) != nullptr;
    for (int i = 0; i < SaveKeys::WeaponCount; ++i) {
        prefs.SetInt(SaveKeys::WeaponAmmo(i), armed ? GunIK::Ammo(i) : prefs.GetInt(SaveKeys::WeaponAmmo(i)));
        prefs.SetInt(SaveKeys::WeaponClips(i), armed ? GunIK::Clips(i) : prefs.GetInt(SaveKeys::WeaponClips(i)));
    }
    // 5.
    prefs.SetInt(SaveKeys::BuildingInt, CameraScript::BuildingInt);
    // Without a hub, the stored experience and level stay as they are.
    if (hub) {
        prefs.SetInt(SaveKeys::TotalXP, hub->TotalXP);
        prefs.SetInt(SaveKeys::PlayerLevel, hub->PlayerLevel);
    }
    // Stored as a float, unlike CurrentMission below, so it has to be read with GetFloat.
    prefs.SetFloat(SaveKeys::CurrentMissionInt, CompleteMissions::CurrentMissionInt);
    prefs.SetInt(SaveKeys::CurrentMission, CompleteMissions::CurrentMission);
    // The races' progress once they have read it (it was never stored, so won races came back).
    prefs.SetInt(SaveKeys::RaceMission,
                 RaceScript::CurrentMission > 0 ? RaceScript::CurrentMission : prefs.GetInt(SaveKeys::RaceMission));
    // The rifle missions' progress once they have read it; else what is stored stays.
    prefs.SetInt(SaveKeys::CurrentRifleMission, RifleMissions::CurrentMission > 0 ? RifleMissions::CurrentMission
                                                                                  : prefs.GetInt(SaveKeys::CurrentRifleMission));
    // 6. Every owned weapon; only 1 is ever written.
    for (int i = 1; i < SaveKeys::WeaponCount && i < static_cast<int>(GunIK::OwnWeapon.size()); ++i)
        if (GunIK::OwnWeapon[static_cast<size_t>(i)] == 1) prefs.SetInt(SaveKeys::OwnWeapon(i), 1);
    // 7.
    if (CompleteMissions::CompletedAllMissions) prefs.SetInt(SaveKeys::CompletedAllMissions, 1);
    if (RaceScript::CompletedAllMissions) prefs.SetInt(SaveKeys::CompletedAllRaceMissions, 1);
    // The minimap's house marker goes to the saved house.
    if (hub)
        if (auto* minimap = hub->gameObject().GetComponent<CameraScript>())
            minimap->SetBuildingTarget(CameraScript::BuildingInt);
}

void SaveGameScript::OnSaveGameYesClick() {
    PlayClick();
    const int h = HouseArea();
    // Saving needs an owned house; one bought a moment ago counts, since the purchase has already
    // set its static.
    if (!h || !ShowSaveGame || !OwnsHouse(h)) return;
    auto& prefs = platform::PreferenceStore::Instance();
    // One batch: a save cut short (power, a kill) leaves the last whole save.
    prefs.RunBatch([&] {
        // 1.
        prefs.SetInt(SaveKeys::TotalCoins, GUIControls::TotalCoins);
        // Exactly one house is marked: saving in house 3 writes 0, 0, 1, 0, 0, and Start puts the
        // player there next time.
        for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::StartInHouse(i), i == h ? 1 : 0);
        // 2.
        CameraScript::BuildingInt = h;
        // Has to come after BuildingInt is set, because it stores that number and points the
        // minimap at it.
        SaveGameStats();
    });
    // 3.
    CloseDialog(SaveGame.get(), false);
    ShowSaveGame = false;
    const bool buyAndSaveMission = CompleteMissions::CurrentMissionInt == 2;
    // The usual message is left out for house 2 while CurrentMissionInt is 2.
    if (!(h == 2 && buyAndSaveMission)) ShowMessage("Game Saved");
    // 4.
    GUIControls::SetGameTimeScale(1);
    // Clears the mark so that the save offer does not return until a house volume is entered
    // again.
    ClearHouseAreas();
    platform::AudioListener::pause = false;
    // 5.
    if (h == 2 && buyAndSaveMission && CompleteMissions::MissionsCompleting) SavedInHouse2 = true;
}

void SaveGameScript::OnSaveGameNoClick() {
    PlayClick();
    CloseDialog(SaveGame.get(), true);
    ShowSaveGame = false;
    ClearHouseAreas();
}

// Shows the text and restarts its time in full, so a message that follows another closely is not
// cut short. Update switches it off.
void SaveGameScript::ShowMessage(const std::string& text) {
    if (MessageText) {
        MessageText->text = text;
        MessageText->SetEnabled(true);
    }
    MessageTime = kMessageTime;
    StartTextTimer = true;
}
