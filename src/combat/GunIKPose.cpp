// The animation pass: hands on the selected weapon, the head toward the aim point while
// aiming, and the weapon in the reloading hand during a reload.
#include "combat/GunIK.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

using platform::AvatarIKGoal;

void GunIK::OnAnimatorIK(int layer) {
    (void)layer;
    // Without an animator or with ikActive off, the goals keep whatever was last set.
    if (!ikActive || !animator) return;
    // 1.
    if (IsAiming && lookObj) {
        animator->SetLookAtWeight(1);
        animator->SetLookAtPosition(lookObj->position());
    }
    // 2.
    auto weights = [&](AvatarIKGoal g, float w) {
        animator->SetIKPositionWeight(g, w);
        animator->SetIKRotationWeight(g, w);
    };
    // With PlayerShot set, weight 0 hands the arms and the head back to the animation, even the
    // look-at raised just above.
    if (PlayerShot) {
        weights(AvatarIKGoal::RightHand, 0);
        weights(AvatarIKGoal::LeftHand, 0);
        animator->SetLookAtWeight(0);
        return;
    }
    const size_t i = static_cast<size_t>(GunInt);
    // A negative GunInt becomes a huge size_t and also stops here. LeftTargets and kReloadPose are
    // read with the same i unchecked, so they need at least as many entries as RightTargets.
    if (i >= RightTargets.size()) return;
    if (!Reloading) {
        auto place = [&](AvatarIKGoal g, const Ref<platform::Transform>& t) {
            if (!t) return;
            weights(g, 1);
            animator->SetIKPosition(g, t->position());
            animator->SetIKRotation(g, t->rotation());
        };
        place(AvatarIKGoal::RightHand, RightTargets[i]);
        // A one-handed weapon places the left hand even with SetCarIK set; any other leaves that
        // goal untouched then.
        if (weapons::OneHanded(GunInt) || !SetCarIK) place(AvatarIKGoal::LeftHand, LeftTargets[i]);
        return;
    }
    // 3.
    weights(AvatarIKGoal::RightHand, 0);
    weights(AvatarIKGoal::LeftHand, 0);
    if (platform::SceneObject* w = SelectedWeapon()) Pose(*w, ReloadGP.get(), weapons::kReloadPose[i]);
}
