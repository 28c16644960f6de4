#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Animator;

// Draws its object as a person made of boxes, posed from the Animator on the object (or its
// parents or children): the current state picks the posture, its normalised time the phase of
// the stride, and the float parameter named by walkParameter (0 stand .. 1 run) how far the
// limbs swing. State names come from the content's lists, so the engine knows none of them.
// Without an animator the rig stands still; an animator switched off after it has posed the
// figure leaves it frozen in that pose, hands included, until it runs again.
class CharacterRig : public Component {
public:
    float height = 1.8f;  // metres, feet at the object's origin
    float build = 1.0f;   // width factor (0.8 slim .. 1.3 heavy)
    Vector3 offset;       // local shift of the whole figure
    Color skinColor{0.87f, 0.70f, 0.56f, 1};
    Color hairColor{0.20f, 0.14f, 0.10f, 1};
    Color shirtColor{0.25f, 0.40f, 0.70f, 1};
    Color trouserColor{0.18f, 0.18f, 0.22f, 1};
    Color shoeColor{0.10f, 0.10f, 0.10f, 1};

    std::string walkParameter = "Forward";
    // Bool parameter that raises the arms as if holding a gun; empty: none.
    std::string aimParameter;
    // Strides per cycle of the state's normalised time.
    float stridesPerCycle = 1.0f;
    std::vector<std::string> crouchStates;
    std::vector<std::string> airborneStates;
    std::vector<std::string> sittingStates;
    // Falls over backwards during the first cycle of these and stays down.
    std::vector<std::string> lyingStates;
    // While no animator is live, a playing clip of a LegacyAnimation on the object (or its
    // parents) swings the limbs this far (0 stand .. 1 run); 0 leaves the figure standing.
    float clipWalk = 0;

    enum class Posture { Stand, Crouch, Airborne, Sit, Lie };
    // What drives the pose this frame.
    struct Drive {
        Posture posture = Posture::Stand;
        float phase = 0;  // stride cycles (fractional part used)
        float walk = 0;   // 0..1
        bool aiming = false;
        float fall = 0;   // 0 upright .. 1 lying (Lie only)
        // A hand held at an IK goal: the arm points straight at it (index 0 left, 1 right),
        // the goal in the rig's own space.
        bool reach[2] = {false, false};
        Vector3 reachTo[2];
    };
    // One box of the figure, in the object's local space; size is the box's edge lengths.
    struct Part {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 size;
        Color color;
    };

    Drive ReadDrive() const;
    std::vector<Part> Pose() const { return Pose(ReadDrive()); }
    std::vector<Part> Pose(const Drive& drive) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Animator* FindAnimator() const;
    // What the animator's state and goals pose, live or as it left them.
    Drive ReadLiveDrive(const Animator& a, bool goals) const;
};

}  // namespace platform
