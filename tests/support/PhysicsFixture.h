#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameLoop.h"

namespace testsupport {

// Writes every trigger and contact callback it gets as "<object>:<Kind>:<other object>".
class PhysicsRecorder : public platform::Behaviour {
  public:
    explicit PhysicsRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter(platform::Collider& c) override { Add("TriggerEnter", c.gameObject().name()); }
    void OnTriggerStay(platform::Collider& c) override { Add("TriggerStay", c.gameObject().name()); }
    void OnTriggerExit(platform::Collider& c) override { Add("TriggerExit", c.gameObject().name()); }
    void OnCollisionEnter(const platform::Collision& c) override {
        Add("CollisionEnter", c.collider->gameObject().name());
        lastEnter = c;
    }
    void OnCollisionStay(const platform::Collision& c) override {
        Add("CollisionStay", c.collider->gameObject().name());
    }
    void OnCollisionExit(const platform::Collision& c) override {
        Add("CollisionExit", c.collider->gameObject().name());
    }

    platform::Collision lastEnter;

  private:
    void Add(const char* kind, const std::string& other) {
        log_->push_back(name() + ":" + kind + ":" + other);
    }
    std::vector<std::string>* log_;
};

// A loaded empty scene stepped by the real frame loop at 50 Hz, with helpers for bodies.
class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    platform::Scene& scene();
    platform::PhysicsWorld& world();
    // Runs frames of 0.02 s: one fixed step each.
    void Step(int frames = 1);

    platform::SceneObject& StaticBox(const std::string& name, const platform::Vector3& center,
                                     const platform::Vector3& size, int layer = 0);
    platform::SceneObject& Ground(float size = 200.0f);
    platform::SceneObject& TriggerBox(const std::string& name, const platform::Vector3& center,
                                      const platform::Vector3& size, int layer = 0);
    platform::SceneObject& DynamicBox(const std::string& name, const platform::Vector3& center,
                                      const platform::Vector3& size, float mass = 1.0f, int layer = 0);
    platform::SceneObject& DynamicSphere(const std::string& name, const platform::Vector3& center,
                                         float radius, float mass = 1.0f, int layer = 0);
    // The recorder writes to log().
    PhysicsRecorder* Record(platform::SceneObject& o);
    std::vector<std::string>& log() { return log_; }
    // Log lines that start with prefix ("A:Trigger" ...).
    std::vector<std::string> Lines(const std::string& prefix) const;

    platform::FrameLoop loop_;
    std::vector<std::string> log_;
};

// A four-wheel car on raycast wheels: 1500 kg, box chassis 1.8 x 0.6 x 4.2 m, wheels of
// radius 0.35 m at (+-0.8, 0.1, +-1.35) below a body origin placed 0.6 m above the ground.
struct PhysicsTestCar {
    platform::SceneObject* root = nullptr;
    platform::RigidBody* body = nullptr;
    platform::WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    static PhysicsTestCar Build(platform::Scene& scene, const platform::Vector3& position, float yawDeg = 0);
    float forwardSpeed() const;
    // Motor torque on the rear wheels, brake torque on all four.
    void Drive(float motorTorque, float brakeTorque = 0, float steerDeg = 0);
};

}  // namespace testsupport
