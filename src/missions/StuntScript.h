#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace platform {
class Collider;
}

// On a stunt volume named "+100", "+200" or "+300" (past a ramp's lip): pays that bonus when
// the player, the player's car or a mission car passes through. The hub shows and pays it.
class StuntScript : public platform::Behaviour {
public:
    // The bonus a volume of this name pays: 100, 200, 300, or 0 for any other name.
    static int Bonus(const std::string& volume);
    // Asks the hub to show and pay `reward`. While a bonus is on show (its two seconds) a
    // second one changes nothing: neither the coins nor the shown amount.
    static void PayStunt(int reward);

    void OnTriggerEnter(platform::Collider& other) override;
};
