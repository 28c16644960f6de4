#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {
class Collider;
}

// The gun store's counter marker: the player walking onto it on foot opens the weapon store.
class StoreCounter : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};
