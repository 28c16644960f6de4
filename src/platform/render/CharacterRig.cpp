#include "platform/render/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
bool Listed(const std::vector<std::string>& list, const AnimatorStateInfo& info) {
    for (auto& n : list)
        if (info.IsName(n)) return true;
    return false;
}

struct Frame {
    Vector3 pos;
    Quaternion rot;
    Frame Child(const Vector3& localOffset, const Quaternion& localRot) const {
        return {pos + rot * localOffset, rot * localRot};
    }
};

Quaternion Pitch(float deg) { return Quaternion::Euler(deg, 0, 0); }

// Two-bone reach: the upper arm from the shoulder and the forearm from the elbow so that the
// hand ends at `goal` (or as near as the arm's length allows), the elbow bending down and out.
void ReachFor(Frame& shoulder, Frame& elbow, const Vector3& goal, float a, float b, float side) {
    Vector3 toGoal = goal - shoulder.pos;
    float d = toGoal.magnitude();
    if (d < 1e-4f) return;
    const Vector3 dir = toGoal / d;
    d = std::clamp(d, std::fabs(a - b) + 1e-3f, a + b - 1e-3f);
    const float cosA = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(1 - cosA * cosA);
    Vector3 pole = Vector3(side > 0 ? 0.4f : -0.4f, -1, 0);
    pole = pole - dir * Vector3::Dot(pole, dir);
    if (pole.sqrMagnitude() < 1e-6f) pole = Vector3(0, 0, -1);
    pole = pole.normalized();
    const Vector3 elbowPos = shoulder.pos + (dir * cosA + pole * sinA) * a;
    const Vector3 handPos = shoulder.pos + dir * d;
    shoulder.rot = Quaternion::FromToRotation(Vector3::down(), (elbowPos - shoulder.pos).normalized());
    elbow.pos = elbowPos;
    elbow.rot = Quaternion::FromToRotation(Vector3::down(), (handPos - elbowPos).normalized());
}
}  // namespace

Animator* CharacterRig::FindAnimator() const {
    if (auto* a = GetComponentInParent<Animator>()) return a;
    return GetComponentInChildren<Animator>(false);
}

CharacterRig::Drive CharacterRig::ReadDrive() const {
    Drive d;
    Animator* a = FindAnimator();
    if (a && a->runtimeAnimatorController()) {
        if (a->isActiveAndEnabled()) return ReadLiveDrive(*a, true);
        // Switched off after it played: the bones stay where it left them. Its hand goals are
        // points in the world the figure may since have moved away from: the hands rest.
        if (a->hasStepped() && a->gameObject().activeInHierarchy()) return ReadLiveDrive(*a, false);
    }
    if (clipWalk > 0)
        if (auto* clips = GetComponentInParent<LegacyAnimation>(); clips && clips->isActiveAndEnabled())
            for (int i = 0; i < clips->GetClipCount(); ++i)
                if (const AnimationState* st = clips->StateAt(i); st && st->enabled) {
                    d.walk = Mathf::Clamp01(clipWalk);
                    d.phase = st->normalizedTime() * stridesPerCycle;
                    break;
                }
    return d;
}

CharacterRig::Drive CharacterRig::ReadLiveDrive(const Animator& anim, bool goals) const {
    Drive d;
    const Animator* a = &anim;
    const AnimatorController& c = *a->runtimeAnimatorController();
    // Only parameters the controller has: the animator warns about unknown names.
    if (!walkParameter.empty() && c.ParameterIndex(walkParameter) >= 0)
        d.walk = Mathf::Clamp01(std::fabs(a->GetFloat(walkParameter)));
    if (!aimParameter.empty() && c.ParameterIndex(aimParameter) >= 0) d.aiming = a->GetBool(aimParameter);
    // Hands the animation pass holds at goals (a door handle, handlebars).
    const AvatarIKGoal hands[2] = {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand};
    for (int i = 0; i < 2 && goals; ++i)
        if (a->GetIKPositionWeight(hands[i]) > 0.5f) {
            d.reach[i] = true;
            d.reachTo[i] = transform().InverseTransformPoint(a->GetIKPosition(hands[i]));
        }
    if (a->layerCount() == 0) return d;
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    d.phase = info.normalizedTime * stridesPerCycle;
    if (Listed(lyingStates, info)) {
        d.posture = Posture::Lie;
        d.fall = Mathf::Clamp01(info.normalizedTime);
    } else if (Listed(sittingStates, info)) {
        d.posture = Posture::Sit;
    } else if (Listed(airborneStates, info)) {
        d.posture = Posture::Airborne;
    } else if (Listed(crouchStates, info)) {
        d.posture = Posture::Crouch;
    }
    return d;
}

std::vector<CharacterRig::Part> CharacterRig::Pose(const Drive& d) const {
    // Proportions of an adult figure as fractions of its height.
    const float h = std::max(0.1f, height), w = std::max(0.3f, build);
    const float thighLen = 0.245f * h, shinLen = 0.225f * h, footH = 0.04f * h;
    const float torsoLen = 0.30f * h, headSize = 0.13f * h;
    const float upperArmLen = 0.17f * h, foreArmLen = 0.16f * h;
    const float hipHalf = 0.055f * h * w, shoulderHalf = 0.12f * h * w;
    const float limb = 0.07f * h * w;

    const float phase = 2 * Mathf::PI * (d.phase - std::floor(d.phase));
    const float s = std::sin(phase), walk = d.walk;

    // Joint angles in degrees about x; negative swings forward (+z).
    float thigh[2], knee[2], arm[2], elbow[2], lean = 0;
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? 1.0f : -1.0f;  // left leg leads when s > 0
        thigh[i] = -side * walk * 35 * s;
        knee[i] = walk * 55 * std::max(0.0f, side * std::sin(phase + 1.2f));
        arm[i] = side * walk * 30 * s;
        elbow[i] = -10 - walk * 25;
    }
    lean = walk * 8;
    switch (d.posture) {
        case Posture::Crouch:
            for (int i = 0; i < 2; ++i) {
                thigh[i] = -75 + thigh[i] * 0.4f;
                knee[i] = 105;
            }
            lean = 25;
            break;
        case Posture::Airborne:
            thigh[0] = -45;
            thigh[1] = -15;
            knee[0] = 70;
            knee[1] = 40;
            arm[0] = arm[1] = -25;
            break;
        case Posture::Sit:
            for (int i = 0; i < 2; ++i) {
                thigh[i] = -88;
                knee[i] = 85;
                arm[i] = -40;
                elbow[i] = -35;
            }
            lean = -5;
            break;
        default:
            break;
    }
    if (d.aiming) {
        arm[1] = -85;  // right arm straight at the target
        elbow[1] = 0;
        arm[0] = -75;
        elbow[0] = -25;
    }

    // Legs hang from the pelvis; find how low the lower foot reaches, so that it stands on y = 0.
    float lowest = 0;
    for (int i = 0; i < 2; ++i) {
        Frame hip{{0, 0, 0}, Pitch(thigh[i])};
        Frame kneeF = hip.Child({0, -thighLen, 0}, Pitch(knee[i]));
        Vector3 ankle = kneeF.pos + kneeF.rot * Vector3(0, -shinLen, 0);
        lowest = std::min(lowest, ankle.y - footH);
    }
    float bob = d.posture == Posture::Stand ? walk * 0.02f * h * std::fabs(std::cos(phase)) : 0;
    Frame pelvis{Vector3(0, -lowest + bob, 0) + offset, Quaternion::identity()};

    std::vector<Part> parts;
    auto box = [&](const char* name, const Frame& joint, float len, float thick, float depth, Color c) {
        parts.push_back({name, joint.pos + joint.rot * Vector3(0, -len * 0.5f, 0), joint.rot, {thick, len, depth}, c});
    };
    parts.push_back({"Hips", pelvis.pos + Vector3(0, 0.02f * h, 0), pelvis.rot, {2 * hipHalf + limb, 0.08f * h, 0.11f * h * w},
                     trouserColor});
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -hipHalf : hipHalf;
        Frame hip = pelvis.Child({x, 0, 0}, Pitch(thigh[i]));
        box(i == 0 ? "LeftUpperLeg" : "RightUpperLeg", hip, thighLen, limb * 1.1f, limb * 1.1f, trouserColor);
        Frame kneeF = hip.Child({0, -thighLen, 0}, Pitch(knee[i]));
        box(i == 0 ? "LeftLowerLeg" : "RightLowerLeg", kneeF, shinLen, limb, limb, trouserColor);
        Frame ankle = kneeF.Child({0, -shinLen, 0}, Pitch(-(thigh[i] + knee[i]) * 0.7f));
        parts.push_back({i == 0 ? "LeftFoot" : "RightFoot", ankle.pos + ankle.rot * Vector3(0, -footH * 0.5f, 0.035f * h),
                         ankle.rot, {limb, footH, 0.14f * h}, shoeColor});
    }
    Frame chest = pelvis.Child({0, 0.04f * h, 0}, Pitch(lean));
    parts.push_back({"Chest", chest.pos + chest.rot * Vector3(0, torsoLen * 0.5f, 0), chest.rot,
                     {2 * shoulderHalf, torsoLen, 0.13f * h * w}, shirtColor});
    Frame neck = chest.Child({0, torsoLen, 0}, Quaternion::identity());
    parts.push_back({"Head", neck.pos + neck.rot * Vector3(0, 0.02f * h + headSize * 0.5f, 0), neck.rot,
                     {headSize * 0.85f, headSize, headSize * 0.95f}, skinColor});
    parts.push_back({"Hair", neck.pos + neck.rot * Vector3(0, 0.02f * h + headSize * 0.92f, -0.01f * h), neck.rot,
                     {headSize * 0.9f, headSize * 0.22f, headSize}, hairColor});
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -(shoulderHalf + limb * 0.5f) : (shoulderHalf + limb * 0.5f);
        Frame shoulder = chest.Child({x, torsoLen - 0.02f * h, 0}, Pitch(arm[i]));
        Frame elbowF = shoulder.Child({0, -upperArmLen, 0}, Pitch(elbow[i]));
        // A hand held at a goal (a weapon's grip, a door handle): the elbow bends so that the
        // hand ends there, or the arm points straight at it when it is out of reach.
        if (d.reach[i] && d.posture != Posture::Lie) ReachFor(shoulder, elbowF, d.reachTo[i], upperArmLen, foreArmLen, x);
        box(i == 0 ? "LeftUpperArm" : "RightUpperArm", shoulder, upperArmLen, limb * 0.9f, limb * 0.9f, shirtColor);
        box(i == 0 ? "LeftLowerArm" : "RightLowerArm", elbowF, foreArmLen, limb * 0.8f, limb * 0.8f, skinColor);
    }

    if (d.posture == Posture::Lie && d.fall > 0) {
        // Tip over backwards about the heels; the body ends lying on its back just above y = 0.
        float angle = -90 * d.fall;
        Quaternion tip = Pitch(angle);
        Vector3 pivot(0, 0, -0.05f * h);
        float lift = 0.07f * h * w * d.fall;
        for (auto& p : parts) {
            p.position = pivot + tip * (p.position - pivot) + Vector3(0, lift, 0);
            p.rotation = tip * p.rotation;
        }
    }
    return parts;
}

void CharacterRig::OnEnable() { scene().System<RenderWorld>().Add(this); }
void CharacterRig::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace platform
