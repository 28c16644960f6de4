// Property, the story missions and the minimap: their scene objects, dialogs and HUD texts.
#include "content/StoryContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/ContentKit.h"
#include "content/GameLayers.h"
#include "content/HudStyle.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/templates/Car.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveGameScript.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/ObjectPickup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace content {

using namespace platform;
using HudStyle::AddButton;

namespace {

// Both the name the prefab is registered under and the name CompleteMissions is given, so the two
// stay in step.
constexpr const char* kArrowPrefab = "MissionArrow";
using kit::Draw;
using kit::Empty;
using kit::Glow;
using kit::Volume;
using kit::kIgnoreRaycast;

// One material shared by every user of this colour: changing it at run time changes all the red
// markers together. MarkerGold works the same way.
std::shared_ptr<Material> MarkerRed() {
    static auto m = Glow("MarkerRed", Color(0.95f, 0.1f, 0.1f, 0.55f));
    return m;
}
std::shared_ptr<Material> MarkerGold() {
    static auto m = Glow("MarkerGold", Color(1.0f, 0.8f, 0.2f, 0.5f));
    return m;
}
// Makes a new material on each call, unlike the two markers above, so tinting one object leaves
// the others alone.
std::shared_ptr<Material> Solid(const char* name, Color c) { return std::make_shared<Material>(name, c); }

// A glowing disc on the ground that shows where a volume is.
void Disc(Scene& s, SceneObject& parent, float radius, std::shared_ptr<Material> m, float height = 0.15f) {
    SceneObject& d = s.CreateObject("Marker", &parent.transform());
    d.transform().SetLocalPosition({0, height * 0.5f - parent.transform().localScale().y * 0, 0});
    // The cylinder mesh is 1 across and 2 tall, hence the doubled radius and the halved height: a
    // radius of 1.2 gives a disc 2.4 m across and 0.15 m thick. The scale is in the parent's
    // units, so a scaled parent would stretch the disc.
    d.transform().SetLocalScale({radius * 2, height * 0.5f, radius * 2});
    d.SetLayer(kIgnoreRaycast);
    Draw(d, Primitives::Cylinder(), std::move(m));
}


// A missing anchor does not stop the build: the object lands on the fallback, plus whatever offset
// the caller adds. Where that would be wrong, test the anchor first, as the stunt marker in
// BuildStory does.
Vector3 At(const CityInfo& city, const std::string& name, Vector3 fallback = {}) {
    SceneObject* a = city.Anchor(name);
    return a ? a->transform().position() : fallback;
}
// Gives the heading only; any tilt of the anchor is dropped, and a missing anchor counts as 0.
float YawAt(const CityInfo& city, const std::string& name) {
    SceneObject* a = city.Anchor(name);
    return a ? a->transform().eulerAngles().y : 0;
}

// Places a car from the shared prefab 5 cm above the given point, then renames and paints it. Null
// when the prefab cannot be instantiated, so callers test the result before they touch it.
SceneObject* Car(Scene& s, const std::string& name, Vector3 p, float yaw, SceneObject* parent, Color paint) {
    SceneObject* car = Instantiate(templates::kCarPrefab, p + Vector3(0, 0.05f, 0), Quaternion::Euler(0, yaw, 0),
                                   parent ? &parent->transform() : nullptr, &s);
    if (!car) return nullptr;
    car->SetName(name);
    templates::PaintCar(*car, paint);
    return car;
}

// x is counted from the middle of the bottom edge. The pair at -140 and 140 is 280 apart and each
// button is 240 wide, which leaves a gap of 40 between them.
UIRect ButtonAt(float x) { return UIRect::At(UIAnchor::Bottom, {x, 50}, {240, 84}); }

// Plain pointers to objects that belong to the scene. text is null for a dialog whose wording is
// fixed.
struct YesNo {
    SceneObject* dialog;
    Text* text;
    Button* yes;
    Button* no;
};

// A dimmed yes/no dialog, hidden: under the panel 0 the title, 1 the text, 2 yes, 3 no.
YesNo AddYesNo(UIBuilder& ui, const Component& parent, const char* name, const char* title, const char* textName,
               const char* text, const char* yesName, const char* noName) {
    // The shade fills the whole parent and everything else hangs under it, so switching this one
    // object shows or hides the dialog. The order of the calls below sets the panel's child
    // numbers, so a new element belongs after the No button.
    Image& d = ui.AddImage(parent, name, UIRect::Fill(), Color{0, 0, 0, 0.45f});
    Image& p = HudStyle::AddPanel(ui, d, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {640, 400}));
    HudStyle::AddTitle(ui, p, "Title", title);
    Text* body = nullptr;
    // A name for the text means the caller wants to rewrite it later, so it is returned. Without
    // one the wording is fixed and body stays null.
    if (textName)
        body = &HudStyle::AddBody(ui, p, textName,
                                  UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, -40}, {-30, 80}), text, 36);
    else
        HudStyle::AddBody(ui, p, "Text", UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, -40}, {-30, 80}), text, 36);
    Button& yes = AddButton(ui, p, yesName, ButtonAt(-140), "Yes", HudStyle::Green, 30);
    Button& no = AddButton(ui, p, noName, ButtonAt(140), "No", HudStyle::Grey, 30);
    d.gameObject().SetActive(false);
    return {&d.gameObject(), body, &yes, &no};
}

// Relies on the canvas being the first child of the hub's object; null if it is not there. Callers
// then leave out their HUD texts and the rest is still built.
Canvas* GameCanvas(GUIControls& hub) { return HubLookup::Get<Canvas>(HubLookup::Child(&hub.gameObject(), 0)); }
Canvas* DialogCanvas(Scene& s) {
    SceneObject* o = s.Find("DialogCanvas");
    return o ? o->GetComponent<Canvas>() : nullptr;
}

// Starts empty and with only the component disabled, so a script shows it by enabling the text. It
// ignores raycasts, so it does not take taps meant for a control beneath it.
Text& HudLine(UIBuilder& ui, const Component& parent, const char* name, UIRect r, int size, Color c = Color::white()) {
    Text& t = ui.AddText(parent, name, r, "", size, Text::Anchor::MiddleCenter, c);
    t.raycastTarget = false;
    t.SetEnabled(false);
    return t;
}

void RegisterArrow() {
    // Makes a second call harmless, so building the story again in the same process does not
    // register the name twice.
    if (Prefab::Exists(kArrowPrefab)) return;
    // Runs for each arrow that is spawned. The material is static, so all arrows share it.
    Prefab::Register(kArrowPrefab, [](Scene& s) -> SceneObject& {
        static auto mat = Glow("MissionArrow", Color(1.0f, 0.15f, 0.1f, 0.9f));
        SceneObject& a = s.CreateObject(kArrowPrefab);
        // Built along its own forward axis (it spins about it); pointing down once turned 90 about x.
        SceneObject& head = s.CreateObject("Head", &a.transform());
        // A flat square turned 45 degrees about the forward axis shows a corner to each side. The
        // head covers z 0.15 to 0.45 and the shaft z -1.7 to -0.1, so the arrow leads with its
        // head towards +z.
        head.transform().SetLocalScale({1.2f, 1.2f, 0.3f});
        head.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
        head.transform().SetLocalPosition({0, 0, 0.3f});
        Draw(head, Primitives::Box(), mat);
        SceneObject& shaft = s.CreateObject("Shaft", &a.transform());
        shaft.transform().SetLocalScale({0.4f, 0.4f, 1.6f});
        shaft.transform().SetLocalPosition({0, 0, -0.9f});
        Draw(shaft, Primitives::Box(), mat);
        return a;
    });
}

}  // namespace

// Builds the houses, the garage and their dialogs, and collects the references in one
// SaveGameScript. It has to run before BuildStory, which looks up the houses, the garage doors and
// that script, and before BuildMinimap, which reads the house markers.
void BuildProperty(Scene& s, GUIControls& hub, const CityInfo& city, SceneObject& player) {
    UIBuilder ui(s);
    SaveGameScript& save = *s.CreateObject("SaveGame").AddComponent<SaveGameScript>();
    save.Player = &player;
    const Vector3 houseVolume(3, 3, 3);

    // Houses: the door volume in the front garden with its glowing disc, the start beside it.
    SceneObject& buildings = Empty(s, "Buildings", nullptr);      // the house discs, hidden during missions
    // Kept apart from the discs, so hiding those leaves the houses on the map. BuildMinimap takes
    // every child of this group as a place, so put nothing else under it.
    SceneObject& houseMarkers = Empty(s, "Buildings1", nullptr);  // the minimap's five houses
    Transform** starts[] = {nullptr};
    (void)starts;
    // Addresses of the script's five separate fields, so that the loop can fill them by number:
    // house 1 goes to index 0.
    Ref<Transform>* startRefs[] = {&save.House1StartPosition, &save.House2StartPosition, &save.House3StartPosition,
                                   &save.House4StartPosition, &save.House5StartPosition};
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        const Vector3 door = At(city, "House " + n);
        // Has no parent, so the door volume stays in place when the group with the discs is
        // hidden. The name with its space must match both the anchor and the lookups elsewhere,
        // such as "House 2" in BuildStory.
        Volume(s, "House " + n, nullptr, door, houseVolume, YawAt(city, "House " + n));
        SceneObject& disc = Empty(s, "HouseDisc" + n, &buildings, door);
        Disc(s, disc, 1.2f, MarkerGold());
        // These names have no space before the number, unlike the door's.
        SceneObject& start = Empty(s, "House" + n + "StartPosition", nullptr, At(city, "House" + n + "StartPosition"),
                                   YawAt(city, "House" + n + "StartPosition"));
        *startRefs[i - 1] = &start.transform();
        SceneObject& m = Empty(s, "Building" + n, &houseMarkers, door);
        auto* cap = m.AddComponent<CapsuleCollider>();
        cap->SetIsTrigger(true);
        cap->SetEnabled(false);  // a place on the map only
    }

    // Garage: the doors, the hall's cars and purchase volumes (shown inside only), and the
    // bought cars waiting in the car park.
    Volume(s, "GarageEnter", nullptr, At(city, "GarageEnter"), {6, 3, 2});
    // Both door volumes stand outside the groups hidden below, so they stay active while the
    // hall's contents are off.
    Volume(s, "GarageExit", nullptr, At(city, "GarageExit"), {6, 3, 1.5f});
    save.GarageEnterPosition = &Empty(s, "GarageEnterPosition", nullptr, At(city, "GarageEnterPosition"),
                                      YawAt(city, "GarageEnterPosition")).transform();
    save.GarageExitPosition = &Empty(s, "GarageExitPosition", nullptr, At(city, "GarageExitPosition"),
                                     YawAt(city, "GarageExitPosition")).transform();
    // Two groups, so the cars on show and the places to buy them can be switched separately, each
    // with one call.
    SceneObject& garageCars = Empty(s, "GarageCars", nullptr);
    SceneObject& garagePointreds = Empty(s, "GaragePointreds", nullptr);
    const Color paints[] = {{0.1f, 0.55f, 0.25f}, {0.85f, 0.85f, 0.88f}, {0.1f, 0.1f, 0.12f}};
    // As with the houses, addresses of the script's fields, filled by car number less one.
    Ref<SceneObject>* cars[] = {&save.Car1, &save.Car2, &save.Car3};
    Ref<SceneObject>* markers[] = {&save.BuyCar1Pointred, &save.BuyCar2Pointred, &save.BuyCar3Pointred};
    // Each number gives a car on show in the hall, a volume and a marker to buy it at, and a
    // hidden car of the same paint outside.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        if (SceneObject* shown = Car(s, "GarageCar" + n, At(city, "GarageCar" + n), YawAt(city, "GarageCar" + n),
                                     &garageCars, paints[i - 1]))
            if (auto* body = shown->GetComponent<RigidBody>()) body->SetIsKinematic(true);
        // The volume and the marker share one anchor but are separate objects, so a marker can be
        // hidden by itself while its volume stays.
        Volume(s, "BuyCar" + n, &garagePointreds, At(city, "BuyCar" + n), {4, 2.5f, 2});
        SceneObject& marker = Empty(s, "BuyCar" + n + "Pointred", &garagePointreds, At(city, "BuyCar" + n));
        Disc(s, marker, 1.5f, MarkerRed());
        *markers[i - 1] = &marker;
        // Named like every car of the player's own: no traffic driver stops it.
        SceneObject* bought = Car(s, "Cars", At(city, "BoughtCar" + n), YawAt(city, "BoughtCar" + n), nullptr,
                                  paints[i - 1]);
        // Stays hidden until a script shows it. If the car could not be made, the script's field
        // is left null.
        if (bought) bought->SetActive(false);
        *cars[i - 1] = bought;
    }
    // Switched off only once the groups are filled. The children keep their own active flags, so
    // turning a group on brings them all back.
    garageCars.SetActive(false);
    garagePointreds.SetActive(false);
    save.GarageCars = &garageCars;
    save.GaragePointreds = &garagePointreds;

    // Dialogs and the two timed messages.
    if (Canvas* dialogs = DialogCanvas(s)) {
        // The amount is only what the text holds at the start; the text is handed to the script
        // with the buttons so that it can be rewritten.
        YesNo b = AddYesNo(ui, *dialogs, "BuyBuilding", "BUY HOUSE", "BuyBuildingText", "Buy this building\nfor $0?",
                           "BuyBuildingYes", "BuyBuildingNo");
        save.BuyBuilding = b.dialog, save.BuyBuildingText = b.text, save.BuyBuildingYes = b.yes, save.BuyBuildingNo = b.no;
        YesNo c = AddYesNo(ui, *dialogs, "BuyCar", "BUY CAR", "BuyCarText", "Buy this car\nfor $0?", "BuyCarYes",
                           "BuyCarNo");
        save.BuyCar = c.dialog, save.BuyCarText = c.text, save.BuyCarYes = c.yes, save.BuyCarNo = c.no;
        // No name is given for the text, so this dialog returns none and there is none to store.
        YesNo g = AddYesNo(ui, *dialogs, "SaveGame", "SAVE GAME", nullptr, "Save the game here?\nYou will start here next time.",
                           "SaveGameYes", "SaveGameNo");
        save.SaveGame = g.dialog, save.SaveGameYes = g.yes, save.SaveGameNo = g.no;
    }
    if (Canvas* canvas = GameCanvas(hub)) {
        save.MessageText = &HudLine(ui, *canvas, "MessageText", UIRect::At(UIAnchor::Center, {0, 60}, {700, 80}), 48,
                                    HudStyle::Gold);
        // Sits at the same spot as MessageText, so the two would overlap if both were enabled at
        // once.
        save.BoughtCarText = &HudLine(ui, *canvas, "BoughtCarText", UIRect::At(UIAnchor::Center, {0, 60}, {800, 120}),
                                      36, HudStyle::Gold);
    }
}

// Creates the story's start marker with CompleteMissions on it, then the objects of each mission,
// and wires them to that script by pointer. Nearly everything starts hidden for the script to show
// in turn. References left by BuildProperty are looked up here, so they come out null if it has
// not run.
void BuildStory(Scene& s, GUIControls& hub, const CityInfo& city) {
    RegisterArrow();
    UIBuilder ui(s);
    SceneObject& marker = Empty(s, "Pointred", nullptr, At(city, "Pointred"));
    // The collider and the mesh below live in this scaled frame. The 2-unit cylinder becomes 3 m
    // tall and 3 m across around the anchor, so half of it is below the anchor's height, and the
    // capsule's centre at y = 1 is 1.5 m up.
    marker.transform().SetLocalScale({3, 1.5f, 3});
    marker.SetLayer(kIgnoreRaycast);
    {
        auto* cap = marker.AddComponent<CapsuleCollider>();
        cap->SetIsTrigger(true);
        cap->SetCenter({0, 1, 0});
        Draw(marker, Primitives::Cylinder(), MarkerRed());
    }
    CompleteMissions& m = *marker.AddComponent<CompleteMissions>();
    // The chain: the kinds this city can play so far, in story order (the target range and the
    // stunt after the garage; the helicopter still unlocks after the seventh).
    m.MissionInts = {1, 2, 3, 4, 5, 6, 7, 9, 10};
    // A prefab name, not an object: RegisterArrow has to have run before anything is spawned from
    // it.
    m.MissionArrow = kArrowPrefab;
    m.Mission1CarPrefab = templates::kCarPrefab;
    m.GUI = &hub;
    // Null when the hub's object carries no CameraScript.
    m.Minimap = hub.gameObject().GetComponent<CameraScript>();
    m.MissionPoint = &marker;
    m.Buildings = s.Find("Buildings");
    if (SceneObject* h = s.Find("House 2")) m.House = h;
    m.GarageEnter = s.Find("GarageEnter");
    // The garage's exit and cars are wired only when the property was built. Mission7Car refers to
    // the first car the player can buy, not to a copy of it.
    if (SaveGameScript* save = s.FindObjectOfType<SaveGameScript>(true)) {
        m.GarageExit = s.Find("GarageExit");
        m.BuyCar1 = save->BuyCar1Pointred;
        m.BuyCar2 = save->BuyCar2Pointred;
        m.BuyCar3 = save->BuyCar3Pointred;
        m.Mission7Car = save->Car1;
    }
    // Markers of the other activities at the garage door and the gun store door.
    SceneObject& garageMark = Empty(s, "GaragePointred", nullptr, At(city, "GarageEnter") + Vector3(0, 0, -3));
    Disc(s, garageMark, 1.5f, MarkerGold());
    SceneObject& gunMark = Empty(s, "GunStoreDoorPointred", nullptr, At(city, "GunStoreEnter") + Vector3(0, 0, -3));
    Disc(s, gunMark, 1.5f, MarkerGold());
    // A further marker of this kind must be added to this list as well, or CompleteMissions will
    // not know of it.
    m.Pointreds = {&garageMark, &gunMark};

    // Makes a volume with an ObjectPickup and a disc as wide as its longer side: 6 by 6 gives a
    // radius of 3. The disc is a child, so it hides with the volume. The result is active and its
    // pickup fields are unset; both are left to the caller.
    auto pickup = [&](const std::string& name, SceneObject* parent, Vector3 foot, Vector3 size) -> SceneObject& {
        SceneObject& v = Volume(s, name, parent, foot, size);
        v.AddComponent<ObjectPickup>();
        Disc(s, v, std::max(size.x, size.z) * 0.5f, MarkerGold());
        return v;
    };

    // 1: the car in the car park, driven to the docks.
    SceneObject& mission1 = Empty(s, "Mission1", nullptr);
    m.Mission1 = &mission1;
    // Holds only a position and a heading. The car itself comes from the prefab name given to the
    // script above.
    m.Mission1CarObject = &Empty(s, "Mission1CarObject", &mission1, At(city, "Mission1Car"), YawAt(city, "Mission1Car"));
    m.Mission1CarObject->SetActive(false);
    // Three missions have a pickup called "FinishPoint", so a lookup by name could return the
    // wrong one. They are told apart by the script's fields.
    SceneObject& finish1 = pickup("FinishPoint", &mission1, At(city, "FinishPoint"), {6, 4, 6});
    finish1.GetComponent<ObjectPickup>()->FinishPoint = &finish1;
    finish1.SetActive(false);
    m.FinishPoint = &finish1;

    // 7: the package west of the plaza, taken east to the helipad's lot.
    SceneObject& mission7 = Empty(s, "Mission 7", nullptr);
    SceneObject& pick7 = pickup("Mission7PickUpPoint", &mission7, At(city, "Mission7PickUpPoint"), {3, 3, 3});
    // Raised by half its 0.8 m height, so the box rests on the ground. It is a sibling of the
    // pickup, not a child, so each is hidden separately.
    SceneObject& box7 = Empty(s, "Mission7Box", &mission7, At(city, "Mission7PickUpPoint") + Vector3(0, 0.4f, 0));
    box7.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    Draw(box7, Primitives::Box(), Solid("Package", Color(0.6f, 0.42f, 0.2f)));
    // The pickup is told of its box and of itself through fields that the other missions leave
    // unset.
    auto* p7 = pick7.GetComponent<ObjectPickup>();
    p7->Mission7Box = &box7;
    p7->Mission7PickUpPoint = &pick7;
    SceneObject& finish7 = pickup("FinishPoint", &mission7, At(city, "Mission7FinishPoint"), {6, 4, 6});
    pick7.SetActive(false);
    box7.SetActive(false);
    finish7.SetActive(false);
    m.Mission7PickUpPoint = &pick7;
    m.Mission7Box = &box7;
    m.Mission7FinishPoint = &finish7;

    // 9: the buggy by the shore, driven back west.
    SceneObject& mission4 = Empty(s, "Mission4", nullptr);
    // Has no parent, so switching the mission's group does not affect the car.
    if (SceneObject* buggy = Car(s, "Buggy", At(city, "Buggy"), YawAt(city, "Buggy"), nullptr, Color(0.95f, 0.65f, 0.1f))) {
        buggy->SetActive(false);
        m.Buggy = buggy;
    }
    SceneObject& finish9 = pickup("FinishPoint", &mission4, At(city, "Mission4FinishPoint"), {8, 4, 8});
    finish9.SetActive(false);
    m.Mission4FinishPoint = &finish9;

    // 10: the bomb in the downtown square, the car parked east of it; the zones round the car.
    SceneObject& mission5 = Empty(s, "Mission5", nullptr);
    // The car, the bomb, the fire and both zones are all placed from this point, so moving the one
    // anchor moves them together.
    const Vector3 carSpot = At(city, "Mission5Car");
    SceneObject& pick10 = pickup("Mission5PickUpPoint", &mission5, At(city, "Mission5PickUpPoint"), {3, 3, 3});
    SceneObject& satchel = Empty(s, "Mission5Satchel", &mission5, At(city, "Mission5PickUpPoint") + Vector3(0, 0.25f, 0));
    satchel.transform().SetLocalScale({0.6f, 0.4f, 0.4f});
    Draw(satchel, Primitives::Box(), Solid("Satchel", Color(0.2f, 0.2f, 0.15f)));
    if (SceneObject* car = Car(s, "Mission5Car", carSpot, YawAt(city, "Mission5Car"), &mission5, Color(0.3f, 0.3f, 0.6f))) {
        // Kinematic, so collisions and gravity do not move the car away from the zones, which stay
        // where they were built.
        if (auto* body = car->GetComponent<RigidBody>()) body->SetIsKinematic(true);
        // A child of the car, though the position is given in world coordinates. Bomb and fire are
        // switched off on their own, so showing the car does not reveal them.
        SceneObject& bomb = Empty(s, "Mission5Bomb", car, carSpot + Vector3(0, 0.2f, 0));
        bomb.transform().SetLocalScale({0.5f, 0.3f, 0.5f});
        Draw(bomb, Primitives::Box(), Solid("Bomb", Color(0.1f, 0.1f, 0.1f)));
        bomb.SetActive(false);
        SceneObject& fire = Empty(s, "Mission5Fire", car, carSpot + Vector3(0, 1.5f, 0));
        fire.transform().SetLocalScale({3, 3, 4});
        Draw(fire, Primitives::Sphere(), Glow("Fire", Color(1.0f, 0.45f, 0.05f, 0.7f)));
        fire.SetActive(false);
        car->SetActive(false);
        m.Mission5Car = car;
        m.Mission5Bomb = &bomb;
        m.Mission5Fire = &fire;
        // Wired inside the test because the bomb exists only if the car does.
        auto* p10 = pick10.GetComponent<ObjectPickup>();
        p10->Mission5Bomb = &bomb;
        p10->Mission5PickUpPoint = &pick10;
    }
    // Both zones are centred on the car, one reaching 20 m to each side and the other 4 m. A
    // player at the car is therefore inside both at once.
    Volume(s, "DangerZone", &mission5, carSpot, {40, 10, 40});
    Volume(s, "BombZone", &mission5, carSpot, {8, 6, 8});
    pick10.SetActive(false);
    satchel.SetActive(false);
    m.Mission5PickUpPoint = &pick10;
    m.Mission5Satchel = &satchel;
    // A material of its own, so putting it on the wreck does not darken other cars.
    m.CarBlownMaterial = Solid("CarBlown", Color(0.08f, 0.07f, 0.07f));

    // 5: the stunt ramp's marker. 6: where the stolen police car goes, up the mountain road.
    // 8: the three rooftop packages and the drop by the helipad (the helicopter's missions).
    if (SceneObject* stunt = city.Anchor("Stunts/Mission8Stunt")) {
        // The place of the stunt and its marker are two objects at one point, so hiding the marker
        // leaves the place available. Without the anchor both fields stay unset.
        m.Mission8Stunt = &Empty(s, "Mission8Stunt", nullptr, stunt->transform().position());
        SceneObject& mark = Empty(s, "Mission8Pointred", nullptr, stunt->transform().position());
        Disc(s, mark, 3, MarkerGold());
        mark.SetActive(false);
        m.Mission8Pointred = &mark;
    }
    SceneObject& police = pickup("Mission6Pointred", nullptr, At(city, "Mission6Pointred"), {6, 4, 6});
    police.SetActive(false);
    m.Mission6Pointred = &police;
    // Here the whole group is hidden at the end while the points inside stay active, so switching
    // on the group alone brings up all three points and the drop.
    SceneObject& mission10 = Empty(s, "Mission10", nullptr);
    const Color boxColour(0.6f, 0.42f, 0.2f);
    SceneObject* points[3] = {};
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        SceneObject& point = pickup("PickUpPoint" + n, &mission10, At(city, "Missions/PickUpPoint" + n), {4, 4, 4});
        // A child of its point, unlike the package of mission 7, so hiding the point hides the box
        // too.
        SceneObject& box = Empty(s, "Mission8Box" + n, &point, At(city, "Missions/PickUpPoint" + n) + Vector3(0, 0.4f, 0));
        box.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        Draw(box, Primitives::Box(), Solid("Package", boxColour));
        points[i - 1] = &point;
    }
    SceneObject& drop = pickup("Mission10FinishPoint", &mission10, At(city, "Mission10FinishPoint"), {6, 4, 6});
    // Needs all three points to exist, hence a second loop: each pickup is given all three boxes,
    // not just its own.
    for (SceneObject* point : points) {
        auto* p = point->GetComponent<ObjectPickup>();
        p->Mission8Box1 = points[0]->transform().Find("Mission8Box1") ? &points[0]->transform().Find("Mission8Box1")->gameObject() : nullptr;
        p->Mission8Box2 = points[1]->transform().Find("Mission8Box2") ? &points[1]->transform().Find("Mission8Box2")->gameObject() : nullptr;
        p->Mission8Box3 = points[2]->transform().Find("Mission8Box3") ? &points[2]->transform().Find("Mission8Box3")->gameObject() : nullptr;
    }
    mission10.SetActive(false);
    m.Mission10 = &mission10;
    m.Mission10PickupPoint1 = points[0];
    m.Mission10PickUpPoint2 = points[1];
    m.Mission10PickUpPoint3 = points[2];
    m.Mission10FinishPoint = &drop;

    // Texts and the bomb button.
    if (Canvas* canvas = GameCanvas(hub)) {
        // Added before GameText at the same place, so that the text comes out on top of it.
        Image& back = ui.AddImage(*canvas, "GameTextBack", UIRect::At(UIAnchor::Top, {0, -150}, {940, 110}),
                                  Color{0, 0, 0, 0.5f});
        back.raycastTarget = false;
        back.SetEnabled(false);
        m.GameTextBack = &back;
        m.GameText = &HudLine(ui, *canvas, "GameText", UIRect::At(UIAnchor::Top, {0, -150}, {900, 120}), 34);
        m.GameText->text = "";
        m.TimeLeftText = &HudLine(ui, *canvas, "TimeLeftText", UIRect::At(UIAnchor::Top, {0, -40}, {300, 60}), 40,
                                  HudStyle::Gold);
        m.CarMissionsText = &HudLine(ui, *canvas, "CarMissionsText", UIRect::At(UIAnchor::Top, {0, -220}, {900, 80}),
                                     30);
        m.CarMissionsText->text = "Leave the car to start a mission.";
        Button& bomb = AddButton(ui, *canvas, "BlowBomb", UIRect::At(UIAnchor::Right, {-200, 40}, {150, 100}), "BOMB",
                                 HudStyle::Red, 30);
        // The script is given the button's image, and the button is hidden by disabling that image
        // while its object stays active.
        m.BlowBomb = bomb.GetComponent<Image>();
        m.BlowBomb->SetEnabled(false);
        // With the image off, a label that still took raycasts could go on catching taps for the
        // hidden button.
        if (auto* label = HubLookup::Get<Text>(HubLookup::Child(&bomb.gameObject(), 0))) label->raycastTarget = false;
    }
}

namespace {

// The city from above, north up: sea, sand, grass and hills, roads, pavements and buildings.
std::shared_ptr<Texture2D> MakeCityMap(const city::CityLayout& c, Vector2 origin, float mpp, int w, int h) {
    // Paints in layers, each over the last: terrain, slabs, roads, then buildings. origin is the
    // world position of the corner of pixel (0, 0), with world z in its y, and mpp is metres per
    // pixel. Row 0 is the southern edge.
    auto tex = std::make_shared<Texture2D>(w, h, Color(0.12f, 0.32f, 0.55f));
    tex->name = "CityMap";
    tex->mipmaps = false;
    // Four bytes a pixel, red, green, blue, alpha. The cast comes first so that the product is
    // worked out in size_t.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    auto put = [&](int x, int y, Color col) {
        // Drops pixels outside the picture, so fill can be given shapes that reach over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        // Clamped first, since converting a value outside 0 to 255 to a byte would not give a
        // usable colour.
        p[0] = static_cast<uint8_t>(std::clamp(col.r, 0.f, 1.f) * 255);
        p[1] = static_cast<uint8_t>(std::clamp(col.g, 0.f, 1.f) * 255);
        p[2] = static_cast<uint8_t>(std::clamp(col.b, 0.f, 1.f) * 255);
        p[3] = 255;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples the middle of the pixel: with an origin of -760 and 2 m a pixel, column 0
            // reads the ground at x = -759.
            const float wx = origin.x + (x + 0.5f) * mpp, wz = origin.y + (y + 0.5f) * mpp;
            const float ground = c.terrain.Height(wx, wz);
            Color col;
            if (ground < city::kSeaLevel) col = Color(0.16f, 0.38f, 0.62f);
            else if (ground < city::kSeaLevel + 0.8f) col = Color(0.82f, 0.76f, 0.55f);
            else {
                // Blends from lowland to hill colour between 6 m and 66 m: ground at 36 m gives t
                // = 0.5 and a green of 0.47.
                const float t = std::clamp((ground - 6) / 60, 0.f, 1.f);
                col = Color(0.32f + 0.25f * t, 0.52f - 0.1f * t, 0.28f + 0.1f * t);
            }
            put(x, y, col);
        }
    auto fill = [&](float x0, float z0, float x1, float z1, Color col) {
        // Rounds outwards, so a shape thinner than a pixel still shows: from x = -757 to -756.5 at
        // the scale above, columns 1 up to but not including 2 are filled. min and max let the
        // corners come in either order.
        const int ax = static_cast<int>(std::floor((std::min(x0, x1) - origin.x) / mpp));
        const int bx = static_cast<int>(std::ceil((std::max(x0, x1) - origin.x) / mpp));
        const int ay = static_cast<int>(std::floor((std::min(z0, z1) - origin.y) / mpp));
        const int by = static_cast<int>(std::ceil((std::max(z0, z1) - origin.y) / mpp));
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) put(x, y, col);
    };
    for (const city::Slab& sl : c.slabs)
        fill(sl.x0, sl.z0, sl.x1, sl.z1,
             sl.kind == city::Slab::Grass ? Color(0.35f, 0.6f, 0.3f)
             : sl.kind == city::Slab::Asphalt ? Color(0.3f, 0.3f, 0.32f)
                                              : Color(0.72f, 0.72f, 0.7f));
    const float rw = city::kRoadHalfWidth;
    for (const city::Road& r : c.roads) {
        // A negative index means the road lacks a junction at that end, and it must be skipped
        // before the array is read.
        if (r.from < 0 || r.to < 0) continue;
        const city::Junction& a = c.junctions[r.from];
        const city::Junction& b = c.junctions[r.to];
        // Fills an upright rectangle between the two junctions, which suits roads along x or z; a
        // slanting one would fill its whole bounding box.
        fill(a.x - rw, a.z - rw, b.x + rw, b.z + rw, Color(0.28f, 0.28f, 0.3f));
    }
    for (const city::Building& b : c.buildings)
        fill(b.min.x, b.min.z, b.max.x, b.max.z,
             b.style == city::BuildingStyle::House ? Color(0.75f, 0.45f, 0.35f) : Color(0.45f, 0.45f, 0.5f));
    tex->SetPixels32(px);
    // Must follow SetPixels32: it puts the new pixels into use.
    tex->Apply();
    return tex;
}

}  // namespace

// Draws the city picture, builds the round view with its markers and arrow inside the existing
// frame, and fills in the fields of the hub's CameraScript. It does nothing without that script,
// the frame or the city layout. The house markers must already exist, so it runs after
// BuildProperty.
void BuildMinimap(Scene& s, GUIControls& hub, const CityInfo& city, SceneObject& player) {
    CameraScript* map = hub.gameObject().GetComponent<CameraScript>();
    SceneObject* frameObject = s.Find("MinimapFrame");
    if (!map || !frameObject || !city.layout) return;
    UIBuilder ui(s);
    auto& frame = *frameObject->GetComponent<RectTransform>();
    if (auto* img = frameObject->GetComponent<Image>()) img->color = Color(0, 0, 0, 0);  // the view draws its own rim
    if (SceneObject* old = s.Find("Minimap")) old->SetActive(false);

    // 2 m a pixel over the whole city and some sea.
    const Vector2 origin(-760, -300);
    const float mpp = 2;
    static std::shared_ptr<Texture2D> picture;
    static uint32_t pictureSeed = 0;
    if (!picture || pictureSeed != city.layout->seed) {
        // At 2 m a pixel this covers 1400 by 1040 m: x from -760 to 640 and z from -300 to 740.
        // The picture is kept between builds and redrawn only for a new seed, so a change of
        // origin, scale or size alone would not refresh it.
        picture = MakeCityMap(*city.layout, origin, mpp, 700, 520);
        pictureSeed = city.layout->seed;
    }
    // The script gets a bare pointer; the static above keeps the texture alive. A redraw releases
    // the old picture, so this must be set again on every build.
    map->MapTexture = picture.get();
    map->MapOrigin = origin;
    map->MapMetresPerPixel = mpp;

    // The holder turns with the camera; inside it the map's own frame is a quarter turn round,
    // north up at a camera heading of 0.
    // The view fills the frame and shows 55 m, so a far marker on the rim (50 x dist2.y = 100 units)
    // lies wholly inside the circle rather than half outside it.
    constexpr float k = 2;  // canvas units per metre
    constexpr float viewMetres = 55;
    // 2 x 55 x 2 = 220 units across, a radius of 110. A 14-unit marker centred 100 units out
    // reaches at most about 109.9 even at a corner, so it stays inside.
    constexpr float viewSize = 2 * viewMetres * k;
    RectTransform& holder =
        ui.AddRect(frame, "CameraTexture1", UIRect::At(UIAnchor::Center, {}, {viewSize, viewSize}));
    RawImage& view = ui.AddRawImage(holder, "MinimapView", UIRect::At(UIAnchor::Center, {}, {viewSize, viewSize}));
    view.raycastTarget = false;
    view.transform().SetLocalEulerAngles({0, 0, 90});
    map->View = &view;
    map->ViewRadius = viewMetres;
    // Carries no picture: it is the frame the markers hang under, so moving it shifts them all
    // together.
    RectTransform& texture = ui.AddRect(holder, "CameraTexture", UIRect::At(UIAnchor::Center, {}, {10, 10}));
    texture.transform().SetLocalEulerAngles({0, 0, 90});
    const Vector3 p = player.transform().position();
    // Starts centred on the player, with the axes swapped by the quarter turn: a player at x = 30,
    // z = 10 gives (20, -60).
    texture.SetAnchoredPosition({p.z * k, -p.x * k});
    map->CameraTexture = &texture;
    map->CameraTexture1 = &holder;
    // These factors and the start position above all take their size from k, so the scale is
    // changed there and not here.
    map->Dist = {-k, k};
    map->dist2 = {-k, -k};
    map->SpawnedPos = {-k, -k};
    // Adds a marker to the moving frame, at its centre until the script places it. It ignores
    // raycasts, so the map does not take taps.
    auto dot = [&](const char* name, Color c, float size) -> RectTransform& {
        Image& i = ui.AddImage(texture, name, UIRect::At(UIAnchor::Center, {}, {size, size}), c);
        i.raycastTarget = false;
        return *i.GetComponent<RectTransform>();
    };
    map->Pointred1 = &dot("Pointred1", Color(1, 0.1f, 0.1f), 14);
    map->RacePointred = &dot("RacePointred1", Color(0.2f, 0.6f, 1), 14);
    map->BuildingPointred = &dot("BuildingPointred", Color(0.1f, 0.9f, 0.2f), 16);
    map->RiflePointred = &dot("RiflePointred1", Color(1, 0.6f, 0.1f), 14);
    // The race and rifle markers start hidden; the other two start visible.
    map->RacePointred->gameObject().SetActive(false);
    map->RiflePointred->gameObject().SetActive(false);
    // Fixed places: the five houses (copies of the mission marker's look, tinted).
    if (SceneObject* houses = s.Find("Buildings1"))
        for (Transform* t : houses->transform().children()) map->SpawnedTransforms.push_back(t);
    // Hangs under the holder and not under the marker frame, so the arrow stays in the middle
    // while the markers move.
    RectTransform& arrowFrame = ui.AddRect(holder, "ArrowFrame", UIRect::At(UIAnchor::Center, {}, {30, 30}));
    arrowFrame.transform().SetLocalEulerAngles({0, 0, 90});
    Image& arrow = ui.AddImage(arrowFrame, "CameraArrow", UIRect::At(UIAnchor::Center, {}, {18, 26}), Color::white());
    arrow.raycastTarget = false;
    {
        // An arrowhead pointing up the picture.
        static std::shared_ptr<Texture2D> head;
        // Drawn once and kept for later builds, because the sprite below holds only a bare pointer
        // to it.
        if (!head) {
            head = std::make_shared<Texture2D>(32, 32, Color(0, 0, 0, 0));
            head->name = "MinimapArrow";
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // Falls from 16 at row 0 to 0.5 at row 31, which gives the sloping sides.
                    const float half = (32 - y) * 0.5f;  // the tip at the top
                    // Below row 9 the sides are drawn in again towards the bottom: the factor is
                    // 0.3 at row 0, a half width of 4.8, and reaches about 1 at row 8.
                    const bool inside = std::fabs(x + 0.5f - 16) <= half * (y > 8 ? 1.0f : 0.3f + y / 11.4f);
                    // The second test caps the factor where it goes slightly over 1 at row 8. In
                    // the six lowest rows the middle is left clear, which cuts a notch between two
                    // tails.
                    if (inside && std::fabs(x + 0.5f - 16) <= half)
                        head->SetPixel(x, y, y < 6 && std::fabs(x + 0.5f - 16) < 4 ? Color(0, 0, 0, 0) : Color(1, 1, 0.2f));
                }
            head->Apply();
        }
        arrow.sprite = Sprite{head->name, head.get(), {0, 0, 1, 1}};
    }
    map->CameraArrow = arrow.GetComponent<RectTransform>();
    map->Player = &player.transform();
}

}  // namespace content
