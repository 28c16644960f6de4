/*
 * Each late update squares the figure with its parent and moves its height towards one of two
 * levels.
 */
#include "content/templates/PlayerFigure.h"

#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace content {

void PlayerFigure::LateUpdate() {
    platform::Transform& t = transform();
    t.SetLocalRotation(platform::Quaternion::identity());
    auto* animator = gameObject().GetComponentInParent<platform::Animator>();
    const bool swimming = animator && animator->runtimeAnimatorController() &&
                          animator->GetCurrentAnimatorStateInfo(0).IsName("Swimming");
    platform::Vector3 p = t.localPosition();
    // With the default values the swimming target is 0.95 - 1.3 = -0.35 m, and the 1.3 m between
    // the two levels takes about a third of a second.
    p.y = platform::Mathf::MoveTowards(p.y, swimming ? hipHeight - swimDepth : hipHeight,
                                       rate * platform::Time::deltaTime());
    t.SetLocalPosition(p);
}

}  // namespace content
