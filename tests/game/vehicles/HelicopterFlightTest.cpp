// The helicopter's flight model: rotor spin-up, hover speed, yaw with the tail rotor,
// self-levelling, missiles, and floating then ditching on the sea.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/MissileScript.h"
#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/People.h"
#include "content/templates/Helicopter.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "RideFixture.h"
#include "support/SceneFixture.h"
#include "vehicles/ButtonScript.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterControls.h"
#include "world/CharacterScript.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace {

class HelicopterFlight : public RideFixture {
protected:
    platform::SceneObject* heli = nullptr;
    HelicopterControls* c = nullptr;
    platform::RigidBody* body = nullptr;

    // Flown by the player from `at` (on the ground at y 0 unless raised), with optional extras.
    void Load(Vector3 at = {}, std::function<void(platform::Scene&)> extra = {}, Quaternion q = Quaternion::identity()) {
        SceneFixture::Load([&](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterHelicopter();
            AddFlatRoad(s, "Ground", 2000);
            if (extra) extra(s);
            heli = platform::Instantiate(content::templates::kHelicopterPrefab, at, q, nullptr, &s);
            heli->SetName("Helicopter");
            c = heli->GetComponent<HelicopterControls>();
            body = heli->GetComponent<platform::RigidBody>();
            body->SetIsKinematic(false);
            c->SetEnabled(true);
        });
        GUIControls::FlyingHelicopter = true;
        Step(2);
    }
    void Step(int frames) { Frames(frames, 0.02f); }
    void Fly(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    float Height() const { return heli->transform().position().y; }
    float Yaw() const { return heli->transform().eulerAngles().y; }
    float Tilt() const { return Vector3::Angle(heli->transform().up(), Vector3::up()); }
    // Climb until `height`, then let go of the button: the rotor settles on hover speed.
    void ClimbTo(float height) {
        ButtonScript::Press(1, true);
        for (int i = 0; i < 1500 && Height() < height; ++i) Step(1);
        ButtonScript::Press(1, false);
    }
};

TEST_F(HelicopterFlight, ClimbSpinsTheRotorUpAndReleasingSettlesOnHoverSpeedHoldingHeight) {
    Load();
    const float H = content::templates::kHelicopterMass * 9.81f / c->max_Rotor_Force;
    EXPECT_NEAR(c->HoverSpeed(), H, 1e-4f);
    EXPECT_EQ(HelicopterControls::rotor_Velocity, 0);
    // Held climb: 0.01 per frame plus 0.99 x 0.2 per second.
    ButtonScript::Press(1, true);
    Step(10);
    EXPECT_NEAR(HelicopterControls::rotor_Velocity, 10 * (0.01f + 0.99f * 0.2f * 0.02f), 1e-3f);
    EXPECT_LT(Height(), 0.5f);  // below hover speed it cannot lift off
    ClimbTo(20);
    ASSERT_GT(Height(), 20);
    // Released: the rotor comes back to H and the helicopter holds its height.
    Fly(10);  // the climb's way is taken off by the drag
    EXPECT_NEAR(HelicopterControls::rotor_Velocity, H, 0.01f);
    const float held = Height();
    Fly(5);
    EXPECT_NEAR(Height(), held, 1.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
}

TEST_F(HelicopterFlight, AboveNinetyMetresTheLiftDropsToThreeTenths) {
    Load({0, 95, 0});
    HelicopterControls::rotor_Velocity = 1;
    ButtonScript::Press(1, true);
    Step(2);
    EXPECT_TRUE(c->SlowDownRotor);
    EXPECT_FLOAT_EQ(c->NewRotorVelocity, 0.3f);
    Fly(3);
    EXPECT_LT(Height(), 95);  // 0.3 of full force is below the weight
}

TEST_F(HelicopterFlight, TheTailRotorYawsItBothWaysAndHoldsTheHeadingOtherwise) {
    Load();
    ClimbTo(15);
    Fly(2);
    const float start = Yaw();
    Fly(2);
    EXPECT_NEAR(Mathf::DeltaAngle(start, Yaw()), 0, 2) << "no input: the tail rotor cancels the main rotor's torque";
    ButtonScript::Press(4, true);  // yaw right
    Fly(2);
    ButtonScript::Press(4, false);
    const float right = Mathf::DeltaAngle(start, Yaw());
    EXPECT_GT(right, 20);
    Fly(1);
    const float mid = Yaw();
    ButtonScript::Press(3, true);  // yaw left
    Fly(2);
    ButtonScript::Press(3, false);
    Step(1);
    EXPECT_LT(Mathf::DeltaAngle(mid, Yaw()), -20);
    EXPECT_EQ(c->HorizontalMobileInput, 0);
}

TEST_F(HelicopterFlight, LevelsItselfUnlessTippedPastEightyDegrees) {
    // Tilted 30 degrees in the air with the rotor at hover speed: back to level.
    Load({0, 40, 0}, {}, Quaternion::Euler(0, 0, 30));
    HelicopterControls::rotor_Velocity = c->HoverSpeed();
    ButtonScript::Press(1, false);
    EXPECT_NEAR(Tilt(), 30, 1);
    Fly(3);
    EXPECT_LT(Tilt(), 3);
    // Tipped 85 degrees: left as it is by the levelling.
    Load({0, 40, 0}, {}, Quaternion::Euler(0, 0, 85));
    HelicopterControls::rotor_Velocity = c->HoverSpeed();
    body->SetUseGravity(false);
    Fly(1);
    EXPECT_GT(Tilt(), 80);
}

TEST_F(HelicopterFlight, TwoTapsOnFireWithinTheIntervalLaunchOnePair) {
    // High enough that the pairs are still flying when counted.
    Load({0, 60, 0});
    HelicopterControls::rotor_Velocity = c->HoverSpeed();
    auto missiles = [this] {
        int n = 0;
        for (platform::Transform* t : scene().FindObjectsOfType<platform::Transform>(false))
            n += t->gameObject().name() == std::string(content::templates::kMissilePrefab) + "(Clone)";
        return n;
    };
    c->OnHelicopterFireClick();
    Step(5);
    c->OnHelicopterFireClick();
    Step(20);
    EXPECT_EQ(missiles(), 2);
    EXPECT_EQ(c->MissilesFired, 1);
    // A press 0.3 s after the launch launches the next pair; each flies and is gone after 5 s.
    Step(15);
    c->OnHelicopterFireClick();
    Step(20);
    EXPECT_EQ(c->MissilesFired, 2);
    EXPECT_EQ(missiles(), 4);
    Fly(5.5f);
    EXPECT_EQ(missiles(), 0);
}

TEST_F(HelicopterFlight, AMissileBlowsUpWhereItStrikesTakingFromTheCarAndKillingThoseNear) {
    CarScript* car = nullptr;
    std::vector<CharacterScript*> people;
    const int before = MissileScript::Explosions;
    // Hovering 10 m up, nose along +x: the pair comes down about 45 m ahead, on the car there.
    Load({0, 10, 0}, [&](platform::Scene& s) {
        content::templates::RegisterCar();
        content::templates::RegisterPeople();
        car = platform::Instantiate(content::templates::kCarPrefab, {45, 0.02f, 0}, Quaternion::identity(), nullptr, &s)
                  ->GetComponent<CarScript>();
        for (Vector3 at : {Vector3(46, 0, 6), Vector3(44, 0, -14)})
            people.push_back(platform::Instantiate(content::templates::kEnemyPrefab, at, Quaternion::identity(), nullptr, &s)
                                 ->GetComponent<CharacterScript>());
    });
    HelicopterControls::rotor_Velocity = c->HoverSpeed();
    c->OnHelicopterFireClick();
    Fly(1.2f);
    EXPECT_EQ(MissileScript::Explosions - before, 2);
    int blasts = 0, flying = 0;
    for (platform::Transform* t : scene().FindObjectsOfType<platform::Transform>(false)) {
        blasts += t->gameObject().name() == "Bomb(Clone)" && !t->parent();
        if (auto* m = t->gameObject().GetComponent<MissileScript>()) {
            flying += !m->Exploded;
            EXPECT_NEAR(m->ExplodedAt.x, 44, 3) << "blew up short of or past the car";
        }
    }
    EXPECT_EQ(blasts, 2);
    EXPECT_EQ(flying, 0);
    EXPECT_LE(car->CarTotals, 100 - MissileScript::CarDamage) << "a direct hit spared the car";
    EXPECT_TRUE(car->DidExplode);
    EXPECT_LE(people[0]->CharacterTotals, 0) << "alive 7 m from the blast";
    EXPECT_GT(people[1]->CharacterTotals, 0) << "killed beyond the blast";
}

TEST_F(HelicopterFlight, FloatsOnTheSeaThenDitchesAndDrainsThePilot) {
    // No ground under it here: open water whose surface is a trigger on layer 31 at 2.75 m.
    SceneFixture::Load([&](platform::Scene& s) {
        content::RegisterGameLayers();
        content::templates::RegisterHelicopter();
        auto& sea = s.CreateObject("Ocean");
        sea.SetLayer(content::layers::OceanSurface);
        sea.transform().SetPosition({0, 2.25f, 0});
        auto* box = sea.AddComponent<platform::BoxCollider>();
        box->SetSize({2000, 1, 2000});
        box->SetIsTrigger(true);
        heli = platform::Instantiate(content::templates::kHelicopterPrefab, {0, 8, 0}, Quaternion::identity(), nullptr, &s);
        heli->SetName("Helicopter");
        c = heli->GetComponent<HelicopterControls>();
        body = heli->GetComponent<platform::RigidBody>();
        body->SetIsKinematic(false);
        c->SetEnabled(true);
    });
    HelicopterControls::OceanEnabled = true;
    GUIControls::FlyingHelicopter = true;
    GUIControls::SetOceanTotals = false;
    Fly(4);
    EXPECT_TRUE(c->SetOceanVelocity);
    EXPECT_TRUE(GUIControls::SetOceanTotals);
    EXPECT_GE(body->drag(), 1.5f);  // held: the exit waits for a drag of at most 1.1
    Fly(3);
    // Afloat near the surface, the rotor drowned.
    EXPECT_GT(Height(), 1.0f);
    EXPECT_LT(Height(), 3.7f);
    EXPECT_FLOAT_EQ(c->max_Rotor_Force, 5);
    EXPECT_FLOAT_EQ(c->max_Rotor_Velocity, 5);
}

TEST_F(HelicopterFlight, TheRotorIsAtRestWhenTheSceneStarts) {
    HelicopterControls::rotor_Velocity = 0.9f;  // left over from a flight before a reload
    Load();
    EXPECT_EQ(HelicopterControls::rotor_Velocity, 0);
    EXPECT_EQ(c->NewRotorVelocity, 0);
    Fly(1);
    EXPECT_LT(Height(), 0.2f);
}

TEST(HelicopterButtons, EachButtonHoldsItsFlagAndClearsItsPartner) {
    Statics::ResetAll();
    auto& b = HelicopterControls::ControlBools;
    ButtonScript::Press(1, true);
    EXPECT_TRUE(b[0]);
    ButtonScript::Press(1, false);
    EXPECT_FALSE(b[0]);
    EXPECT_TRUE(b[1]);  // released stays set until the pair is pressed again
    ButtonScript::Press(2, true);
    EXPECT_TRUE(b[2]);
    EXPECT_FALSE(b[0]);
    EXPECT_FALSE(b[1]);
    EXPECT_FALSE(b[3]);
    ButtonScript::Press(6, true);
    EXPECT_TRUE(b[10]);
    EXPECT_FALSE(b[8]);
    EXPECT_TRUE(b[2]);  // other pairs untouched
    ButtonScript::Press(5, true);
    EXPECT_TRUE(b[8]);
    EXPECT_FALSE(b[10]);
    ButtonScript::Press(0, true);
    ButtonScript::Press(7, true);  // not a flight button
    EXPECT_EQ(std::count(b.begin(), b.end(), true), 2);
    Statics::ResetAll();
}

}  // namespace
