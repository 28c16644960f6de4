/*
 * Poses a figure made of boxes and checks where the boxes end up. The first tests fill in a Drive
 * by hand, pass it to Pose and measure the resulting parts through Find and Span. The later ones
 * start a stage earlier: an animator controller plays states in a loaded scene, frames are
 * stepped, and ReadDrive has to turn the animator's state and parameters into the matching Drive.
 * The figure faces +z, which is what gives the signs in the position checks their meaning.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

using Posture = CharacterRig::Posture;

// The result refers into the caller's vector, which therefore has to outlive it. A missing name
// records a failure and yields an empty static part, so the test can go on to its other checks
// without a dangling reference.
const CharacterRig::Part& Find(const std::vector<CharacterRig::Part>& parts, const char* name) {
    for (auto& p : parts)
        if (std::strcmp(p.name, name) == 0) return p;
    static CharacterRig::Part none{"", {}, {}, {}, {}};
    ADD_FAILURE() << "no part " << name;
    return none;
}

// Lowest and highest point of the figure (box corners), metres.
std::pair<float, float> Span(const std::vector<CharacterRig::Part>& parts) {
    // Inverted start values let the first corner replace both; an empty list would come back as
    // (1e9, -1e9).
    float lo = 1e9f, hi = -1e9f;
    for (auto& p : parts)
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the signs on x, y and z: i = 5 is binary 101, which
            // gives +x, -y, +z. The corner is relative to the box centre, so it is rotated first
            // and shifted afterwards.
            Vector3 c((i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                      (i & 4 ? 0.5f : -0.5f) * p.size.z);
            float y = (p.position + p.rotation * c).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    return {lo, hi};
}

TEST(CharacterRigTest, PosturesStandOnTheGroundAtTheirHeights) {
    CharacterRig rig;
    rig.height = 1.8f;
    CharacterRig::Drive stand;
    auto [lo, hi] = Span(rig.Pose(stand));
    EXPECT_NEAR(lo, 0.0f, 0.02f) << "feet on the ground";
    EXPECT_NEAR(hi, 1.8f, 0.1f) << "as tall as set";

    CharacterRig::Drive crouch;
    crouch.posture = Posture::Crouch;
    auto [clo, chi] = Span(rig.Pose(crouch));
    EXPECT_NEAR(clo, 0.0f, 0.05f);
    EXPECT_LT(chi, 1.5f);

    CharacterRig::Drive lying;
    lying.posture = Posture::Lie;
    lying.fall = 1;
    auto parts = rig.Pose(lying);
    auto [llo, lhi] = Span(parts);
    EXPECT_GT(llo, -0.05f) << "not through the floor";
    EXPECT_LT(lhi, 0.5f) << "flat on the ground";
    // With the figure facing +z, a head more than a metre towards -z means it lies on its back,
    // not its face.
    EXPECT_LT(Find(parts, "Head").position.z, -1.0f) << "fell over backwards";
}

TEST(CharacterRigTest, WalkingSwingsTheLegsApartAndAimingRaisesTheArm) {
    CharacterRig rig;
    CharacterRig::Drive d;
    d.walk = 1;
    d.phase = 0.25f;  // the left leg at the front of its stride
    auto parts = rig.Pose(d);
    float left = Find(parts, "LeftFoot").position.z, right = Find(parts, "RightFoot").position.z;
    EXPECT_GT(left - right, 0.3f);
    // Half a cycle later the legs must have swapped places.
    d.phase = 0.75f;
    parts = rig.Pose(d);
    EXPECT_GT(Find(parts, "RightFoot").position.z - Find(parts, "LeftFoot").position.z, 0.3f);
    // The phase stays at 0.75, a full stride a moment ago, so level feet show that walk alone
    // takes the swing away.
    d.walk = 0;
    parts = rig.Pose(d);
    EXPECT_NEAR(Find(parts, "RightFoot").position.z, Find(parts, "LeftFoot").position.z, 1e-4f) << "standing still";

    CharacterRig::Drive aim;
    aim.aiming = true;
    parts = rig.Pose(aim);
    const auto& hand = Find(parts, "RightLowerArm");
    EXPECT_GT(hand.position.z, 0.4f) << "the gun arm points forward";
    EXPECT_GT(hand.position.y, 1.2f);
}

TEST(CharacterRigTest, AHandHeldAtAGoalPointsItsArmThere) {
    CharacterRig rig;
    CharacterRig::Drive d;
    d.reach[0] = true;
    d.reachTo[0] = {-0.9f, 1.1f, 0.4f};  // out to the left and ahead, below the shoulder
    auto parts = rig.Pose(d);
    const auto& upper = Find(parts, "LeftUpperArm");
    const auto& lower = Find(parts, "LeftLowerArm");
    // Both boxes lie on the line from the shoulder to the goal.
    const Vector3 along = (lower.position - upper.position).normalized();
    // Measured from the centre of the upper box, not from the shoulder; for a straight arm both
    // lie on the same line. A dot product above 0.99 leaves room for about 8 degrees of error.
    const Vector3 toGoal = (d.reachTo[0] - upper.position).normalized();
    EXPECT_GT(Vector3::Dot(along, toGoal), 0.99f);
    EXPECT_LT(lower.position.x, -0.4f);
    EXPECT_GT(lower.position.z, 0.1f);
    // The other arm keeps its pose.
    CharacterRig::Drive rest;
    // The temporary result of Pose lives until the end of this statement, long enough for Find's
    // reference to be read.
    EXPECT_NEAR(Find(rig.Pose(rest), "RightLowerArm").position.z, Find(parts, "RightLowerArm").position.z, 1e-4f);
}

class CharacterRigAnimatorTest : public testing_support::SceneFixture {};

TEST_F(CharacterRigAnimatorTest, ReadsStateAndWalkParameterFromTheAnimator) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("Forward").AddBool("Crouch").AddBool("Dead");
    auto& layer = controller->AddLayer("Base Layer");
    AnimatorController::State grounded;
    grounded.name = "Grounded";
    grounded.loop = true;
    layer.AddState(grounded);
    AnimatorController::State crouching;
    crouching.name = "Crouching";
    crouching.loop = true;
    layer.AddState(crouching);
    AnimatorController::State killed;
    killed.name = "Killed";
    layer.AddState(killed);
    // Zero durations switch states without a blend, so two frames are enough before each posture
    // check below.
    layer.AddTransition("Grounded", "Crouching").If("Crouch").Duration(0);
    layer.AddAnyStateTransition("Killed").If("Dead").Duration(0);
    Load([&](Scene& s) {
        SceneObject& o = s.CreateObject("Person");
        o.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        CharacterRig* rig = o.AddComponent<CharacterRig>();
        rig->crouchStates = {"Crouching"};
        rig->lyingStates = {"Killed"};
    });
    SceneObject& person = *scene().Find("Person");
    Animator& anim = *person.GetComponent<Animator>();
    CharacterRig& rig = *person.GetComponent<CharacterRig>();
    EXPECT_EQ(scene().FindSystem<RenderWorld>()->rigs().size(), 1u);

    // The rig's walkParameter is left at its default here, so the check on walk also pins that
    // default to "Forward".
    anim.SetFloat("Forward", 0.8f);
    Frames(10);
    CharacterRig::Drive d = rig.ReadDrive();
    EXPECT_EQ(d.posture, Posture::Stand);
    EXPECT_NEAR(d.walk, 0.8f, 1e-4f);
    EXPECT_GT(d.phase, 0.1f) << "the stride follows the state's time";

    anim.SetBool("Crouch", true);
    Frames(2);
    EXPECT_EQ(rig.ReadDrive().posture, Posture::Crouch);
    // Crouch is still true, so the figure goes down from the Crouching state; that path exists
    // only through the any-state transition.
    anim.SetBool("Dead", true);
    Frames(2);
    d = rig.ReadDrive();
    EXPECT_EQ(d.posture, Posture::Lie);
    Frames(120);
    // Killed, unlike the other two states, is not set to loop. The 120 frames give it time to play
    // out, after which fall has to hold at 1 and not start over.
    EXPECT_FLOAT_EQ(rig.ReadDrive().fall, 1.0f) << "stays down";

    // A rig naming a parameter the controller lacks reads no walk (and no warning spam).
    rig.walkParameter = "Speed";
    // Forward still holds 0.8, so a zero shows that the rig does not fall back to another
    // parameter.
    EXPECT_EQ(rig.ReadDrive().walk, 0.0f);
}

// ReadDrive must keep the last posture while the animator is disabled, and let go of it once the
// animator starts afresh.
TEST_F(CharacterRigAnimatorTest, AnAnimatorSwitchedOffLeavesTheFigureFrozenInItsLastPose) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("Forward").AddBool("Sit");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Grounded", 1.0f, true);
    layer.AddState("Seated", 1.0f, true);
    layer.AddTransition("Grounded", "Seated").If("Sit").Duration(0);
    Load([&](Scene& s) {
        SceneObject& o = s.CreateObject("Rider");
        o.AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        o.AddComponent<CharacterRig>()->sittingStates = {"Seated"};
    });
    Animator& rider = *scene().Find("Rider")->GetComponent<Animator>();
    CharacterRig& riderRig = *scene().Find("Rider")->GetComponent<CharacterRig>();
    rider.SetBool("Sit", true);
    Frames(3);
    ASSERT_EQ(riderRig.ReadDrive().posture, Posture::Sit);
    rider.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(riderRig.ReadDrive().posture, Posture::Sit) << "stood up when its animator stopped";
    rider.SetEnabled(true);  // back to the controller's defaults
    Frames(2);
    // No transition leads from Seated back to Grounded, so standing again proves that enabling
    // restarted the state machine. Sit must have been reset too, or the figure would have sat down
    // again within these two frames.
    EXPECT_EQ(riderRig.ReadDrive().posture, Posture::Stand);
    // One whose animator was off before it ever posed the figure stands (or walks its clip).
    Load([&](Scene& s) {
        SceneObject& o = s.CreateObject("Walker");
        Animator* a = o.AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        a->SetEnabled(false);
        o.AddComponent<CharacterRig>()->sittingStates = {"Seated"};
    });
    // The animator was disabled while the scene was being built, so there is no earlier pose to
    // hold on to.
    Frames(2);
    EXPECT_EQ(scene().Find("Walker")->GetComponent<CharacterRig>()->ReadDrive().posture, Posture::Stand);
}

}  // namespace
