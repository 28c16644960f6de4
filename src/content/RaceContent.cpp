/*
 * Builds the racing part of the game: five opponent cars registered as prefabs, and the track
 * objects that two RaceScript components work with. One controller sits on the track object and
 * the other on the missions marker; a flag tells them apart, and both receive the same marker, HUD
 * and countdown references. Positions come from named city anchors, so the city has to be laid out
 * first. The hub's canvas and the story controller are looked up once while building, so they must
 * exist by then. The start trigger, gate, race texts and opponent templates start switched off.
 */
#include "content/RaceContent.h"

#include <memory>
#include <string>

#include "content/ContentKit.h"
#include "content/GameLayers.h"
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/city/MeshBatch.h"
#include "content/templates/Car.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "missions/CompleteMissions.h"
#include "missions/CurrentWaypoint.h"
#include "missions/RaceScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "world/AICar.h"

namespace content {

using namespace platform;

namespace {

using kit::Draw;
using kit::Empty;
using kit::Glow;
using kit::kIgnoreRaycast;
constexpr int kRaceOrder = 58;     // the countdown over the game, under the dialogs

// An opponent: the first race missions meet the slower ones.
struct RaceCarKind {
    // Serves as registration key, object name and prefix of the paint material's name, so it must
    // be unique within the table.
    const char* prefab;
    int minRace;
    float maxCarVelocity;  // 4 x m/s: about the mph the car tops out at
    Color paint;
};
// Ordered from slow to fast, with minRace rising alongside: three cars are marked for race 1,
// RaceCar4 for race 3 and RaceCar5 for race 4. RegisterRaceCars tests the first entry to see
// whether the whole table is registered.
constexpr RaceCarKind kRaceCars[] = {
    {"RaceCar1", 1, 84, {0.9f, 0.45f, 0.05f}},  {"RaceCar2", 1, 88, {0.1f, 0.55f, 0.85f}},
    {"RaceCar3", 1, 92, {0.85f, 0.85f, 0.2f}},  {"RaceCar4", 3, 98, {0.6f, 0.15f, 0.7f}},
    {"RaceCar5", 4, 104, {0.15f, 0.7f, 0.35f}},
};

// Returns the anchor's world position. A missing anchor gives the fallback, which is the world
// origin unless the caller passes another, so the object is still built and the references to it
// stay valid.
Vector3 AnchorAt(const CityInfo& city, const std::string& name, Vector3 fallback = {}) {
    SceneObject* a = city.Anchor(name);
    return a ? a->transform().position() : fallback;
}
float AnchorYaw(const CityInfo& city, const std::string& name) {
    SceneObject* a = city.Anchor(name);
    return a ? a->transform().eulerAngles().y : 0;
}

// A low racing body on four wheels: no wheel physics, it slides on its box (no friction)
// and its driver turns it.
SceneObject& BuildRaceCar(Scene& s, const RaceCarKind& k) {
    // Meshes, glass, tyre material and sounds are static: the first car built creates them and
    // later cars share them. Testing body alone is enough, because both meshes are set together.
    static std::shared_ptr<Mesh> body, cabin;
    if (!body) {
        city::MeshBatch b, c;
        b.AddBox({-0.9f, 0.25f, -2.1f}, {0.9f, 0.75f, 2.1f}, Color::white());
        b.AddBox({-0.85f, 0.75f, 1.6f}, {0.85f, 0.95f, 2.1f}, Color::white());  // rear wing
        c.AddBox({-0.75f, 0.75f, -0.9f}, {0.75f, 1.2f, 0.6f}, Color::white());
        body = b.Build("RaceCarBody");
        cabin = c.Build("RaceCarCabin");
    }
    static auto glass = std::make_shared<Material>("RaceCarGlass", Color(0.1f, 0.12f, 0.16f));
    static auto tyre = std::make_shared<Material>("RaceCarTyre", Color(0.08f, 0.08f, 0.08f));
    static AudioClipPtr engine = AudioSynth::Tone(90, 1.0f, AudioSynth::Wave::Saw, 0.25f);
    static AudioClipPtr gear = AudioSynth::Envelope(*AudioSynth::Sweep(600, 250, 0.2f, AudioSynth::Wave::Square, 0.3f),
                                                   0.005f, 0.1f);
    // Four impact sounds, made once. The third argument grows with i, giving 0.06, 0.08, 0.10 and
    // 0.12, so that the hits differ from one another.
    static std::vector<AudioClipPtr> hits;
    if (hits.empty())
        for (uint32_t i = 0; i < 4; ++i)
            hits.push_back(AudioSynth::Burst(0.3f, 0.005f, 0.06f + 0.02f * static_cast<float>(i),
                                             AudioSynth::NoiseColour::Brown, 0.8f, 77 + i));

    SceneObject& car = s.CreateObject(k.prefab);
    car.SetLayer(layers::AIVehicle);
    car.SetTag("AICars");
    auto* rb = car.AddComponent<RigidBody>();
    rb->SetMass(1100);
    rb->SetDrag(10);
    rb->SetAngularDrag(5);
    // With tilt about x and z frozen the car can neither roll over nor pitch; yaw stays free for
    // the driver to steer with.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    SceneObject& hull = Empty(s, "Race Car", &car);
    hull.SetLayer(layers::AIVehicle);
    auto* box = hull.AddComponent<BoxCollider>();
    box->SetCenter({0, 0.6f, 0});
    // Encloses body and cabin together: 1.8 wide and 4.2 long like the body, and 1.2 high around a
    // centre at 0.6, so it reaches from the ground at 0 to the cabin roof at 1.2.
    box->SetSize({1.8f, 1.2f, 4.2f});
    static auto slick = [] {
        auto m = std::make_shared<PhysicMaterial>("RaceCarSlide");
        m->dynamicFriction = m->staticFriction = 0;
        // Zero friction alone would still be mixed with the ground's value. Taking the minimum of
        // the two keeps the contact at 0 whatever the road's own friction is.
        m->frictionCombine = PhysicMaterialCombine::Minimum;
        return m;
    }();
    box->SetSharedMaterial(slick);
    // Made anew on each call, unlike the shared glass and tyre materials, because the colour
    // belongs to one kind of car.
    auto paint = std::make_shared<Material>(std::string(k.prefab) + "Paint", k.paint);
    paint->smoothness = 0.7f;
    Draw(hull, body, paint);
    SceneObject& top = Empty(s, "Cabin", &car);
    Draw(top, cabin, glass);
    SceneObject& wheels = Empty(s, "Car Wheels", &car);
    // The hub height of 0.34 is half the tyre's 0.68 scale, so a cylinder one unit across just
    // touches the ground. Change the two together.
    const Vector3 at[] = {{-0.85f, 0.34f, 1.35f}, {0.85f, 0.34f, 1.35f}, {-0.85f, 0.34f, -1.3f}, {0.85f, 0.34f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& hub = Empty(s, "Wheel" + std::to_string(i + 1), &wheels, at[i]);
        SceneObject& t = Empty(s, "Tyre", &hub);
        // A cylinder stands along its y axis; a quarter turn about z lays that axis along x, where
        // the axle runs.
        t.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
        t.transform().SetLocalScale({0.68f, 0.13f, 0.68f});
        Draw(t, Primitives::Cylinder(), tyre);
    }
    Empty(s, "RotationCube", &car);
    auto* src = car.AddComponent<AudioSource>();
    src->SetClip(engine);
    src->SetLoop(true);
    src->SetSpatialBlend(1);
    src->SetMaxDistance(120);
    src->SetPlayOnAwake(true);
    SceneObject& g = Empty(s, "GearShift", &car);
    auto* gs = g.AddComponent<AudioSource>();
    gs->SetClip(gear);
    gs->SetSpatialBlend(1);
    gs->SetPlayOnAwake(false);
    SceneObject& h = Empty(s, "CarHit", &car);
    // This source gets no clip here. The impact sounds go to the driver as CarHitSounds instead.
    auto* hs = h.AddComponent<AudioSource>();
    hs->SetSpatialBlend(1);
    hs->SetMaxDistance(80);
    hs->SetPlayOnAwake(false);

    auto* driver = car.AddComponent<AICar>();
    driver->MaxCarVelocity = k.maxCarVelocity;
    driver->PitchMin = 0.7f;
    driver->PitchMax = 1.7f;
    driver->CarHitSounds = hits;
    driver->SetEnabled(false);  // the race switches it on at "GO"
    car.AddComponent<CurrentWaypoint>()->MinRace = k.minRace;
    return car;
}

// Creates a HUD text that starts empty and disabled, and that lets clicks and touches through to
// whatever lies behind it. The race scripts receive the pointers and have to enable a text before
// it can show.
Text& RaceLine(UIBuilder& ui, const Component& parent, const char* name, UIRect r, int size, Color c = Color::white()) {
    Text& t = ui.AddText(parent, name, r, "", size, Text::Anchor::MiddleCenter, c);
    t.raycastTarget = false;
    t.SetEnabled(false);
    return t;
}

}  // namespace

void RegisterRaceCars() {
    // Makes repeated calls harmless: the five cars are registered together, so finding the first
    // means all are there.
    if (Prefab::Exists(kRaceCars[0].prefab)) return;
    for (const RaceCarKind& k : kRaceCars)
        Prefab::Register(k.prefab, [k](Scene& s) -> SceneObject& { return BuildRaceCar(s, k); });
}

// Does nothing without a city layout. Otherwise it builds the world objects first, then the HUD,
// and links the story last, filling in the fields of both controllers on the way.
void BuildRace(Scene& s, GUIControls& hub, const CityInfo& city) {
    if (!city.layout) return;
    RegisterRaceCars();
    const city::RaceTrack& track = city.layout->track;
    UIBuilder ui(s);

    SceneObject& race = Empty(s, "Race", nullptr, track.center);
    RaceScript& trackCtl = *race.AddComponent<RaceScript>();
    trackCtl.MissionsPointred = false;
    trackCtl.MaxCompletions = 2;

    // The race-missions marker: a blue column beside the access road.
    SceneObject& marker = Empty(s, "RaceMissionsPointred", &race, AnchorAt(city, "RaceMissionsPointred"));
    marker.SetLayer(kIgnoreRaycast);
    {
        auto* cap = marker.AddComponent<CapsuleCollider>();
        cap->SetIsTrigger(true);
        // Centre 1.5 and height 3 make the trigger reach from the ground to 3 up; its radius of
        // 1.5 matches the column's width of 3.
        cap->SetCenter({0, 1.5f, 0});
        cap->SetRadius(1.5f);
        cap->SetHeight(3);
        // The column is a child of the marker but is placed by world position, hence the marker's
        // own position in the sum.
        SceneObject& look = Empty(s, "Column", &marker, marker.transform().position() + Vector3(0, 1.5f, 0));
        look.transform().SetLocalScale({3, 1.5f, 3});
        look.SetLayer(kIgnoreRaycast);
        Draw(look, Primitives::Cylinder(), Glow("MarkerBlue", Color(0.2f, 0.55f, 1.0f, 0.55f)));
    }
    RaceScript& markerCtl = *marker.AddComponent<RaceScript>();
    markerCtl.MissionsPointred = true;

    // Opponent templates (inactive: copies are made by their prefab name) and their parent.
    SceneObject& templates = Empty(s, "RaceCars", &race);
    for (const RaceCarKind& k : kRaceCars)
        if (SceneObject* t = Instantiate(k.prefab, Vector3(), Quaternion::identity(), &templates.transform(), &s)) {
            // A prefab that can't be instantiated is skipped, which leaves RaceCars shorter. The
            // name is set back to the prefab's, as copies are made by it.
            t->SetName(k.prefab);
            trackCtl.RaceCars.emplace_back(t);
        }
    // Switching off the parent hides all templates at once and keeps their engine sounds and
    // scripts from running, while their own active flags stay untouched.
    templates.SetActive(false);
    // A sibling of the templates and not a child, so that cars placed here aren't caught by the
    // inactive parent.
    SceneObject& spawned = Empty(s, "SpawnedCars", &race);
    trackCtl.SpawnedCars = &spawned;
    Empty(s, "RacePlayerPos", &race, AnchorAt(city, "RacePlayerPos"));

    // The grid, the spawn points and the start marker on the access road.
    SceneObject& start = Empty(s, "StartPos1", nullptr, AnchorAt(city, "StartPos1"), AnchorYaw(city, "StartPos1"));
    trackCtl.StartPos = &start.transform();
    // SpawnPoints has three entries even when an anchor is missing; that point then lies at the
    // origin. Index 0 holds SpawnPoint1.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "SpawnPoint" + std::to_string(i);
        SceneObject& p = Empty(s, n, &race, AnchorAt(city, n), AnchorYaw(city, n));
        trackCtl.SpawnPoints.emplace_back(&p.transform());
    }
    SceneObject& startMarker = Empty(s, "RacePointred", nullptr, AnchorAt(city, "RacePointred"));
    startMarker.SetLayer(kIgnoreRaycast);
    {
        auto* box = startMarker.AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({12, 4, 4});
        box->SetCenter({0, 2, 0});
        // The object itself stays active while its trigger and its band are disabled separately,
        // so starting a race means enabling both.
        box->SetEnabled(false);
        SceneObject& band = Empty(s, "Marker", &startMarker, startMarker.transform().position() + Vector3(0, 0.08f, 0));
        band.transform().SetLocalScale({12, 0.08f, 4});
        band.SetLayer(kIgnoreRaycast);
        Draw(band, Primitives::Box(), Glow("MarkerStart", Color(0.2f, 0.55f, 1.0f, 0.6f)));
        band.GetComponent<MeshRenderer>()->SetEnabled(false);
    }

    // During races the access opening in the outer wall is closed, so no car leaves the track.
    {
        // Without the anchor, the gate is placed from the track's measurements, 0.6 beyond the
        // outer edge on the negative z side. With a radius of 60 and a half width of 8 that is
        // 68.6 from the centre.
        const Vector3 gate = AnchorAt(city, "RaceGate", track.center + Vector3(0, 0, -track.radius - track.halfWidth - 0.6f));
        SceneObject& wall = Empty(s, "road", &race, gate);
        wall.SetLayer(layers::Environment);
        auto* box = wall.AddComponent<BoxCollider>();
        box->SetSize({18, 1.2f, 0.6f});
        box->SetCenter({0, 0.6f, 0});
        // A solid box, not a trigger. It stays disabled so that the access road is open until a
        // controller enables it through RaceCollider.
        box->SetEnabled(false);
        trackCtl.RaceCollider = box;
    }

    // Checkpoints round the lap, in lap order.
    SceneObject& waypoints = Empty(s, "RaceWaypoints", nullptr);
    // If the anchors or their group are absent, RaceWaypoints stays an empty object.
    if (Transform* group = city.anchors ? city.anchors->transform().Find("RaceWaypoints") : nullptr)
        for (Transform* a : group->children()) {
            // All checkpoints carry the same name, so their order as children is what tells them
            // apart. It follows the order of the anchors in the group.
            SceneObject& w = Empty(s, "Waypoint", &waypoints, a->position(), a->eulerAngles().y);
            w.SetLayer(kIgnoreRaycast);
            auto* box = w.AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            // Reaches 1 past the road's edge on both sides, so a car hugging the wall still
            // crosses it: a half width of 8 gives a box 18 wide.
            box->SetSize({2 * track.halfWidth + 2, 5, 2});
            box->SetCenter({0, 2.5f, 0});
        }

    // Mission cars: race 1 a coupe, race 3 the buggy, copied beside the marker when taken.
    for (RaceScript* r : {&trackCtl, &markerCtl}) {
        r->Race1Car = templates::kCoupePrefab;
        r->Race3Car = templates::kCoupePrefab;
        r->RacePointred = &startMarker;
        r->RaceMissionsPointred = &marker;
    }
    markerCtl.Race1CarPos = &Empty(s, "Race1CarPos", &race, AnchorAt(city, "Race1CarPos"), AnchorYaw(city, "Race1CarPos"));
    markerCtl.Race3CarPos = &Empty(s, "Race3CarPos", &race, AnchorAt(city, "Race3CarPos"), AnchorYaw(city, "Race3CarPos"));
    markerCtl.Race1ArrowOffset = {0, 2.5f, 0};
    markerCtl.Race3ArrowOffset = {0, 2.5f, 0};
    // Left unset when no such object is found, so the buildings must be in the scene before this
    // runs.
    if (SceneObject* b = s.Find("Buildings")) markerCtl.Buildings = trackCtl.Buildings = b;

    // Texts: position and lap at the top, the clock (or the speed) there too, the goal
    // in the middle; the countdown on a canvas of its own.
    SceneObject* gameCanvas = HubLookup::Child(&hub.gameObject(), 0);
    if (Canvas* canvas = HubLookup::Get<Canvas>(gameCanvas)) {
        // Top middle, clear of the buttons and the map on the right.
        Text& pos = RaceLine(ui, *canvas, "TextPos", UIRect::At(UIAnchor::Top, {-100, -120}, {220, 60}), 44,
                             HudStyle::Gold);
        Text& lap = RaceLine(ui, *canvas, "TextCompletions", UIRect::At(UIAnchor::Top, {100, -120}, {180, 60}), 40);
        // Shares the band of the position and lap texts and overlaps them, so it isn't meant to
        // show at the same time as those two.
        Text& clock = RaceLine(ui, *canvas, "MissionsText", UIRect::At(UIAnchor::Top, {0, -110}, {420, 50}), 34,
                               HudStyle::Gold);
        Text& goal = RaceLine(ui, *canvas, "RaceMissionsText", UIRect::At(UIAnchor::Center, {0, 120}, {900, 110}), 36);
        for (RaceScript* r : {&trackCtl, &markerCtl}) {
            r->TextPos = &pos;
            r->TextCompletions = &lap;
            r->MissionsText = &clock;
            r->RaceMissionsText = &goal;
            r->Canvas = gameCanvas;
        }
    }
    Canvas& countdown = ui.AddCanvas("RaceCanvas", kRaceOrder, 0.0f, &hub.gameObject().transform());
    // Above the car's roof, over the road ahead.
    Text& timer = ui.AddText(countdown, "TimerText", UIRect::At(UIAnchor::Center, {0, 190}, {400, 220}), "3", 160,
                             Text::Anchor::MiddleCenter, HudStyle::Gold);
    timer.raycastTarget = false;
    // The text itself stays enabled; activating the canvas object is enough to show the countdown.
    countdown.gameObject().SetActive(false);
    // Kept outside the canvas check above, so both controllers get the countdown and the hub even
    // when the game canvas is absent.
    for (RaceScript* r : {&trackCtl, &markerCtl}) {
        r->RaceCanvas = &countdown.gameObject();
        r->TimerText = &timer;
        r->GUI = &hub;
    }
    // The argument true includes inactive objects in the search. The link runs both ways: the
    // story learns the marker, and both controllers learn the story.
    if (CompleteMissions* story = s.FindObjectOfType<CompleteMissions>(true)) {
        story->RaceMissionsPointred = &marker;
        trackCtl.Pointred = markerCtl.Pointred = story;
    }
}

}  // namespace content
