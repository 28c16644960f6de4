// The physics step of the benchmark city world (../shared/bench/city-world.md): 300 static
// boxes, 20 triggers, 30 driven wheel cars and 60 walking kinematic capsules, stepped
// through our layer, beside the bare Bullet step of the same bodies with nothing driving
// them. Prints "city: N us/step total, M us/step physics" (median of the repetitions)
// and the bare figure with the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

// One run covers 10000 steps of 0.02 s, which is 200 simulated seconds, and the per-step figures
// are totals divided by this count.
constexpr int kSteps = 10000;
constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265358979f;
constexpr int kStaticLayer = 1, kDynamicLayer = 2, kTriggerLayer = 3;

// The world's random numbers: s = s * 1664525 + 1013904223 (mod 2^32), u = s / 2^32.
struct Lcg {
    // The unsigned 32-bit state wraps on overflow, and that wrap is the modulus of the formula.
    // Since s is at most 2^32 - 1, u() stays below 1, so int(19 * u()) lies in 0..18.
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    double u() {
        s = s * 1664525u + 1013904223u;
        return s / 4294967296.0;
    }
};

// Street lines run from k = 0 at -400 to k = 20 at 400, the edges of the ground. Interior keeps
// 1..19, that is -360..360, so cars turn round before the edge.
float Street(int k) { return -400.0f + 40.0f * k; }
bool Interior(int k) { return k >= 1 && k <= 19; }
// A direction is an index into both arrays, and neighbouring indices are a quarter turn apart, so
// (d + 2) % 4 is the way back.
const int kDx[4] = {1, 0, -1, 0}, kDz[4] = {0, 1, 0, -1};  // +X, +Z, -X, -Z

struct Box {
    // Sizes are full extents. The ground, 1 m thick and centred at y = -0.5, therefore has its top
    // at y = 0.
    Vector3 center, size;
};
struct CarSpawn {
    // kx and kz are street indices for Street(), and dir indexes kDx and kDz. The phase shifts the
    // sine waves in the driver's speed and steering, so that the cars do not all sway together.
    int kx, kz, dir;
    uint32_t seed;
    float phase;
};
struct WalkerSpawn {
    // The position is the centre of the capsule. At y = 0.95, with half a height of 0.9 m, its
    // foot starts 0.05 m above the ground.
    Vector3 pos;
    float heading;
    uint32_t seed;
};
struct City {
    Box ground;
    std::vector<Box> buildings, triggers;
    std::vector<CarSpawn> cars;
    std::vector<WalkerSpawn> walkers;
};

// BAYSIDE_CITY_WORLD, else shared/bench/city-world.csv beside the checkout or beside any of its
// parents (a worktree sits deeper than the main checkout).
std::filesystem::path CsvPath() {
    // The variable is taken as it stands, without a check that the file exists. BuildCity finds
    // that out when it opens the path.
    if (const char* env = std::getenv("BAYSIDE_CITY_WORLD")) return env;
    const auto rel = std::filesystem::path("shared") / "bench" / "city-world.csv";
    std::error_code ec;
    for (auto dir = std::filesystem::path(__FILE__).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / rel, ec)) return dir / rel;
        // The root directory is its own parent, so without this break an absolute path would loop
        // here for good.
        if (dir == dir.parent_path()) break;
    }
    // Reached when no parent holds the file. The path still goes back to the caller, which names
    // it in its message.
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / rel;
}

// Rebuilds the world from the seed (the csv has no driver seeds or phases) and checks it
// against the csv, so that every version measures the same bodies.
City BuildCity() {
    City c;
    // One generator feeds everything below, so the order of the draws defines the world. An added,
    // removed or reordered call to u() shifts every value after it and breaks the match with the
    // csv.
    Lcg r(20240601u);
    c.ground = {{0, -0.5f, 0}, {800, 1, 800}};
    for (int iz = 0; iz < 20; ++iz)
        for (int ix = 0; ix < 20; ++ix) {
            // Each remainder of ix + iz modulo 4 occurs 100 times in the 20 by 20 grid, so 300
            // buildings remain. The skip comes before the draws, so an empty lot uses up no random
            // numbers.
            if ((ix + iz) % 4 == 0) continue;
            // Width and depth fall in 10..30 m and height in 8..60 m. Lots are centred 20 m from
            // the street lines, so even a 30 m building keeps 5 m clear of them.
            float w = float(10 + 20 * r.u()), d = float(10 + 20 * r.u()), h = float(8 + 52 * r.u());
            c.buildings.push_back({{-380.0f + 40 * ix, h / 2, -380.0f + 40 * iz}, {w, h, d}});
        }
    std::set<std::pair<int, int>> used;
    // Draws crossings until one is not yet in the given set; rejected draws advance the generator
    // too. There are 19 * 19 = 361 crossings for at most 30 picks, so a free one always remains.
    auto pick = [&r](std::set<std::pair<int, int>>& taken) {
        for (;;) {
            int kx = 1 + int(19 * r.u()), kz = 1 + int(19 * r.u());
            if (taken.insert({kx, kz}).second) return std::pair<int, int>(kx, kz);
        }
    };
    for (int i = 0; i < 20; ++i) {
        auto [kx, kz] = pick(used);
        // A 4 m cube centred at 2.05 has its underside 0.05 m above the ground, so the two do not
        // touch.
        c.triggers.push_back({{Street(kx), 2.05f, Street(kz)}, {4, 4, 4}});
    }
    // A set of its own: two cars cannot share a crossing, but a car may start inside a trigger.
    std::set<std::pair<int, int>> carUsed;
    for (int i = 0; i < 30; ++i) {
        auto [kx, kz] = pick(carUsed);
        // The next crossing must be an inner one, so the direction advances until it is. At kx =
        // 19, kz = 5, direction 0 leads to 20 and is refused, and direction 1 leads to kz = 6 and
        // is kept.
        int d = int(4 * r.u());
        while (!Interior(kx + kDx[d]) || !Interior(kz + kDz[d])) d = (d + 1) % 4;
        uint32_t seed = uint32_t(r.u() * 2147483647.0);
        float phase = float(2 * kPi * r.u());
        c.cars.push_back({kx, kz, d, seed, phase});
    }
    for (int i = 0; i < 60; ++i) {
        // Each draw goes into its own variable, which fixes their order; as arguments of one call
        // they could be evaluated in any order.
        int axis = int(2 * r.u());
        int k = 1 + int(19 * r.u());
        float along = float(-390 + 780 * r.u());
        // At most 3.5 m from the street line, plus the 0.3 m radius, stays inside the 5 m that the
        // buildings leave free, so no walker starts in a wall.
        float lateral = float((2 * r.u() - 1) * 3.5);
        float heading = float(2 * kPi * r.u());
        uint32_t seed = uint32_t(r.u() * 2147483647.0);
        Vector3 p = axis == 0 ? Vector3(along, 0.95f, Street(k) + lateral)
                              : Vector3(Street(k) + lateral, 0.95f, along);
        c.walkers.push_back({p, heading, seed});
    }

    std::ifstream in(CsvPath());
    if (!in) {
        // Not a failure of the game: the other benchmarks still run.
        std::printf("bench_physics: skipped, no city world at %s (set BAYSIDE_CITY_WORLD)\n", CsvPath().c_str());
        std::exit(0);
    }
    std::string line;
    size_t b = 0, t = 0, car = 0, w = 0;
    int lineNo = 0, mismatches = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines, comments and the header row, which begins with "kind", carry no body.
        if (line.empty() || line[0] == '#' || line.rfind("kind", 0) == 0) continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream ss(line);
        std::string kind;
        float x, y, z, sx, sy, sz, yaw;
        // All eight fields have to parse, though the comparison below uses only the kind and the
        // position.
        if (!(ss >> kind >> x >> y >> z >> sx >> sy >> sz >> yaw)) {
            std::fprintf(stderr, "bench_physics: %s:%d: malformed line\n", CsvPath().c_str(), lineNo);
            std::exit(1);
        }
        Vector3 p{x, y, z};
        auto near = [&](const Vector3& q) {
            if ((q - p).magnitude() > 0.01f) ++mismatches;
        };
        // Each kind has its own counter, so rows of different kinds may be mixed, but rows of one
        // kind must come in the order in which they were generated. The size checks keep the index
        // within the vector.
        if (kind == "building" && b < c.buildings.size()) near(c.buildings[b++].center);
        if (kind == "trigger" && t < c.triggers.size()) near(c.triggers[t++].center);
        if (kind == "car" && car < c.cars.size()) {
            const CarSpawn& s = c.cars[car++];
            near({Street(s.kx), 0.6f, Street(s.kz)});
        }
        if (kind == "character" && w < c.walkers.size()) near(c.walkers[w++].pos);
    }
    // The counts are checked as well as the differences, because a csv that is cut short could
    // match in every row it has.
    if (mismatches || b != 300 || t != 20 || car != 30 || w != 60) {
        std::fprintf(stderr, "bench_physics: %s does not match the seeded world (%d differences)\n",
                     CsvPath().c_str(), mismatches);
        std::exit(1);
    }
    return c;
}

const City& TheCity() {
    // Built once, on the first call, and shared by both benchmarks, so both measure the same
    // bodies. The process can exit inside this call if the csv is absent or differs.
    static City c = BuildCity();
    return c;
}

// ---- our layer --------------------------------------------------------------------------

struct Counts {
    int enters = 0, exits = 0, arrivals = 0, resets = 0, wallHits = 0;
};
Counts gCounts;

class TriggerCounter : public Behaviour {
  public:
    void OnTriggerEnter(Collider&) override { ++gCounts.enters; }
    void OnTriggerExit(Collider&) override { ++gCounts.exits; }
};

// The driver rules of the city world, on wheel colliders (rear drive, front steer).
class CityDriver : public Behaviour {
  public:
    // The driver has its own generator, seeded from the spawn, so its turns do not depend on the
    // order in which the cars are updated. kx_ and kz_ hold the crossing last reached, and dir_
    // the way to the next.
    CityDriver(const CarSpawn& s) : spawn_(s), rng_(s.seed), kx_(s.kx), kz_(s.kz), dir_(s.dir) {}
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear. BuildOurCity fills these and the body
    // after adding the component; FixedUpdate uses them unchecked, so they must be set before the
    // first fixed step.
    WheelCollider* wheels[4] = {};
    RigidBody* body = nullptr;

    void FixedUpdate() override {
        float t = Time::time();
        Transform& tr = transform();
        Vector3 target{Street(kx_ + kDx[dir_]), 0, Street(kz_ + kDz[dir_])};
        Vector3 flat = tr.position();
        flat.y = 0;
        // Height is left out of the distance, so a crossing counts as reached within 5 m on the
        // ground plane.
        if ((target - flat).magnitude() < 5) {
            ++gCounts.arrivals;
            kx_ += kDx[dir_];
            kz_ += kDz[dir_];
            // The way back is not among the three turns tried, so three slots are enough.
            int options[3], n = 0;
            for (int turn : {0, 3, 1}) {  // straight, left, right
                int d = (dir_ + turn) % 4;
                if (Interior(kx_ + kDx[d]) && Interior(kz_ + kDz[d])) options[n++] = d;
            }
            // Picks evenly among the open turns: with n = 2 and u = 0.7, int(1.4) gives option 1.
            // With none open the car turns back.
            dir_ = n ? options[std::min(n - 1, int(n * rng_.u()))] : (dir_ + 2) % 4;
            target = {Street(kx_ + kDx[dir_]), 0, Street(kz_ + kDz[dir_])};
        }
        Vector3 local = tr.InverseTransformPoint(target);
        // The angle to the target in the car's own frame: 0 is straight ahead and positive is
        // towards local +x.
        float ang = std::atan2(local.x, local.z);
        // Slows to 4 m/s when the target is more than 0.3 rad (about 17 degrees) off the nose;
        // otherwise the wanted speed drifts between 6 and 12 m/s.
        float want = std::fabs(ang) > 0.3f ? 4.0f : 9 + 3 * std::sin(0.2f * t + spawn_.phase);
        float steer = Mathf::Clamp(0.8f * ang + 0.04f * std::sin(1.7f * t + spawn_.phase), -0.5f, 0.5f);
        float vf = Vector3::Dot(body->velocity(), tr.forward());
        // The force follows the speed error. Wanting 9 m/s at 7 gives 1800, while from rest the
        // 8100 is cut to 3000.
        float force = Mathf::Clamp(900 * (want - vf), -2500.0f, 3000.0f);
        // Backing off takes precedence over the speed control and lasts 1.5 s, about 75 steps.
        if (reverseLeft_ > 0) {
            reverseLeft_ -= kDt;
            force = -2000;
        } else if (vf < 0.5f && force > 0) {
            // Builds up only while the car is pushed forward yet moves slower than 0.5 m/s. A step
            // that does not meet both conditions clears it, so it takes 2 s without a break to
            // start reversing.
            stuck_ += kDt;
            if (stuck_ >= 2) {
                reverseLeft_ = 1.5f;
                stuck_ = 0;
            }
        } else {
            stuck_ = 0;
        }
        for (int i = 0; i < 4; ++i) {
            wheels[i]->SetSteerAngle(i < 2 ? steer * Mathf::Rad2Deg : 0);
            // Force times the 0.35 m wheel radius gives the torque. Each rear wheel gets the whole
            // of it, so 3000 becomes 1050 per wheel.
            wheels[i]->SetMotorTorque(i >= 2 ? force * 0.35f : 0);
        }
        // An up vector below 0.3 means a tilt of more than about 72 degrees. It has to last a full
        // second, so a brief roll does not reset the car; falling below y = -5 does so at once.
        flipped_ = tr.up().y < 0.3f ? flipped_ + kDt : 0;
        if (flipped_ >= 1 || tr.position().y < -5) Reset();
    }

  private:
    // Puts the car back at its spawn with the route state it started with. The generator is not
    // reseeded, so the turns after a reset go on with the sequence instead of repeating the first
    // route.
    void Reset() {
        ++gCounts.resets;
        kx_ = spawn_.kx;
        kz_ = spawn_.kz;
        dir_ = spawn_.dir;
        flipped_ = stuck_ = reverseLeft_ = 0;
        transform().SetPositionAndRotation(
            {Street(kx_), 0.6f, Street(kz_)},
            Quaternion::Euler(0, std::atan2(float(kDx[dir_]), float(kDz[dir_])) * Mathf::Rad2Deg, 0));
        // Without clearing both velocities the car would carry the motion of its crash into the
        // new pose.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    CarSpawn spawn_;
    Lcg rng_;
    int kx_, kz_, dir_;
    float flipped_ = 0, stuck_ = 0, reverseLeft_ = 0;
};

// A kinematic capsule walking the streets by sweeps: slides along walls, stays on the ground.
class CityWalker : public Behaviour {
  public:
    // The first draw sets the time to the next change of heading, between 2 and 6 s.
    CityWalker(const WalkerSpawn& s) : rng_(s.seed), heading_(s.heading) { timer_ = float(2 + 4 * rng_.u()); }
    RigidBody* body = nullptr;

    // The solver does not push a kinematic body, so walls and ground are handled here: a
    // horizontal sweep with one slide, then a sweep down, all on a local position that is handed
    // to the body once at the end.
    void FixedUpdate() override {
        Vector3 p = transform().position();
        timer_ -= kDt;
        if (timer_ <= 0) {
            heading_ = float(2 * kPi * rng_.u());
            timer_ = float(2 + 4 * rng_.u());
        }
        // Past 390 m on either axis the heading points at the origin, which turns the walker back
        // before the ground ends at 400.
        if (std::fabs(p.x) > 390 || std::fabs(p.z) > 390) heading_ = std::atan2(-p.x, -p.z);
        const float skin = 0.02f;
        // Sweeps see only the static layer, so walkers pass through cars and each other, and a
        // sweep cannot hit the walker's own capsule.
        const uint32_t walls = LayerMask::Bit(kStaticLayer);
        Vector3 move = Vector3(std::sin(heading_), 0, std::cos(heading_)) * (1.4f * kDt);
        RaycastHit hit;
        // The first pass goes straight and the second slides with what is left. The length test
        // also keeps the division below away from a zero vector.
        for (int pass = 0; pass < 2 && move.sqrMagnitude() > 1e-10f; ++pass) {
            float len = move.magnitude();
            Vector3 dir = move / len;
            if (!Cast(p, dir, len + skin, hit, walls)) {
                p += move;
                break;
            }
            // Stops one skin width short of the wall. Of a 0.028 m step with a hit at 0.03 m, 0.01
            // m is walked and 0.018 m is left for the slide.
            float go = std::max(0.0f, hit.distance - skin);
            p += dir * go;
            Vector3 n = hit.normal;
            // A flattened normal keeps the slide horizontal; height is settled by the sweep down.
            n.y = 0;
            move = Vector3::ProjectOnPlane(dir * (len - go), n.normalized());
            // Turns by 90 to 270 degrees, from the next step on, since the current move is already
            // computed. Limiting this to the first pass makes a corner count as one hit.
            if (pass == 0) {
                ++gCounts.wallHits;
                heading_ += kPi * float(0.5 + rng_.u());
            }
        }
        vy_ -= 9.8f * kDt;
        float fall = -vy_ * kDt;
        // The probe reaches 0.05 m further than the fall, which is the gap kept under the foot. A
        // hit at exactly 0.05 m leaves the height alone, and a nearer one does not lift the
        // walker.
        if (Cast(p, Vector3::down(), fall + 0.05f, hit, walls)) {
            p.y -= std::max(0.0f, hit.distance - 0.05f);
            // Without this the fall speed would keep growing while the walker stands on the
            // ground.
            vy_ = 0;
        } else {
            p.y -= fall;
        }
        body->MovePosition(p);
    }

  private:
    // End points 0.6 m either side of the centre plus the 0.3 m radius make the 1.8 m capsule that
    // BuildOurCity gives the collider. Change both together, or the sweeps no longer fit the body.
    bool Cast(const Vector3& p, const Vector3& dir, float dist, RaycastHit& hit, uint32_t mask) {
        return Physics::CapsuleCast(p + Vector3(0, -0.6f, 0), p + Vector3(0, 0.6f, 0), 0.3f, dir, hit, dist,
                                    mask, QueryTriggerInteraction::Ignore);
    }
    Lcg rng_;
    float heading_;
    float timer_;
    float vy_ = 0;
};

// Brackets the physics step inside each fixed step (systems run by order).
double gPhysicsSeconds = 0;
std::chrono::steady_clock::time_point gPhysicsStart;
// The measured span is everything ordered between -2000 and -999, so another system placed in that
// range would be counted as physics.
struct PhysicsStart : SceneSystem {
    explicit PhysicsStart(Scene&) {}
    void FixedStep(float) override { gPhysicsStart = std::chrono::steady_clock::now(); }
    int order() const override { return -2000; }
};
struct PhysicsEnd : SceneSystem {
    explicit PhysicsEnd(Scene&) {}
    void FixedStep(float) override {
        gPhysicsSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - gPhysicsStart).count();
    }
    int order() const override { return -999; }
};

void BuildOurCity(Scene& scene) {
    const City& city = TheCity();
    for (int l = 0; l < 32; ++l) {
        // Static on 1; cars and people on 2 against 1|2; triggers on 3 see only 2.
        Physics::IgnoreLayerCollision(kTriggerLayer, l, l != kDynamicLayer);
        // The trigger rule above is set for every layer; this one closes the layers the city does
        // not use to cars and walkers.
        if (l != kStaticLayer && l != kDynamicLayer && l != kTriggerLayer)
            Physics::IgnoreLayerCollision(kDynamicLayer, l, true);
    }
    Physics::SetGravity({0, -9.8f, 0});
    scene.System<PhysicsStart>();
    scene.System<PhysicsWorld>();
    scene.System<PhysicsEnd>();
    // Returns the object so that the trigger boxes can be given their counter.
    auto box = [&scene](const char* name, const Box& b, int layer, bool trigger) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(b.center);
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(b.size);
        c->SetIsTrigger(trigger);
        return &o;
    };
    box("Ground", city.ground, kStaticLayer, false);
    for (const Box& b : city.buildings) box("Building", b, kStaticLayer, false);
    for (const Box& t : city.triggers) box("Trigger", t, kTriggerLayer, true)->AddComponent<TriggerCounter>();
    for (const CarSpawn& s : city.cars) {
        SceneObject& car = scene.CreateObject("Car");
        car.SetLayer(kDynamicLayer);
        car.transform().SetPositionAndRotation(
            {Street(s.kx), 0.6f, Street(s.kz)},
            Quaternion::Euler(0, std::atan2(float(kDx[s.dir]), float(kDz[s.dir])) * Mathf::Rad2Deg, 0));
        // The box hangs on a child 0.7 m up and is 1 m high, so its underside is 0.2 m above the
        // car's origin, where the centre of mass is put. The compound shape of the bare world has
        // the same offset.
        SceneObject& chassis = scene.CreateObject("Chassis", &car.transform());
        chassis.SetLayer(kDynamicLayer);
        chassis.transform().SetLocalPosition({0, 0.7f, 0});
        chassis.AddComponent<BoxCollider>()->SetSize({1.8f, 1.0f, 4.2f});
        auto* rb = car.AddComponent<RigidBody>();
        rb->SetMass(1200);
        rb->SetCenterOfMass(Vector3::zero());  // the origin is the centre of mass
        auto* driver = car.AddComponent<CityDriver>(s);
        driver->body = rb;
        const Vector3 at[4] = {
            {-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = scene.CreateObject("Wheel", &car.transform());
            w.SetLayer(kDynamicLayer);
            // The raycast vehicle's 0.3 m rest length with 0.2 m of travel either way:
            // mounted 0.1 m down, 0.4 m of travel, resting where its spring (40 per kg
            // of chassis) would, 0.061 m below the rest length.
            w.transform().SetLocalPosition(at[i] - Vector3(0, 0.1f, 0));
            auto* wc = w.AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.4f);
            wc->SetSuspensionSpring({40 * 1200, 3000, 0.653f});
            wc->SetForceAppPointDistance(0.35f);
            for (bool side : {false, true}) {
                // Reads the curve, changes its stiffness and writes it back, so its other values
                // stay as they were.
                WheelFrictionCurve f = side ? wc->sidewaysFriction() : wc->forwardFriction();
                f.stiffness = 3.0f;  // the vehicle's friction slip
                side ? wc->SetSidewaysFriction(f) : wc->SetForwardFriction(f);
            }
            driver->wheels[i] = wc;
        }
    }
    for (const WalkerSpawn& s : city.walkers) {
        SceneObject& o = scene.CreateObject("Walker");
        o.SetLayer(kDynamicLayer);
        o.transform().SetPosition(s.pos);
        auto* cap = o.AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        auto* rb = o.AddComponent<RigidBody>();
        rb->SetIsKinematic(true);
        o.AddComponent<CityWalker>(s)->body = rb;
    }
}

std::vector<double> gOursTotal, gOursPhysics, gBare;
Counts gLastCounts;

void BM_CityOurLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Scene, clock and physics settings are all cleared first, so that each repetition starts
        // from the same state.
        SceneManager::Reset();
        Time::Reset();
        Physics::ResetSettings();
        gCounts = {};
        SceneManager::Register("City", BuildOurCity);
        SceneManager::LoadScene("City");
        FrameLoop loop;
        // Cleared after the load, so that the sum holds only the steps of the timed loop.
        gPhysicsSeconds = 0;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        // The figures divide by kSteps, so they are per step as long as one Tick of kDt runs one
        // fixed step.
        for (int i = 0; i < kSteps; ++i) loop.Tick(kDt);
        double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        gOursTotal.push_back(total / kSteps * 1e6);
        gOursPhysics.push_back(gPhysicsSeconds / kSteps * 1e6);
        gLastCounts = gCounts;
        state.counters["us_per_step_total"] = gOursTotal.back();
        state.counters["us_per_step_physics"] = gOursPhysics.back();
        state.counters["trigger_enters"] = gCounts.enters;
        state.counters["arrivals"] = gCounts.arrivals;
        state.counters["resets"] = gCounts.resets;
        SceneManager::Reset();
        Physics::ResetSettings();
        state.ResumeTiming();
    }
}

// ---- bare Bullet --------------------------------------------------------------------------

struct BareWorld {
    // The order of the members matters: the world keeps pointers to the four above it, so it is
    // built after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet keeps raw pointers and owns none of these. Members die in reverse order: vehicles
    // before the bodies they refer to, and bodies before their shapes.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BareWorld() {
        const City& city = TheCity();
        const int kStatic = 1, kDynamic = 2, kTrigger = 4;
        world.setGravity(btVector3(0, -9.8f, 0));
        // With this off, Bullet refreshes the bounds of active bodies only. A static body keeps
        // the bounds computed when it is added, so its transform has to be set before
        // addRigidBody.
        world.setForceUpdateAllAabbs(false);
        auto addStatic = [&](const Box& b, bool trigger) {
            // Bullet takes half extents, hence the halved size.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2));
            auto body = std::make_unique<btRigidBody>(0.0f, nullptr, shape.get());
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            if (trigger)
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A pair is considered only if each body's group is in the other's mask, so triggers
            // meet dynamic bodies and nothing else.
            world.addRigidBody(body.get(), trigger ? kTrigger : kStatic,
                               trigger ? kDynamic : kStatic | kDynamic);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(body));
        };
        addStatic(city.ground, false);
        for (const Box& b : city.buildings) addStatic(b, false);
        for (const Box& t : city.triggers) addStatic(t, true);
        // The vehicle scales its suspension force by the chassis mass, so 40 here corresponds to
        // the 40 * 1200 spring in our layer.
        tuning.m_suspensionStiffness = 40;
        tuning.m_suspensionCompression = 2.0f;
        tuning.m_suspensionDamping = 3.0f;
        tuning.m_maxSuspensionTravelCm = 20;
        tuning.m_frictionSlip = 3.0f;
        tuning.m_maxSuspensionForce = 12000;
        for (const CarSpawn& s : city.cars) {
            auto box = std::make_unique<btBoxShape>(btVector3(0.9f, 0.5f, 2.1f));
            auto compound = std::make_unique<btCompoundShape>();
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.7f, 0)),
                                    box.get());
            // A body given zero inertia would not rotate, so it is computed from the compound for
            // the 1200 kg.
            btVector3 inertia;
            compound->calculateLocalInertia(1200, inertia);
            auto body = std::make_unique<btRigidBody>(1200.0f, nullptr, compound.get(), inertia);
            float yaw = std::atan2(float(kDx[s.dir]), float(kDz[s.dir]));
            body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yaw),
                                                btVector3(Street(s.kx), 0.6f, Street(s.kz))));
            // With nothing driving them the cars would come to rest and fall asleep, and the
            // figure would then show the cost of sleeping bodies.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), kDynamic, kStatic | kDynamic | kTrigger);
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            // Right, up and forward are the x, y and z axes, as in our layer.
            vehicle->setCoordinateSystem(0, 1, 2);
            const btVector3 at[4] = {
                {-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
            for (int i = 0; i < 4; ++i) {
                btWheelInfo& w = vehicle->addWheel(at[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                                                   0.35f, tuning, i < 2);
                w.m_rollInfluence = 0.1f;
            }
            // As an action the vehicle is updated within each stepSimulation, so its wheel
            // raycasts and suspension are part of the bare figure.
            world.addAction(vehicle.get());
            vehicles.push_back(std::move(vehicle));
            shapes.push_back(std::move(box));
            shapes.push_back(std::move(compound));
            objects.push_back(std::move(body));
        }
        // Bullet's height is the distance between the cap centres: 1.2 plus two radii of 0.3 makes
        // 1.8 m. All the walkers share this one shape; moving its owner into the list below leaves
        // their pointers valid.
        auto capsule = std::make_unique<btCapsuleShape>(0.3f, 1.2f);
        for (const WalkerSpawn& s : city.walkers) {
            auto body = std::make_unique<btRigidBody>(0.0f, nullptr, capsule.get());
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(s.pos.x, s.pos.y, s.pos.z)));
            // As Bullet does for kinematic bodies by default: no pairs with static ones.
            world.addRigidBody(body.get(), kDynamic, kDynamic | kTrigger);
            objects.push_back(std::move(body));
        }
        shapes.push_back(std::move(capsule));
    }
    ~BareWorld() {
        // Vehicles and bodies are destroyed before the world, so they have to be taken out of it
        // first; otherwise its destructor would follow dangling pointers.
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_CityBareBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareWorld>();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        // With zero substeps Bullet takes the time passed as a single step, so each call is
        // exactly one step, with no remainder carried over.
        for (int i = 0; i < kSteps; ++i) bare->world.stepSimulation(kDt, 0, kDt);
        double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        gBare.push_back(total / kSteps * 1e6);
        state.counters["us_per_step"] = gBare.back();
        // Destroyed while the timing is paused, so teardown stays out of the measurement.
        bare.reset();
        state.ResumeTiming();
    }
}

// One iteration already holds 10000 steps; the three repetitions each add one entry to the vectors
// whose medians main prints.
BENCHMARK(BM_CityOurLayer)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CityBareBullet)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values, and an empty vector gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Builds and checks the city before anything is timed, so a bad csv ends the run here.
    TheCity();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double total = Median(gOursTotal), physics = Median(gOursPhysics), bare = Median(gBare);
    if (!gOursTotal.empty())
        std::printf("city: %.0f us/step total, %.0f us/step physics (%d steps, median of %zu runs)\n", total,
                    physics, kSteps, gOursTotal.size());
    if (!gBare.empty()) std::printf("bare Bullet, same bodies, nothing driving: %.0f us/step\n", bare);
    // A filter on the command line can leave either vector empty, with a median of 0; asking for
    // both avoids dividing by it.
    if (!gOursTotal.empty() && !gBare.empty())
        std::printf("ratio to bare: physics %.2fx, total %.2fx\n", physics / bare, total / bare);
    // These counts come from the last repetition, not from the median one.
    if (!gOursTotal.empty())
        std::printf("run: %d trigger enters, %d exits, %d arrivals, %d resets, %d wall turns\n",
                    gLastCounts.enters, gLastCounts.exits, gLastCounts.arrivals, gLastCounts.resets,
                    gLastCounts.wallHits);
    return 0;
}
