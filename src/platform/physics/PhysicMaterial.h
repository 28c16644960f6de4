#pragma once

#include <memory>
#include <string>

namespace platform {

// How two touching colliders combine a value. When the two sides ask for different modes,
// the later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Surface properties of a collider. Shared by reference: colliders that hold the same
// material compare equal through the shared_ptr, and changes show on the next contact.
class PhysicMaterial {
  public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string n) : name(std::move(n)) {}

    std::string name;
    // The contact solver has one Coulomb coefficient and uses dynamicFriction;
    // staticFriction is kept so that content can state it.
    float dynamicFriction = 0.6f;  // [0, 1+]
    float staticFriction = 0.6f;   // [0, 1+]
    float bounciness = 0.0f;       // [0, 1]
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

}  // namespace platform
