// The city of "FreeRoam 11": how long building it takes at start-up, and the physics step of
// the whole city with 30 of the game's cars driving its lanes (their VehicleController, wheel
// colliders and a lane-following driver each), beside the bare Bullet step of the same static
// shapes and car bodies with nothing driving them. Prints
// "city build: N ms" and "city with 30 cars: N us/step total, bare Bullet: M us/step".
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/templates/Car.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "vehicles/VehicleController.h"

using namespace platform;

namespace {

// Times the physics of a generated city in three ways that share one seed and one step length.
// Each benchmark registers a scene whose builder calls BuildCity, then loads it; the driven run
// ticks a FrameLoop while LaneDriver steers each car, and the bare run copies the loaded colliders
// into a BareWorld and steps that alone. Every iteration appends one sample to gBuild, gOurs or
// gBare, which main reduces to medians once the benchmarks have run. Warm-up, loading and teardown
// stay outside the per-step samples, and both step times cover the same number of steps.
constexpr uint32_t kSeed = 11;
constexpr int kCars = 30;
constexpr int kWarmSteps = 100;
constexpr int kSteps = 3000;  // 60 s of driving at 50 Hz
// LaneDriver adds this to its stuck timer on each FixedUpdate, so it has to equal the engine's
// fixed step as well as the frame length passed to Tick.
constexpr float kDt = 0.02f;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<double> gBuild, gOurs, gBare;
int gArrivals = 0, gResets = 0;  // of the last run: nodes reached, cars put back
// Takes a copy, so sorting leaves the samples in run order. An even count gives the upper of the
// middle two: 1, 2, 3, 4 yields v[2], which is 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Follows the lanes: aims at its next node, picks a successor on arrival, about 9 m/s on
// straights and 5 m/s round corners; put back on its start node when stuck.
class LaneDriver : public Behaviour {
public:
    std::shared_ptr<const content::city::CityLayout> city;
    VehicleController* car = nullptr;
    RigidBody* body = nullptr;
    int node = 0, start = 0;
    uint32_t rng = 1;
    float stuck = 0;

    void FixedUpdate() override {
        const auto& nodes = city->waypoints;
        Vector3 p = transform().position();
        Vector3 target = nodes[static_cast<size_t>(node)].position;
        if (Vector3::Distance({p.x, 0, p.z}, {target.x, 0, target.z}) < 6.0f) {
            const auto& next = nodes[static_cast<size_t>(node)].next;
            // A linear congruential step modulo 2^32; the high half is used because the low bits
            // of such a generator repeat after short periods. The node needs at least one
            // successor, or the modulo divides by zero.
            rng = rng * 1664525u + 1013904223u;
            node = next[(rng >> 16) % next.size()];
            ++gArrivals;
            target = nodes[static_cast<size_t>(node)].position;
        }
        Vector3 local = transform().InverseTransformPoint(target);
        // Zero means dead ahead. A target 3 m to the positive x side and 10 m ahead gives 0.29
        // rad, under the 0.35 limit, so the car keeps 9 m/s and steers 0.58.
        float ang = std::atan2(local.x, local.z);
        float v = Vector3::Dot(body->velocity(), transform().forward());
        float want = std::fabs(ang) > 0.35f ? 5.0f : 9.0f;
        car->steerInput = Mathf::Clamp(2.0f * ang, -1.0f, 1.0f);
        // The output saturates at 2 m/s of error: entering a corner at 9 m/s with 5 wanted gives
        // -2, clamped to -1.
        car->throttle = Mathf::Clamp((want - v) * 0.5f, -1.0f, 1.0f);
        // v is the speed along the car's nose, so rolling backwards counts as stuck too; a single
        // step at 0.5 m/s or more clears the timer.
        stuck = v < 0.5f ? stuck + kDt : 0.0f;
        if (stuck > 4.0f || p.y < -20.0f) {
            const auto& s = nodes[static_cast<size_t>(start)];
            body->SetVelocity({});
            body->SetAngularVelocity({});
            transform().SetPositionAndRotation(s.position - Vector3(0, content::city::kNodeLift - 0.05f, 0),
                                               Quaternion::LookRotation(content::city::LinkVector(s.heading)));
            // Aiming at the start node itself would count as an arrival on the next step.
            node = s.next[0];
            stuck = 0;
            ++gResets;
        }
    }
};

void LoadCityWithCars() {
    SceneManager::Reset();
    Time::Reset();
    SceneManager::Register("CityBench", [](Scene& s) {
        content::CityInfo info = content::BuildCity(s, kSeed);
        info.waypoints->SetActive(false);
        const auto& nodes = info.layout->waypoints;
        // Spread the cars over the network: every n-th level node.
        int stride = static_cast<int>(nodes.size()) / kCars;
        // With 3000 nodes the stride is 100 and the cars begin at 0, 100, 200 and so on, each
        // moved up to the next node that is not raised.
        for (int i = 0; i < kCars; ++i) {
            int n = i * stride;
            while (nodes[static_cast<size_t>(n)].raised) ++n;
            const auto& node = nodes[static_cast<size_t>(n)];
            SceneObject* car = Instantiate(content::templates::kCarPrefab,
                                           node.position - Vector3(0, content::city::kNodeLift - 0.05f, 0),
                                           Quaternion::LookRotation(content::city::LinkVector(node.heading)), nullptr, &s);
            auto* ctl = car->GetComponent<VehicleController>();
            ctl->readInput = false;
            ctl->SetEnabled(true);
            auto* d = car->AddComponent<LaneDriver>();
            d->city = info.layout;
            d->car = ctl;
            d->body = car->GetComponent<RigidBody>();
            d->node = node.next[0];
            d->start = n;
            d->rng = 7u + static_cast<uint32_t>(i);
        }
    });
    SceneManager::LoadScene("CityBench");
}

void BM_CityBuild(benchmark::State& state) {
    for (auto _ : state) {
        SceneManager::Reset();
        Time::Reset();
        SceneManager::Register("CityBuild", [](Scene& s) { content::BuildCity(s, kSeed); });
        auto t0 = Clock::now();
        SceneManager::LoadScene("CityBuild");
        // Only LoadScene, which runs the builder, falls between the clock readings; the
        // benchmark's own time also includes the reset and the registration.
        gBuild.push_back(Ms(Clock::now() - t0));
        state.counters["build_ms"] = gBuild.back();
    }
    SceneManager::Reset();
}

void BM_CityWith30Cars(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LoadCityWithCars();
        FrameLoop loop;
        for (int i = 0; i < kWarmSteps; ++i) loop.Tick(kDt);
        gArrivals = gResets = 0;
        state.ResumeTiming();
        auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) loop.Tick(kDt);
        gOurs.push_back(Ms(Clock::now() - t0) * 1000.0 / kSteps);
        state.PauseTiming();
        state.counters["us_per_step"] = gOurs.back();
        SceneManager::Reset();
        state.ResumeTiming();
    }
}

// The same static shapes and the 30 car bodies (their body box, no wheels, no driver) in a
// bare Bullet world.
struct BareWorld {
    // Bullet keeps raw pointers to these parts. The world is built from the four members before
    // it, so it must stay declared after them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet does not delete shapes or triangle meshes handed to it, so they are owned here for as
    // long as the world uses them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;

    BareWorld() { world.setGravity({0, -9.81f, 0}); }
    // The object lists are declared after the world and so are destroyed first; taking everything
    // out here keeps the world from touching freed objects in its own destructor.
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    static btVector3 V(const Vector3& v) { return {v.x, v.y, v.z}; }
    void AddStatic(btCollisionShape* shape, const btTransform& t, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(t);
        // Triggers still take part in overlap detection but push nothing.
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    void Mirror(Scene& scene) {
        for (auto& obj : scene.objects()) {
            if (!obj->activeInHierarchy() || obj->GetComponentInParent<RigidBody>()) continue;
            for (BoxCollider* b : obj->GetComponents<BoxCollider>()) {
                if (!b->enabled()) continue;
                shapes.push_back(std::make_unique<btBoxShape>(V(b->ShapeHalfExtents())));
                Quaternion q = b->shapeRotation();
                AddStatic(shapes.back().get(), btTransform(btQuaternion(q.x, q.y, q.z, q.w), V(b->shapePosition())),
                          b->isTrigger());
            }
            for (MeshCollider* m : obj->GetComponents<MeshCollider>()) {
                if (!m->enabled() || m->indices().empty()) continue;
                // Vertices are baked into world space here, which is why the object is later added
                // with an identity transform.
                Matrix4x4 w = obj->transform().localToWorldMatrix();
                auto tm = std::make_unique<btTriangleMesh>();
                const auto& v = m->vertices();
                const auto& idx = m->indices();
                // An incomplete triple at the end is dropped: 7 indices give two triangles.
                for (size_t i = 0; i + 2 < idx.size(); i += 3)
                    tm->addTriangle(V(w.MultiplyPoint3x4(v[idx[i]])), V(w.MultiplyPoint3x4(v[idx[i + 1]])),
                                    V(w.MultiplyPoint3x4(v[idx[i + 2]])));
                // The shape refers to the triangle mesh instead of copying it; moving the
                // unique_ptr afterwards leaves the mesh at the same address.
                shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(tm.get(), true));
                meshes.push_back(std::move(tm));
                AddStatic(shapes.back().get(), btTransform::getIdentity(), m->isTrigger());
            }
        }
    }
    void AddCar(const Vector3& at, const Quaternion& q) {
        // One box of 1.8 x 1.2 x 4.2 m serves every car in every BareWorld and lives until the
        // program ends.
        static btBoxShape chassis({0.9f, 0.6f, 2.1f});
        btVector3 inertia;
        chassis.calculateLocalInertia(content::templates::kCarMass, inertia);
        // The box measures 0.6 m from centre to underside, so 0.62 leaves 2 cm of clearance above
        // the given point.
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), V(at + Vector3(0, 0.62f, 0)))));
        btRigidBody::btRigidBodyConstructionInfo info(content::templates::kCarMass, motions.back().get(), &chassis,
                                                      inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
};

void BM_CityBareBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::Reset();
        Time::Reset();
        SceneManager::Register("CityBare", [](Scene& s) { content::BuildCity(s, kSeed); });
        SceneManager::LoadScene("CityBare");
        auto bare = std::make_unique<BareWorld>();
        bare->Mirror(*SceneManager::GetActiveScene());
        content::city::CityLayout layout = content::city::GenerateCityLayout(kSeed);
        int stride = static_cast<int>(layout.waypoints.size()) / kCars;
        for (int i = 0; i < kCars; ++i) {
            const auto& n = layout.waypoints[static_cast<size_t>(i * stride)];
            bare->AddCar(n.position - Vector3(0, content::city::kNodeLift, 0),
                         Quaternion::LookRotation(content::city::LinkVector(n.heading)));
        }
        SceneManager::Reset();
        // With zero substeps allowed, Bullet advances by exactly the given time in one step,
        // without its fixed-step accumulator.
        for (int i = 0; i < kWarmSteps; ++i) bare->world.stepSimulation(kDt, 0, kDt);
        state.ResumeTiming();
        auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) bare->world.stepSimulation(kDt, 0, kDt);
        gBare.push_back(Ms(Clock::now() - t0) * 1000.0 / kSteps);
        state.PauseTiming();
        state.counters["us_per_step"] = gBare.back();
        bare.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CityBuild)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CityWith30Cars)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CityBareBullet)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gBuild.empty()) std::printf("city build: %.0f ms (median of %zu)\n", Median(gBuild), gBuild.size());
    // A benchmark filter can leave either list empty; its median then prints as 0 and the ratio is
    // left out.
    if (!gOurs.empty() || !gBare.empty()) {
        double ours = Median(gOurs), bare = Median(gBare);
        std::printf("city with %d cars: %.0f us/step total (frame of one 0.02 s step), bare Bullet: %.0f us/step",
                    kCars, ours, bare);
        if (bare > 0 && ours > 0) std::printf(", ratio %.2fx", ours / bare);
        std::printf(" (%d steps, median of runs)\n", kSteps);
        // Few nodes reached or many cars put back means the step time was measured on cars that
        // hardly drove.
        std::printf("last run: %d lane nodes reached, %d cars put back\n", gArrivals, gResets);
    }
    return 0;
}
