/*
 * Drives an Animator frame by frame through small controllers built in code, and checks which
 * state it is in, how far that state has run and what became of the parameters. A test first
 * shapes the controller, then loads it, sets parameters and runs frames; a frame is 0.02 s, so the
 * counts below are times in disguise. Transitions are evaluated while frames run, whereas Play, a
 * zero-length cross-fade and re-enabling show their result at once. The last test needs no scene:
 * it asks a faulty controller to list its own mistakes.
 */
#include <cmath>
#include <memory>

#include "AnimationFixture.h"

using namespace platform;
using animation_test::AnimationFixture;

namespace {

using Mode = AnimatorConditionMode;

// Idle (1 s loop) and Walk (1 s loop); the test adds the transitions.
std::shared_ptr<AnimatorController> TwoStates() {
    // Order matters here: the tests reach Idle as states[0] and Speed as parameters[0], and Idle,
    // being added first, is the start state when defaultState is left alone.
    auto c = std::make_shared<AnimatorController>();
    c->name = "TwoStates";
    c->AddFloat("Speed").AddInt("Mode").AddBool("Moving").AddTrigger("Go");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0f, true);
    base.AddState("Walk", 1.0f, true);
    return c;
}

// During a blend this still gives the source state, and it is an empty string for a layer that
// does not exist.
std::string Current(const Animator& a, int layer = 0) { return a.GetCurrentAnimatorStateInfo(layer).name; }

}  // namespace

class AnimatorStateMachineTest : public AnimationFixture {};

TEST_F(AnimatorStateMachineTest, StartsInDefaultStateAndPlaysByName) {
    auto c = TwoStates();
    // Overrides the rule that the first state added is the start state; the name is read below
    // before a frame has run.
    c->layers[0].defaultState = "Walk";
    Animator& a = LoadAnimator(c);
    EXPECT_EQ(Current(a), "Walk");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Walk"));
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    Frames(25);  // 0.5 s
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

    // Play with the default time keeps the current state running; an explicit time jumps.
    a.Play("Walk");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    a.Play("Walk", 0, 0.0f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
    // Layer -1 means search the layers for the state rather than name one.
    a.Play("Idle", -1, 0.25f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);

    // Looping states count cycles; one that does not loop keeps counting past 1.
    Frames(100);
    // 100 frames are 2 s of a 1 s clip, so 0.25 + 2 = 2.25: the whole part counts finished cycles
    // and the fraction is the place in the current one.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.25f, 1e-3f);
}

TEST_F(AnimatorStateMachineTest, StateSpeedMultiplierAndAnimatorSpeedScaleTime) {
    auto c = TwoStates();
    c->AddFloat("Rate", 1.0f);
    c->layers[0].states[0].length = 2.0f;
    c->layers[0].states[0].speed = 0.5f;
    c->layers[0].states[0].speedParameter = "Rate";
    Animator& a = LoadAnimator(c);
    a.SetFloat("Rate", 3.0f);
    a.speed = 2.0f;
    Frames(10);  // 0.2 s x 2 (animator) x 0.5 x 3 (state) / 2 s length
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-4f);
    // The info reports the state's own settings: length is not shortened by the speeds, speed
    // leaves out the parameter, and the animator's factor of 2 shows up in none of them.
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(info.speed, 0.5f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 3.0f);
    EXPECT_TRUE(info.loop);
}

// Each row is tried on an animator of its own, first with a value that must not fire the
// transition and then with one that must.
TEST_F(AnimatorStateMachineTest, ConditionsOnEachParameterType) {
    struct Case {
        const char* label;
        AnimatorController::Condition condition;
        std::function<void(Animator&)> satisfy;
        std::function<void(Animator&)> miss;
    };
    // The misses for Greater and Less sit exactly on the threshold, so the comparisons must be
    // strict: 0.1 is not greater than 0.1, and -0.5 is not less than -0.5.
    const Case cases[] = {
        {"bool If",
         {Mode::If, "Moving"},
         [](Animator& a) { a.SetBool("Moving", true); },
         [](Animator& a) { a.SetBool("Moving", false); }},
        {"bool IfNot",
         {Mode::IfNot, "Moving"},
         [](Animator& a) { a.SetBool("Moving", false); },
         [](Animator& a) { a.SetBool("Moving", true); }},
        {"float Greater",
         {Mode::Greater, "Speed", 0.1f},
         [](Animator& a) { a.SetFloat("Speed", 0.2f); },
         [](Animator& a) { a.SetFloat("Speed", 0.1f); }},
        {"float Less",
         {Mode::Less, "Speed", -0.5f},
         [](Animator& a) { a.SetFloat("Speed", -1.0f); },
         [](Animator& a) { a.SetFloat("Speed", -0.5f); }},
        {"int Equals",
         {Mode::Equals, "Mode", 2},
         [](Animator& a) { a.SetInteger("Mode", 2); },
         [](Animator& a) { a.SetInteger("Mode", 3); }},
        {"int NotEqual",
         {Mode::NotEqual, "Mode", 0},
         [](Animator& a) { a.SetInteger("Mode", 1); },
         [](Animator& a) { a.SetInteger("Mode", 0); }},
        {"int Greater",
         {Mode::Greater, "Mode", 1},
         [](Animator& a) { a.SetInteger("Mode", 2); },
         [](Animator& a) { a.SetInteger("Mode", 1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        auto c = TwoStates();
        // With no duration the switch is complete in the frame that sees the condition. With a
        // blend, Current would still say Idle after that frame.
        c->layers[0].AddTransition("Idle", "Walk").Duration(0.0f).conditions.push_back(k.condition);
        Animator& a = LoadAnimator(c);
        // Needed before the first frame, because some rows hold by default: Moving starts false,
        // which already satisfies the IfNot row.
        k.miss(a);
        Frames(3);
        EXPECT_EQ(Current(a), "Idle");
        k.satisfy(a);
        Frames(1);
        EXPECT_EQ(Current(a), "Walk");
    }
}

TEST_F(AnimatorStateMachineTest, AllConditionsOfATransitionMustHold) {
    auto c = TwoStates();
    // Speed is still 0 when Moving is set, so one condition of the two holds and Idle must stay.
    c->layers[0].AddTransition("Idle", "Walk").If("Moving").When(Mode::Greater, "Speed", 0.5f).Duration(0);
    Animator& a = LoadAnimator(c);
    a.SetBool("Moving", true);
    Frames(2);
    EXPECT_EQ(Current(a), "Idle");
    a.SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(Current(a), "Walk");
}

TEST_F(AnimatorStateMachineTest, TriggerFiresOnceAndIsConsumed) {
    auto c = TwoStates();
    auto& base = c->layers[0];
    base.AddTransition("Idle", "Walk").If("Go").Duration(0);
    base.AddTransition("Walk", "Idle").If("Go").Duration(0);
    Animator& a = LoadAnimator(c);
    a.SetTrigger("Go");
    // Reading a trigger with GetBool shows that it is pending and does not consume it; the
    // transition that uses it does.
    EXPECT_TRUE(a.GetBool("Go"));
    Frames(1);
    EXPECT_EQ(Current(a), "Walk");
    EXPECT_FALSE(a.GetBool("Go"));
    // Consumed: the way back, which waits for the same trigger, does not fire.
    Frames(5);
    EXPECT_EQ(Current(a), "Walk");

    // A reset trigger never fires.
    a.SetTrigger("Go");
    // The pending trigger is dropped before a frame can see it. Walk has a transition waiting for
    // it, so a leftover would show as a return to Idle.
    a.ResetTrigger("Go");
    Frames(2);
    EXPECT_EQ(Current(a), "Walk");
}

TEST_F(AnimatorStateMachineTest, TriggerSetDuringATransitionWaitsForItsEnd) {
    auto c = TwoStates();
    auto& base = c->layers[0];
    base.AddTransition("Idle", "Walk").If("Moving").FixedDuration(0.1f);
    base.AddTransition("Walk", "Idle").If("Go").Duration(0);
    Animator& a = LoadAnimator(c);
    a.SetBool("Moving", true);
    Frames(1);
    ASSERT_TRUE(a.IsInTransition(0));
    // Cleared so that Idle does not leave for Walk again once the trigger has led back to it; the
    // final check would otherwise find a new blend.
    a.SetBool("Moving", false);
    a.SetTrigger("Go");
    // Only 0.04 s of the 0.1 s blend has passed, so the trigger must still be pending: a running
    // transition neither uses it up nor loses it.
    Frames(2);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetBool("Go"));
    Frames(6);  // the blend ends after 0.1 s, then the trigger takes the way back
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_FALSE(a.GetBool("Go"));
}

TEST_F(AnimatorStateMachineTest, ExitTimeOnAStateThatDoesNotLoop) {
    auto c = TwoStates();
    auto& base = c->layers[0];
    base.AddState("Hit", 0.5f, false);
    // Hit was added third, so it has to be named to be the start state.
    base.defaultState = "Hit";
    // Exit time is a fraction of the clip: 0.8 of 0.5 s is 0.4 s, which is frame 20. The checks at
    // frames 19 and 21 stand on either side, so rounding at the exact moment cannot decide them.
    base.AddTransition("Hit", "Idle").ExitTime(0.8f).Duration(0);
    Animator& a = LoadAnimator(c);
    Frames(19);  // 0.38 s: normalised 0.76
    EXPECT_EQ(Current(a), "Hit");
    Frames(2);  // 0.42 s: normalised 0.84
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorStateMachineTest, ExitTimeWithAConditionWaitsForBoth) {
    auto c = TwoStates();
    auto& base = c->layers[0];
    base.AddState("Hit", 0.5f, false);
    base.defaultState = "Hit";
    base.AddTransition("Hit", "Walk").ExitTime(0.5f).If("Moving").Duration(0);
    Animator& a = LoadAnimator(c);
    a.SetBool("Moving", true);
    Frames(10);  // normalised 0.4
    EXPECT_EQ(Current(a), "Hit");
    // 13 frames are 0.26 s, normalised 0.52, which passes the exit time of 0.5 with Moving already
    // true.
    Frames(3);
    EXPECT_EQ(Current(a), "Walk");

    // Past the exit time the condition alone decides, on a clip that has finished.
    a.Play("Hit", 0, 0.0f);
    a.SetBool("Moving", false);
    // 60 frames are 1.2 s, or 2.4 lengths of the 0.5 s clip. The exit time went by long ago while
    // the condition was false, and that must not use up the chance to leave.
    Frames(60);
    EXPECT_EQ(Current(a), "Hit");
    a.SetBool("Moving", true);
    Frames(1);
    EXPECT_EQ(Current(a), "Walk");
}

TEST_F(AnimatorStateMachineTest, ExitTimeOnALoopRecursEveryCycle) {
    auto c = TwoStates();
    c->layers[0].AddTransition("Idle", "Walk").ExitTime(0.5f).If("Moving").Duration(0);
    Animator& a = LoadAnimator(c);
    Frames(40);  // normalised 0.8
    // The exit point at 0.5 passed before the condition came true. At 0.82 the cycle is still
    // beyond it, so the transition need not wait for the next crossing.
    a.SetBool("Moving", true);
    Frames(1);  // still late in the cycle: fires
    EXPECT_EQ(Current(a), "Walk");

    a.Play("Idle", 0, 1.1f);  // early in the second cycle
    // Now at 1.12, which is 0.12 into the cycle. On a loop the fraction is compared with the exit
    // time, not the total; otherwise 1.12 would pass 0.5 and leave at once. Moving has been true
    // all along.
    Frames(1);
    EXPECT_EQ(Current(a), "Idle");
    // 20 more frames give 1.52, past the exit point of the second cycle.
    Frames(20);  // reaches 1.5
    EXPECT_EQ(Current(a), "Walk");
}

TEST_F(AnimatorStateMachineTest, TransitionBlendsOverItsDuration) {
    auto c = TwoStates();
    // Duration is a fraction of the source state's length, and the offset is the normalised time
    // at which the destination begins.
    c->layers[0].AddTransition("Idle", "Walk").If("Moving").Duration(0.25f).Offset(0.1f);
    Animator& a = LoadAnimator(c);
    a.SetBool("Moving", true);
    Frames(1);
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle");  // the source stays current while blending
    EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "Walk");
    Frames(12);  // 0.24 s of the 0.25 s blend (a quarter of Idle's 1 s)
    EXPECT_TRUE(a.IsInTransition(0));
    // The 13th blend frame brings the elapsed time to 0.26 s and ends the blend. Walk has advanced
    // by the same 0.26 from its offset of 0.1, giving 0.36; the frame that started the transition
    // adds nothing.
    Frames(1);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Walk");
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).name.empty());
    // The destination started at its offset and ran through the blend.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f + 0.26f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirTarget) {
    auto c = TwoStates();
    auto& base = c->layers[0];
    base.AddState("Dead", 1.0f);
    base.AddTransition("Idle", "Walk").If("Moving").Duration(0);
    // Both conditions hold in the same frame below. This transition wins although it was added
    // after the one from Idle.
    base.AddAnyStateTransition("Dead").When(Mode::Equals, "Mode", 9).Duration(0);
    Animator& a = LoadAnimator(c);
    a.SetBool("Moving", true);
    a.SetInteger("Mode", 9);
    Frames(1);
    EXPECT_EQ(Current(a), "Dead");
    Frames(10);  // the condition still holds, but Dead is not entered again
    // 10 frames of a 1 s clip give 0.2. Entering Dead anew in each frame would keep this near 0.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, CrossFadeBlendsFromTheCurrentState) {
    auto c = TwoStates();
    c->layers[0].states[0].length = 2.0f;
    Animator& a = LoadAnimator(c);
    // The fraction refers to the current state, so the fade lasts 0.2 s, or 10 frames; measured on
    // Walk's 1 s it would be over after 5. The transition exists as soon as the call returns.
    a.CrossFade("Walk", 0.1f);  // 0.1 of Idle's 2 s
    EXPECT_TRUE(a.IsInTransition(0));
    Frames(9);
    EXPECT_TRUE(a.IsInTransition(0));
    Frames(2);
    EXPECT_EQ(Current(a), "Walk");
    // Here the duration is in seconds, and zero switches within the call, with no frame in
    // between.
    a.CrossFadeInFixedTime("Idle", 0.0f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorStateMachineTest, LayersHaveWeightsAndRunTheirOwnStates) {
    auto c = TwoStates();
    auto& upper = c->AddLayer("Upper", 0.0f);
    upper.AddState("Rest", 1.0f, true);
    upper.AddState("Reload", 1.0f);
    // Parameters are shared by the layers, while each layer keeps its own current state: Moving
    // sets off this transition and leaves the base layer alone.
    upper.AddTransition("Rest", "Reload").If("Moving").Duration(0);
    Animator& a = LoadAnimator(c);
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
    EXPECT_EQ(a.GetLayerIndex("Nope"), -1);
    EXPECT_EQ(a.GetLayerName(1), "Upper");
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
    // Weights are limited to 1, so 1.5 is stored as 1.
    a.SetLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
    a.SetLayerWeight(0, 0.3f);  // the base layer always counts fully
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);

    a.SetBool("Moving", true);
    Frames(1);
    EXPECT_EQ(Current(a, 1), "Reload");
    EXPECT_EQ(Current(a, 0), "Idle");  // no transition on the base layer
    a.Play("Rest");                    // layer -1 finds the state on the layer that has it
    EXPECT_EQ(Current(a, 1), "Rest");
}

TEST_F(AnimatorStateMachineTest, UnknownNamesDoNothingAndWarnOnce) {
    Animator& a = LoadAnimator(TwoStates(), "UnknownNames");
    // A name is reported the first time it is missed; the second set and the read below add no
    // further warning.
    a.SetFloat("Missing", 3.0f);
    a.SetFloat("Missing", 4.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0.0f);
    // A set of the wrong type is refused with a warning, and the float keeps its 0.
    a.SetBool("Speed", true);  // a float, not a bool
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
    a.Play("Nowhere");
    a.CrossFade("Nowhere", 0.2f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(7).name.empty());
    Frames(2);
    // Seven misdirected calls leave four warnings, one for each distinct problem, in the order in
    // which they first occurred. Play and CrossFade share the one for 'Nowhere'.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("'Missing'"), std::string::npos);
    EXPECT_NE(warnings[0].find("UnknownNames"), std::string::npos);
    EXPECT_NE(warnings[1].find("'Speed' is a float"), std::string::npos);
    EXPECT_NE(warnings[2].find("'Nowhere'"), std::string::npos);
    EXPECT_NE(warnings[3].find("layer 7"), std::string::npos);
}

TEST_F(AnimatorStateMachineTest, WithoutAControllerCallsAreHarmless) {
    // The component is added with no controller, so there are no parameters, states or layers to
    // find; setters do nothing and getters return empty values.
    Load([](Scene& s) { s.CreateObject("Bare").AddComponent<Animator>(); });
    Animator& a = *scene().Find("Bare")->GetComponent<Animator>();
    a.SetBool("Anything", true);
    a.Play("State");
    Frames(3);
    EXPECT_FALSE(a.GetBool("Anything"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).name.empty());
    EXPECT_EQ(a.deltaPosition(), Vector3::zero());
}

TEST_F(AnimatorStateMachineTest, ReEnablingResetsToDefaultsUnlessKept) {
    auto c = TwoStates();
    c->AddLayer("Upper", 0.0f).AddState("Rest");
    // A default other than zero lets the checks tell a return to the default from a plain clearing
    // to 0.
    c->parameters[0].defaultFloat = 0.5f;  // Speed
    Animator& a = LoadAnimator(c);
    // Changes each thing the checks look at: a float, a bool, a layer weight, the state and,
    // through 5 frames, 0.1 of its time.
    auto dirty = [&] {
        a.SetFloat("Speed", 2.0f);
        a.SetBool("Moving", true);
        a.SetLayerWeight(1, 1.0f);
        a.Play("Walk");
        Frames(5);
    };
    dirty();
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(a.GetBool("Moving"));
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    // The same through the object going inactive, with the state kept.
    a.keepAnimatorStateOnDisable = true;
    dirty();
    a.gameObject().SetActive(false);
    Frames(5);  // no time passes for an inactive animator
    a.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.0f);
    EXPECT_EQ(Current(a), "Walk");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);

    // Rebind resets even though keepAnimatorStateOnDisable is still true; that flag only concerns
    // disabling.
    a.Rebind();
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
}

TEST(AnimatorControllerValidate, ReportsContentMistakes) {
    AnimatorController c;
    c.name = "Broken";
    c.AddBool("Flag").AddFloat("Speed").AddFloat("Speed");
    auto& base = c.AddLayer("Base");
    base.AddState("A");
    base.AddState("B", 0.0f);
    base.defaultState = "C";
    // Flag is a valid bool condition, so the missing state Z is the one problem this transition
    // adds. The lines after it likewise contain one mistake each.
    base.AddTransition("A", "Z").If("Flag");
    base.AddTransition("A", "B").When(AnimatorConditionMode::Greater, "Flag", 0.5f);
    base.AddTransition("A", "B").If("Ghost");
    base.AddTransition("B", "A");
    auto problems = c.Validate();
    // Listed in the order in which Validate reports: parameters, default state, states, then
    // transitions as they were added.
    const char* expected[] = {"'Speed' is declared twice",
                              "default state 'C'",
                              "'B' has no length",
                              "destination state does not exist",
                              "does not fit the type of 'Flag'",
                              "'Ghost' does not exist",
                              "neither conditions nor an exit time"};
    // Must stop the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(problems.size(), std::size(expected));
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find(expected[i]), std::string::npos) << problems[i];
        EXPECT_NE(problems[i].find("'Broken'"), std::string::npos);
    }
}
