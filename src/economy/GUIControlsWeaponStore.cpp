// The weapon store on the hub: a paused panel paging through the ten weapons, selling each one
// once and then its ammunition.
#include <algorithm>
#include <string>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "combat/RifleScript.h"
#include "economy/WeaponStoreTable.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Turns the store's weapon number, counted from 1, into the index from 0 that the ammunition and
// ownership lists use. Number 3 gives 2, and anything below 1 gives 0, so the result is always a
// valid weapon.
int StoreIndex() { return std::clamp(GUIControls::StoreWeaponInt, 1, weapons::kCount) - 1; }

void SetCanvasOrder(platform::Scene& scene, const char* name, int order) {
    if (platform::SceneObject* o = scene.Find(name))
        if (auto* c = o->GetComponent<platform::Canvas>()) c->sortingOrder = order;
}

}  // namespace

void GUIControls::SetWeaponStoreButtonPos(int PosInt) {
    if (!WeaponStoreButton) return;
    if (auto* rt = WeaponStoreButton->gameObject().GetComponent<platform::RectTransform>())
        rt->SetAnchoredPosition(PosInt != 0 ? platform::Vector2{29, -340} : platform::Vector2{15, -672});
}

// The first weapon counts as owned whatever the list says. A list too short to hold the weapon
// means not owned, so an empty list can be read without going out of range.
bool GUIControls::StoreWeaponOwned() const {
    const size_t i = static_cast<size_t>(StoreIndex());
    return i == 0 || (i < GunIK::OwnWeapon.size() && GunIK::OwnWeapon[i] == 1);
}

// Reaching the required level is enough: a weapon for level 3 is locked at 2 and open at 3.
bool GUIControls::StoreWeaponLocked() const { return PlayerLevel < store::OfferFor(StoreWeaponInt).level; }

// Opens the store on the weapon last shown. Time and audio stay paused until OnWeaponStoreXClick
// restores both. The page is refreshed on each opening, because coins, level and ammunition may
// have changed since the last one.
void GUIControls::OnShowWeaponStoreClick() {
    if (WeaponStore) WeaponStore->SetActive(true);
    SetGameTimeScale(0);
    UpdateStoreWeapons();
    platform::AudioListener::pause = true;
    PlayClick();
    // Orders Canvas above TextCanvas, and both above CameraTextureCanvas, so the store isn't
    // covered while it is open.
    SetCanvasOrder(scene(), "Canvas", 1);
    SetCanvasOrder(scene(), "CameraTextureCanvas", -1);
    SetCanvasOrder(scene(), "TextCanvas", 0);
}

// The number is bounded and set before the store opens, since opening draws the page for
// StoreWeaponInt.
void GUIControls::OnShowWeaponStore(int Weapon) {
    StoreWeaponInt = std::clamp(Weapon, 1, weapons::kCount);
    OnShowWeaponStoreClick();
}

// Redraws the whole page for StoreWeaponInt. Run it after each change of that number: it also sets
// WeaponPrice, which the purchase charges.
void GUIControls::UpdateStoreWeapons() {
    if (WeaponTextures) {
        platform::Transform& t = WeaponTextures->transform();
        // All the pictures go off before one comes on. A picture that carries WeaponPicture
        // switches its studio stand along with it, so the previous weapon's stand stops too.
        for (size_t i = 0; i < t.children().size(); ++i) t.children()[i]->gameObject().SetActive(false);
        if (platform::SceneObject* bg = HubLookup::Child(WeaponTextures.get(), 0)) bg->SetActive(true);
        // Child 0 is the background, so weapon n has its picture at child n: number 3 gives index
        // 2 and child 3.
        if (platform::SceneObject* pic = HubLookup::Child(WeaponTextures.get(), StoreIndex() + 1)) pic->SetActive(true);
    }
    const store::Offer& offer = store::OfferFor(StoreWeaponInt);
    // Stops at the shorter of the two lists, so a missing slider or bar value is never read.
    for (size_t i = 0; i < WeaponStoreSliders.size() && i < offer.bars.size(); ++i)
        if (WeaponStoreSliders[i]) WeaponStoreSliders[i]->SetValue(static_cast<float>(offer.bars[i]));
    UpdateWeaponStoreTexts();
    UpdateBuyWeaponText();
}

void GUIControls::UpdateWeaponStoreTexts() {
    if (StoreCoinsText) StoreCoinsText->text = std::string("$").append(std::to_string(TotalCoins));
    if (StoreAmmoText) {
        const int i = StoreIndex();
        StoreAmmoText->text = "Total Ammo:\n" + std::to_string(GunIK::Ammo(i)) + "/" + std::to_string(GunIK::Clips(i));
        // The ammunition count is shown only for an owned weapon.
        StoreAmmoText->SetEnabled(StoreWeaponOwned());
    }
}

void GUIControls::UpdateBuyWeaponText() {
    const store::Offer& offer = store::OfferFor(StoreWeaponInt);
    // A locked page returns before WeaponPrice is set, so the price still belongs to an earlier
    // page. That is why the purchase methods test StoreWeaponLocked() before they use it.
    if (StoreWeaponLocked()) {
        if (StorePriceText) StorePriceText->text = "Requires Level " + std::to_string(offer.level);
        if (BuyWeaponLabel) BuyWeaponLabel->text = "LOCKED";
        if (BuyWeapon) BuyWeapon->SetInteractable(false);
        return;
    }
    const bool owned = StoreWeaponOwned();
    // The same button sells the weapon first and its ammunition afterwards, so the price switches
    // once the weapon is owned.
    WeaponPrice = owned ? offer.ammoPrice : offer.price;
    if (BuyWeaponLabel) BuyWeaponLabel->text = owned ? "Buy Ammo" : "Buy Weapon";
    if (StorePriceText) StorePriceText->text = "Price: $" + std::to_string(WeaponPrice);
    if (BuyWeapon) BuyWeapon->SetInteractable(true);
}

// The purchase follows what the shown weapon is (owned or not), not the label's wording.
void GUIControls::OnBuyWeaponClick() {
    if (StoreWeaponLocked()) return;  // a locked weapon's button does nothing
    // Being short of coins is tested first and leads to the video offer: with $2500 and a price of
    // $3000 the result is 2. With enough coins, 1 buys ammunition and 0 buys the weapon.
    const int BuyInt = TotalCoins < WeaponPrice ? 2 : (StoreWeaponOwned() ? 1 : 0);
    ShowWeaponConfirmation(BuyInt);
    UpdateWeaponStoreTexts();
    PlayClick();
}

void GUIControls::ShowWeaponConfirmation(int BuyInt) {
    if (WeaponConfirmation) WeaponConfirmation->SetActive(true);
    std::string title, question;
    if (BuyInt == 2) {
        // OnBuyWeaponYesClick compares the title with this exact text to choose the video, so the
        // two must change together.
        title = "Watch Video";
        question = "Watch a quick video\nto earn $5000?";
    } else if (BuyInt == 1) {
        title = "Buy Ammo";
        question = "Buy ammo for $" + std::to_string(WeaponPrice) + "?";
    } else {
        title = "Buy Weapon";
        question = "Buy this weapon\nfor $" + std::to_string(WeaponPrice) + "?";
    }
    if (WeaponConfirmationText1) WeaponConfirmationText1->text = title;
    if (WeaponConfirmationText2) WeaponConfirmationText2->text = question;
}

// The dialog's title decides between video and purchase. The lock and the balance are tested again
// at the moment of buying, and if either fails the dialog just closes. Every path then refreshes
// the page.
void GUIControls::OnBuyWeaponYesClick() {
    if (WeaponConfirmationText1 && WeaponConfirmationText1->text == "Watch Video") {
        OnWatchVideoYesClick();
        if (WeaponConfirmation) WeaponConfirmation->SetActive(false);
        PlayClick();
    } else if (!StoreWeaponLocked() && TotalCoins >= WeaponPrice) {
        // The coins are checked again: the balance may have changed since the dialog opened.
        const int i = StoreIndex();
        const store::Offer& offer = store::OfferFor(StoreWeaponInt);
        // Must come before the weapon is marked as owned below. After that, StoreWeaponOwned()
        // would be true and a first purchase would go unreported.
        if (!StoreWeaponOwned()) SendEvent("OnBuyWeaponClick", BuyWeaponDictionary, "OnBuyWeaponClick", StoreWeaponInt);
        // The list may be shorter than the range of weapons. It is filled up with 0 for not owned,
        // and the first weapon is set to 1 because it is owned from the start.
        if (GunIK::OwnWeapon.size() < static_cast<size_t>(weapons::kCount)) {
            GunIK::OwnWeapon.resize(static_cast<size_t>(weapons::kCount), 0);
            GunIK::OwnWeapon[0] = 1;
        }
        GunIK::OwnWeapon[static_cast<size_t>(i)] = 1;
        // Runs for both kinds of purchase, so a new weapon comes with one load of ammunition. For
        // a weapon already owned, the ownership mark above changes nothing.
        GunIK::Ammo(i) = AddSaturated(GunIK::Ammo(i), offer.ammoLoaded);
        GunIK::Clips(i) = AddSaturated(GunIK::Clips(i), offer.ammoClips);
        // Charges the price that was shown. The check above ensures that the balance covers it, so
        // the subtraction can't take it below 0.
        TotalCoins -= WeaponPrice;
        UpdateCoinsText();
        GunIK::ResetAmmo();
        if (Player)
            if (auto* gun = Player->GetComponent<GunIK>()) gun->UpdateAmmoText();
        if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
        if (WeaponConfirmation) WeaponConfirmation->SetActive(false);
    } else {
        if (WeaponConfirmation) WeaponConfirmation->SetActive(false);
    }
    UpdateWeaponStoreTexts();
    // After a first purchase this changes the button to "Buy Ammo" and sets WeaponPrice to the
    // ammunition price, so the next click charges the right amount.
    UpdateBuyWeaponText();
}

void GUIControls::OnBuyWeaponNoClick() {
    if (WeaponConfirmation) WeaponConfirmation->SetActive(false);
    PlayClick();
}

void GUIControls::OnNextWeaponClick() {
    // Wraps from the last weapon to the first, and a number above the range also returns to 1.
    StoreWeaponInt = StoreWeaponInt >= weapons::kCount ? 1 : StoreWeaponInt + 1;
    UpdateStoreWeapons();
    PlayClick();
}

void GUIControls::OnPrevWeaponClick() {
    // Wraps the other way, from the first weapon to the last.
    StoreWeaponInt = StoreWeaponInt <= 1 ? weapons::kCount : StoreWeaponInt - 1;
    UpdateStoreWeapons();
    PlayClick();
}

void GUIControls::OnWeaponStoreXClick() {
    // Closes the confirmation too, so an unanswered question doesn't reappear when the store is
    // opened next.
    if (WeaponConfirmation) WeaponConfirmation->SetActive(false);
    if (WeaponStore) WeaponStore->SetActive(false);
    SetGameTimeScale(1);
    platform::AudioListener::pause = false;
    // Opening the store put CameraTextureCanvas below Canvas. If the player was aiming, it has to
    // go back above, together with the text. Otherwise the store's order stays.
    if (RifleScript::IsAiming) {
        SetCanvasOrder(scene(), "Canvas", 1);
        SetCanvasOrder(scene(), "CameraTextureCanvas", 2);
        SetCanvasOrder(scene(), "TextCanvas", 2);
    }
    PlayClick();
}

// ---- Start-up step ----

// The panel by child position: 1 the four bars, 2 coins, 3 price, 4 ammunition; its buttons
// and the confirmation dialog by name.
void GUIControls::FillWeaponStore() {
    using namespace HubLookup;
    if (WeaponStore) {
        platform::SceneObject* bars = Child(WeaponStore.get(), 1);
        // Emptied first, so that running this step again doesn't add a second set of sliders
        // behind the old ones.
        WeaponStoreSliders.clear();
        // Adds the sliders in child order, which must match the order of offer.bars, since
        // UpdateStoreWeapons pairs the two by index.
        for (int i = 0; i < 4; ++i) WeaponStoreSliders.push_back(Get<platform::Slider>(Child(bars, i)));
        StoreCoinsText = Get<platform::Text>(Child(WeaponStore.get(), 2));
        StorePriceText = Get<platform::Text>(Child(WeaponStore.get(), 3));
        StoreAmmoText = Get<platform::Text>(Child(WeaponStore.get(), 4));
        BuyWeapon = Get<platform::Button>(Named(WeaponStore.get(), "BuyWeapon"));
        NextWeapon = Get<platform::Button>(Named(WeaponStore.get(), "NextWeapon"));
        PrevWeapon = Get<platform::Button>(Named(WeaponStore.get(), "PrevWeapon"));
        WeaponStoreX = Get<platform::Button>(Named(WeaponStore.get(), "WeaponStoreX"));
        WeaponTextures = Named(WeaponStore.get(), "WeaponTextures");
        // The label is the button's first child, so it can only be looked up after BuyWeapon has
        // been found.
        BuyWeaponLabel = Get<platform::Text>(Child(ObjectOf(BuyWeapon), 0));
    }
    if (WeaponConfirmation) {
        WeaponConfirmationText1 = Get<platform::Text>(Named(WeaponConfirmation.get(), "Panel/WeaponConfirmationText1"));
        WeaponConfirmationText2 = Get<platform::Text>(Named(WeaponConfirmation.get(), "Panel/WeaponConfirmationText2"));
        BuyWeaponYes = Get<platform::Button>(Named(WeaponConfirmation.get(), "Panel/BuyWeaponYes"));
        BuyWeaponNo = Get<platform::Button>(Named(WeaponConfirmation.get(), "Panel/BuyWeaponNo"));
    }
    OnClick(WeaponStoreButton, [this] { OnShowWeaponStoreClick(); });
    OnClick(BuyWeapon, [this] { OnBuyWeaponClick(); });
    OnClick(NextWeapon, [this] { OnNextWeaponClick(); });
    OnClick(PrevWeapon, [this] { OnPrevWeaponClick(); });
    OnClick(WeaponStoreX, [this] { OnWeaponStoreXClick(); });
    OnClick(BuyWeaponYes, [this] { OnBuyWeaponYesClick(); });
    OnClick(BuyWeaponNo, [this] { OnBuyWeaponNoClick(); });
    StoreWeaponInt = 1;
    // Draws the first page, so WeaponPrice and the labels are set before the first click unless
    // the weapon is locked. Coins or levels loaded later still show correctly, because opening the
    // store redraws the page.
    UpdateStoreWeapons();
}
