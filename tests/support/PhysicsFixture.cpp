/*
 * Gives each physics test an empty active scene, helpers that fill it with boxes, spheres and a
 * drivable car, and a loop that advances it in fixed ticks. The helpers reach the scene through
 * the scene manager, so they work only between SetUp and TearDown. Recorders attached to objects
 * append to one log held by the fixture, which tests then filter by prefix.
 */
#include "support/PhysicsFixture.h"

#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace testsupport {

using namespace platform;

void PhysicsFixture::SetUp() {
    SceneManager::Reset();
    Time::Reset();
    Physics::ResetSettings();
    // The empty builder has to be registered first, because the load finds the scene by this name.
    SceneManager::Register("PhysicsFixture", [](Scene&) {});
    SceneManager::LoadScene("PhysicsFixture");
}

void PhysicsFixture::TearDown() {
    SceneManager::Reset();
    Physics::ResetSettings();
    Time::Reset();
}

Scene& PhysicsFixture::scene() { return *SceneManager::GetActiveScene(); }

PhysicsWorld& PhysicsFixture::world() { return scene().System<PhysicsWorld>(); }

void PhysicsFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) loop_.Tick(0.02f);
}

// A collider with no RigidBody. TriggerBox and DynamicBox start from this object and add what sets
// them apart.
SceneObject& PhysicsFixture::StaticBox(const std::string& name, const Vector3& center, const Vector3& size,
                                       int layer) {
    SceneObject& o = scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

SceneObject& PhysicsFixture::Ground(float size) {
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    return StaticBox("Ground", {0, -0.5f, 0}, {size, 1, size});
}

SceneObject& PhysicsFixture::TriggerBox(const std::string& name, const Vector3& center, const Vector3& size,
                                        int layer) {
    SceneObject& o = StaticBox(name, center, size, layer);
    o.GetComponent<BoxCollider>()->SetIsTrigger(true);
    return o;
}

SceneObject& PhysicsFixture::DynamicBox(const std::string& name, const Vector3& center, const Vector3& size,
                                        float mass, int layer) {
    SceneObject& o = StaticBox(name, center, size, layer);
    o.AddComponent<RigidBody>()->SetMass(mass);
    return o;
}

SceneObject& PhysicsFixture::DynamicSphere(const std::string& name, const Vector3& center, float radius,
                                           float mass, int layer) {
    SceneObject& o = scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(center);
    o.AddComponent<SphereCollider>()->SetRadius(radius);
    o.AddComponent<RigidBody>()->SetMass(mass);
    return o;
}

// All recorders share one log, so lines from different objects stay in the order the callbacks
// came.
PhysicsRecorder* PhysicsFixture::Record(SceneObject& o) { return o.AddComponent<PhysicsRecorder>(&log_); }

std::vector<std::string> PhysicsFixture::Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log_)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

PhysicsTestCar PhysicsTestCar::Build(Scene& scene, const Vector3& position, float yawDeg) {
    PhysicsTestCar car;
    Scene::BuildScope build(scene);
    car.root = &scene.CreateObject("Car");
    car.root->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yawDeg, 0));
    SceneObject& chassis = scene.CreateObject("Chassis", &car.root->transform());
    // With a height of 0.6 the box spans 0.15 to 0.75 above the root, which leaves the space below
    // it to the wheels.
    chassis.transform().SetLocalPosition({0, 0.45f, 0});
    chassis.AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
    car.body = car.root->AddComponent<RigidBody>();
    car.body->SetMass(1500);
    // Low centre of mass, as car set-ups do, so that hard cornering does not roll it.
    car.body->SetCenterOfMass({0, 0.1f, 0});
    // Front wheels come first in both arrays. Drive picks the axle by index, so a new order here
    // must be matched there.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vector3 at[4] = {
        {-0.8f, 0.1f, 1.35f}, {0.8f, 0.1f, 1.35f}, {-0.8f, 0.1f, -1.35f}, {0.8f, 0.1f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = scene.CreateObject(names[i], &car.root->transform());
        w.transform().SetLocalPosition(at[i]);
        WheelCollider* wc = w.AddComponent<WheelCollider>();
        wc->SetRadius(0.35f);
        wc->SetSuspensionDistance(0.3f);
        wc->SetMass(20);
        // Forces act at axle height so that braking and cornering do not flip the car.
        wc->SetForceAppPointDistance(0.35f);
        car.wheels[i] = wc;
    }
    return car;
}

float PhysicsTestCar::forwardSpeed() const {
    // Signed speed along the car's nose: negative in reverse, and sideways sliding adds nothing.
    return Vector3::Dot(body->velocity(), root->transform().forward());
}

// Each call overwrites all three inputs on every wheel, so an omitted brake or steer argument
// returns it to 0.
void PhysicsTestCar::Drive(float motorTorque, float brakeTorque, float steerDeg) {
    for (int i = 0; i < 4; ++i) {
        wheels[i]->SetMotorTorque(i >= 2 ? motorTorque : 0);
        wheels[i]->SetBrakeTorque(brakeTorque);
        wheels[i]->SetSteerAngle(i < 2 ? steerDeg : 0);
    }
}

}  // namespace testsupport
