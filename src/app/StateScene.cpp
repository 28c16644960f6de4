/*
 * Describes the active scene as a state tree: the player's vehicle, the people and vehicles around
 * the player, markers, store and adverts, races and HUD texts. The collector first settles who the
 * player is and which vehicle belongs to them, then scans the transforms once for things of
 * interest and again for markers. Helpers classify an object and measure its speed, while the
 * vehicle, people and race modules add their own details to each listed item. With no active scene
 * nothing is written.
 */
#include "app/StateScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GUIControls.h"
#include "missions/RaceState.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/StateNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/CarScript.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleState.h"
#include "world/PeopleState.h"

namespace app {

using platform::SceneObject;
using platform::StateNode;
using platform::Vector3;

namespace {

constexpr float kNearbyRadius = 150;  // metres
constexpr size_t kNearbyMax = 30;

// What kind of thing of interest `o` is, or empty.
std::string KindOf(const SceneObject& o) {
    // The first match decides, so the order matters: a person is never reported as a vehicle, and
    // a race opponent with a CarScript whose Car5 is set is a "police_car", not a "car".
    if (std::string person = people::Kind(o); !person.empty()) return person;
    if (const auto* car = o.GetComponent<CarScript>()) return car->Car5 ? "police_car" : "car";
    if (o.GetComponent<MotorScript>()) return "motorbike";
    if (o.name() == "Helicopter") return "helicopter";
    if (race_state::IsOpponent(o)) return "car";
    return {};
}

float SpeedOf(const SceneObject& o) {
    // Takes the larger of two measures, and a missing body counts as 0: no body and a walk speed
    // of 1.5 give 1.5.
    const auto* body = o.GetComponent<platform::RigidBody>();
    // People walk by moving their transform: their own measure of it counts too.
    return std::max(body ? body->velocity().magnitude() : 0.0f, people::WalkSpeed(o));
}

// The weapon store's offer on show, and the advert service's last request and its result.
void CollectStoreAndAdverts(StateNode& s, const GUIControls* hub) {
    StateNode& store = s.Child("WeaponStore");
    store.Set("StoreWeaponInt", GUIControls::StoreWeaponInt);
    // The static weapon index is reported even without a hub; everything below needs the instance.
    // Each widget pointer is tested, so an unassigned label gives empty text and an unassigned
    // button or panel gives false.
    if (hub) {
        store.Set("WeaponPrice", hub->WeaponPrice);
        store.Set("Open", hub->WeaponStore && hub->WeaponStore->activeInHierarchy());
        store.Set("Owned", hub->StoreWeaponOwned());
        store.Set("Locked", hub->StoreWeaponLocked());
        store.Set("Label", hub->BuyWeaponLabel ? hub->BuyWeaponLabel->text : std::string());
        store.Set("PriceText", hub->StorePriceText ? hub->StorePriceText->text : std::string());
        store.Set("AmmoText", hub->StoreAmmoText ? hub->StoreAmmoText->text : std::string());
        store.Set("BuyInteractable", hub->BuyWeapon && hub->BuyWeapon->interactable());
        store.Set("ConfirmationTitle", hub->WeaponConfirmationText1 ? hub->WeaponConfirmationText1->text : std::string());
    }
    StateNode& ads = s.Child("AdService");
    auto& service = platform::AdService::Instance();
    ads.Set("Initialized", service.IsInitialized());
    // These details exist only on the local service. With another implementation the cast gives
    // null and "Initialized" is the sole entry.
    if (const auto* local = dynamic_cast<const platform::LocalAdService*>(&service)) {
        ads.Set("TestMode", local->TestMode());
        ads.Set("InitializeCount", local->InitializeCount());
        ads.Set("LastRequest", local->LastRequest());
        ads.Set("LastResult", local->LastResult());
        ads.Set("Showing", local->IsShowing());
    }
}

}  // namespace

void CollectSceneState(StateNode& s) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    if (!scene) return;
    SceneObject* player = scene->Find("Player");
    GUIControls* hub = GUIControls::Find();
    SceneObject* vehicle = GUIControls::CurrentPlayer.get();
    // On foot the current object is the hub's own Player, which is not a vehicle; clearing the
    // pointer keeps its behaviours from being published as one.
    if (hub && vehicle == hub->Player.get()) vehicle = nullptr;
    // Falls back to the hub's reference when the scene search for "Player" finds nothing.
    if (!player && hub && hub->Player) player = hub->Player.get();
    // The player's vehicle: its behaviours at the top, and its place while the player sits in it.
    if (vehicle) {
        PublishVehicleBehaviours(*vehicle, s);
        race_state::Describe(*vehicle, s);
        // Only while driving is the position taken from the vehicle; a current vehicle the player
        // is not controlling leaves "position" untouched here.
        if (GUIControls::VehicleControlling) s.Set("position", vehicle->transform().position());
    }
    // Distances start at the player object, or at the origin without one. The centre is not
    // excluded from the scan, so the player's own vehicle can appear in the list.
    const Vector3 centre = player ? player->transform().position() : Vector3{};

    struct Near {
        SceneObject* o;
        std::string kind;
        float d;
    };
    std::vector<Near> near;
    int cars = 0, motorbikes = 0, policeCars = 0;
    for (platform::Transform* t : scene->FindObjectsOfType<platform::Transform>(false)) {
        SceneObject& o = t->gameObject();
        if (!o.activeInHierarchy()) continue;
        std::string kind = KindOf(o);
        if (kind.empty()) continue;
        // Each comparison adds 0 or 1. Counting comes before the distance test, so the totals
        // cover the active objects of the whole scene; a helicopter can be listed but has no total
        // here.
        cars += kind == "car";
        policeCars += kind == "police_car";
        motorbikes += kind == "motorbike";
        const float d = Vector3::Distance(t->position(), centre);
        if (d <= kNearbyRadius) near.push_back({&o, kind, d});
    }
    // Equal distances keep the order of the scan, which makes the cut below repeatable for the
    // same scan order.
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    if (near.size() > kNearbyMax) near.resize(kNearbyMax);
    StateNode list = StateNode::List();
    for (const Near& n : near) {
        StateNode item = StateNode::Object();
        item.Set("name", n.o->name());
        item.Set("tag", n.o->tag());
        item.Set("layer", n.o->layer());
        item.Set("kind", n.kind);
        item.Set("position", n.o->transform().position());
        item.Set("speed", SpeedOf(*n.o));
        PublishVehicleBehaviours(*n.o, item);
        people::Describe(*n.o, item);
        race_state::Describe(*n.o, item);
        list.Push(std::move(item));
    }
    s.Set("nearby", std::move(list));
    StateNode& counts = s.Child("counts");
    counts.Set("cars", cars);
    counts.Set("motorbikes", motorbikes);
    counts.Set("police_cars", policeCars);
    people::CountPeople(*scene, counts);

    // Markers: the activities' "Pointred" objects that show.
    StateNode markers = StateNode::List();
    for (platform::Transform* t : scene->FindObjectsOfType<platform::Transform>(false)) {
        SceneObject& o = t->gameObject();
        // Matches the text anywhere in the name, so "Pointred (2)" counts as well.
        if (!o.activeInHierarchy() || o.name().find("Pointred") == std::string::npos) continue;
        if (o.GetComponent<platform::RectTransform>()) continue;  // the minimap's pictures of them
        StateNode m = StateNode::Object();
        m.Set("name", o.name());
        m.Set("position", t->position());
        markers.Push(std::move(m));
    }
    s.Set("markers", std::move(markers));

    CollectStoreAndAdverts(s, hub);

    // The races: the player's place and lap.
    race_state::Publish(s);

    // Every HUD text that shows, by its object's name (the first of a name wins).
    StateNode& ui = s.Child("ui");
    for (platform::Text* text : scene->FindObjectsOfType<platform::Text>(false)) {
        // Texts that are not live are passed over before the name is looked up, so a hidden text
        // cannot take the name from a visible one.
        if (!text->isLive()) continue;
        const std::string& name = text->gameObject().name();
        if (!ui.Find(name)) ui.Set(name, text->text);
    }
}

}  // namespace app
