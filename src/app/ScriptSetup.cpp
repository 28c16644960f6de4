/*
 * Parses and carries out the goto, face and spawn lines of a script. Parsing checks the word
 * count, the numbers and the spawn kind and fills a ScriptCommand without touching the scene;
 * running looks up the player and the target in the active scene at that moment. One table pairs
 * each spawn kind's name and help line with the function that places it, and parsing, running and
 * the help text all draw on it. Goto and face place bodies directly, and face also writes the
 * static angles of CameraOrbit or, with the scope up, the scope's own.
 */
#include "app/ScriptSetup.h"

#include "core/GUIControls.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "content/templates/Car.h"
#include "content/templates/Motorbike.h"
#include "content/templates/People.h"
#include "content/templates/PlayerTemplate.h"
#include "content/templates/TrafficMotorbike.h"
#include "core/GUIControls.h"
#include "combat/RifleScript.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "world/CarSpawnScript.h"
#include "world/CharacterAnimation.h"
#include "world/PeopleView.h"
#include "world/PoliceCarScript.h"
#include "world/SpawnPolice.h"
#include "world/Waypoint.h"

namespace app {

using platform::SceneObject;
using platform::Vector3;

namespace {

// The follow camera orbits this high above the player's feet when there is no figure.
constexpr float kOrbitHeight = 1.9f;

// A finite number; `tooBig` when it does not fit the floats the game keeps positions in.
bool Number(const std::string& s, double& v, bool& tooBig) {
    tooBig = false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes a leading minus but no plus, so one plus is skipped here: "+5" reads as 5,
    // while an empty word or a lone "+" fails on the next line.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, v);
    // The whole word has to be used up, so "12m" is refused. This comes before the range test, so
    // tooBig is only ever set for a word that is a number.
    if (end != last) return false;
    // 1e999 does not fit a double and arrives as an error code; 1e39 fits a double but not a
    // float. Both set tooBig for the message. from_chars also reads "inf" and "nan", which pass
    // this test and are refused by isfinite below as not a number.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && std::isfinite(v) &&
                                                 std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))) {
        tooBig = true;
        return false;
    }
    return ec == std::errc() && std::isfinite(v);
}

// The script's numbers have passed the range check in Number, so narrowing them to float cannot
// overflow.
Vector3 V(double x, double y, double z) { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

// Where a person stands at `p`: on the first ground below a point 3 m above it.
Vector3 Ground(const Vector3& p, uint32_t mask) {
    platform::RaycastHit hit;
    // Starting 3 m up finds the ground even when p lies a little below it; it also means that a
    // surface up to 3 m above p wins over one beneath. The ray is 200 long and ignores triggers.
    // With no hit p comes back unchanged, so callers cannot tell that there was no ground.
    if (platform::Physics::Raycast(p + Vector3(0, 3, 0), Vector3::down(), hit, 200, mask,
                                   platform::QueryTriggerInteraction::Ignore))
        return hit.point;
    return p;
}

// The player, also while it is switched off inside a vehicle.
SceneObject* Player(platform::Scene& s) {
    // The lookup by name comes first; the hub's reference stands in only while a vehicle is being
    // controlled. Otherwise the result is null, which RunSetupCommand reports as an error.
    if (SceneObject* p = s.Find("Player")) return p;
    GUIControls* hub = GUIControls::Find();
    return hub && GUIControls::VehicleControlling ? hub->Player.get() : nullptr;
}

// The nearest active object named `name` to `from`.
SceneObject* Nearest(platform::Scene& s, const std::string& name, const Vector3& from) {
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (platform::Transform* t : s.FindObjectsOfType<platform::Transform>(false)) {
        SceneObject& o = t->gameObject();
        if (o.name() != name || !o.activeInHierarchy()) continue;
        float d = Vector3::Distance(t->position(), from);
        // The strict comparison keeps the first of several equally near objects.
        if (d < bestD) bestD = d, best = &o;
    }
    return best;
}

// Moves an object in one step. A body loses its linear and angular speed, or it would carry on
// from the new place with its old motion, and the physics world is synced last so that later
// queries see the new pose.
void PlaceBody(SceneObject& o, const Vector3& p, const platform::Quaternion& q) {
    o.transform().SetPositionAndRotation(p, q);
    if (auto* body = o.GetComponent<platform::RigidBody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    platform::Physics::SyncTransforms();
}

bool SpawnParked(const char* prefab, platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    content::templates::RegisterCar();
    // The point is used as given, 5 cm up, with no search for the ground, so the script's Y
    // decides the height.
    SceneObject* car = platform::Instantiate(prefab, at + Vector3(0, 0.05f, 0),
                                             platform::Quaternion::Euler(0, yaw, 0), nullptr, &s);
    if (!car) {
        error = std::string("spawn: the template ") + prefab + " is not registered";
        return false;
    }
    car->SetName("Cars");  // parked, with no driver to stop
    static const platform::Color paints[] = {{0.1f, 0.45f, 0.2f}, {0.85f, 0.85f, 0.88f}, {0.15f, 0.15f, 0.18f}};
    // Colours by the number of cars already standing, so a run stays the same from seed to seed.
    int cars = 0;
    // The new car has its name by now, so once active it counts itself: with no other "Cars" in
    // the scene the count is 1 and it takes paints[1], and a third car gives 3 % 3 = 0 and takes
    // paints[0].
    for (platform::Transform* t : s.FindObjectsOfType<platform::Transform>(false)) cars += t->gameObject().name() == "Cars";
    content::templates::PaintCar(*car, paints[cars % 3]);
    return true;
}

bool SpawnCar(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    return SpawnParked(content::templates::kCarPrefab, s, at, yaw, error);
}

bool SpawnCoupe(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    return SpawnParked(content::templates::kCoupePrefab, s, at, yaw, error);
}

// A traffic car with its driver on the lane node nearest to `at`, heading the lane's way.
bool SpawnTrafficCar(platform::Scene& s, const Vector3& at, float, std::string& error) {
    auto* spawner = s.FindObjectOfType<CarSpawnScript>();
    // The list is tested here because front() further down needs at least one entry.
    if (!spawner || spawner->Vehicles.empty()) {
        error = "spawn traffic_car: the scene has no traffic spawner";
        return false;
    }
    // The point only picks the lane node, and the node decides where the car stands and heads;
    // that is why the yaw parameter has no name.
    Waypoint* node = spawner->NearestLaneNode(at);
    if (!node) {
        error = "spawn traffic_car: the traffic network has no lane node to join";
        return false;
    }
    if (!spawner->Place(spawner->Vehicles.front(), *node)) {
        error = "spawn traffic_car: the traffic template '" + spawner->Vehicles.front() + "' is not registered";
        return false;
    }
    return true;
}

// A traffic motorbike with its rider on the lane node nearest to `at`.
bool SpawnTrafficMotorbike(platform::Scene& s, const Vector3& at, float, std::string& error) {
    auto* spawner = s.FindObjectOfType<CarSpawnScript>();
    Waypoint* node = spawner ? spawner->NearestLaneNode(at) : nullptr;
    if (!node) {
        error = spawner ? "spawn traffic_motorbike: the traffic network has no lane node to join"
                        : "spawn traffic_motorbike: the scene has no traffic spawner";
        return false;
    }
    // Unlike traffic_car this does not use the spawner's Vehicles list, so the template is
    // registered here before Place looks for it by name.
    content::templates::RegisterTrafficMotorbike();
    if (!spawner->Place(content::templates::kTrafficMotorbikePrefab, *node)) {
        error = "spawn traffic_motorbike: the traffic motorbike template is not registered";
        return false;
    }
    return true;
}

// A copy of a people template on the ground at `at`, facing `yaw`, or null with the error set.
SceneObject* SpawnPrefab(platform::Scene& s, const char* prefab, const Vector3& at, float yaw, bool onGround,
                         std::string& error) {
    content::templates::RegisterPeople();
    // With onGround the height comes from the ground search; without it, as for the police car,
    // the given height stands, raised by 5 cm.
    const Vector3 p = onGround ? Ground(at, content::PlayerGroundMask()) : at + Vector3(0, 0.05f, 0);
    SceneObject* o = platform::Instantiate(prefab, p, platform::Quaternion::Euler(0, yaw, 0), nullptr, &s);
    if (!o) error = std::string("spawn: the template '") + prefab + "' is not registered";
    else o->SetActive(true);
    return o;
}

bool SpawnPedestrian(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    // The first template in the list is taken each time, so a script's pedestrian does not depend
    // on chance.
    SceneObject* o = SpawnPrefab(s, content::templates::PedestrianPrefabs()[0].c_str(), at, yaw, true, error);
    if (!o) return false;
    // Standing where it is put: no path to walk.
    if (auto* w = o->GetComponent<CharacterAnimation>()) {
        w->SetWaypoints = false;
        w->MovingForce = 0;
    }
    return true;
}

bool SpawnEnemy(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    return SpawnPrefab(s, content::templates::kEnemyPrefab, at, yaw, true, error) != nullptr;
}

bool SpawnGang(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    return SpawnPrefab(s, content::templates::kGangMemberPrefab, at, yaw, true, error) != nullptr;
}

// The officer is counted only after the spawn has worked. A scene without a SpawnPolice object
// still gets the officer, just uncounted.
bool SpawnOfficer(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    if (!SpawnPrefab(s, content::templates::kPolicePrefab, at, yaw, true, error)) return false;
    // Counted like the spawner's own officers, so that its kill and removal bookkeeping holds.
    if (SceneObject* sp = s.Find("SpawnPolice"))
        if (auto* police = sp->GetComponent<SpawnPolice>()) police->TotalEnemies += 1;
    return true;
}

bool SpawnPoliceCar(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    SceneObject* car = SpawnPrefab(s, content::templates::kPoliceCarPrefab, at, yaw, false, error);
    // The crime level is read once, at the spawn. At level 0 the chase script keeps the state its
    // template gave it.
    if (!car) return false;
    // With a crime level it chases at once, as a police car of the traffic does.
    if (GUIControls::CrimeLevel > 0)
        if (auto* chase = car->GetComponent<PoliceCarScript>()) chase->SetEnabled(true);
    return true;
}

bool SpawnMotorbike(platform::Scene& s, const Vector3& at, float yaw, std::string& error) {
    content::templates::RegisterMotorbike();
    // On its wheels on whatever is below the point, as it would stand parked.
    const Vector3 p = Ground(at, content::PlayerGroundMask());
    // The height comes from the ground search plus 2 cm; the given Y only sets where that search
    // starts, which matters on a bridge or under a roof.
    SceneObject* bike = platform::Instantiate(content::templates::kMotorbikePrefab, p + Vector3(0, 0.02f, 0),
                                              platform::Quaternion::Euler(0, yaw, 0), nullptr, &s);
    if (!bike) error = "spawn motorbike: the motorbike template is not registered";
    return bike != nullptr;
}

using Spawner = std::function<bool(platform::Scene&, const Vector3&, float, std::string&)>;

// Ties the name and help line of a kind to the function that places it, so that no kind can be
// listed without being runnable.
struct Kind {
    SpawnKind info;
    Spawner spawn;
};

// Built at the first call and kept for the whole run. One new row is enough for parsing, running
// and --help to know a kind, and the order of the rows is the order in the help.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {{"car", "a parked car with no driver"}, SpawnCar},
        {{"coupe", "a parked coupe (the fast car) with no driver"}, SpawnCoupe},
        {{"traffic_car", "a traffic car with its driver, joining the nearest lane"}, SpawnTrafficCar},
        {{"police_car", "a police car with an officer; it chases while the crime level is above 0"}, SpawnPoliceCar},
        {{"motorbike", "a parked motorbike, free to mount from either side"}, SpawnMotorbike},
        {{"traffic_motorbike", "a traffic motorbike with its rider, joining the nearest lane"}, SpawnTrafficMotorbike},
        {{"pedestrian", "a pedestrian standing there, with no path"}, SpawnPedestrian},
        {{"enemy", "an armed enemy who engages the player"}, SpawnEnemy},
        {{"gang", "a rifle-mission gang member"}, SpawnGang},
        {{"police", "a police officer who engages the player"}, SpawnOfficer},
    };
    return kinds;
}

}  // namespace

// Copies the public half of the table once, so that other code sees the names and help lines
// without the spawn functions.
const std::vector<SpawnKind>& SpawnKinds() {
    static const std::vector<SpawnKind> list = [] {
        std::vector<SpawnKind> l;
        for (const Kind& k : Kinds()) l.push_back(k.info);
        return l;
    }();
    return list;
}

// ParseSetupCommand relies on this test having passed: it treats a word that is neither goto nor
// face as spawn.
bool IsSetupCommand(const std::string& word) { return word == "goto" || word == "face" || word == "spawn"; }

// The words include the command itself, so w must not be empty and the counts below are one higher
// than the number of arguments. Fields are written as they are checked, so after a failure c may
// be half filled and must not be run.
bool ParseSetupCommand(const std::vector<std::string>& w, ScriptCommand& c, std::string& error) {
    const std::string& cmd = w[0];
    auto fail = [&](const std::string& why) {
        error = cmd + ": " + why;
        return false;
    };
    // Reads w[i] without a bounds check, so each branch tests the word count before calling it.
    auto number = [&](size_t i, double& v) {
        bool tooBig = false;
        if (Number(w[i], v, tooBig)) return true;
        return fail("'" + w[i] + (tooBig ? "' is beyond the range of a float" : "' is not a number"));
    };
    if (cmd == "goto") {
        c.op = ScriptOp::Goto;
        if (w.size() != 2 && w.size() != 5) return fail("expects NAME [DX DY DZ]");
        c.name = w[1];
        // The chain stops at the first bad number, so the error names that word and is not
        // overwritten by a later one.
        if (w.size() == 5) return number(2, c.x) && number(3, c.y) && number(4, c.z);
        return true;
    }
    if (cmd == "face") {
        c.op = ScriptOp::Face;
        if (w.size() != 2) return fail("expects NAME");
        c.name = w[1];
        return true;
    }
    c.op = ScriptOp::Spawn;
    if (w.size() != 5 && w.size() != 6) return fail("expects KIND X Y Z [YAW]");
    c.name = w[1];
    bool known = false;
    std::string names;
    // The loop does not stop at a match, because it also gathers the names for the error message.
    for (const SpawnKind& k : SpawnKinds()) {
        known = known || c.name == k.name;
        names += (names.empty() ? "" : ", ") + std::string(k.name);
    }
    if (!known) return fail("unknown kind '" + c.name + "' (kinds: " + names + ")");
    if (!number(2, c.x) || !number(3, c.y) || !number(4, c.z)) return false;
    // Without a sixth word c.yaw keeps the value c came in with.
    if (w.size() == 6 && !number(5, c.yaw)) return false;
    return true;
}

bool RunSetupCommand(const ScriptCommand& c, std::string& error) {
    platform::Scene* s = platform::SceneManager::GetActiveScene();
    SceneObject* player = s ? Player(*s) : nullptr;
    const char* cmd = c.op == ScriptOp::Goto ? "goto" : c.op == ScriptOp::Face ? "face" : "spawn";
    // Spawn needs the player too, although it does not use its position, because this test comes
    // before the commands part.
    if (!s || !player) {
        error = std::string(cmd) + ": no active object named 'Player'";
        return false;
    }
    const auto* character = player->GetComponent<ThirdPersonCharacter>();
    // What counts as ground for goto follows the character's own mask; the default raycast layers
    // serve a player without that component.
    const uint32_t ground = character ? character->groundCheckMask : platform::Physics::DefaultRaycastLayers;
    // Spawn leaves before the search below, since its name is a kind and not an object in the
    // scene.
    if (c.op == ScriptOp::Spawn) {
        for (const Kind& k : Kinds())
            if (c.name == k.info.name) return k.spawn(*s, V(c.x, c.y, c.z), static_cast<float>(c.yaw), error);
        // Parsing refuses unknown kinds, so this is reached only by a command that did not come
        // through it.
        error = "spawn: unknown kind '" + c.name + "'";
        return false;
    }
    // Nearness is measured from the player at this moment, so the same name can mean another
    // object after a goto.
    SceneObject* target = Nearest(*s, c.name, player->transform().position());
    if (!target) {
        error = std::string(cmd) + ": no active object named '" + c.name + "'";
        return false;
    }
    if (c.op == ScriptOp::Goto) {
        // The offset is in the target's frame. For an unscaled object at (10, 0, 5) with a yaw of
        // 90, the offset (0, 0, 2) lies along +x and gives (12, 0, 5), from which the ground is
        // then searched.
        const Vector3 p = Ground(target->transform().TransformPoint(V(c.x, c.y, c.z)), ground);
        // In a vehicle the vehicle goes there, the player with it.
        SceneObject* vehicle = GUIControls::CurrentPlayer.get();
        if (GUIControls::VehicleControlling && vehicle && vehicle != player) {
            // The vehicle keeps its rotation and is put 0.3 m above the ground point, while a
            // player on foot is put right on it.
            PlaceBody(*vehicle, p + Vector3(0, 0.3f, 0), vehicle->transform().rotation());
            return true;
        }
        PlaceBody(*player, p, player->transform().rotation());
        return true;
    }
    Vector3 to = target->transform().position() - player->transform().position();
    to.y = 0;
    // Straight above or below the object, or on it, there is no heading to turn to, so the player
    // and camera stay as they are.
    if (to.magnitude() < 1e-4f) return true;
    // With x as the first argument the angle counts from +z towards +x, as the yaw of Euler does:
    // (1, 0, 0) gives 90 and (0, 0, -1) gives 180.
    float yaw = std::atan2(to.x, to.z) * 57.2957795f;
    // The follow camera looks over the player's shoulder: turn so that its line of sight, not
    // the player's, runs through the object.
    if (platform::Transform* cam = people::GameCamera(*s)) {
        const Vector3 off = cam->position() - player->transform().position();
        const float side = Vector3::Dot(off, player->transform().right());
        const float dist = to.magnitude();
        // A camera standing `side` to the player's right looks past the target by that much, and
        // turning back by asin(side / dist) closes the gap: 0.5 at a distance of 5 takes off about
        // 5.7 degrees. At a distance of `side` or less no such turn is used, which also keeps the
        // argument of asin below 1.
        if (std::fabs(side) < dist) yaw -= std::asin(side / dist) * 57.2957795f;
    }
    PlaceBody(*player, player->transform().position(), platform::Quaternion::Euler(0, yaw, 0));
    // The camera's yaw is kept apart from the player's rotation, so it has to be set to the same
    // angle.
    CameraOrbit::x = yaw;
    // The camera's pitch points the crosshair at the middle of the object's colliders (its
    // origin without any), seen from the point the follow camera orbits.
    Vector3 aim = target->transform().position();
    auto colliders = target->GetComponentsInChildren<platform::Collider>();
    if (!colliders.empty()) {
        platform::Bounds b = colliders[0]->bounds();
        // The boxes are merged before the centre is taken, so big and small parts do not pull it
        // about: heights 0 to 1 and 1 to 3 give 1.5, not the mean of the two centres.
        for (size_t i = 1; i < colliders.size(); ++i) b.Encapsulate(colliders[i]->bounds());
        aim = b.center;
    }
    // With the scope up, the scope's own line of sight from the shoulder goes through it.
    if (auto* scope = player->GetComponent<RifleScript>(); scope && RifleScript::IsAiming) {
        for (int i = 0; i < 3; ++i) {  // the shoulder moves with the turn: settle it
            platform::Transform& pt = player->transform();
            // The eye is worked out from the rotation the previous pass left, so each pass aims
            // from a shoulder closer to its final place.
            const Vector3 eye = pt.position() + pt.TransformDirection(scope->ScopeOffset) * scope->ScopeScale;
            const Vector3 d = aim - eye;
            const float yawTo = std::atan2(d.x, d.z) * 57.2957795f;
            pt.SetRotation(platform::Quaternion::Euler(0, yawTo, 0));
            // The scope keeps its own angles, and its pitch is negative upwards: a target 10 m off
            // and 1 m higher gives about -5.7, and the 3 added makes it -2.7.
            scope->CameraX = yawTo;
            // The scope looks 3 degrees above its pitch (the rest of the kick).
            scope->CameraY = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f + 3;
        }
        // CameraOrbit::y is left alone here; only its yaw was set above.
        return true;
    }
    float eyeY = player->transform().position().y + kOrbitHeight;
    if (platform::Transform* figure = player->transform().Find("PlayerModel")) eyeY = figure->position().y + 1.0f;
    // Positive pitch looks down: a centre 0.5 m below the orbit point at a level distance of 5 m
    // gives about 5.7.
    CameraOrbit::y = -std::atan2(aim.y - eyeY, to.magnitude()) * 57.2957795f;
    return true;
}

// The kinds come from the table and are appended at the end, so the spawn line has to stay the
// last of the fixed text.
std::string SetupCommandsHelp() {
    std::string kinds;
    for (const SpawnKind& k : SpawnKinds()) kinds += "                                           " + std::string(k.name) + ": " + k.what + "\n";
    return "  goto NAME [DX DY DZ]                   put the player at the nearest active object NAME, offset in its\n"
           "                                         frame (x right, y up, z forward), on the ground below\n"
           "  face NAME                              turn the player and the camera towards the nearest object NAME\n"
           "  spawn KIND X Y Z [YAW]                 put a new object of KIND there; the kinds:\n" +
           kinds;
}

}  // namespace app
