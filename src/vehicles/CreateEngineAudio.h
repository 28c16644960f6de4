#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class CarScript;

// Scene set-up tool: gives every listed car that lacks one an idle engine sound, a copy of the
// `AudioSource` template named "CarEngineAudio" at the car's origin.
class CreateEngineAudio : public platform::Behaviour {
public:
    std::string AudioSource;  // the engine sound template
    std::vector<platform::Ref<CarScript>> cars;
    bool CreateAudio = false;

    void Update() override;
};
