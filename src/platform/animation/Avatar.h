#pragma once

#include <string>
#include <string_view>

namespace platform {

// Marks a rig as humanoid. There is no skeleton data: the renderer poses its simple rigs from
// the animator's state and goals, so the avatar only has to exist and be handed between animators.
struct Avatar {
    std::string name;
};

// Goals the humanoid IK can pull a limb towards.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

enum class HumanBodyBones {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    UpperChest
};

// The object name a rig uses for the bone ("RightHand").
std::string_view HumanBodyBoneName(HumanBodyBones bone);

}  // namespace platform
