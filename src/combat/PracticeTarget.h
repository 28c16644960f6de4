#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/services/StateRegistry.h"

// A practice board near the start: counts the bullet holes it shows (each stays 10 s) and the
// hits taken since the scene began, for the state dump.
class PracticeTarget : public platform::Behaviour {
public:
    int Holes = 0;      // bullet holes on the board now
    int TotalHits = 0;  // every new hole counts once

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::StateRegistry::Scoped stateReg_;
};
