/*
 * Builds a shop counter with weapons on show and a trigger in front of it, then hides both and
 * hands them to the player's CarEnterExit. The pieces of the counter are placed in its own frame,
 * so the anchor's position and yaw carry them along. The trigger is a root object placed through
 * that same frame, so the counter must be in position first.
 */
#include "content/StoreContent.h"

#include <memory>
#include <string>

#include "combat/WeaponTable.h"
#include "content/ContentKit.h"
#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/templates/Weapons.h"
#include "economy/StoreCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarEnterExit.h"

namespace content {

using namespace platform;

namespace {

using kit::Glow;
using kit::kIgnoreRaycast;

// Scales a unit box to its size in metres; local is the middle of the box, not its foot.
SceneObject& Part(Scene& s, const char* name, Transform& parent, Vector3 local, Vector3 size, Color c) {
    SceneObject& o = Primitives::CreateObject(s, PrimitiveType::Box, name, std::make_shared<Material>(name, c), &parent);
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalScale(size);
    return o;
}

}  // namespace

void BuildStoreCounter(Scene& s, const CityInfo& city, SceneObject& player) {
    const city::Anchor* at = city.layout ? city.layout->FindAnchor("GunStoreWeapons") : nullptr;
    if (!at) return;
    // The counter faces its local +z (the anchor's yaw): the shop floor.
    SceneObject& counter = s.CreateObject("GunStoreWeapons");
    counter.transform().SetPositionAndRotation(at->position, Quaternion::Euler(0, at->yaw, 0));
    Transform& c = counter.transform();
    // The middle at 0.55 and a height of 1.1 stand it on the floor. It is the one part given a
    // collider here.
    SceneObject& top = Part(s, "Counter", c, {0, 0.55f, 0}, {5, 1.1f, 0.9f}, Color(0.32f, 0.2f, 0.12f));
    top.SetLayer(layers::Environment);
    top.AddComponent<BoxCollider>();
    Part(s, "CounterTop", c, {0, 1.12f, 0}, {5.1f, 0.04f, 1.0f}, Color(0.12f, 0.12f, 0.13f));
    Part(s, "Rack", c, {0, 1.9f, -1.6f}, {5.5f, 2.2f, 0.1f}, Color(0.22f, 0.24f, 0.22f));
    // On the counter the five hand guns and machine pistols lie flat, barrels to the customer's
    // left; the long guns hang on the rack behind.
    for (int i = 0; i < weapons::kCount; ++i) {
        SceneObject& m = templates::BuildWeaponModel(s, i, c);
        // Indices 0 to 4 lie 1 m apart from x = -2 to 2. From index 5 on they hang 1.1 m apart
        // starting at x = -2.2, 5 cm in front of the rack's face.
        if (i < 5) {
            m.transform().SetLocalPosition({-2.0f + static_cast<float>(i), 1.2f, 0});
            m.transform().SetLocalEulerAngles({0, -90, 90});
        } else {
            m.transform().SetLocalPosition({-2.2f + static_cast<float>(i - 5) * 1.1f, 1.9f, -1.5f});
            m.transform().SetLocalEulerAngles({-90, 0, 90});
        }
    }

    // The marker before the counter: walking onto it opens the store.
    SceneObject& mark = s.CreateObject("GunStorePointred");
    // Only the position follows the counter: the trigger box keeps the world's axes whatever the
    // anchor's yaw.
    mark.transform().SetPosition(counter.transform().TransformPoint({0, 0, 2.2f}));
    mark.SetLayer(kIgnoreRaycast);
    auto* box = mark.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({2, 2.5f, 1.6f});
    box->SetCenter({0, 1.25f, 0});
    mark.AddComponent<StoreCounter>();
    SceneObject& disc = Primitives::CreateObject(s, PrimitiveType::Cylinder, "Marker", Glow("StoreMarker", Color(0.2f, 0.8f, 1.0f, 0.5f)),
                                                 &mark.transform());
    disc.SetLayer(kIgnoreRaycast);
    disc.transform().SetLocalPosition({0, 0.04f, 0});
    disc.transform().SetLocalScale({1.8f, 0.04f, 1.8f});

    // Shown while the player is inside the store.
    counter.SetActive(false);
    // The marker is not a child of the counter, so it needs its own switch.
    mark.SetActive(false);
    if (auto* doors = player.GetComponent<CarEnterExit>()) {
        doors->GunStoreWeapons = &counter;
        doors->GunStorePointred = &mark;
    }
}

}  // namespace content
