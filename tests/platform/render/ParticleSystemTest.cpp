/*
 * Steps particle systems through fixed frames and compares particle counts, play states and
 * positions with values worked out by hand. Each test calls Make to load a scene holding an
 * "Effect" with a "Sparks" child, then drives the parent with Play, Pause, Stop and Emit and lets
 * time pass with Run. The child plays only when a call on the parent reaches it, which is how the
 * tests tell calls that include children from those that do not.
 */
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Frames of 0.02 s, so that emission counts come out whole.
constexpr float kDt = 0.02f;

class ParticleSystemTest : public testing_support::SceneFixture {
protected:
    // The playOnAwake flag is written before setup runs, so a setup could still override it. The
    // build scope stays open until the callback returns and so covers the settings of both
    // systems. The reference is looked up again by path once loading is done.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup, bool playOnAwake = false) {
        Load([&](Scene& s) {
            Scene::BuildScope build(s);
            SceneObject& o = s.CreateObject("Effect");
            auto* p = o.AddComponent<ParticleSystem>();
            p->main.playOnAwake = playOnAwake;
            setup(*p);
            SceneObject& child = s.CreateObject("Sparks", &o.transform());
            auto* c = child.AddComponent<ParticleSystem>();
            c->main.playOnAwake = false;
            c->emission.rateOverTime = 5;
        });
        return *scene().Find("Effect")->GetComponent<ParticleSystem>();
    }
    ParticleSystem& Child() { return *scene().Find("Effect/Sparks")->GetComponent<ParticleSystem>(); }
    // Adding 0.5 rounds to the nearest frame: 0.4 s is meant to be 20 frames, but a float quotient
    // just under 20 would be cut to 19.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndInBurstsAndParticlesDie) {
    ParticleSystem& p = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 20;
        p.emission.bursts = {{0.5f, 7}};
        p.main.startLifetime = 10;
        p.main.duration = 2;
    });
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    Run(0.4f);
    // 20 per second for 0.4 s makes 8; the tolerance of one covers a particle due right at a
    // frame's edge.
    EXPECT_NEAR(p.particleCount(), 8, 1);
    Run(0.2f);
    EXPECT_NEAR(p.particleCount(), 12 + 7, 1) << "the burst at 0.5 s";
    Run(2.0f);  // the next cycle bursts again
    // At 2.6 s the rate has given 52 particles. The 2 s cycle has begun again, so the second burst
    // came at 2.5 s, and with lifetimes of 10 s nothing has died yet.
    EXPECT_NEAR(p.particleCount(), 52 + 14, 1);
    p.Clear();
    p.main.startLifetime = 0.3f;
    Run(1.0f);
    // 20 per second times 0.3 s is 6, plus one for the frame edge. The run spans 2.6 s to 3.6 s,
    // clear of the next burst at 4.5 s.
    EXPECT_LE(p.particleCount(), 7) << "only the last 0.3 s of particles are alive";
}

TEST_F(ParticleSystemTest, OneCycleEndsPlayingOnceItsParticlesAreGone) {
    ParticleSystem& p = Make([](ParticleSystem& p) {
        p.main.loop = false;
        p.main.duration = 1;
        p.main.startLifetime = 0.5f;
        p.emission.rateOverTime = 10;
    });
    p.Play();
    // Emission ends at 1 s and the last particles live until about 1.5 s, so 1.2 s falls between
    // the two and 1.7 s is past both.
    Run(1.2f);
    EXPECT_TRUE(p.isPlaying()) << "still showing the last particles";
    EXPECT_FALSE(p.isEmitting());
    Run(0.5f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isStopped());
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopPlayAndPauseReachChildSystems) {
    ParticleSystem& p = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10; });
    p.Play();
    EXPECT_TRUE(Child().isPlaying());
    Run(0.5f);
    const int before = p.particleCount();
    EXPECT_GT(before, 0);
    p.Pause();
    Run(0.5f);
    EXPECT_TRUE(p.isPaused());
    EXPECT_EQ(p.particleCount(), before) << "frozen";
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(Child().isPlaying());
    EXPECT_GT(p.particleCount(), 0) << "stopping lets the living particles fade out";
    // Passing false leaves the children out, so the child has to stay stopped.
    p.Play(false);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(Child().isPlaying());
    p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlaysOnEveryActivationWhenPlayOnAwake) {
    ParticleSystem& p = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10; }, true);
    EXPECT_TRUE(p.isPlaying());
    // Without this stop the last check would pass even if activation started nothing.
    p.Stop();
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleSystemTest, MovesWithSpeedAndGravityInItsSpace) {
    ParticleSystem& p = Make([](ParticleSystem& p) {
        p.main.startSpeed = 2;
        p.main.startLifetime = 10;
        p.main.gravityModifier = 1;
        // No cone angle, no radius and no emission rate leave exactly one particle, from Emit,
        // with a known start and direction.
        p.shape.angle = 0;
        p.shape.radius = 0;
        p.emission.rateOverTime = 0;
        p.main.simulationSpace = ParticleSimulationSpace::World;
    });
    p.transform().SetPosition({10, 0, 0});
    p.Play();
    p.Emit(1);
    Run(1.0f);
    const Particle& q = p.particles()[0];
    EXPECT_NEAR(q.position.z, 2.0f, 0.01f) << "along the object's +z";
    EXPECT_NEAR(q.position.x, 10.0f, 0.01f) << "world space: emitted where the object was";
    // Free fall for 1 s gives -4.905 m. Integrating in 0.02 s steps can be off by about 0.1 m,
    // hence the wide tolerance.
    EXPECT_NEAR(q.position.y, -0.5f * 9.81f, 0.25f);
    p.transform().SetPosition({0, 0, 0});
    Run(0.02f);
    EXPECT_NEAR(p.particles()[0].position.x, 10.0f, 0.01f) << "and left behind when it moves";
}

TEST_F(ParticleSystemTest, EffectsDoNotTouchTheGameRandomStream) {
    ParticleSystem& p = Make([](ParticleSystem& p) {
        p.main.startSpeed = ParticleRange(1, 5);
        p.shape.shape = ParticleShape::Sphere;
        p.randomSeed = 42;
    });
    Random::InitState(7);
    const float expected = Random::value();
    // Seeding again rewinds the stream, so even one draw made by the effect would shift the value
    // compared below.
    Random::InitState(7);
    p.Play();
    p.Emit(50);
    Run(0.5f);
    EXPECT_EQ(Random::value(), expected);
    // The same seed gives the same effect on every start.
    const Vector3 first = p.particles()[0].velocity;
    // The first velocity is a copy, so clearing the particles does not disturb it. It was read
    // after 0.5 s of flight, and the exact comparison relies on the velocity staying constant,
    // with no gravity set here.
    p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    p.Play(false);
    p.Emit(1);
    EXPECT_EQ(p.particles()[0].velocity, first);
}

}  // namespace
