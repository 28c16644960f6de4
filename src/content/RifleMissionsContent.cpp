/*
 * Builds the rifle missions as one object tree and hands its parts to the RifleMissions script.
 * The root's first child is the marker, followed by one group per mission, so that a group's child
 * index equals its mission number. Places come from layout anchors with paths such as
 * "RifleMission4/Target0"; numbered anchors are read upward from 0 until one is missing. The
 * groups and dialogs are left inactive. The dialog canvas, the hub's game canvas and the city's
 * named objects are looked up by name or child index, so they must exist before this runs.
 */
#include "content/RifleMissionsContent.h"

#include <memory>
#include <string>

#include "combat/CharacterWeapon.h"
#include "content/ContentKit.h"
#include "content/GameLayers.h"
#include "content/HudStyle.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/templates/Car.h"
#include "content/templates/People.h"
#include "content/templates/TrafficCars.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "missions/RifleMissions.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "vehicles/CarScript.h"
#include "world/CharacterScript.h"
#include "world/GangMemberScript.h"
#include "world/SeekSteer.h"
#include "world/Waypoint.h"

namespace content {

using namespace platform;
using city::Anchor;

namespace {

using kit::Empty;
using kit::Glow;
using kit::kIgnoreRaycast;

// Adds the mesh filter and the renderer, with shadow casting off: the glowing discs and the small
// rifle parts throw no shadow. Call it once per object, as it adds new components each time.
void Draw(SceneObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
    o.AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    o.AddComponent<MeshRenderer>(std::move(m))->castShadows = false;
}

// A trigger box standing on its foot, with a glowing disc on the floor that shows it.
SceneObject& Volume(Scene& s, const std::string& name, SceneObject& parent, Vector3 foot, Vector3 size,
                    std::shared_ptr<Material> look) {
    SceneObject& o = kit::Volume(s, name, &parent, foot, size);
    // Passing no material gives a plain trigger without a disc.
    if (look) {
        SceneObject& d = s.CreateObject("Marker", &o.transform());
        d.transform().SetLocalPosition({0, 0.08f, 0});
        // The disc covers 80 percent of the trigger's width and depth, so a 4 by 4 volume shows
        // one 3.2 across, and the player is inside the trigger before reaching the disc's rim.
        d.transform().SetLocalScale({size.x * 0.8f, 0.08f, size.z * 0.8f});
        d.SetLayer(kIgnoreRaycast);
        Draw(d, Primitives::Cylinder(), std::move(look));
    }
    return o;
}

// One set of materials shared by all missions: translucent glows for the marker and the trigger
// discs, opaque wood and steel for the rifle model.
struct Looks {
    std::shared_ptr<Material> marker = Glow("RifleMarker", Color(1.0f, 0.55f, 0.1f, 0.55f));
    std::shared_ptr<Material> enter = Glow("RifleEnter", Color(0.95f, 0.1f, 0.1f, 0.55f));
    std::shared_ptr<Material> exit = Glow("RifleExit", Color(0.2f, 0.9f, 0.3f, 0.55f));
    std::shared_ptr<Material> spot = Glow("RifleSpot", Color(1.0f, 0.8f, 0.2f, 0.55f));
    std::shared_ptr<Material> wood = std::make_shared<Material>("RifleWood", Color(0.42f, 0.26f, 0.12f));
    std::shared_ptr<Material> steel = std::make_shared<Material>("RifleSteel", Color(0.12f, 0.12f, 0.13f));
};

// The M700 waiting on the roof: a trigger "Rifle1" with a slowly turning model over a disc.
// The model lies along its local y, so that the turn (-90, r, 180) keeps it flat.
SceneObject& PickupRifle(Scene& s, SceneObject& group, Vector3 foot, const Looks& looks) {
    SceneObject& v = Volume(s, "Rifle1", group, foot, {2.4f, 2, 2.4f}, looks.spot);
    SceneObject& model = s.CreateObject("Model", &v.transform());
    model.transform().SetLocalPosition({0, 1.0f, 0});
    // The model starts in the pose with r = 0, so the turning changes the middle angle and nothing
    // jumps when it begins.
    model.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 180));
    auto part = [&](const char* name, Vector3 at, Vector3 size, const std::shared_ptr<Material>& m) {
        SceneObject& p = s.CreateObject(name, &model.transform());
        p.transform().SetLocalPosition(at);
        p.transform().SetLocalScale(size);
        p.SetLayer(kIgnoreRaycast);
        Draw(p, Primitives::Box(), m);
    };
    // Along local y the stock runs from -0.55 to -0.05 and the barrel from -0.1 to 0.7, so they
    // overlap by 0.05 and no gap shows. The scope starts at z 0.06, just clear of the barrel's top
    // at 0.04.
    part("Stock", {0, -0.3f, 0}, {0.07f, 0.5f, 0.14f}, looks.wood);
    part("Barrel", {0, 0.3f, 0.02f}, {0.04f, 0.8f, 0.04f}, looks.steel);
    part("Scope", {0, 0.05f, 0.09f}, {0.06f, 0.32f, 0.06f}, looks.steel);
    return v;
}

// Accepts a null anchor and returns null for it, so callers can pass the result of a lookup
// straight in. A failed instantiation gives null as well.
SceneObject* Person(Scene& s, const char* prefab, const std::string& name, SceneObject& parent, const Anchor* a) {
    if (!a) return nullptr;
    SceneObject* p = Instantiate(prefab, a->position, Quaternion::Euler(0, a->yaw, 0), &parent.transform(), &s);
    if (p) p->SetName(name);
    return p;
}

// A gangster of a list: standing where it was put (on a roof or a pavement) until it aims.
void Stationary(SceneObject& p) {
    // A character without a CharacterWeapon is left as it is.
    if (auto* w = p.GetComponent<CharacterWeapon>()) {
        w->BuildingGangster = true;
        w->IsAiming = false;
    }
}

// A gangster car on its own route of nodes, driven by its SeekSteer; it counts as a target.
SceneObject* GangsterCar(Scene& s, const std::string& name, SceneObject& group, const CityInfo& city,
                         const std::string& g) {
    SceneObject& route = Empty(s, name + "Route", group);
    const Anchor* first = nullptr;
    for (int k = 0;; ++k) {
        const Anchor* a = city.layout->FindAnchor(g + "/Route" + std::to_string(k));
        // The first gap ends the route: with Route0 to Route3 and Route5 present, four nodes are
        // made and Route5 is ignored.
        if (!a) break;
        if (!first) first = a;
        SceneObject& node = Empty(s, "Waypoint", route, a->position, a->yaw);
        node.SetLayer(kIgnoreRaycast);
        auto* box = node.AddComponent<BoxCollider>();
        // A trigger, so the car drives through the node instead of bumping into it.
        box->SetIsTrigger(true);
        box->SetSize({1, 1, 1});
        node.AddComponent<Waypoint>();
    }
    if (!first) return nullptr;
    SceneObject* car = Instantiate(templates::kCarPrefab, first->position, Quaternion::Euler(0, first->yaw, 0),
                                   &group.transform(), &s);
    if (!car) return nullptr;
    car->SetName(name);
    templates::PaintCar(*car, Color(0.45f, 0.05f, 0.08f));
    // Comes before the gangster settings below, so that those are applied last.
    templates::MakeTraffic(*car);
    if (auto* body = car->GetComponent<CarScript>()) body->GangsterCar = true;
    if (auto* driver = car->GetComponent<SeekSteer>()) {
        driver->GangsterCar = true;
        // The driver follows the children of this object, whose order is the order of the route
        // numbers.
        driver->WaypointsGangster = &route;
        driver->SetEnabled(true);
    }
    return car;
}

// Gives null both when no object has the name and when the object found has no canvas.
Canvas* FindCanvas(Scene& s, const char* name) {
    SceneObject* o = s.Find(name);
    return o ? o->GetComponent<Canvas>() : nullptr;
}

}  // namespace

void BuildRifleMissions(Scene& s, GUIControls& hub, const CityInfo& city) {
    if (!city.layout) return;
    templates::RegisterPeople();
    templates::RegisterCar();
    // Created on the first call and kept, so the volumes of all missions share the same materials.
    static const Looks looks;
    // Two lookups for two needs: anchor returns null, which lets optional things be left out,
    // while at falls back to the origin, so objects whose child index matters are created in any
    // case.
    const auto anchor = [&](const std::string& path) { return city.layout->FindAnchor(path); };
    const auto at = [&](const std::string& path) {
        const Anchor* a = anchor(path);
        return a ? a->position : Vector3{};
    };

    SceneObject& root = s.CreateObject("RifleMissions");
    auto* audio = root.AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    // A spatial blend of 0 makes the sound play flat, equally loud wherever the player is.
    audio->SetSpatialBlend(0);
    // Child 0: the marker, a tall orange column like the story's red one.
    SceneObject& marker = Empty(s, "RifleMissionsPointred", root, at("RifleMissions/RifleMissionsPointred"));
    marker.transform().SetLocalScale({3, 1.5f, 3});
    marker.SetLayer(kIgnoreRaycast);
    {
        auto* box = marker.AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetCenter({0, 1, 0});
        // The marker's scale of 3, 1.5, 3 applies to this box too: size 1, 2, 1 becomes a cube of
        // 3, and the centre at 1 moves to 1.5, so the trigger reaches from the foot to 3 up.
        box->SetSize({1, 2, 1});
        Draw(marker, Primitives::Cylinder(), looks.marker);
    }
    auto& rm = *root.AddComponent<RifleMissions>();
    rm.Sound = AudioSynth::Envelope(*AudioSynth::Sweep(300, 900, 0.25f, AudioSynth::Wave::Square, 0.3f), 0.01f, 0.1f);

    // Counts from 1 because child 0 of the root is the marker. Anything else added to the root has
    // to come after this loop, or the group indices shift.
    for (int m = 1; m <= RifleMissions::kMissions; ++m) {
        const std::string g = "RifleMission" + std::to_string(m);
        SceneObject& group = s.CreateObject(g, &root.transform());
        // 0 entry, 1 exit, 2 firing position, 3 and 4 the player's places, 5 the rifle (1 to 3).
        Volume(s, "EnterPointred", group, at(g + "/EnterPointred"), {4, 3, 4}, looks.enter);
        Volume(s, "ExitPointred", group, at(g + "/ExitPointred"), {3, 3, 3}, looks.exit);
        Volume(s, "TargetPointred", group, at(g + "/TargetPointred"), {2.4f, 3, 2.4f}, looks.spot);
        // The places are raised 0.3 so that the player is set down just above the floor and not in
        // it. Both anchors must exist for the rifle to end up as child 5.
        for (const char* name : {"EnterPos", "ExitPos"})
            if (const Anchor* a = anchor(g + "/" + name)) Empty(s, name, group, a->position + Vector3(0, 0.3f, 0), a->yaw);
        // Has to stay directly after the two places, and other children of the group have to be
        // added after it, to keep the index.
        if (m <= 3) PickupRifle(s, group, at(g + "/Rifle1"), looks);
        if (m == 1) Person(s, templates::kGangMemberPrefab, "Gangster1", group, anchor(g + "/Target0"));
        if (m == 2) Person(s, templates::kGangMemberPrefab, "Gangster2", group, anchor(g + "/Target0"));
        // The search by name covers the whole scene, so the parent check below makes sure that a
        // gangster gets the number of its own group. It runs while the group is still active.
        for (SceneObject* member : {s.Find("Gangster1"), s.Find("Gangster2")})
            if (member && member->transform().IsChildOf(group.transform()))
                if (auto* gm = member->GetComponent<GangMemberScript>()) gm->Mission = m;
        // The roof floor the player stands on up there (the building's own top, made sure of).
        if (const Anchor* a = anchor(g + "/BuildingCubes")) {
            // The anchor marks the centre of the floor box, so the surface to stand on lies half
            // of size.y above it.
            SceneObject& floor = Empty(s, "BuildingCubes", group, a->position);
            floor.SetLayer(layers::Environment);
            floor.AddComponent<BoxCollider>()->SetSize(a->size);
            // An unseen rail round the roof's edge keeps the player up there; shots pass over
            // and through it (it is not on a layer they hit).
            const float w = a->size.x, d = a->size.z, rail = 1.1f, t = 0.3f, top = a->size.y * 0.5f;
            // Offsets are measured from the floor's centre. For a floor of 20 by 2 by 10 the top
            // is at 1, and the rails stand from 1 to 2.1. The first is centred at z -4.85 and 0.3
            // thick, so its outer face at -5 is flush with the roof's edge. The rails overlap at
            // the corners and leave no gap.
            const Vector3 sides[4][2] = {{{0, top + rail * 0.5f, -d * 0.5f + t * 0.5f}, {w, rail, t}},
                                         {{0, top + rail * 0.5f, d * 0.5f - t * 0.5f}, {w, rail, t}},
                                         {{-w * 0.5f + t * 0.5f, top + rail * 0.5f, 0}, {t, rail, d}},
                                         {{w * 0.5f - t * 0.5f, top + rail * 0.5f, 0}, {t, rail, d}}};
            for (const auto& side : sides) {
                SceneObject& r = s.CreateObject("Rail", &floor.transform());
                r.transform().SetLocalPosition(side[0]);
                // The layer is set on each rail itself; the floor's Environment layer would let it
                // stop shots.
                r.SetLayer(kIgnoreRaycast);
                r.AddComponent<BoxCollider>()->SetSize(side[1]);
            }
        }
        if (m == 3) GangsterCar(s, "GangsterCar", group, city, g);
        if (m == 6) GangsterCar(s, "GangsterCar6", group, city, g);
        if (m == 4 || m == 5 || m == 7 || m == 9) {
            SceneObject& list = Empty(s, "Gangsters" + std::to_string(m), group);
            for (int k = 0;; ++k) {
                const Anchor* a = anchor(g + "/Target" + std::to_string(k));
                // Targets must be numbered without gaps from 0; the first number not found ends
                // the list.
                if (!a) break;
                if (SceneObject* p = Person(s, templates::kGangsterPrefab, "Gangster", list, a)) Stationary(*p);
            }
        }
        if (m == 8)
            if (const Anchor* a = anchor(g + "/Target0")) {
                // The helicopter starts 20 below its anchor and turned 90 degrees from the
                // anchor's yaw: an anchor at height 60 with yaw 0 gives height 40 and yaw 90.
                SceneObject* heli = Instantiate(templates::kGangsterHelicopterPrefab, a->position - Vector3(0, 20, 0),
                                                Quaternion::Euler(0, a->yaw + 90, 0), &group.transform(), &s);
                if (heli) heli->SetName("Heliopter8");
            }
        // Done last, when the group is complete. Switching off the group also stops its gangsters,
        // cars and triggers until the mission is activated.
        group.SetActive(false);
    }

    // Dialogs: the start of a mission, and the heavy rifle asked for from mission 6 on.
    UIBuilder ui(s);
    // Without this canvas neither dialog is built and their fields in the script stay as they
    // were.
    if (Canvas* dialogs = FindCanvas(s, "DialogCanvas")) {
        // A dimming layer over the whole screen that also holds the panel, so switching this one
        // object shows or hides the entire dialog.
        Image& d = ui.AddImage(*dialogs, "RifleMissionsGUI", UIRect::Fill(), Color{0, 0, 0, 0.45f});
        Image& p = HudStyle::AddPanel(ui, d, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {640, 400}));
        // Starts empty, since the text depends on the mission; the script gets the pointer to fill
        // it.
        rm.RifleMissionsText = &HudStyle::AddBody(ui, p, "RifleMissionsText",
                                                  UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, -30}, {-30, 150}), "", 38);
        HudStyle::AddTitle(ui, p, "Title", "RIFLE MISSION");
        rm.RifleMissionsPlay = &HudStyle::AddButton(ui, p, "RifleMissionsPlay",
                                                    UIRect::At(UIAnchor::Bottom, {0, 50}, {260, 84}), "Play",
                                                    HudStyle::Green, 32);
        d.gameObject().SetActive(false);
        rm.RifleMissionsGUI = &d.gameObject();

        Image& u = ui.AddImage(*dialogs, "UpgradeRequired", UIRect::Fill(), Color{0, 0, 0, 0.45f});
        Image& up = HudStyle::AddPanel(ui, u, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {640, 400}));
        // The two buttons sit 140 to either side of the middle and are 240 wide, which leaves a
        // gap of 40 between them and 60 to the panel's edges.
        rm.BuyUpgradeYes = &HudStyle::AddButton(ui, up, "BuyUpgradeYes", UIRect::At(UIAnchor::Bottom, {-140, 50}, {240, 84}),
                                                "Store", HudStyle::Green, 30);
        rm.BuyRifleX = &HudStyle::AddButton(ui, up, "BuyRifleX", UIRect::At(UIAnchor::Bottom, {140, 50}, {240, 84}),
                                            "Close", HudStyle::Grey, 30);
        HudStyle::AddTitle(ui, up, "Title", "UPGRADE REQUIRED");
        HudStyle::AddBody(ui, up, "Text", UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, -40}, {-30, 100}),
                          "You need the SDV or the M82 sniper rifle\nfor this mission.", 32);
        u.gameObject().SetActive(false);
        rm.UpgradeRequired = &u.gameObject();
    }
    // As with the races, the game canvas is the hub's first child. If it has no Canvas, both texts
    // are left out.
    if (Canvas* canvas = HubLookup::Get<Canvas>(HubLookup::Child(&hub.gameObject(), 0))) {
        // Under the clock, clear of the scope's crosshair and the target in it.
        Text& done = ui.AddText(*canvas, "RifleCompletionText", UIRect::At(UIAnchor::Top, {0, -110}, {900, 90}), "", 40,
                                Text::Anchor::MiddleCenter, HudStyle::Gold);
        done.raycastTarget = false;
        // Both texts begin disabled and ignore clicks, so they neither show nor block the controls
        // beneath them until a mission needs them.
        done.SetEnabled(false);
        rm.CompletionText = &done;
        Text& clock = ui.AddText(*canvas, "MissionTimerText", UIRect::At(UIAnchor::Top, {0, -40}, {300, 60}), "", 40,
                                 Text::Anchor::MiddleCenter, HudStyle::Gold);
        clock.raycastTarget = false;
        clock.SetEnabled(false);
        rm.MissionTimerText = &clock;
    }
    // Taken from the hub at this moment, so the hub's own field has to be filled in before the
    // call.
    rm.Loading = hub.Loading;
    rm.CompleteMissionsPointred = s.Find("Pointred");
    rm.Buildings = s.Find("Buildings");
    // Names that aren't in the scene are skipped, so the list may hold fewer than two entries and
    // its positions don't identify a marker.
    for (const char* name : {"GaragePointred", "GunStoreDoorPointred"})
        if (SceneObject* o = s.Find(name)) rm.Pointreds.emplace_back(o);
}

}  // namespace content
