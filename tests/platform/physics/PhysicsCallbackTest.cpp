/*
 * Checks which trigger and collision callbacks a physics step sends, to whom, in what order and
 * with what contact data. Recorders attached with Record append lines of the form
 * receiver:event:other to log_, and tests clear that log between phases so each comparison covers
 * one move. Bodies are moved by MovePosition or a velocity and take effect in Step, while
 * deactivating an object or disabling a collider is checked without a step. Later tests read the
 * Collision kept by the recorder from its last enter call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::PhysicsFixture;
using testsupport::PhysicsRecorder;

namespace {

class PhysicsCallbackTest : public PhysicsFixture {
  protected:
    // A kinematic mover that the test slides along x through a trigger at the origin.
    SceneObject& Mover(const std::string& name, float x) {
        // Being kinematic, the box goes only where the test sends it; gravity and contacts do not
        // push it off its path.
        SceneObject& o = DynamicBox(name, {x, 0, 0}, {1, 1, 1});
        o.GetComponent<RigidBody>()->SetIsKinematic(true);
        return o;
    }
    // MovePosition only sets the target; the step carries the move out and sends the callbacks, so
    // log_ can be read right after this returns.
    void MoveTo(SceneObject& o, float x) {
        o.GetComponent<RigidBody>()->MovePosition({x, 0, 0});
        Step();
    }
    // Matches whole lines, so a call with another receiver, event or partner is not counted.
    int Count(const std::string& line) const { return int(std::count(log_.begin(), log_.end(), line)); }
};

TEST_F(PhysicsCallbackTest, TriggerEnterStayExitInOrderAlsoOnDisabledBehaviours) {
    SceneObject& zone = TriggerBox("Zone", {0, 0, 0}, {2, 2, 2});
    Record(zone);
    // A second recorder on the same object, disabled: the zone's line must therefore appear twice
    // in each phase.
    Record(zone)->SetEnabled(false);
    SceneObject& mover = Mover("Mover", -5);
    Record(mover);
    Step();
    EXPECT_TRUE(log_.empty());
    MoveTo(mover, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone:TriggerEnter:Mover", "Zone:TriggerEnter:Mover",
                                              "Mover:TriggerEnter:Zone"}));
    log_.clear();
    // The zone spans -1 to 1 and the mover now covers 0 to 1, so it is still inside and gets a
    // stay, not a second enter.
    MoveTo(mover, 0.5f);
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone:TriggerStay:Mover", "Zone:TriggerStay:Mover",
                                              "Mover:TriggerStay:Zone"}));
    log_.clear();
    MoveTo(mover, 5);
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone:TriggerExit:Mover", "Zone:TriggerExit:Mover",
                                              "Mover:TriggerExit:Zone"}));
    log_.clear();
    // Once apart, the pair must stay silent; an exit is sent a single time.
    Step(3);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PhysicsCallbackTest, ChildColliderOfABodyAlsoReportsToTheBodyObject) {
    TriggerBox("Zone", {0, 0, 0}, {2, 2, 2});
    SceneObject& car = scene().CreateObject("Car");
    car.transform().SetPosition({-5, 0, 0});
    SceneObject& bumper = scene().CreateObject("Bumper", &car.transform());
    bumper.AddComponent<BoxCollider>();
    // The body sits on the parent and the collider on the child, so both objects hear about the
    // overlap, with the collider's own object first.
    car.AddComponent<RigidBody>()->SetIsKinematic(true);
    Record(car);
    Record(bumper);
    Step();
    MoveTo(car, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Bumper:TriggerEnter:Zone", "Car:TriggerEnter:Zone"}));
}

TEST_F(PhysicsCallbackTest, TriggerOnABodyMeetsStaticSolidsAndOtherTriggers) {
    StaticBox("Wall", {0, 0, 0}, {1, 4, 4});
    TriggerBox("Volume", {0, 0, 10}, {2, 2, 2});
    SceneObject& player = Mover("Player", -5);
    SceneObject& sensor = scene().CreateObject("Sensor", &player.transform());
    auto* s = sensor.AddComponent<SphereCollider>();
    s->SetRadius(1.0f);
    s->SetIsTrigger(true);
    Record(player);
    Step();
    // At -1.2 the sensor of radius 1 reaches x = -0.2, past the wall's face at -0.5, while the
    // body box ends at -0.7.
    MoveTo(player, -1.2f);  // the sensor reaches the wall, the body box does not
    EXPECT_EQ(Count("Player:TriggerEnter:Wall"), 1);
    log_.clear();
    player.GetComponent<RigidBody>()->MovePosition({0, 0, 10});
    Step();
    EXPECT_EQ(Count("Player:TriggerExit:Wall"), 1);
    // Sensor and body box both overlap the static trigger: one call each.
    EXPECT_EQ(Count("Player:TriggerEnter:Volume"), 2);
}

TEST_F(PhysicsCallbackTest, DeactivatingDestroyingOrDisablingSendsExits) {
    SceneObject& zone = TriggerBox("Zone", {0, 0, 0}, {6, 2, 2});
    Record(zone);
    SceneObject& a = Mover("A", -5);
    SceneObject& b = Mover("B", -5);
    SceneObject& c = Mover("C", -5);
    for (SceneObject* o : {&a, &b, &c}) Record(*o);
    Step();
    // The zone spans -3 to 3, so the boxes at -2, 0 and 2 all fit inside it without touching each
    // other.
    a.GetComponent<RigidBody>()->MovePosition({-2, 0, 0});
    b.GetComponent<RigidBody>()->MovePosition({0, 0, 0});
    c.GetComponent<RigidBody>()->MovePosition({2, 0, 0});
    Step();
    EXPECT_EQ(Count("Zone:TriggerEnter:A") + Count("Zone:TriggerEnter:B") + Count("Zone:TriggerEnter:C"), 3);
    log_.clear();

    // The exit is sent from within this call, so the log is checked without a step.
    a.SetActive(false);
    // Only the active side hears about it.
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone:TriggerExit:A"}));
    log_.clear();
    scene().Destroy(&b);
    Step();
    EXPECT_EQ(Count("Zone:TriggerExit:B"), 1);
    // The destroyed side gets no call of its own; only the zone learns that the overlap ended.
    EXPECT_EQ(Count("B:TriggerExit:Zone"), 0);
    log_.clear();
    c.GetComponent<BoxCollider>()->SetEnabled(false);
    // Only the collider is off here and the object remains active, so both sides get the exit,
    // unlike with A.
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone:TriggerExit:C", "C:TriggerExit:Zone"}));
    log_.clear();
    // Further steps must not report the same endings again.
    Step(2);
    for (const auto& l : log_) EXPECT_EQ(l.find("Exit"), std::string::npos) << l;
    // Back on: a fresh enter.
    c.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Count("Zone:TriggerEnter:C"), 1);
}

// Destroys the other object at once, from inside the callback.
class Smasher : public Behaviour {
  public:
    // Lets the test see that each overlap reached the callback, even after an earlier call had
    // destroyed an object.
    int hits = 0;
    void OnTriggerEnter(Collider& other) override {
        ++hits;
        // The other object is gone before this returns, while the step may still have calls to
        // deliver about it.
        scene().DestroyImmediate(&other.gameObject());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        scene().Destroy(c.gameObject);
        // Also destroys its own object, while that object's callback is still running.
        scene().Destroy(&gameObject());
    }
};

TEST_F(PhysicsCallbackTest, CallbacksMayDestroyObjects) {
    SceneObject& zone = TriggerBox("Zone", {0, 0, 0}, {6, 2, 2});
    auto* smasher = zone.AddComponent<Smasher>();
    Record(zone);
    SceneObject& a = Mover("A", -0.5f);
    SceneObject& b = Mover("B", 0.5f);
    Record(a);
    Record(b);
    // Both movers start inside the zone, so one step brings two enters. The first call destroys a
    // mover, and the second must still arrive although recorders on the zone and both movers take
    // part in the same pairs.
    Step();
    EXPECT_EQ(smasher->hits, 2);
    EXPECT_EQ(scene().Find("A"), nullptr);
    EXPECT_EQ(scene().Find("B"), nullptr);
    // Steps on after the destruction, so that pairs left over from the removed objects would show
    // up.
    Step(2);

    Ground();
    SceneObject& ball = DynamicSphere("Ball", {0, 0.6f, 5}, 0.5f);
    ball.AddComponent<Smasher>();
    Step(10);
    EXPECT_EQ(scene().Find("Ball"), nullptr);
    EXPECT_EQ(scene().Find("Ground"), nullptr);
    Step(2);
}

TEST_F(PhysicsCallbackTest, ContactEnterStayExit) {
    SceneObject& ground = Ground();
    Record(ground);
    // The ball's underside starts 0.2 above the ground, so the contact begins through a fall and
    // not at creation.
    SceneObject& ball = DynamicSphere("Ball", {0, 0.7f, 0}, 0.5f);
    // Disabled as in the trigger test: collision callbacks must reach it all the same.
    Record(ball)->SetEnabled(false);
    Step(15);
    EXPECT_EQ(Count("Ball:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Ground:CollisionEnter:Ball"), 1);
    EXPECT_GT(Count("Ball:CollisionStay:Ground"), 3);
    // The collider registered first hears first.
    EXPECT_EQ(log_[0], "Ground:CollisionEnter:Ball");
    EXPECT_EQ(log_[1], "Ball:CollisionEnter:Ground");
    log_.clear();
    ball.GetComponent<RigidBody>()->SetVelocity({0, 8, 0});
    Step(5);
    EXPECT_EQ(Count("Ball:CollisionExit:Ground"), 1);
    EXPECT_EQ(Count("Ground:CollisionExit:Ball"), 1);
    // Five steps after the upward push the ball is still in the air, so no second landing is
    // logged.
    EXPECT_EQ(Count("Ball:CollisionEnter:Ground"), 0);
}

TEST_F(PhysicsCallbackTest, SleepingBodyStaysInContactAndDestroyedBodyExits) {
    SceneObject& ground = Ground();
    Record(ground);
    SceneObject& box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    Step(200);
    // The test means nothing unless the box really sleeps, so it ends here if it does not. Falling
    // asleep must not look like losing contact.
    ASSERT_TRUE(box.GetComponent<RigidBody>()->IsSleeping());
    EXPECT_EQ(Count("Ground:CollisionEnter:Box"), 1);
    EXPECT_EQ(Count("Ground:CollisionExit:Box"), 0);
    log_.clear();
    scene().Destroy(&box);
    Step();
    // The exit still names the destroyed box, and the cleared log holds nothing else.
    EXPECT_EQ(log_, (std::vector<std::string>{"Ground:CollisionExit:Box"}));
}

TEST_F(PhysicsCallbackTest, CompoundContactNamesTheOwnColliderAndCarriesImpulse) {
    Ground();
    SceneObject& heli = scene().CreateObject("Helicopter");
    heli.transform().SetPosition({0, 3, 0});
    SceneObject& cube = scene().CreateObject("Cube", &heli.transform());
    cube.transform().SetLocalPosition({0, 1, 0});
    cube.AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    SceneObject& skids = scene().CreateObject("LandingCollider", &heli.transform());
    skids.transform().SetLocalPosition({0, 0, 0});
    // This box spans y 2.9 to 3.1 in the world and the cube starts at 3.5, so this one touches the
    // ground first and must be the collider named.
    skids.AddComponent<BoxCollider>()->SetSize({2, 0.2f, 3});
    heli.AddComponent<RigidBody>()->SetMass(1000);
    PhysicsRecorder* rec = Record(heli);
    Step(50);
    // lastEnter is filled by an enter call, so the fields below are read only once that call is
    // known to have happened.
    ASSERT_EQ(Count("Helicopter:CollisionEnter:Ground"), 1);
    const Collision& c = rec->lastEnter;
    ASSERT_NE(c.thisCollider, nullptr);
    EXPECT_EQ(c.thisCollider->gameObject().name(), "LandingCollider");
    EXPECT_EQ(c.gameObject->name(), "Ground");
    // The ground has no rigid body, so this is null and callers must use gameObject to identify
    // what was hit.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    // The normal points from the other object towards the receiver: up, for something landing on
    // the ground.
    EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
    EXPECT_EQ(c.GetContact(0).thisCollider, c.thisCollider);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    // Landed at about 7 m/s: the ground stopped 1000 kg.
    EXPECT_GT(c.relativeVelocity.y, 6.0f);
    EXPECT_GT(c.impulse.y, 1000.0f);
}

TEST_F(PhysicsCallbackTest, CollisionSeenFromTheOtherBody) {
    SceneObject& a = DynamicSphere("A", {-2, 0, 0}, 0.5f, 1);
    SceneObject& b = DynamicSphere("B", {2, 0, 0}, 0.5f, 1);
    for (SceneObject* o : {&a, &b}) {
        // With no ground in this scene, gravity would make both spheres fall; without it the hit
        // stays along the x axis.
        o->GetComponent<RigidBody>()->SetUseGravity(false);
        Record(*o);
    }
    // The surfaces start 3 apart (from -1.5 to 1.5), which takes 0.6 s at this speed.
    a.GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
    PhysicsRecorder* rb = b.GetComponent<PhysicsRecorder>();
    Step(40);
    ASSERT_EQ(Count("B:CollisionEnter:A"), 1);
    const Collision& c = rb->lastEnter;
    EXPECT_EQ(c.rigidbody, a.GetComponent<RigidBody>());
    EXPECT_GT(c.GetContact(0).normal.x, 0.99f);  // from A towards B
    // Seen from B it is A's velocity minus B's, 5 - 0, so the sign follows the approaching body.
    EXPECT_NEAR(c.relativeVelocity.x, 5.0f, 0.3f);
    EXPECT_GT(c.impulse.x, 1.0f);
}

}  // namespace
