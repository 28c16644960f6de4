/*
 * Recounts the bullet holes two levels below the board on each update, adds any rise to a running
 * total and reports both while enabled.
 */
#include "combat/PracticeTarget.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void PracticeTarget::Update() {
    int holes = 0;
    for (platform::Transform* part : transform().children())
        for (platform::Transform* c : part->children())
            if (c->gameObject().name() == "BulletHit(Clone)" && !c->gameObject().destroyPending()) ++holes;
    // Going from 3 holes to 5 adds 2; holes that disappear lower Holes but not the total.
    if (holes > Holes) TotalHits += holes - Holes;
    Holes = holes;
}

void PracticeTarget::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("PracticeTargets", [this](platform::StateNode& all) {
        platform::StateNode& s = all.Child(gameObject().name());
        s.Set("Holes", Holes);
        s.Set("TotalHits", TotalHits);
        s.Set("position", transform().position());
    });
}

void PracticeTarget::OnDisable() { stateReg_.Reset(); }
