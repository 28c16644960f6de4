/*
 * Surveys the active scene and writes two entries into a state tree: a list of the closest people
 * and vehicles, and a tally of the population. One pass over the transforms classifies each
 * object, counts vehicles and keeps those in range; the kept ones are then sorted, cut to the
 * limit and described. People are tallied separately by people::CountPeople. Without an active
 * scene both entries are still set, but empty.
 */
#include "app/StatePopulation.h"

#include <algorithm>
#include <vector>

#include "core/GUIControls.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"
#include "world/PeopleState.h"

namespace app {

using platform::SceneObject;
using platform::StateNode;
using platform::Vector3;

namespace {
constexpr float kNearbyRadius = 150;  // metres
constexpr size_t kNearbyMax = 30;

std::string VehicleKind(const SceneObject& o) {
    if (auto* car = o.GetComponent<CarScript>()) return car->Car5 ? "police_car" : "car";
    return {};
}
}  // namespace

void AddPopulation(StateNode& state) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    StateNode counts = StateNode::Object();
    StateNode nearby = StateNode::List();
    if (!scene) {
        state.Set("nearby", std::move(nearby));
        state.Set("counts", std::move(counts));
        return;
    }
    // Distances are measured from whatever the player controls now, else from the object named
    // "Player", else from the origin. The chosen object is itself left out of the list.
    SceneObject* centre = GUIControls::CurrentPlayer ? GUIControls::CurrentPlayer.get() : scene->Find("Player");
    const Vector3 at = centre ? centre->transform().position() : Vector3::zero();

    struct Entry {
        SceneObject* o;
        std::string kind;
        float dist;
    };
    std::vector<Entry> found;
    int cars = 0, policeCars = 0;
    for (platform::Transform* t : scene->FindObjectsOfType<platform::Transform>()) {
        SceneObject& o = t->gameObject();
        if (&o == centre || o.destroyPending()) continue;
        std::string kind = people::Kind(o);
        // Vehicles are counted before the distance test, so a car 400 m away adds to the tally
        // without being listed. Anything people::Kind recognises is never counted as a vehicle.
        if (kind.empty()) {
            kind = VehicleKind(o);
            if (kind == "car") ++cars;
            else if (kind == "police_car") ++policeCars;
        }
        if (kind.empty()) continue;
        const float d = Vector3::Distance(at, o.transform().position());
        if (d <= kNearbyRadius) found.push_back({&o, kind, d});
    }
    // The cut must follow the sort, or it would drop arbitrary entries instead of the farthest.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.dist < b.dist; });
    if (found.size() > kNearbyMax) found.resize(kNearbyMax);
    for (const Entry& e : found) {
        StateNode n = StateNode::Object();
        n.Set("name", e.o->name());
        n.Set("tag", e.o->tag());
        n.Set("layer", e.o->layer());
        n.Set("kind", e.kind);
        n.Set("position", e.o->transform().position());
        n.Set("distance", e.dist);
        float speed = 0;
        if (auto* body = e.o->GetComponent<platform::RigidBody>()) speed = body->velocity().magnitude();
        people::Describe(*e.o, n);
        // Reads back what people::Describe has just written, so it must come after it. The larger
        // value wins: a body at 0 and a walk speed of 1.4 give 1.4.
        if (const StateNode* walk = n.Find("CharacterAnimation"))
            if (const StateNode* s = walk->Find("Speed")) speed = std::max(speed, static_cast<float>(s->AsDouble()));
        n.Set("speed", speed);
        if (auto* car = e.o->GetComponent<CarScript>()) {
            StateNode& c = n.Child("CarScript");
            c.Set("CarTotals", car->CarTotals);
            c.Set("Car5", car->Car5);
            c.Set("SetNPC", car->SetNPC);
        }
        nearby.Push(std::move(n));
    }
    counts.Set("cars", cars);
    counts.Set("police_cars", policeCars);
    people::CountPeople(*scene, counts);
    state.Set("nearby", std::move(nearby));
    state.Set("counts", std::move(counts));
}

}  // namespace app
