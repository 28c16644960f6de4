// A car's body: crash damage and its one-a-second gate, fire and burn-out, the blast and what it
// does to the player near it, wreck removal, water and sinking, and the reset after a revival.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Explosion.h"
#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/CarEffects.h"
#include "core/GUIControls.h"
#include "content/templates/People.h"
#include "core/Statics.h"
#include "world/CharacterScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/GameSceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleController.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"
#include "world/SetWaypoints.h"

using platform::SceneObject;
using platform::Vector3;
namespace layers = content::layers;

namespace {

// A ground, a hub (off: only its health is used), a player object, a camera and one car.
class CarBodyTest : public testing_support::GameSceneFixture {
protected:
    // Loads a scene and runs one frame before handing back the car's script, so the script has
    // started when a test first touches it. Tests that loop call this once per case and must use
    // the newly returned reference. cameraLook is a direction added to the camera's own position,
    // not a point in the world.
    CarScript& Start(Vector3 playerAt = {0, 0, -20}, Vector3 cameraLook = {0, 0, 1}, float carY = 0.02f) {
        Load([=](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            content::RegisterGameLayers();
            content::templates::RegisterCar();
            SceneObject& ground = s.CreateObject("Ground");
            ground.SetLayer(layers::Road);
            // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0; the
            // heights in the tests count from there.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
            SceneObject& gui = s.CreateObject("GUI");
            auto* hub = gui.AddComponent<GUIControls>();
            // With the hub off its own updates stay out of the way, and PlayerTotals changes only
            // when something else writes to it.
            hub->SetEnabled(false);
            SceneObject& player = s.CreateObject("Player");
            player.transform().SetPosition(playerAt);
            hub->Player = &player;
            hub->PlayerTotals = 100;
            SceneObject& cam = s.CreateObject("Main Camera");
            cam.AddComponent<platform::Camera>();
            cam.transform().SetPosition(playerAt + Vector3(0, 2, -4));
            cam.transform().LookAt(playerAt + Vector3(0, 2, -4) + cameraLook);
            platform::Instantiate(content::templates::kCarPrefab, {0, carY, 0}, platform::Quaternion::identity(), nullptr,
                                  &s);
        });
        Frames(1);
        return *car()->GetComponent<CarScript>();
    }
    // Looks the car up by its clone name on each call, so it gives null once a wreck has been
    // removed. The wreck test depends on that, since a kept reference would dangle.
    SceneObject* car() { return scene().Find(std::string(content::templates::kCarPrefab) + "(Clone)"); }
    GUIControls& hub() { return *scene().Find("GUI")->GetComponent<GUIControls>(); }
    // Makes a collision by hand for passing straight to OnCollisionEnter, with no physics step in
    // between. The impulse lies along x alone, so its magnitude is the number given, for positive
    // values.
    platform::Collision Knock(int layer, float impulse) {
        SceneObject& o = scene().CreateObject("Other");
        o.SetLayer(layer);
        platform::Collision c;
        c.collider = o.AddComponent<platform::BoxCollider>();
        c.gameObject = &o;
        c.impulse = Vector3(impulse, 0, 0);
        return c;
    }
};

// Health is set directly and knocks are delivered by hand, which makes each loss exact instead of
// depending on how a simulated crash turns out.
TEST_F(CarBodyTest, CrashDamageFollowsTheImpulseOnceASecondAndNeverFinishesTheCar) {
    CarScript& body = Start();
    body.PlayerCar = true;
    const int wheel = platform::LayerMask::NameToLayer("Wheel"), cars = platform::LayerMask::NameToLayer("Cars");
    struct Case {
        int layer;
        float impulse, loss;
    };
    // The losses fit impulse / 400 up to a cap set by the layer: 4000 costs 10 and 2000 costs 5,
    // while 40000 would cost 100 but is held to 34 for a car and 40 for a wheel. The road costs
    // nothing at any force.
    for (const Case& c : {Case{cars, 4000, 10}, Case{cars, 40000, 34}, Case{wheel, 40000, 40}, Case{wheel, 2000, 5},
                          Case{layers::Road, 40000, 0}}) {
        // No frame runs between cases, so the timer cannot reopen the gate by itself. Health, gate
        // and timer are put back by hand to make the cases independent.
        body.CarTotals = 100;
        body.CanHit = true;
        body.HitTimer = 1;
        body.OnCollisionEnter(Knock(c.layer, c.impulse));
        EXPECT_NEAR(body.CarTotals, 100 - c.loss, 1e-3f) << "layer " << c.layer << " impulse " << c.impulse;
        // A second knock within the second costs nothing.
        body.OnCollisionEnter(Knock(cars, 8000));
        // A road knock does no damage and leaves the gate open, so the 8000 knock after it still
        // costs 20 and health ends at 80. After a damaging knock the gate is shut and the first
        // loss stands alone.
        EXPECT_NEAR(body.CarTotals, 100 - c.loss - (c.loss > 0 ? 0 : 20), 1e-3f) << "second knock, layer " << c.layer;
    }
    // The gate opens again after a second.
    body.CarTotals = 100;
    body.CanHit = true;
    body.HitTimer = 1;
    body.OnCollisionEnter(Knock(cars, 4000));
    // At 0.9 s the gate is still shut and health stays at 90. The further 0.2 s makes 1.1 s in
    // all, so the third knock counts and brings it to 80.
    Seconds(0.9f);
    body.OnCollisionEnter(Knock(cars, 4000));
    EXPECT_NEAR(body.CarTotals, 90, 1e-3f);
    Seconds(0.2f);
    body.OnCollisionEnter(Knock(cars, 4000));
    EXPECT_NEAR(body.CarTotals, 80, 1e-3f);
    // Knocks stop at 1.
    Seconds(1.1f);
    // The pause just before reopens the gate, so this knock does count. It would cost 40 and take
    // 20 below zero; the floor of 1 keeps the car from blowing up, which happens at 0.
    body.CarTotals = 20;
    body.OnCollisionEnter(Knock(wheel, 40000));
    EXPECT_EQ(body.CarTotals, 1);
    EXPECT_FALSE(body.DidExplode);
}

TEST_F(CarBodyTest, TheDrivenCarKnocksAgainstAWallWithAHitSoundThatGoesAfterOneAndAHalfSeconds) {
    struct Case {
        bool driven;
        float speed;  // m/s towards the wall, which stands 0.3 m before the nose
        bool sound;
    } cases[] = {{true, 6, true}, {false, 6, false}, {true, 0.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.driven ? "driven " : "parked ") << c.speed);
        // Static state outlives a scene, so it is cleared before each case is built.
        Statics::ResetAll();
        Start();
        SceneObject& wall = scene().CreateObject("Wall");
        // The centre is the nose at 2.1 plus the 0.3 m gap plus half the wall's 1 m depth, or 2.9,
        // which puts the near face at 2.4. At 6 m/s the car covers the gap in 0.05 s.
        wall.transform().SetPosition({0, 1, 2.1f + 0.3f + 0.5f});
        wall.AddComponent<platform::BoxCollider>()->SetSize({6, 2, 1});
        auto& drive = *car()->GetComponent<VehicleController>();
        // Input is switched off so that the velocity set below moves the car. Whether the
        // controller is enabled is all that separates the driven case from the parked one.
        drive.readInput = false;
        drive.SetEnabled(c.driven);
        car()->GetComponent<platform::RigidBody>()->SetVelocity({0, 0, c.speed});
        Frames(30);
        SceneObject* hit = scene().Find(std::string(content::templates::kVehicleHitPrefab) + "(Clone)");
        // Checks both ways at once: the sound object must exist in the first case and must not in
        // the other two, which then have nothing more to look at.
        ASSERT_EQ(hit != nullptr, c.sound);
        if (!hit) continue;
        EXPECT_TRUE(hit->activeSelf());
        auto* audio = hit->GetComponent<platform::AudioSource>();
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(audio->clip() != nullptr);
        EXPECT_LT((hit->transform().position() - car()->transform().position()).magnitude(), 1.0f);
        Frames(90);
        EXPECT_EQ(scene().Find(std::string(content::templates::kVehicleHitPrefab) + "(Clone)"), nullptr);
    }
}

// Guards the starting values of the gate. If the timer began at 0 or part spent, the second knock
// after half a second would get through and leave 80 instead of 90.
TEST_F(CarBodyTest, GateHoldsFromTheFirstKnockAfterEnabling) {
    CarScript& body = Start();
    body.PlayerCar = true;
    EXPECT_TRUE(body.CanHit);
    EXPECT_EQ(body.HitTimer, 1);
    const int cars = platform::LayerMask::NameToLayer("Cars");
    body.OnCollisionEnter(Knock(cars, 4000));
    Seconds(0.5f);
    body.OnCollisionEnter(Knock(cars, 4000));
    EXPECT_NEAR(body.CarTotals, 90, 1e-3f) << "the first wait is a whole second";
}

// Steps health down to each threshold and gives the script a frame to notice. At 40 the first fire
// lights alone; at 24 the second joins it and the countdown to the blast begins.
TEST_F(CarBodyTest, BurnsAtFortyAndTwentyFourAndBlowsUpFiveSecondsLater) {
    CarScript& body = Start();
    body.CarTotals = 40;
    Frames(1);
    EXPECT_TRUE(body.SetFire1);
    EXPECT_FALSE(body.SetFire2);
    // The flames are a child of Fire1, so the child's own active flag is checked as well as the
    // script's.
    EXPECT_TRUE(body.Fire1->transform().GetChild(0)->gameObject().activeSelf()) << "no flames showing";
    body.CarTotals = 24;
    Frames(1);
    EXPECT_TRUE(body.SetFire2);
    // The two waits bracket the five seconds: nothing at 4.8 s, blown up by 5.2 s.
    Seconds(4.8f);
    EXPECT_FALSE(body.DidExplode) << "blew up early";
    Seconds(0.4f);
    EXPECT_TRUE(body.DidExplode);
    EXPECT_EQ(body.CarTotals, 0);
    // Burnt, thrown free of its driver's hold, no drag.
    auto* rigid = car()->GetComponent<platform::RigidBody>();
    EXPECT_FALSE(rigid->isKinematic());
    EXPECT_EQ(rigid->drag(), 0);
    EXPECT_EQ(rigid->angularDrag(), 1);
    EXPECT_EQ(body.CarCollider->sharedMaterial(), body.ExplosionMaterial);
}

TEST_F(CarBodyTest, BlastHurtsThePlayerByDistanceWithinThreeMetres) {
    struct Case {
        float d;
        int loss;
    };
    // The losses fit 50 divided by the distance, cut to a whole number and held to 50: 50 / 1.98
    // is 25.25 and costs 25, 50 / 2.9 is 17.2 and costs 17, while 0.4 m would give 125 but costs
    // 50. At 3.5 m the player is out of reach.
    for (const Case& c : {Case{0.99f, 50}, Case{1.98f, 25}, Case{2.9f, 17}, Case{3.5f, 0}, Case{0.4f, 50}}) {
        CarScript& body = Start({c.d, 0, 0});
        // The player level with the car's origin as it stands on its wheels.
        const Vector3 at = car()->transform().position();
        // Placed only after the car has had its first frame, and at the same height, so that the
        // distance between the two origins is exactly c.d.
        scene().Find("Player")->transform().SetPosition({at.x + c.d, at.y, at.z});
        body.CarTotals = 0;
        Frames(1);
        ASSERT_TRUE(body.DidExplode);
        EXPECT_EQ(hub().PlayerTotals, 100 - c.loss) << "at " << c.d << " m";
    }
}

TEST_F(CarBodyTest, BlastKillsAnOfficerBesideTheCarButNotOneFurtherOff) {
    CarScript& body = Start();
    // The officer's prefab has to be registered before place() can instantiate it.
    content::templates::RegisterPeople();
    auto place = [&](float x) {
        SceneObject* o = platform::Instantiate(content::templates::kPolicePrefab, {x, 0, 0},
                                               platform::Quaternion::identity(), nullptr, &scene());
        o->SetActive(true);
        return o->GetComponent<CharacterScript>();
    };
    CharacterScript* near = place(1.5f);
    CharacterScript* far = place(6.0f);
    Frames(2);
    // Makes sure the officer starts out alive; otherwise the check after the blast would pass
    // without the blast doing anything.
    ASSERT_GT(near->CharacterTotals, 0);
    const Vector3 before = near->transform().position();
    body.CarTotals = 0;
    Frames(1);
    ASSERT_TRUE(body.DidExplode);
    EXPECT_LE(near->CharacterTotals, 0) << "the officer beside it survived";
    (void)before;
    EXPECT_GT(far->CharacterTotals, 0);
}

TEST_F(CarBodyTest, BlastThrowsItsCarHarderTheHeavierTheBody) {
    struct Case {
        float mass, force, lo, hi;
    };
    for (const Case& c : {Case{1200, 1000, 300, 999}, Case{300, 200, 200, 400}}) {
        CarScript& body = Start();
        // The mass has to be changed before health reaches 0, because the blast takes its force
        // from the body's mass when it goes off.
        car()->GetComponent<platform::RigidBody>()->SetMass(c.mass);
        body.CarTotals = 0;
        Frames(2);
        // The blast is looked for among the car's own children, so one created loose in the scene
        // would not count.
        platform::Transform* blast = car()->transform().Find("Bomb(Clone)");
        ASSERT_NE(blast, nullptr) << "no blast on the car";
        auto* e = blast->gameObject().GetComponent<Explosion>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Force, c.force);
        // Force is tied exactly to the mass, but the multiplier is checked only against a range.
        EXPECT_GE(e->Multiplier, c.lo);
        EXPECT_LE(e->Multiplier, c.hi);
        // The push comes some time after the blast appears, hence the wait before looking at the
        // flag and the upward speed.
        Seconds(0.3f);
        EXPECT_TRUE(e->DidAddForce);
        EXPECT_GT(car()->GetComponent<platform::RigidBody>()->velocity().y, 1) << "mass " << c.mass << " not thrown";
    }
}

TEST_F(CarBodyTest, WreckStaysInViewAndGoesOutOfViewLoweringTheCountOnlyIfCounted) {
    // Camera looking at the car: the wreck stays. Looking away: it goes after its 3 s.
    CarScript& body = Start({0, 0, -20}, {0, 0, 1});
    body.CarTotals = 0;
    // Seven seconds is more than twice the removal delay, so the wreck is still there because it
    // is in view and not because time was short.
    Seconds(7);
    ASSERT_NE(car(), nullptr) << "a wreck in view was removed";
    CarSpawnScript::TotalCars = 3;
    // From the camera's place at z = -24 this point lies straight behind, so the car at the origin
    // drops out of view.
    scene().Find("Main Camera")->transform().LookAt(Vector3(0, 2, -100));
    Seconds(3.2f);
    // From here on body refers to a destroyed component and must not be used.
    EXPECT_EQ(car(), nullptr);
    EXPECT_EQ(CarSpawnScript::TotalCars, 3) << "a parked car that never counted itself lowered the count";
}

TEST_F(CarBodyTest, ResetAfterTheBlastRestoresHealthLookFiresAndDrags) {
    CarScript& body = Start();
    body.PlayerCar = true;
    auto* rigid = car()->GetComponent<platform::RigidBody>();
    // Read before any damage, because the blast sets drag to 0 and angular drag to 1 and swaps the
    // body's material.
    const float drag = rigid->drag(), angular = rigid->angularDrag();
    const auto paint = body.CarCollider->sharedMaterial();
    // 10 is below both fire thresholds, so both fires are lit before the blast and the reset has
    // two to put out.
    body.CarTotals = 10;
    Frames(2);
    body.CarTotals = 0;
    Frames(2);
    ASSERT_TRUE(body.DidExplode);
    // No frame runs after the call, so the checks see what ResetCar itself put back and not the
    // work of a later update.
    body.ResetCar();
    EXPECT_EQ(body.CarTotals, 100);
    EXPECT_FALSE(body.DidExplode);
    EXPECT_FALSE(body.SetFire1 || body.SetFire2);
    EXPECT_EQ(body.CarCollider->sharedMaterial(), paint);
    EXPECT_EQ(rigid->drag(), drag);
    EXPECT_EQ(rigid->angularDrag(), angular);
}

TEST_F(CarBodyTest, SinkingCarDragsByDepthAndDrainsThePlayerEvenWithoutLift) {
    // The second pass has no lift at all, which shows that drag and the drain on the player come
    // from depth and not from the buoyancy force.
    for (float lift : {1.0f, 0.0f}) {
        // The car's origin 1.2 m under the water line (sea level 2.75 m).
        CarScript& body = Start({0, 0, -20}, {0, 0, 1}, 0.02f);
        body.PlayerCar = true;
        CarScript::SetOcean = true;
        body.BuoyancyForce = lift;
        body.OceanPosY = 1.22f;
        Seconds(0.6f);
        EXPECT_TRUE(body.CalculateBuoyancy) << "lift " << lift;
        // Drag is 1.5 for each metre of depth: an origin at 0.02 lies 1.2 m under the line at
        // 1.22, giving 1.8. The car's present height is used because it may have moved meanwhile.
        EXPECT_NEAR(body.Drag, (body.OceanPosY - car()->transform().position().y) * 1.5f, 0.05f) << "lift " << lift;
        EXPECT_TRUE(GUIControls::SetOceanTotals) << "no drowning drain, lift " << lift;
        // Cleared so that the next pass has to raise the flag itself.
        GUIControls::SetOceanTotals = false;
    }
}

}  // namespace

namespace {

TEST_F(CarBodyTest, SetUpToolWiresABodyToItsChildren) {
    CarScript& body = Start();
    // The car from the prefab may already be wired, so the references are emptied first; otherwise
    // the checks below could pass without SetOther1 finding anything.
    body.Fire1 = body.Fire2 = nullptr;
    body.Bomb = nullptr;
    body.CarCollider = body.CarDoor = nullptr;
    SetWaypoints::SetOther1(body);
    EXPECT_TRUE(body.Fire1 && body.Fire2 && body.Bomb && body.Rigid && body.CarCollider && body.CarDoor);
    // Finding the bomb must not switch it on.
    EXPECT_FALSE(body.Bomb->gameObject().activeSelf());
}

}  // namespace
