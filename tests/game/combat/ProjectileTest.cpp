// Missiles and bullets: what they take from cars, and the missile's blast on the people round it.
#include <gtest/gtest.h>

#include "combat/Bullet.h"
#include "combat/MissileScript.h"
#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/CarEffects.h"
#include "content/templates/People.h"
#include "core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/GameSceneFixture.h"
#include "vehicles/CarScript.h"
#include "world/CharacterScript.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

// Builds a flat world with the car and people templates registered, and drops projectiles into it.
// Each test calls Start first and then Projectile, which needs the loaded scene.
class ProjectileTest : public testing_support::GameSceneFixture {
protected:
    void Start(std::function<void(platform::Scene&)> extra) {
        Load([extra](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            content::RegisterGameLayers();
            // The templates are registered before extra runs, because extra makes cars and people
            // from them.
            content::templates::RegisterCar();
            content::templates::RegisterCarEffects();
            content::templates::RegisterPeople();
            SceneObject& ground = s.CreateObject("Ground");
            // The box is 1 m tall and centred at -0.5, so the ground's surface is at y = 0.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
            extra(s);
        });
    }
    // A ball falling from `at`, carrying `T`.
    template <class T>
    T& Projectile(const char* name, Vector3 at, Vector3 velocity) {
        SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<platform::SphereCollider>()->SetRadius(0.1f);
        auto* body = o.AddComponent<platform::RigidBody>();
        body->SetVelocity(velocity);
        // A ball 0.2 m across at 30 m/s covers 0.5 m in a sixtieth of a second, more than its own
        // size; continuous detection keeps it from skipping past a thin surface between steps.
        body->SetCollisionDetectionMode(platform::CollisionDetectionMode::ContinuousDynamic);
        // The script is added last, when the collider and the moving body it relies on are already
        // in place.
        return *o.AddComponent<T>();
    }
};

TEST_F(ProjectileTest, MissileThroughACarTriggerCostsItThreeHundredAndBlowsUpOnceAtTheGround) {
    CarScript* car = nullptr;
    Start([&](platform::Scene& s) {
        SceneObject* c = platform::Instantiate(content::templates::kCarPrefab, {20, 0.02f, 0},
                                               platform::Quaternion::identity(), nullptr, &s);
        car = c->GetComponent<CarScript>();
        // The car's sensing volume, as the missile knows cars by.
        SceneObject& sense = s.CreateObject("Car", &c->transform());
        // With a height of 2 m centred 3 m above the car, the volume spans about y = 2 to 4. The
        // missile starts at y = 6 and z = 2, and at 20 m/s it enters about 0.1 s later near z =
        // 2.15, inside the half-length of 2.5.
        sense.transform().SetLocalPosition({0, 3, 0});
        auto* box = sense.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({3, 2, 5});
    });
    Frames(1);
    // Down through the volume above the car and on into the ground beside it.
    auto& m = Projectile<MissileScript>("Missile", {20, 6, 2}, {0, -20, 1.5f});
    // The 6 m fall takes under a third of a second, so the rest of the second would show a
    // repeated blast.
    Seconds(1.0f);
    EXPECT_TRUE(m.Exploded);
    // 300 off a health of 100 leaves -200; the check is "at most" so that further loss from the
    // blast may add to it.
    EXPECT_LE(car->CarTotals, -200) << "the volume's 300 did not land";
    // One blast of the missile's own (the car's blast sits on the car).
    int blasts = 0;
    for (auto& o : scene().objects())
        if (o->name() == "Bomb(Clone)" && !o->transform().parent()) ++blasts;
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(car->DidExplode);
}

TEST_F(ProjectileTest, MissileBlastKillsEveryoneWithinNineMetresEvenBehindAWall) {
    std::vector<CharacterScript*> people;
    Start([&](platform::Scene& s) {
        // The missile comes down at x = 0, so these are the distances from the blast: two inside
        // nine metres and one outside. The pointers are stored in this order, and the checks below
        // index them by it.
        for (float x : {3.0f, 8.5f, 10.5f}) {
            SceneObject* e = platform::Instantiate(content::templates::kEnemyPrefab, {x, 0, 0},
                                                   platform::Quaternion::identity(), nullptr, &s);
            people.push_back(e->GetComponent<CharacterScript>());
        }
        // The wall fills x from 5.25 to 5.75 up to 4 m, between the first person and the second,
        // so people[1] is the one behind it.
        SceneObject& wall = s.CreateObject("Wall");
        wall.transform().SetPosition({5.5f, 2, 0});
        wall.AddComponent<platform::BoxCollider>()->SetSize({0.5f, 4, 6});
    });
    Frames(2);
    auto& missile = Projectile<MissileScript>("Missile", {0, 3, 0}, {0, -20, 0});
    Seconds(0.5f);
    // Without a blast the health checks would say nothing about its reach, so the test stops here.
    // The 3 m fall takes about 0.15 s of the half second.
    ASSERT_TRUE(missile.Exploded);
    EXPECT_LE(people[0]->CharacterTotals, 0);
    EXPECT_LE(people[1]->CharacterTotals, 0) << "the wall sheltered someone";
    EXPECT_GT(people[2]->CharacterTotals, 0) << "hit beyond the blast";
}

TEST_F(ProjectileTest, BulletTakesTenFromACarWithHealthLeftAndAlwaysSounds) {
    CarScript* car = nullptr;
    Start([&](platform::Scene& s) {
        SceneObject* c = platform::Instantiate(content::templates::kCarPrefab, {0, 0.02f, 0},
                                               platform::Quaternion::identity(), nullptr, &s);
        c->SetName("Cars");
        car = c->GetComponent<CarScript>();
    });
    Frames(2);
    struct Case {
        float before, after;
    };
    // The first case loses ten, from 100 to 90. The second starts at 0 and must stay there and not
    // go negative, yet the impact must still sound.
    for (const Case& c : {Case{100, 90}, Case{0, 0}}) {
        // The health is set directly, so neither case depends on what the other left.
        car->CarTotals = c.before;
        Projectile<Bullet>("Shot", {0, 3, 0}, {0, -30, 0});
        Seconds(0.3f);
        EXPECT_EQ(car->CarTotals, c.after) << "from " << c.before;
        int sounds = 0;
        for (auto& o : scene().objects())
            if (o->name() == "BulletSound" && !o->destroyPending()) ++sounds;
        EXPECT_GE(sounds, 1) << "no impact sound";
        EXPECT_EQ(scene().Find("Shot"), nullptr) << "the bullet stayed";
        // Without this pause a sound left over from the first case could satisfy the count in the
        // second.
        Seconds(3.2f);
    }
}

}  // namespace
