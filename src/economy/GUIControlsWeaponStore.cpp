// The weapon store on the hub. The store button's place is complete; filling the panel is
// minimal for now: the weapon-store feature fills it in later.
#include "core/GUIControls.h"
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
