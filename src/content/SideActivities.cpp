#include "content/SideActivities.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ContentKit.h"
#include "content/GameLayers.h"
#include "content/HudStyle.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveGameScript.h"
#include "missions/CompleteMissions.h"
#include "missions/GarageScript.h"
#include "missions/GunStoreScript.h"
#include "missions/StuntScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "vehicles/CarEnterExit.h"

namespace content {

using namespace platform;

namespace {

using kit::Empty;
using kit::Volume;
using kit::kIgnoreRaycast;
// Door posts: a person (0.56 m across) passes between two, the narrowest car (1.8 m) not.
constexpr float kDoorPostSpacing = 1.0f, kDoorPostWidth = 0.2f, kDoorPostHeight = 0.9f, kDoorPostOffset = 0.6f;

const city::Anchor* FindAnchor(const CityInfo& city, const std::string& name) {
    return city.layout ? city.layout->FindAnchor(name) : nullptr;
}


std::shared_ptr<Material> Mat(const std::string& name, Color c, bool glow = false) {
    auto m = std::make_shared<Material>(glow ? "Transparent/" + name : name, c);
    if (glow) m->emissionColor = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f);
    return m;
}

Text& HudLine(UIBuilder& ui, const Component& parent, const char* name, UIRect r, int size, Color c,
              Text::Anchor align = Text::Anchor::MiddleCenter) {
    Text& t = ui.AddText(parent, name, r, "", size, align, c);
    t.raycastTarget = false;
    t.fontStyle = Text::FontStyle::Bold;
    t.SetEnabled(false);
    return t;
}

// A scoring board: the 10-point board with the 50 ring and the 100 centre standing a little
// in front of it, so the aim ray meets the highest score first. Faces its local +z.
SceneObject& TargetBoard(Scene& s, const std::string& name, SceneObject& stand) {
    static auto board = Mat("RangeBoard", Color(0.92f, 0.9f, 0.84f));
    static auto ring = Mat("RangeRing", Color(0.15f, 0.35f, 0.8f));
    static auto centre = Mat("RangeCentre", Color(0.85f, 0.12f, 0.1f));
    static auto post = Mat("RangePost", Color(0.35f, 0.25f, 0.15f));
    // The target's origin is the centre of its face, at eye height: aiming at it aims there.
    constexpr float kCentre = 1.55f;
    SceneObject& t = Empty(s, name, &stand);
    t.transform().SetLocalPosition({0, kCentre, 0});
    t.transform().SetLocalRotation(Quaternion::identity());
    SceneObject& p = Primitives::CreateObject(s, PrimitiveType::Box, "Post", post, &t.transform());
    p.transform().SetLocalPosition({0, -kCentre * 0.5f, -0.05f});
    p.transform().SetLocalScale({0.1f, kCentre, 0.1f});
    struct Face {
        const char* name;
        float size, z;
        std::shared_ptr<Material> m;
    } faces[] = {{"Target10", 1.4f, 0.0f, board}, {"Target50", 0.8f, 0.04f, ring}, {"Target100", 0.35f, 0.08f, centre}};
    for (const Face& f : faces) {
        SceneObject& o = Primitives::CreateObject(s, PrimitiveType::Box, f.name, f.m, &t.transform());
        o.SetTag("Target");
        o.transform().SetLocalPosition({0, 0, f.z});
        o.transform().SetLocalScale({f.size, f.size, 0.04f});
        o.AddComponent<BoxCollider>();
    }
    return t;
}

void BuildStunts(Scene& s, const CityInfo& city) {
    if (!city.layout) return;
    SceneObject& group = Empty(s, "Stunts", nullptr);
    for (const city::Anchor& a : city.layout->anchors) {
        if (a.group != "Stunts" || a.name == "Mission8Stunt") continue;
        SceneObject& v = Volume(s, a.name, &group, a.position, a.size, a.yaw);
        // The story's volume is read by the driven vehicle's EnterTextScript only.
        if (a.name != "Stunt") v.AddComponent<StuntScript>();
    }
}

// Hints for a driver at the places taken on foot only: the house doors, the gun store's door, the
// rifle and race missions markers. The garage says its own.
void BuildHints(Scene& s, const CityInfo& city, Canvas* canvas) {
    if (!city.layout) return;
    const char* places[] = {"House 1",       "House 2", "House 3", "House 4", "House 5", "GunStoreEnter",
                            "RifleMissionsPointred", "RaceMissionsPointred"};
    SceneObject& group = Empty(s, "EnterTextHints", nullptr);
    for (const char* name : places) {
        const city::Anchor* a = FindAnchor(city, name);
        if (!a) continue;
        // Under the place's own object where there is one: a marker hidden (all races won, a
        // story mission running) takes its hint with it.
        SceneObject* place = s.Find(name);
        const Vector3 scale = place ? place->transform().lossyScale() : Vector3(1, 1, 1);
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) place = nullptr;
        // A metre round the place's own volume: a car at its edge is told before it is in.
        SceneObject& v = Volume(s, "EnterTextHint", place ? place : &group, a->position, a->size + Vector3(2, 0, 2), a->yaw);
        if (place) v.transform().SetLocalScale({1 / scale.x, 1 / scale.y, 1 / scale.z});
        v.SetTag("ShowEnterText");
    }
    if (canvas) {
        UIBuilder ui(s);
        Text& t = HudLine(ui, *canvas, "EnterText", UIRect::At(UIAnchor::Center, {0, 60}, {800, 80}), 36, HudStyle::Gold);
        t.text = kEnterTextHint;
    }
}

// Posts across the doors of the gun store and the garage, a step outside: both are walked
// into (their door volumes take the player in), and a car driven at the door would otherwise
// roll on into the shop or the hall. The gaps pass a person, not a car.
void BuildDoorPosts(Scene& s, const CityInfo& city) {
    if (!city.layout) return;
    static auto paint = Mat("DoorPost", Color(0.95f, 0.78f, 0.1f));
    SceneObject& group = Empty(s, "DoorPosts", nullptr);
    for (const city::Building& b : city.layout->buildings) {
        if (!b.hollow || (b.name != "GunStore" && b.name != "Garage")) continue;
        // The door is in the middle of the south wall.
        const float cx = (b.min.x + b.max.x) * 0.5f, z = b.min.z - kDoorPostOffset;
        const int n = static_cast<int>(std::ceil(b.doorWidth / kDoorPostSpacing)) - 1;
        const float step = b.doorWidth / static_cast<float>(n + 1);
        for (int i = 1; i <= n; ++i) {
            const float x = cx - b.doorWidth * 0.5f + step * static_cast<float>(i);
            const float y = city.layout->SurfaceHeight(x, z);
            SceneObject& post = Primitives::CreateObject(s, PrimitiveType::Cylinder, "DoorPost", paint, &group.transform());
            post.SetLayer(layers::StaticObstacle);
            post.transform().SetPosition({x, y + kDoorPostHeight * 0.5f, z});
            post.transform().SetLocalScale({kDoorPostWidth, kDoorPostHeight * 0.5f, kDoorPostWidth});
            auto* box = post.AddComponent<BoxCollider>();
            box->SetSize({1, 2, 1});
        }
    }
}

void BuildGunStore(Scene& s, GUIControls& hub, const CityInfo& city, SceneObject& player, Canvas* canvas) {
    const city::Anchor* enter = FindAnchor(city, "GunStoreEnter");
    const city::Anchor* marker = FindAnchor(city, "TargetEnter");
    if (!enter || !marker) return;
    SceneObject& store = Empty(s, "GunStore", nullptr, enter->position);
    auto& range = *store.AddComponent<GunStoreScript>();
    range.Player = &player;

    // The doors: outside the door the way in, just inside it the way out.
    Volume(s, "GunStoreEnter", &store, enter->position, enter->size, enter->yaw);
    if (const city::Anchor* exit = FindAnchor(city, "GunStoreExit"))
        Volume(s, "GunStoreExit", &store, exit->position, exit->size, exit->yaw);
    auto* doors = player.GetComponent<CarEnterExit>();
    if (doors) {
        doors->GunStore = &store;
        if (const city::Anchor* a = FindAnchor(city, "GunStoreEnterPosition"))
            doors->GunStoreEnter = &Empty(s, "GunStoreEnterPosition", &store, a->position, a->yaw).transform();
        if (const city::Anchor* a = FindAnchor(city, "GunStoreExitPosition"))
            doors->GunStoreExit = &Empty(s, "GunStoreExitPosition", &store, a->position, a->yaw).transform();
        if (SceneObject* box = s.Find("WeaponBox")) doors->WeaponBox = box;
    }

    // The firing line's marker: a glowing disc with its capsule trigger.
    SceneObject& mark = Empty(s, "TargetEnter", &store, marker->position);
    mark.SetLayer(kIgnoreRaycast);
    mark.transform().SetLocalScale({1.6f, 0.08f, 1.6f});
    mark.AddComponent<MeshFilter>()->SetMesh(Primitives::Cylinder());
    mark.AddComponent<MeshRenderer>(Mat("RangeMarker", Color(0.95f, 0.1f, 0.1f, 0.55f), true));
    auto* cap = mark.AddComponent<CapsuleCollider>();
    cap->SetIsTrigger(true);
    // In the disc's squashed frame: 1.6 m across and about 2.5 m tall in the world.
    cap->SetRadius(0.5f);
    cap->SetHeight(32.0f);
    cap->SetCenter({0, 12.0f, 0});
    range.TargetEnter = &mark;

    // The lane beyond the firing line, shut until the player stands at the marker.
    if (const city::Anchor* a = FindAnchor(city, "GunStoreCube")) {
        SceneObject& cube = Empty(s, "GunStoreCube", &store, a->position);
        auto* box = cube.AddComponent<BoxCollider>();
        box->SetSize(a->size);
        box->SetCenter({0, a->size.y * 0.5f, 0});
        range.Collider = box;
        if (doors) doors->GunStoreCube = &cube;
    }

    // Three stands against the back wall, one showing at a time. Each is turned to the marker:
    // the outer ones stand well to the side, and a board seen at a slant is a sliver to aim at.
    // Turned so, a board also slides straight across the shooter's view.
    Ref<SceneObject>* targets[] = {&range.Target1, &range.Target2, &range.Target3};
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        const city::Anchor* a = FindAnchor(city, "Target" + n);
        if (!a) continue;
        const Vector3 to = marker->position - a->position;
        const float yaw = std::atan2(to.x, to.z) * 57.2957795f;
        SceneObject& stand = Empty(s, "TargetStand" + n, &store, a->position, yaw);
        *targets[i - 1] = &TargetBoard(s, "Target" + n, stand);
    }

    if (canvas) {
        UIBuilder ui(s);
        // The clock and the score in the left column under the stars (free while on foot), the
        // level text high in the middle, above the player's head.
        range.TimeText = &HudLine(ui, *canvas, "RangeTimeText", UIRect::At(UIAnchor::TopLeft, {160, -262}, {280, 50}),
                                  34, HudStyle::TextColor, Text::Anchor::MiddleLeft);
        range.ScoreText = &HudLine(ui, *canvas, "RangeScoreText", UIRect::At(UIAnchor::TopLeft, {160, -312}, {280, 50}),
                                   34, HudStyle::TextColor, Text::Anchor::MiddleLeft);
        range.LevelText = &HudLine(ui, *canvas, "RangeLevelText", UIRect::At(UIAnchor::Center, {0, 215}, {700, 170}), 44,
                                   HudStyle::Gold);
    }

    // The story's shooting mission: the door, then the marker, then the first target.
    if (auto* story = s.FindObjectOfType<CompleteMissions>(true)) {
        story->GunStoreEnter = s.Find("GunStoreEnter");
        story->TargetPointred = &mark;
        story->Target1 = range.Target1;
    }
    (void)hub;
}

void BuildGarageEntrance(Scene& s, const CityInfo& city, SceneObject& player, Canvas* canvas) {
    (void)city;
    SceneObject* volume = s.Find("GarageEnter");
    SaveGameScript* save = s.FindObjectOfType<SaveGameScript>(true);
    if (!volume) return;
    auto& garage = *volume->AddComponent<GarageScript>();
    garage.Player = &player;
    if (save) {
        garage.GarageCars = save->GarageCars;
        garage.GarageEnterPoint = save->GarageEnterPosition;
    }
    if (canvas) {
        UIBuilder ui(s);
        garage.GarageText = &HudLine(ui, *canvas, "GarageText", UIRect::At(UIAnchor::Center, {0, 60}, {800, 80}), 36,
                                     HudStyle::Gold);
    }
}

}  // namespace

void BuildSideActivities(Scene& s, GUIControls& hub, const CityInfo& city, SceneObject& player) {
    Canvas* canvas = HubLookup::Get<Canvas>(HubLookup::Child(&hub.gameObject(), 0));
    BuildStunts(s, city);
    BuildGunStore(s, hub, city, player, canvas);
    BuildDoorPosts(s, city);
    BuildGarageEntrance(s, city, player, canvas);
}

void BuildDriverHints(Scene& s, GUIControls& hub, const CityInfo& city) {
    BuildHints(s, city, HubLookup::Get<Canvas>(HubLookup::Child(&hub.gameObject(), 0)));
}

}  // namespace content
