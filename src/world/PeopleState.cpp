/*
 * Reports on the people in the scene by looking at which behaviours an object carries and reading
 * their fields, without changing them. Kind turns the components and flags into one word, Describe
 * copies the fields of one person into a state node, and CountPeople totals the whole scene. Kind
 * and CountPeople apply their own separate tests, so a new sort of person may need a change in
 * both.
 */
#include "world/PeopleState.h"

#include "combat/CharacterWeapon.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/StateNode.h"
#include "world/CharacterAnimation.h"
#include "world/CharacterScript.h"
#include "world/GangMemberScript.h"
#include "world/NPCAnimator.h"

namespace people {

// The first match wins, so the order of the tests matters: a CharacterAnimation makes a pedestrian
// whatever else the object carries.
std::string Kind(const platform::SceneObject& o) {
    if (o.GetComponent<CharacterAnimation>()) return "pedestrian";
    if (o.GetComponent<GangMemberScript>()) return "gang";
    if (auto* c = o.GetComponent<CharacterScript>()) {
        // Tested before NPC because NPCScript sets NPC on police drivers too once they are out;
        // they would otherwise be reported as drivers.
        if (c->Police) return "police";
        if (c->Gangster) return "gang";
        if (c->NPC) {
            const auto* hands = o.GetComponent<NPCAnimator>();
            return hands && hands->Motor ? "rider" : "driver";
        }
        return "enemy";
    }
    return {};
}

// Each block writes its child node only when the component is present, so one person can fill
// several nodes and an object with none of them adds nothing.
void Describe(const platform::SceneObject& o, platform::StateNode& out) {
    if (auto* a = o.GetComponent<CharacterAnimation>()) {
        platform::StateNode& s = out.Child("CharacterAnimation");
        s.Set("PedestrianHit", a->PedestrianHit);
        s.Set("IsKilled", a->IsKilled);
        s.Set("StartHitTimer", a->StartHitTimer);
        s.Set("HitTimer", a->HitTimer);
        s.Set("MovingForce", a->MovingForce);
        s.Set("SetDistance", a->SetDistance);
        s.Set("CurrentWaypoint", a->CurrentWaypoint);
        s.Set("Waypoints", static_cast<int>(a->Waypoints.size()));
        s.Set("Dist", a->Dist);
        s.Set("Speed", a->Speed);
        // The death request also at the top, under its own name.
        out.Set("PedestrianHit", a->PedestrianHit);
    }
    if (auto* c = o.GetComponent<CharacterScript>()) {
        platform::StateNode& s = out.Child("CharacterScript");
        s.Set("enabled", c->enabled());
        s.Set("CharacterTotals", c->CharacterTotals);
        s.Set("EnemyKilled", c->EnemyKilled);
        s.Set("Gangster", c->Gangster);
        s.Set("NPC", c->NPC);
        s.Set("Police", c->Police);
        s.Set("DestroyPolice", c->DestroyPolice);
    }
    if (auto* w = o.GetComponent<CharacterWeapon>()) {
        platform::StateNode& s = out.Child("CharacterWeapon");
        s.Set("enabled", w->enabled());
        s.Set("Killed", w->Killed);
        s.Set("IsAiming", w->IsAiming);
        s.Set("WeaponInt", w->WeaponInt);
        s.Set("PlayerDistance", w->PlayerDistance);
        s.Set("TotalBullets", w->TotalBullets);
        s.Set("FireWeaponTimer", w->FireWeaponTimer);
        s.Set("ReloadTimer", w->ReloadTimer);
    }
    if (auto* g = o.GetComponent<GangMemberScript>()) {
        platform::StateNode& s = out.Child("GangMemberScript");
        s.Set("Totals", g->Totals);
        s.Set("Killed", g->Killed);
        s.Set("Mission", g->Mission);
    }
}

float WalkSpeed(const platform::SceneObject& o) {
    const auto* a = o.GetComponent<CharacterAnimation>();
    return a ? a->Speed : 0.0f;
}

// Three living people with an enabled CharacterScript, one of them Police, give police 1 and
// enemies 2. Gang members enter the count through their CharacterScript, not their
// GangMemberScript.
void CountPeople(const platform::Scene& scene, platform::StateNode& counts) {
    int pedestrians = 0, police = 0, enemies = 0;
    // A pedestrian drops out of the count as soon as StartHitTimer is set, even while the object
    // still exists.
    for (CharacterAnimation* a : scene.FindObjectsOfType<CharacterAnimation>())
        if (!a->StartHitTimer) ++pedestrians;
    for (CharacterScript* c : scene.FindObjectsOfType<CharacterScript>()) {
        if (c->EnemyKilled || !c->enabled()) continue;  // the dead, and drivers still in their seats
        if (c->Police) ++police;
        else ++enemies;
    }
    counts.Set("pedestrians", pedestrians);
    counts.Set("police", police);
    counts.Set("enemies", enemies);
}

}  // namespace people
