/*
 * Checks the animation pass by the order and the effect of its callbacks within a frame. Small
 * behaviours write to a shared journal, move the body or set IK goals, and the tests compare the
 * journal, positions and weights with exact expectations. Actor builds the walking bodies on the
 * Walker controller, whose steady speed lets expected distances be worked out from the number of
 * frames and kDt.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

using namespace platform;
using animation_test::AnimationFixture;

namespace {

// Shared by all behaviours of a test, so entries from different objects appear in the order in
// which they ran. Tests clear it before the frames they want to look at alone.
std::vector<std::string> journal;

// Walks forward at 1 m/s; layers 0 and 2 have the IK pass, layer 1 does not.
std::shared_ptr<AnimatorController> Walker() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward", 1.0f);
    auto& base = c->AddLayer("Base Layer");
    base.ikPass = true;
    // Speed rises from 0 at Forward 0 to 1 at Forward 1, so the parameter's default of 1 gives the
    // full 1 m/s. The layer is finished before the next is added, so its reference is not used
    // after the list has grown.
    base.AddState("Walk", 1.0f, true).motion = RootMotion::Locomotion("Forward", {{0, 0}, {1, 1}});
    c->AddLayer("Arms", 1.0f).AddState("Rest");
    auto& aim = c->AddLayer("Aim", 1.0f);
    aim.ikPass = true;
    aim.AddState("Aim");
    return c;
}

// Records the callbacks of one frame in order.
class Recorder : public Behaviour {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    // This class must not override OnAnimatorMove: the Applied actor below depends on the pass
    // still moving its body.
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void OnAnimatorIK(int layer) override { journal.push_back(tag_ + ".IK" + std::to_string(layer)); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }

  private:
    std::string tag_;
};

// Takes over root motion: moves the body by half of what the animation asks.
class HalfMover : public Behaviour {
  public:
    void OnAnimatorMove() override {
        auto* a = GetComponent<Animator>();
        // Keeps the full step of the latest call, not the halved one. At 1 m/s and 0.02 s it is
        // 0.02 m, of which the body moves 0.01 m.
        seen = a->deltaPosition();
        journal.push_back(name() + ".Move");
        transform().SetPosition(transform().position() + seen * 0.5f);
    }
    Vector3 seen;
};

// Points the right hand at a target inside the IK pass.
class HandAimer : public Behaviour {
  public:
    void OnAnimatorIK(int layer) override {
        // Layer 2 has an IK pass as well, but the goals are set in the call for layer 0 only.
        // Clearing active lets a test stop setting them without removing the behaviour.
        if (!active || layer != 0) return;
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, {1.0f, 2.0f, 3.0f});
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 2.0f);  // clamped
        a->SetLookAtPosition({0.0f, 1.0f, 5.0f});
        a->SetLookAtWeight(1.0f);
    }
    bool active = true;
};

// Puts a walking animator with root motion on a new object; the caller adds its own behaviours
// afterwards. Passing false leaves the avatar empty, as the tests for rigs that are not humanoid
// need.
SceneObject& Actor(Scene& s, const std::string& name, bool humanoid = true) {
    SceneObject& o = s.CreateObject(name);
    auto* a = o.AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Walker());
    a->applyRootMotion = true;
    if (humanoid) a->avatar = std::make_shared<Avatar>(Avatar{"Rig"});
    return o;
}

}  // namespace

class AnimationPassTest : public AnimationFixture {
  protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        // The journal is a global and would otherwise still hold the previous test's entries.
        journal.clear();
    }
};

TEST_F(AnimationPassTest, CallbacksRunAfterUpdateAndBeforeLateUpdate) {
    Load([](Scene& s) {
        SceneObject& o = Actor(s, "A");
        o.AddComponent<Recorder>("A");
        o.AddComponent<HalfMover>();
    });
    Frames(1);
    // IK1 is missing because the Arms layer has no IK pass. HalfMover writes the object's name,
    // which here equals the recorder's tag.
    const std::vector<std::string> expected = {"A.Update", "A.Move", "A.IK0", "A.IK2", "A.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(AnimationPassTest, OverridingOnAnimatorMoveTakesOverRootMotion) {
    Load([](Scene& s) {
        Actor(s, "Taken").AddComponent<HalfMover>();
        Actor(s, "Applied").AddComponent<Recorder>("Applied");  // no override: the pass moves it
    });
    Frames(50);  // 1 s at 1 m/s
    auto* taken = scene().Find("Taken");
    EXPECT_NEAR(taken->transform().position().z, 0.5f, 1e-4f);
    // 50 frames of 0.02 m add up to 1 m; HalfMover takes half of it, yet the step it was offered
    // is the full 0.02 m.
    EXPECT_NEAR(taken->GetComponent<HalfMover>()->seen.z, 1.0f * kDt, 1e-5f);
    EXPECT_NEAR(scene().Find("Applied")->transform().position().z, 1.0f, 1e-4f);

    // Still called with root motion off; the pass never moves the body then.
    auto moves = [] { return std::count(journal.begin(), journal.end(), "Taken.Move"); };
    taken->GetComponent<Animator>()->applyRootMotion = false;
    journal.clear();
    Frames(1);
    EXPECT_EQ(moves(), 1);
    // The callback still received a step of 0.02 m and added half: 0.5 + 0.01. Any movement by the
    // pass itself would show up on top.
    EXPECT_NEAR(taken->transform().position().z, 0.51f, 1e-4f);

    // A disabled behaviour gets no call and takes nothing over.
    taken->GetComponent<Animator>()->applyRootMotion = true;
    taken->GetComponent<HalfMover>()->SetEnabled(false);
    journal.clear();
    Frames(1);
    EXPECT_EQ(moves(), 0);
    // With the override disabled the pass applies the whole step again: 0.51 + 0.02.
    EXPECT_NEAR(taken->transform().position().z, 0.53f, 1e-4f);
}

TEST_F(AnimationPassTest, AnimatorsRunInCreationOrderAndOnlyWhileLive) {
    Load([](Scene& s) {
        for (const char* n : {"First", "Second", "Third"}) Actor(s, n).AddComponent<HalfMover>();
    });
    auto* first = scene().Find("First")->GetComponent<Animator>();
    // Disabled before the first frame, so this animator has not run at all when the journal is
    // compared.
    first->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Second.Move", "Third.Move"}));

    first->SetEnabled(true);  // back in its creation slot, not at the end
    // Switches off the whole object, whereas First had only its animator component disabled; both
    // must drop out of the pass.
    scene().Find("Third")->SetActive(false);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Move", "Second.Move"}));
    // One half step, 0.01 m: the frame spent disabled is not made up for later.
    EXPECT_NEAR(scene().Find("First")->transform().position().z, 0.5f * kDt, 1e-6f);
}

TEST_F(AnimationPassTest, IKGoalsAreStoredForThePoseAndClearedEachPass) {
    Load([](Scene& s) { Actor(s, "Gunman").AddComponent<HandAimer>(); });
    Frames(1);
    auto* a = scene().Find("Gunman")->GetComponent<Animator>();
    // Read after the frame has ended, so the goals must outlast the callback that set them and be
    // dropped no earlier than the next pass.
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::RightHand), Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_FLOAT_EQ(a->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
    // The left hand was not set, so its zero weight shows that goals are kept per hand.
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(a->lookAtPosition(), Vector3(0.0f, 1.0f, 5.0f));
    EXPECT_FLOAT_EQ(a->lookAtWeight(), 1.0f);
    // HandAimer passes only the overall weight; the head and clamp values are the defaults that go
    // with it.
    EXPECT_FLOAT_EQ(a->lookAtHeadWeight(), 1.0f);
    EXPECT_FLOAT_EQ(a->lookAtClampWeight(), 0.5f);

    // The game stops setting the goals: they no longer pull the next pose.
    scene().Find("Gunman")->GetComponent<HandAimer>()->active = false;
    Frames(1);
    // Nothing sets the weights to 0 here; the pass has to clear them before it calls the
    // behaviours.
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a->lookAtWeight(), 0.0f);
}

TEST_F(AnimationPassTest, IKPassNeedsAHumanoidRig) {
    Load([](Scene& s) { Actor(s, "Generic", false).AddComponent<Recorder>("G"); });
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"G.Update", "G.LateUpdate", "G.Update", "G.LateUpdate"}));
    // Two frames ran without IK but gave a single warning, so the missing avatar is not reported
    // every frame. Update and LateUpdate carry on as usual.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no avatar"), std::string::npos);

    // The game hands over an avatar from a second animator; from then on IK runs.
    Animator* donor = scene().CreateObject("Model").AddComponent<Animator>();
    donor->avatar = std::make_shared<Avatar>(Avatar{"Model"});
    auto* a = scene().Find("Generic")->GetComponent<Animator>();
    // The avatar is a shared pointer, so both animators now refer to the same one, and IK is
    // expected in the next frame without reloading the scene.
    a->avatar = donor->avatar;
    EXPECT_TRUE(a->isHuman());
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"G.Update", "G.IK0", "G.IK2", "G.LateUpdate"}));
}

TEST_F(AnimationPassTest, BoneTransformsAreNamedChildrenOfAHumanoidRig) {
    Load([](Scene& s) {
        SceneObject& o = Actor(s, "Rigged");
        SceneObject& hips = s.CreateObject("Hips", &o.transform());
        s.CreateObject("RightHand", &hips.transform());
        Actor(s, "Plain", false);
        // This child has the right name, but its animator has no avatar, so the lookup below must
        // still give null.
        s.CreateObject("RightHand", &s.Find("Plain")->transform());
    });
    auto* rigged = scene().Find("Rigged")->GetComponent<Animator>();
    // The hand hangs below Hips, so the search has to go deeper than the animator's direct
    // children. A bone without a matching child, such as Head, gives null.
    Transform* hand = rigged->GetBoneTransform(HumanBodyBones::RightHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject().name(), "RightHand");
    EXPECT_EQ(rigged->GetBoneTransform(HumanBodyBones::Head), nullptr);
    EXPECT_EQ(scene().Find("Plain")->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::RightHand),
              nullptr);
}

TEST_F(AnimationPassTest, DestroyingTheAnimatorInsideItsCallbackIsSafe) {
    struct SelfDestruct : Behaviour {
        // Removes the object, and with it the animator whose callback is still running, while the
        // pass is going through its animators.
        void OnAnimatorMove() override { scene().DestroyImmediate(&gameObject()); }
    };
    Load([](Scene& s) {
        Actor(s, "Doomed").AddComponent<SelfDestruct>();
        Actor(s, "Next").AddComponent<HalfMover>();
    });
    Frames(2);
    EXPECT_EQ(scene().Find("Doomed"), nullptr);
    // One entry for each of the two frames: removing Doomed in the first must not make the pass
    // skip the animator created after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Next.Move", "Next.Move"}));
}
