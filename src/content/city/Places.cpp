#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/city/LayoutSteps.h"
#include "platform/math/Random.h"

// The race track and the named places the activities use.
namespace content::city {

using platform::Vector3;

namespace {

void Add(CityLayout& city, std::string group, std::string name, float x, float z, float yaw = 0,
         Vector3 size = {}, float lift = 0) {
    Anchor a;
    a.group = std::move(group);
    a.name = std::move(name);
    a.position = Vector3(x, city.SurfaceHeight(x, z) + lift, z);
    a.yaw = yaw;
    a.size = size;
    city.anchors.push_back(a);
}

void AddAt(CityLayout& city, std::string group, std::string name, Vector3 p, float yaw = 0, Vector3 size = {}) {
    Anchor a;
    a.group = std::move(group);
    a.name = std::move(name);
    a.position = p;
    a.yaw = yaw;
    a.size = size;
    city.anchors.push_back(a);
}


// What stands on the roofs, found once per layout.
std::vector<RoofBox> gClutter;

bool Crosses(Vector3 a, Vector3 d, const float lo[3], const float hi[3]) {
    float t0 = 0, t1 = 1;
    const float o[3] = {a.x, a.y, a.z}, v[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(v[k]) < 1e-6f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - o[k]) / v[k], tb = (hi[k] - o[k]) / v[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Whether the straight line from `a` to `b` passes through no building and nothing on a roof
// (a hair inside counts).
bool InSight(const CityLayout& city, Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    for (const RoofBox& box : gClutter) {
        const float lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
        if (Crosses(a, d, lo, hi)) return false;
    }
    for (const Building& bl : city.buildings) {
        float t0 = 0, t1 = 1;
        const float lo[3] = {bl.min.x + 0.05f, bl.min.y, bl.min.z + 0.05f};
        const float hi[3] = {bl.max.x - 0.05f, bl.max.y - 0.02f, bl.max.z - 0.05f};
        const float o[3] = {a.x, a.y, a.z}, v[3] = {d.x, d.y, d.z};
        bool hit = true;
        for (int k = 0; k < 3 && hit; ++k) {
            if (std::fabs(v[k]) < 1e-6f) {
                if (o[k] < lo[k] || o[k] > hi[k]) hit = false;
                continue;
            }
            float ta = (lo[k] - o[k]) / v[k], tb = (hi[k] - o[k]) / v[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) hit = false;
        }
        if (hit) return false;
    }
    return true;
}

// `p` pulled inside the footprint of `b`, `inset` metres from its edges.
Vector3 Inside(const Building& b, Vector3 p, float inset) {
    return {std::clamp(p.x, b.min.x + inset, b.max.x - inset), b.max.y + 0.05f,
            std::clamp(p.z, b.min.z + inset, b.max.z - inset)};
}

// Whether a person standing at `p` keeps `r` metres clear of everything on the roofs.
bool ClearOfClutter(Vector3 p, float r) {
    for (const RoofBox& box : gClutter)
        if (p.x > box.lo.x - r && p.x < box.hi.x + r && p.z > box.lo.z - r && p.z < box.hi.z + r &&
            p.y > box.lo.y - 0.5f && p.y < box.hi.y)
            return false;
    return true;
}

// `p` on the roof of `b`, moved sideways along `side` (both ways, a little more each time) until
// it stands clear of the roof's clutter.
Vector3 ClearSpot(const Building& b, Vector3 p, Vector3 side, float inset) {
    for (float step : {0.0f, 2.5f, -2.5f, 5.0f, -5.0f, 7.5f, -7.5f, 10.0f, -10.0f}) {
        const Vector3 q = Inside(b, p + side * step, inset);
        if (ClearOfClutter(q, 0.8f)) return q;
    }
    return Inside(b, p, inset);
}

float YawTowards(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * 57.2957795f; }

constexpr float kEye = 1.6f;  // metres: where a standing shooter looks from

// One rifle mission's places round its building `f`: the door marker and the street spot, the
// roof positions, the rifle, and the targets, each in sight of where the player shoots from.
//   roof targets (1, 5, 7, 8): gang members on a lower roof near by, the helicopter above it;
//   street targets from the roof (2, 3): the walking gang member and the car's route;
//   street targets from the street (4, 6, 9): the player is not taken up for these.
void PlaceRifleMission(CityLayout& city, int mission, const Building& f) {
    const std::string g = "RifleMission" + std::to_string(mission);
    const Vector3 trigger(3, 3, 3);
    const float cx = (f.min.x + f.max.x) * 0.5f, cz = (f.min.z + f.max.z) * 0.5f;
    const float roof = f.max.y + 0.05f;
    const Vector3 centre(cx, roof, cz);
    // The street along the building's south face.
    float roadZ = f.min.z - 10, roadX0 = cx - 100, roadX1 = cx + 100;
    float best = 1e9f;
    for (const Road& r : city.roads) {
        if (!r.alongX || r.kind == RoadKind::Mountain) continue;
        const Junction& a = city.junctions[static_cast<size_t>(r.from)];
        const Junction& b = city.junctions[static_cast<size_t>(r.to)];
        if (a.z > f.min.z || cx < a.x || cx > b.x) continue;
        if (f.min.z - a.z < best) best = f.min.z - a.z, roadZ = a.z, roadX0 = a.x + 12, roadX1 = b.x - 12;
    }
    const bool fromStreet = mission == 4 || mission == 6 || mission == 9;
    // The street missions are shot from the kerb, with the whole street in view.
    const float doorZ = fromStreet ? roadZ + kRoadHalfWidth + 1.0f : f.min.z - 1.5f;
    Add(city, g, "EnterPointred", cx, doorZ, 180, trigger);
    Add(city, g, "ExitPos", cx + 3.0f, doorZ - 1.0f, 180);
    AddAt(city, g, "ExitPointred", {f.min.x + 2.0f, roof, f.max.z - 2.0f}, 180, trigger);
    AddAt(city, g, "BuildingCubes", {cx, roof - 0.5f, cz}, 0, {f.max.x - f.min.x, 1, f.max.z - f.min.z});

    std::vector<std::pair<Vector3, float>> targets;  // where each target stands, and its heading
    Vector3 shoot;                                   // where the player shoots from
    const bool roofTargets = mission == 1 || mission == 5 || mission == 7 || mission == 8;
    const int count = mission == 5 ? 3 : mission == 7 ? 7 : mission == 4 ? 3 : mission == 9 ? 5 : 1;
    if (roofTargets) {
        // The nearest lower roof in clear sight, all of its targets with it.
        const Building* pick = nullptr;
        float nearest = 1e9f;
        for (const Building& t : city.buildings) {
            if (&t == &f || t.hollow || t.style == BuildingStyle::House || t.max.y > f.max.y - 3) continue;
            if (t.max.x - t.min.x < 12 || t.max.z - t.min.z < 12) continue;
            const Vector3 tc((t.min.x + t.max.x) * 0.5f, t.max.y, (t.min.z + t.max.z) * 0.5f);
            if (std::hypot(tc.x - cx, tc.z - cz) > 160) continue;
            const Vector3 edge = Inside(f, tc, 1.2f);
            const Vector3 along = Vector3::Cross(Vector3::up(), (tc - edge).normalized());
            const Vector3 s = ClearSpot(f, edge, along, 1.2f);
            const Vector3 near = Inside(t, s, 2.5f);
            // A shot worth a scope: 35 m at least, well inside the M700's 150 m.
            const float d = std::hypot(near.x - s.x, near.z - s.z);
            if (d < 35 || d > 110 || d >= nearest) continue;
            const Vector3 side = Vector3::Cross(Vector3::up(), (near - s).normalized());
            std::vector<std::pair<Vector3, float>> spots;
            for (int k = 0; k < count; ++k) {
                const float off = (k - (count - 1) * 0.5f) * 2.2f;
                Vector3 p = ClearSpot(t, near + side * off, side, 2.0f);
                if (mission == 8) p.y += 20;  // the helicopter hovers that high over the roof
                spots.push_back({p, YawTowards(p, s)});
            }
            bool clear = true;
            for (const auto& sp : spots) clear = clear && InSight(city, s + Vector3(0, kEye, 0), sp.first + Vector3(0, 1, 0));
            if (!clear) continue;
            nearest = d, pick = &t, shoot = s, targets = spots;
        }
        if (!pick) shoot = ClearSpot(f, {cx, roof, f.min.z}, Vector3::right(), 1.2f);
    } else if (!fromStreet) {
        // From the south edge of the roof down into the street.
        shoot = ClearSpot(f, {cx, roof, f.min.z}, Vector3::right(), 1.2f);
        if (mission == 2) {
            const float farSide = roadZ - (kRoadHalfWidth + 2.0f);
            for (float dx : {30.0f, -30.0f, 45.0f, -45.0f, 60.0f, -60.0f, 20.0f}) {
                const Vector3 p(cx + dx, city.SurfaceHeight(cx + dx, farSide), farSide);
                if (!InSight(city, shoot + Vector3(0, kEye, 0), p + Vector3(0, 1, 0))) continue;
                targets = {{p, dx > 0 ? 270.0f : 90.0f}};  // it walks back past the building
                break;
            }
        }
    } else {
        shoot = Vector3(cx, city.SurfaceHeight(cx, doorZ), doorZ);
        if (mission != 6) {
            // Along the pavements up and down the street, where nothing stands in between.
            const Vector3 eye = shoot + Vector3(0, kEye, 0);
            for (float z : {roadZ - (kRoadHalfWidth + 2.0f), roadZ + kRoadHalfWidth + 1.0f})
                for (float dx = 26; dx <= 90 && static_cast<int>(targets.size()) < count; dx += 4)
                    for (float x : {cx + dx, cx - dx}) {
                        if (static_cast<int>(targets.size()) >= count) continue;
                        const Vector3 p(x, city.SurfaceHeight(x, z), z);
                        if (InSight(city, eye, p + Vector3(0, 1, 0))) targets.push_back({p, YawTowards(p, shoot)});
                    }
        }
    }
    // The car of missions 3 and 6 drives the street in front, east from one end to the other.
    if (mission == 3 || mission == 6) {
        const float lane = roadZ - 3.0f;
        const float x0 = std::max(roadX0, cx - 110), x1 = std::min(roadX1, cx + 110);
        int n = 0;
        for (float x = x0; x <= x1 + 0.1f; x += (x1 - x0) / 8.0f, ++n)
            AddAt(city, g, "Route" + std::to_string(n), {x, city.SurfaceHeight(x, lane) + kNodeLift, lane}, 90);
    }
    const float face = targets.empty() ? 180 : YawTowards(shoot, targets[0].first);
    AddAt(city, g, "TargetPointred", shoot, face, trigger);
    if (fromStreet || mission == 5 || mission == 8) {
        // Shot from where the player lands (or stands, in the street).
        AddAt(city, g, "EnterPos", shoot, face);
    } else {
        // Landing a few steps back from the edge; the rifle lies beside the landing.
        // From the landing the firing position lies straight ahead at the edge, the rifle on
        // the way there.
        Vector3 ahead = centre - shoot;
        ahead.y = 0;
        ahead = ahead.normalized();
        const Vector3 side = Vector3::Cross(Vector3::up(), -ahead);
        const Vector3 back = ClearSpot(f, shoot + ahead * 7.0f, side, 2.0f);
        AddAt(city, g, "EnterPos", back, YawTowards(back, shoot));
        if (mission <= 3) AddAt(city, g, "Rifle1", ClearSpot(f, Vector3::Lerp(back, shoot, 0.45f), side, 1.5f), 0, {2.4f, 2, 2.4f});
    }
    for (size_t k = 0; k < targets.size(); ++k)
        AddAt(city, g, "Target" + std::to_string(k), targets[k].first, targets[k].second);
}

}  // namespace

void BuildRaceTrack(CityLayout& city) {
    city.track.center = Vector3(-540, kRoadY, 230);
    city.track.straight = 100;
    city.track.radius = 55;
    city.track.halfWidth = 9;
    // Access from the west end of the north street: west along z = 100, then north to the
    // track's south straight. Paved, but no traffic lane runs there.
    city.slabs.push_back({-546, 94, -406, 106, kRoadY, Slab::Asphalt});
    city.slabs.push_back({-546, 106, -534, 166, kRoadY, Slab::Asphalt});
}

void BuildAnchors(CityLayout& city) {
    using namespace places;
    const Vector3 trigger(3, 3, 3);

    // Player start and the start-screen view.
    Add(city, "Start", "PlayerStart", kPlayerStart[0], kPlayerStart[1], 90);
    AddAt(city, "Start", "StartScreenCamera", {-70, 14, 14}, 90);
    // Start vehicles, parked on the plaza's square facing the avenue.
    Add(city, "StartVehicleSpots", "StartVehicle0", -30, 30, 90);
    Add(city, "StartVehicleSpots", "StartVehicle1", -30, 22, 90);
    Add(city, "StartVehicleSpots", "StartVehicle2", -30, 4, 90);
    // Motorbikes parked at the plaza's kerb, a few steps from the start.
    Add(city, "MotorbikeSpots", "ParkedMotorbike0", -40, 34, 90);
    Add(city, "MotorbikeSpots", "ParkedMotorbike1", -40, 37, 90);
    Add(city, "MotorbikeSpots", "ParkedMotorbike2", -22, -6, 180);
    // Cars parked at the kerbs of the avenue east of the plaza (x = 0, kerbs at x = -6 and 6).
    Add(city, "ParkedCarSpots", "ParkedCar0", 4.9f, -8, 0);
    Add(city, "ParkedCarSpots", "ParkedCar1", 4.9f, 40, 0);
    Add(city, "ParkedCarSpots", "ParkedCar2", -4.9f, 28, 180);
    Add(city, "ParkedCarSpots", "ParkedCar3", -4.9f, 48, 180);

    // Houses: the door trigger in the front garden, the start position beside it.
    for (int i = 0; i < 5; ++i) {
        float x = kHouseX[i];
        std::string n = std::to_string(i + 1);
        Add(city, "Houses", "House " + n, x, kHouseZ0 - 2.0f, 180, trigger);
        Add(city, "Houses", "House" + n + "StartPosition", x + 3.0f, kHouseZ0 - 2.5f, 180);
    }

    // Garage: outside trigger at the door, the hall inside, three cars on show with their
    // purchase triggers, and where bought cars wait in the car park.
    Add(city, "Garage", "GarageEnter", kGarageDoorX, kGarage[1] - 3.0f, 0, {6, 3, 2});
    Add(city, "Garage", "GarageEnterPosition", kGarageDoorX, kGarage[1] + 18.0f, 180);
    Add(city, "Garage", "GarageExit", kGarageDoorX, kGarage[1] + 2.5f, 180, {6, 3, 1.5f});
    Add(city, "Garage", "GarageExitPosition", kGarageDoorX + 10.0f, kGarage[1] - 8.0f, 180);
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        float x = kGarageDoorX - 12.0f + 12.0f * i;
        Add(city, "Garage", "GarageCar" + n, x, kGarage[3] - 9.0f, 180);
        Add(city, "Garage", "BuyCar" + n, x, kGarage[3] - 16.0f, 0, {4, 2.5f, 2});
        Add(city, "Garage", "BoughtCar" + n, kParking[0] + 15.0f + 10.0f * i, -30, 0);
    }

    // Gun store: door triggers, the shop inside, the target range behind it.
    Add(city, "GunStore", "GunStoreEnter", kGunStoreDoorX, kGunStore[1] - 3.0f, 0, {5, 3, 2});
    Add(city, "GunStore", "GunStoreEnterPosition", kGunStoreDoorX, kGunStore[1] + 8.0f, 0);
    Add(city, "GunStore", "GunStoreExit", kGunStoreDoorX, kGunStore[1] + 2.5f, 180, {5, 3, 1.5f});
    Add(city, "GunStore", "GunStoreExitPosition", kGunStoreDoorX + 10.0f, kGunStore[1] - 8.0f, 180);
    Add(city, "GunStore", "GunStoreWeapons", kGunStore[0] + 8.0f, kGunStore[1] + 6.0f, 90);
    Add(city, "GunStore", "GunStorePointred", kGunStoreDoorX, kGunStore[1] + 12.0f, 0, trigger);
    // The firing line 9 m from the targets: a fair pistol shot at a board on the move.
    Add(city, "GunStore", "TargetEnter", kGunStoreDoorX, kGunStore[1] + 36.0f, 0, {2, 3, 2});
    // The range's lane beyond the firing line: shut (to walking and to shots) until the player
    // stands at the marker.
    Add(city, "GunStore", "GunStoreCube", kGunStoreDoorX, (kGunStore[1] + 39.0f + kGunStore[3]) * 0.5f, 0,
        {56, 7, kGunStore[3] - kGunStore[1] - 39.0f});
    // The three stands close together at the back wall: from the marker, facing the lane, every
    // target (sliding 4 m each way) stays in view. 12 m apart, the first one stood out of sight
    // to the left while its clock ran.
    for (int i = 0; i < 3; ++i)
        Add(city, "GunStore", "Target" + std::to_string(i + 1), kGunStoreDoorX - 3.0f + 3.0f * i, kGunStore[3] - 3.0f, 180);

    Add(city, "Helicopter", "HelicopterPad", kHelipad[0], kHelipad[1], 270);

    // Race: the marker where race missions are taken, the start trigger on the access road,
    // the grid on the south straight, checkpoints round the lap, where the player stands
    // after a race.
    const RaceTrack& t = city.track;
    Add(city, "Race", "RaceMissionsPointred", -525, 112, 0, trigger);
    Add(city, "Race", "RacePointred", -540, 140, 0, {12, 4, 4});
    Add(city, "Race", "RacePlayerPos", -525, 120, 0);
    float gridY = t.center.y + 1.0f;  // the race start casts 10 m down from here
    float south = t.center.z - t.radius;
    // The grid lies between the last checkpoint and the first, so a lap starts with the first.
    // The player starts at the back, the three opponents ahead in sight (and none behind to
    // push: they drive hard).
    AddAt(city, "Race", "StartPos1", {t.center.x - 14, gridY, south}, 90);
    AddAt(city, "Race", "SpawnPoint1", {t.center.x - 4, gridY, south - 5}, 90);
    AddAt(city, "Race", "SpawnPoint2", {t.center.x - 4, gridY, south + 5}, 90);
    AddAt(city, "Race", "SpawnPoint3", {t.center.x + 6, gridY, south}, 90);
    // Where the cars of race missions 1 and 3 wait: on the access road, facing the start marker.
    Add(city, "Race", "Race1CarPos", -540, 124, 0);
    Add(city, "Race", "Race3CarPos", -540, 124, 0);
    for (int i = 0; i < 12; ++i) {
        float u = (i + 0.5f) / 12.0f;
        Vector3 p = t.PointAt(u);
        AddAt(city, "RaceWaypoints", "Waypoint", p, t.HeadingAt(u), {2 * t.halfWidth, 5, 2});
    }

    // Story missions.
    // In sight of the start, a short walk north of where the player stands.
    Add(city, "Missions", "Pointred", -52, 38, 0, trigger);
    Add(city, "Missions", "Mission1Car", -370, -20, 0);
    Add(city, "Missions", "FinishPoint", 300, -76, 0, {6, 4, 6});
    Add(city, "Missions", "Mission5PickUpPoint", 120, 140, 0, trigger);
    Add(city, "Missions", "Mission5Car", 205, 108, 90);
    Add(city, "Missions", "Mission6Pointred", 55, 490, 0, {6, 4, 6});
    Add(city, "Missions", "Mission7PickUpPoint", -250, 60, 0, trigger);
    Add(city, "Missions", "Mission7FinishPoint", 430, 20, 0, {6, 4, 6});
    Add(city, "Missions", "Mission10FinishPoint", 425, 78, 0, {6, 4, 6});
    Add(city, "Missions", "Buggy", -250, -104, 90);
    Add(city, "Missions", "Mission4FinishPoint", -330, -108, 0, {8, 4, 8});
    Add(city, "Missions", "DangerZone", 430, 30, 0, {30, 10, 30});
    Add(city, "Missions", "BombZone", 120, 60, 0, {20, 10, 20});

    // Stunt ramps in the open ground north of the west street. Each bonus volume starts 2.5 m
    // past the lip (further than a car's nose reaches while its wheels are still on the ramp)
    // and 0.6 m above it, 6 m long and 3 m high. A car driven over the first ramp at 50 mph
    // (headless run, root logged every 0.1 s) leaves the lip at its top, rises 0.15 m and lands
    // 10 m on, so it flies through (at 40 mph too); one creeping over the lip hangs on it and is
    // paid nothing, and a car on the ground beside or behind a ramp stays under the volume.
    // The last, highest ramp is the story's stunt: its "Stunt" volume sits the same way, and it
    // pays the top bonus too.
    const float rampX[] = {-320, -270, -220, -350};
    const float rampH[] = {1.5f, 2.5f, 3.5f, 5.0f};
    const char* rampName[] = {"+100", "+200", "+300", "+300"};
    for (int i = 0; i < 4; ++i) {
        Ramp r;
        float z = i < 3 ? 140.0f + 10.0f * i : 220.0f;
        r.position = Vector3(rampX[i], city.terrain.Height(rampX[i], z), z);
        r.yaw = 0;
        r.height = rampH[i];
        r.length = 6 + 2.4f * rampH[i];
        r.width = i < 3 ? 5 : 7;
        city.ramps.push_back(r);
        // The wedge stands 5 cm in the ground (CityStreets): its lip's top is height - 0.05 up.
        const Vector3 lip = r.position + Vector3(0, r.height - 0.05f, r.length * 0.5f);
        const Vector3 foot = lip + Vector3(0, 0.6f, 5.5f);
        AddAt(city, "Stunts", rampName[i], foot, 0, {r.width, 3, 6});
        if (i == 3) {
            AddAt(city, "Stunts", "Stunt", foot, 0, {r.width, 3, 6});
            // The ramp's approach: the mission's minimap target and its marker on the ground.
            Add(city, "Stunts", "Mission8Stunt", r.position.x, r.position.z - r.length * 0.5f - 10.0f, 0);
        }
    }

    // Rifle missions: nine rooftops, the highest of the city spread over its blocks. Each
    // has a marker at the door, the roof positions, and its targets in sight of where the
    // player shoots from.
    Add(city, "RifleMissions", "RifleMissionsPointred", -100, 80, 0, trigger);
    std::vector<const Building*> tall;
    for (const Building& b : city.buildings)
        if (!b.hollow && b.style != BuildingStyle::House && b.max.y - b.min.y > 14) tall.push_back(&b);
    std::sort(tall.begin(), tall.end(), [](const Building* a, const Building* b) {
        return a->max.y - a->min.y > b->max.y - b->min.y;
    });
    std::vector<const Building*> chosen;
    for (const Building* b : tall) {
        bool near = false;
        for (const Building* c : chosen)
            if (std::fabs(c->min.x - b->min.x) < 60 && std::fabs(c->min.z - b->min.z) < 60) near = true;
        if (!near) chosen.push_back(b);
        if (chosen.size() == 9) break;
    }
    gClutter.clear();
    for (size_t i = 0; i < city.buildings.size(); ++i)
        if (!city.buildings[i].hollow && city.buildings[i].style != BuildingStyle::House)
            for (const RoofBox& box : RoofClutterBoxes(city.buildings[i], RoofSalt(city.seed, i))) gClutter.push_back(box);
    // The first missions on the roofs nearest their marker, the later ones farther out.
    std::vector<const Building*> order = chosen;
    const Vector3 rifleMarker = city.FindAnchor("RifleMissionsPointred")->position;
    auto away = [&](const Building* b) {
        return std::hypot((b->min.x + b->max.x) * 0.5f - rifleMarker.x, (b->min.z + b->max.z) * 0.5f - rifleMarker.z);
    };
    std::stable_sort(order.begin(), order.end(), [&](const Building* a, const Building* b) { return away(a) < away(b); });
    for (size_t i = 0; i < order.size(); ++i) PlaceRifleMission(city, static_cast<int>(i) + 1, *order[i]);
    // Rooftop pick-ups of the helicopter mission: the three highest roofs.
    for (size_t i = 0; i < 3 && i < chosen.size(); ++i) {
        const Building& b = *chosen[i];
        AddAt(city, "Missions", "PickUpPoint" + std::to_string(i + 1),
              {(b.min.x + b.max.x) * 0.5f, b.max.y + 0.05f, (b.min.z + b.max.z) * 0.5f + 3.0f}, 0, trigger);
    }

    // Police spawn ring: eight points 9 m round the player (the spawner scales and moves it).
    for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4.0f;
        AddAt(city, "PoliceSpawnRing", "SpawnPoint" + std::to_string(i), {9.0f * std::sin(a), 0, 9.0f * std::cos(a)},
              i * 45.0f);
    }

    // Traffic spawn zones: the long coast road, the west street and the mountain loop, up to
    // 60 m high so that a camera over them is inside.
    AddAt(city, "SpawnCubes", "SetSpawnCube", {40, 30, -60}, 0, {892, 60, 16});
    AddAt(city, "SpawnCubes", "SetSpawnCube", {-265, 30, 100}, 0, {282, 60, 16});
    AddAt(city, "SpawnCubes", "SetSpawnCube", {-130, 40, 340}, 0, {16, 80, 304});
    AddAt(city, "SpawnCubes", "SetSpawnCube", {240, 40, 340}, 0, {16, 80, 304});
    AddAt(city, "SpawnCubes", "SetSpawnCube", {55, 50, 480}, 0, {386, 80, 16});

    // The coast reference of the ocean: on the waterline south of the plaza.
    AddAt(city, "Ocean", "DistCube", {0, kSeaLevel, CityTerrain::Shoreline(0)});
}

void BuildProps(CityLayout& city) {
    platform::Random rng(city.seed * 40503u + 5u);
    auto groundAt = [&](float x, float z) { return city.SurfaceHeight(x, z); };
    auto add = [&](PropKind k, float x, float z, float yaw = 0, float scale = 1) {
        city.props.push_back({k, Vector3(x, groundAt(x, z), z), yaw, scale});
    };

    // Street lamps 1 m in from the kerb every 32 m on both sides of the city roads, and
    // trees between them on the downtown and residential streets.
    for (const Road& r : city.roads) {
        if (r.kind == RoadKind::Mountain) continue;
        const Junction& a = city.junctions[static_cast<size_t>(r.from)];
        float len = city.RoadLength(r);
        int n = static_cast<int>((len - 24) / 32.0f);
        for (int k = 0; k <= n; ++k) {
            float s = 12 + (len - 24) * (n > 0 ? static_cast<float>(k) / n : 0.5f);
            for (int side = -1; side <= 1; side += 2) {
                float off = side * (kRoadHalfWidth + 0.8f);
                float yaw = r.alongX ? (side > 0 ? 180.0f : 0.0f) : (side > 0 ? 270.0f : 90.0f);
                if (r.alongX) add(PropKind::Lamp, a.x + s, a.z + off, yaw);
                else add(PropKind::Lamp, a.x + off, a.z + s, yaw);
                if (k < n && r.kind == RoadKind::Street) {
                    float s2 = s + 16;
                    float off2 = side * (kRoadHalfWidth + 2.2f);
                    if (r.alongX) add(PropKind::Tree, a.x + s2, a.z + off2, rng.RangeF(0, 360), rng.RangeF(0.8f, 1.1f));
                    else add(PropKind::Tree, a.x + off2, a.z + s2, rng.RangeF(0, 360), rng.RangeF(0.8f, 1.1f));
                }
            }
        }
    }
    // Palms and benches along the promenade.
    for (float x = -396; x < 480; x += 16) {
        add(PropKind::Palm, x, -79, rng.RangeF(0, 360), rng.RangeF(0.85f, 1.2f));
        if (static_cast<int>(x) % 48 == 4) add(PropKind::Bench, x + 8, -78, 180);
    }
    // The plaza: a ring of trees round its square, benches facing in.
    add(PropKind::Fountain, -48, 66);
    for (float x = -115; x <= -20; x += 12) {
        add(PropKind::Tree, x, -45, rng.RangeF(0, 360), rng.RangeF(0.9f, 1.25f));
        add(PropKind::Tree, x, 85, rng.RangeF(0, 360), rng.RangeF(0.9f, 1.25f));
    }
    for (float z = -33; z <= 73; z += 12) add(PropKind::Tree, -115, z, rng.RangeF(0, 360), rng.RangeF(0.9f, 1.25f));
    for (float x = -75; x <= -25; x += 16) {
        add(PropKind::Bench, x, -6.5f, 0);
        add(PropKind::Bench, x, 34.5f, 180);
    }
    for (float x = -100; x <= -25; x += 9) {
        if (x > -58 && x < -40) continue;
        add(PropKind::Bush, x, -12, 0, 0.8f);
        add(PropKind::Bush, x, 40, 0, 0.8f);
    }
    // Gardens and hedges by the houses, trees behind them.
    for (float hx : places::kHouseX) {
        add(PropKind::Bush, hx - 5, places::kHouseZ0 - 2.5f);
        add(PropKind::Bush, hx + 5.5f, places::kHouseZ0 - 2.5f);
        add(PropKind::Tree, hx - 9, places::kHouseZ1 + 6, rng.RangeF(0, 360), rng.RangeF(1.0f, 1.3f));
        add(PropKind::Tree, hx + 8, places::kHouseZ1 + 10, rng.RangeF(0, 360), rng.RangeF(1.0f, 1.3f));
    }
    // Scattered trees on the open ground of the suburb and west of the city, clear of roads.
    auto clear = [&](float x, float z) {
        for (const Road& r : city.roads) {
            const Junction& a = city.junctions[static_cast<size_t>(r.from)];
            const Junction& b = city.junctions[static_cast<size_t>(r.to)];
            float m = kRoadHalfWidth + 5;
            if (r.alongX && std::fabs(z - a.z) < m && x > a.x - m && x < b.x + m) return false;
            if (!r.alongX && std::fabs(x - a.x) < m && z > a.z - m && z < b.z + m) return false;
        }
        for (const Slab& s : city.slabs)
            if (x > s.x0 - 3 && x < s.x1 + 3 && z > s.z0 - 3 && z < s.z1 + 3) return false;
        for (const Building& b : city.buildings)
            if (x > b.min.x - 4 && x < b.max.x + 4 && z > b.min.z - 4 && z < b.max.z + 4) return false;
        for (const Ramp& r : city.ramps)
            if (std::fabs(x - r.position.x) < 12 && std::fabs(z - r.position.z) < r.length + 14) return false;
        const RaceTrack& t = city.track;
        if (std::fabs(x - t.center.x) < t.straight * 0.5f + t.radius + 20 && std::fabs(z - t.center.z) < t.radius + 20)
            return false;
        return true;
    };
    for (int i = 0; i < 420; ++i) {
        float x = rng.RangeF(-680, 600), z = rng.RangeF(-60, 330);
        if (!clear(x, z)) continue;
        add(rng.RangeI(0, 4) == 0 ? PropKind::Bush : PropKind::Tree, x, z, rng.RangeF(0, 360), rng.RangeF(0.9f, 1.4f));
    }
    // Pines on the lower mountain slopes and rocks higher up.
    for (int i = 0; i < 1400; ++i) {
        float x = rng.RangeF(-880, 1080), z = rng.RangeF(250, 1080);
        float m = city.terrain.MountainMask(x, z);
        if (m < 0.05f || !clear(x, z)) continue;
        float h = city.terrain.Height(x, z);
        if (h < 120) add(PropKind::Pine, x, z, rng.RangeF(0, 360), rng.RangeF(1.1f, 1.8f));
        else if (rng.RangeI(0, 6) == 0) add(PropKind::Rock, x, z, rng.RangeF(0, 360), rng.RangeF(1.5f, 3.0f));
    }
}

}  // namespace content::city
