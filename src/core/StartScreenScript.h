#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RawImage;
}

// On an object of both loader scenes: the first loader hands on to the second, the second
// loads the game scene and turns a spinner while that takes long.
class StartScreenScript : public platform::Behaviour {
public:
    platform::Ref<platform::RawImage> Image;  // the spinner
    float Rotation = 0;       // spinner angle, degrees
    bool StartScreen = false;  // this instance loads the game scene
    float ShowTimer = 0;       // real seconds since that load began

    static constexpr const char* FirstLoader = "StartScreen 1";
    static constexpr const char* SecondLoader = "StartScreen";
    static constexpr const char* GameScene = "FreeRoam 11";

    void Start() override;
    void Update() override;
};
