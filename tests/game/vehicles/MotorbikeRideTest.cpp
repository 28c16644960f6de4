// The motorbike's ride model on flat ground: throttle through the gears, a leaning turn,
// braking to rest, staying upright, and what hard contacts do.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/GameLayers.h"
#include "content/templates/Motorbike.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "support/SceneFixture.h"
#include "vehicles/MotorScript.h"

using platform::Mathf;
using platform::Vector3;

namespace {

class MotorbikeRide : public testing_support::SceneFixture {
protected:
    platform::SceneObject* bike = nullptr;
    MotorScript* m = nullptr;
    platform::RigidBody* body = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        platform::Physics::ResetSettings();
        Statics::ResetAll();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Physics::ResetSettings();
        Statics::ResetAll();
        platform::Log::SetPrintEnabled(true);
    }
    // A ridden bike on a large flat road at the origin heading +z, with an optional wall.
    void LoadFlat(std::function<void(platform::Scene&)> extra = {}) {
        Load([&](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterMotorbike();
            auto& g = s.CreateObject("Roads");
            g.SetLayer(content::layers::Road);
            g.transform().SetPosition({0, -0.5f, 0});
            g.AddComponent<platform::BoxCollider>()->SetSize({3000, 1, 3000});
            if (extra) extra(s);
            bike = platform::Instantiate(content::templates::kMotorbikePrefab, {0, 0.02f, 0},
                                         platform::Quaternion::identity(), nullptr, &s);
            m = bike->GetComponent<MotorScript>();
            body = bike->GetComponent<platform::RigidBody>();
        });
        Step(5);
        if (getenv("BIKE_DEBUG")) printf("parked pitch %f roll %f y %f\n", Pitch(), Roll(), bike->transform().position().y);
        m->PlayerMotor = true;
        m->OnEnterMotor();
        for (int i = 0; i < 25; ++i) {
            Step(1);  // settles on its springs
            if (getenv("BIKE_DEBUG")) printf("%d pitch %f roll %f y %f w %f %f %f\n", i, Pitch(), Roll(), bike->transform().position().y, body->angularVelocity().x, body->angularVelocity().y, body->angularVelocity().z);
        }
    }
    void Step(int frames) { Frames(frames, 0.02f); }
    void Ride(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    void Hold(int axis, bool on) { MotorScript::AxisInputs[static_cast<size_t>(axis)] = on; }
    float Pitch() const { return Mathf::DeltaAngle(0, bike->transform().eulerAngles().x); }
    float Roll() const { return Mathf::DeltaAngle(0, bike->transform().eulerAngles().z); }
    float Speed() const { return body->velocity().magnitude(); }
    bool Upright() const { return std::fabs(Roll()) < 5 && std::fabs(Pitch()) < 15 && bike->transform().position().y > -0.2f; }
};

TEST_F(MotorbikeRide, ThrottleRunsUpThroughTheGearsToTopAndStaysUpright) {
    LoadFlat();
    ASSERT_TRUE(Upright()) << "pitch " << Pitch() << " roll " << Roll() << " y " << bike->transform().position().y;
    Hold(0, true);
    int highest = 0;
    for (int i = 0; i < 60 * 50 && m->CurrentGear < 5; ++i) {
        Step(1);
        highest = std::max(highest, m->CurrentGear);
        ASSERT_TRUE(Upright()) << "frame " << i << " pitch " << Pitch() << " roll " << Roll() << " y "
                               << bike->transform().position().y;
        ASSERT_LE(m->CurrentGear, 5);
    }
    EXPECT_EQ(m->CurrentGear, 5);
    EXPECT_GT(m->Velocity, static_cast<float>(m->GearShiftVelocities[4]));
    // Straight ahead: the bike went along +z.
    EXPECT_GT(bike->transform().position().z, 100);
    EXPECT_LT(std::fabs(bike->transform().position().x), 5);
}

}  // namespace
