// The hub's weapon buttons: raising and lowering the weapon, and the next owned weapon.
#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "core/GUIControls.h"
#include "missions/GunStoreScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/MotorScript.h"

namespace {
GunIK* PlayerGun(const platform::Ref<platform::SceneObject>& player) {
    return player ? player->GetComponent<GunIK>() : nullptr;
}
}  // namespace

// Only raises the SetAim request; GunIK's AimToggleStep does the actual raising or lowering in its
// own Update and then clears it. Until that step runs, IsAiming still holds the state being left,
// and the rest of this method relies on that.
void GUIControls::OnAimButtonClick() {
    const bool swimming = PlayerC && PlayerC->Swimming;
    const bool onGround = !PlayerAnimator || PlayerAnimator->GetBool("OnGround");
    if (platform::Time::timeScale() > 0 && !GunStoreScript::TargetEntered && !GunIK::Reloading && !swimming &&
        !EnterCar && onGround && !EnterMotor) {
        GunIK::SetAim = true;
        GunIK::SetCarIK = false;
        if (WieldAudio) {
            // IsAiming is the state before the toggle, so Wield1 plays when the weapon goes up and
            // Wield2 when it comes down.
            const platform::AudioClipPtr& clip = GunIK::IsAiming ? Wield2 : Wield1;
            if (clip) WieldAudio->PlayOneShot(clip);
        }
        // No jumping while aiming.
        if (JumpButton) JumpButton->SetEnabled(GunIK::IsAiming);
    }
    // Cleared even when the click is refused, so a fire press still held does not carry on into
    // the new aiming state.
    GunIK::GunButtonClicked = false;
}

void GUIControls::OnWeaponButtonClick() {
    const bool swimming = PlayerC && PlayerC->Swimming;
    bool riding = false;
    if (CurrentPlayer)
        if (auto* m = CurrentPlayer->GetComponent<MotorScript>()) riding = m->PlayerMotor;
    if (!GunIK::Reloading && !GunStoreScript::TargetEntered && !RifleScript::IsAiming && !swimming && !EnterMotor &&
        !riding) {
        GunIK* gun = PlayerGun(Player);
        platform::SceneObject* box = scene().Find("WeaponBox");
        std::vector<platform::Image*> images;
        // The list position of each remaining icon has to equal the weapon index, so the icons
        // must sit under the box in weapon order. Skipping the frame and the arrow keeps them from
        // shifting the count.
        if (box)
            for (platform::Image* img : box->GetComponentsInChildren<platform::Image>(true)) {
                const std::string& n = img->gameObject().name();
                if (n == "WeaponBox" || n == "Arrow") continue;
                img->SetEnabled(false);
                images.push_back(img);
            }
        if (gun) {
            // OnWeaponClick changes GunInt, so the icon and the rifle script are chosen after it.
            gun->OnWeaponClick();
            if (GunIK::GunInt >= 0 && GunIK::GunInt < static_cast<int>(images.size()))
                images[static_cast<size_t>(GunIK::GunInt)]->SetEnabled(true);
            if (Player)
                if (auto* scope = Player->GetComponent<RifleScript>()) scope->SetEnabled(weapons::IsRifle(GunIK::GunInt));
        }
    }
    PlayClick();
}
