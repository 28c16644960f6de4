// The weapon store on the hub. The store button's place is complete; filling the panel is
// minimal for now: the weapon-store feature fills it in later.
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

void GUIControls::SetWeaponStoreButtonPos(int PosInt) {
    if (!WeaponStoreButton) return;
    if (auto* rt = WeaponStoreButton->gameObject().GetComponent<platform::RectTransform>())
        rt->SetAnchoredPosition(PosInt != 0 ? platform::Vector2{29, -340} : platform::Vector2{15, -672});
}

void GUIControls::UpdateStoreWeapons() {}
void GUIControls::UpdateWeaponStoreTexts() {}
void GUIControls::OnShowWeaponStore(int weapon) {}

// ---- Start-up step ----

void GUIControls::FillWeaponStore() {
    using namespace HubLookup;
    if (WeaponStore) {
        platform::SceneObject* bars = Child(WeaponStore.get(), 1);
        WeaponStoreSliders.clear();
        for (int i = 0; i < 4; ++i) WeaponStoreSliders.push_back(Get<platform::Slider>(Child(bars, i)));
        StoreCoinsText = Get<platform::Text>(Child(WeaponStore.get(), 2));
        StorePriceText = Get<platform::Text>(Child(WeaponStore.get(), 3));
        StoreAmmoText = Get<platform::Text>(Child(WeaponStore.get(), 4));
    }
    StoreWeaponInt = 1;
    UpdateStoreWeapons();
}
