#pragma once

#include "core/Statics.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define GARAGESCRIPT_STATICS(X)                                                           \
    X(platform::Vector3, GarageEnterPointV3, platform::Vector3{}) /* where the hall starts */ \
    X(float, GarageTextTime, 1.5f) /* seconds the car hint still shows */                \
    X(bool, EnteredGarage, false)                                                         \
    X(bool, ShowGarageText, false)

// On the garage's entrance volume: lets the player in on foot (the hall's cars shown, the player
// put inside); a car driven in only gets the hint to get out first.
class GarageScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(GarageScript, GARAGESCRIPT_STATICS)

    static constexpr float kTextTime = 1.5f;  // seconds

    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::SceneObject> GarageCars;
    platform::Ref<platform::Transform> GarageEnterPoint;
    platform::Ref<platform::Text> GarageText;

    // A collider with `tag` came in.
    void OnEnterVolume(const std::string& tag);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
