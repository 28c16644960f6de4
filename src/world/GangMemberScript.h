#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// A gang member of a rifle mission: health, its weapon, and the kill that the mission counts.
class GangMemberScript : public platform::Behaviour {
public:
    static constexpr int kHelicopterMission = 8;  // the member flies the gangster helicopter

    float Totals = 100;
    bool Killed = false;
    int WeaponInt = 1;  // 1, 2 or 3: which of Gun1, Gun2, Gun3 it holds
    platform::Ref<platform::SceneObject> Gun1, Gun2, Gun3;
    bool StartKilledTimer = false;
    float KilledTimer = 1;
    int Mission = 0;  // the rifle mission it belongs to

    void Start() override;
    void Update() override;

    void OnEnemyHit(float damage);
    void DropWeapon();
};
