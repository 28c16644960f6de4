/*
 * Builds each person and crewed vehicle in code and registers the builders as prefabs. Small
 * helpers each add one part (figure, animator, body, colliders, gun), and ArmedPerson puts them
 * together into the fighter that police, enemies, gangsters, drivers and riders start from. Gang
 * members and pedestrians use the same helpers but carry other scripts. The helicopter, traffic
 * car and police car instantiate another prefab and add to it, so RegisterPeople has to run before
 * they can be placed. Sounds and materials are function statics shared by all instances, while
 * most meshes are built anew for each object.
 */
#include "content/templates/People.h"

#include <memory>

#include "combat/CharacterWeapon.h"
#include "content/GameLayers.h"
#include "content/city/MeshBatch.h"
#include "content/templates/Car.h"
#include "content/templates/PeopleAnimatorController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"
#include "world/CharacterAnimation.h"
#include "world/CharacterScript.h"
#include "world/GangMemberScript.h"
#include "world/GangsterHelicopter.h"
#include "world/NPCAnimator.h"
#include "world/NPCScript.h"
#include "world/PoliceCarScript.h"
#include "content/templates/TrafficCars.h"
#include "world/SeekSteer.h"

namespace content::templates {

using namespace platform;

namespace {

constexpr float kH = kPersonHeight;
// Where the right hand is while the rig aims: shoulder height, an arm's length ahead.
const Vector3 kAimHand{0.28f, 1.46f, 0.6f};

// Filled by position in the tables below: shirt, trousers, hair, then build. A new field belongs
// at the end, or the existing rows will shift.
struct Clothes {
    Color shirt, trousers, hair;
    float build = 1;
};

// The decay values scale with the length, so a longer shot also fades more slowly: 0.18 s gives
// 0.072 s for the burst and 0.09 s for the envelope. The fixed seed keeps the noise the same for a
// given clip.
AudioClipPtr ShotClip(float seconds, int seed) {
    return AudioSynth::Envelope(*AudioSynth::Burst(seconds, 0.001f, seconds * 0.4f, AudioSynth::NoiseColour::White, 0.9f,
                                                   static_cast<uint32_t>(seed)),
                                0.001f, seconds * 0.5f);
}

// Synthesised on the first call; later calls return the same clip, so every pistol shares it.
AudioClipPtr PistolClip() {
    static AudioClipPtr c = ShotClip(0.18f, 41);
    return c;
}
AudioClipPtr RifleClip() {
    static AudioClipPtr c = ShotClip(0.12f, 43);
    return c;
}
// Two clicks with a pause between them: 0.05 + 0.35 + 0.06 makes 0.46 s in all.
AudioClipPtr ReloadClip() {
    static AudioClipPtr c = AudioSynth::Concat(*AudioSynth::Burst(0.05f, 0.001f, 0.02f, AudioSynth::NoiseColour::Pink, 0.6f, 5),
                                               *AudioSynth::Concat(*AudioSynth::Silence(0.35f),
                                                                   *AudioSynth::Burst(0.06f, 0.001f, 0.03f,
                                                                                      AudioSynth::NoiseColour::Pink, 0.7f, 9)));
    return c;
}

// The box is centred on the origin, so an object's position is the middle of its box and not its
// base. Callers here pass white and leave the colour to the material.
std::shared_ptr<Mesh> BoxMesh(const char* name, Vector3 size, Color color) {
    city::MeshBatch b;
    b.AddBox(size * -0.5f, size * 0.5f, color);
    return b.Build(name);
}

// One material for all guns: changing it on one gun changes every gun.
std::shared_ptr<Material> GunMetal() {
    static auto m = std::make_shared<Material>("GunMetal", Color(0.12f, 0.12f, 0.13f));
    return m;
}

// Makes a fully positional source that stays silent until something plays it. The clip may be null
// here, as it is for "BulletAudio".
AudioSource& Source(SceneObject& o, AudioClipPtr clip) {
    auto* s = o.AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->SetPlayOnAwake(false);
    s->SetSpatialBlend(1);
    s->SetMinDistance(2);
    s->SetMaxDistance(60);
    return *s;
}

// The position is relative to the parent. The layer is given explicitly, and callers pass the
// parent's, so that masks treat the parts like the whole.
SceneObject& Child(Scene& s, SceneObject& parent, const char* name, Vector3 local, int layer) {
    SceneObject& o = s.CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    o.SetLayer(layer);
    return o;
}

// The figure drawn from the animator; the first child of every person.
CharacterRig& Figure(Scene& s, SceneObject& person, const Clothes& c) {
    // Figure has to run before any other Child call on the person, or the body is no longer the
    // first child.
    SceneObject& body = Child(s, person, "Body", {}, person.layer());
    CharacterRig& rig = *body.AddComponent<CharacterRig>();
    rig.height = kH;
    rig.build = c.build;
    rig.shirtColor = c.shirt;
    rig.trouserColor = c.trousers;
    rig.hairColor = c.hair;
    // These must be float and bool names of PeopleAnimatorController. BuildGangMember replaces the
    // walk parameter with "Forward".
    rig.walkParameter = "GoForward";
    rig.aimParameter = "Aiming";
    rig.stridesPerCycle = 1;
    // State names from the same controller: they tell the rig when to draw the figure lying or
    // sitting, so renaming a state there means renaming it here.
    rig.lyingStates = {"Killed", "Killed2"};
    rig.sittingStates = {"MotorAnimation", "FlyHelicopter"};
    return rig;
}

// The controller is shared by all people and is const; the avatar is made for each person.
Animator& PersonAnimator(SceneObject& person) {
    Animator& a = *person.AddComponent<Animator>();
    a.SetRuntimeAnimatorController(PeopleAnimatorController());
    a.avatar = std::make_shared<Avatar>(Avatar{"PeopleAvatar"});
    return a;
}

// Rotation is frozen so that contacts cannot tip the upright box over. Falling is a matter of the
// pose and the lying collider, not of physics.
RigidBody& Body(SceneObject& person, float mass) {
    RigidBody& body = *person.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetFreezeRotation(true);
    return body;
}

// Centred at half height so that its base is at the feet: a centre of 0.9 and a height of 1.8 span
// y = 0 to 1.8.
BoxCollider& Standing(SceneObject& person) {
    BoxCollider& box = *person.AddComponent<BoxCollider>();
    box.SetCenter({0, kH * 0.5f, 0});
    box.SetSize({0.5f, kH, 0.35f});
    return box;
}

// Lying on its back, head behind the feet, as the rig falls.
void Lying(BoxCollider& box) {
    // Reaches from the feet back to z = -1.8 and from the ground up to y = 0.3, so it shares the
    // person's origin with the standing box and the two can be swapped without moving the body.
    box.SetCenter({0, 0.15f, -kH * 0.5f});
    box.SetSize({0.5f, 0.3f, kH});
}

// Sits 4 cm beyond the muzzle: a 0.22 m gun ends at 0.11, so the flash is at z = 0.15 from the
// gun's middle.
ParticleSystem& Flash(Scene& s, SceneObject& weapon, float length) {
    SceneObject& f = Child(s, weapon, "Flash", {0, 0.02f, length * 0.5f + 0.04f}, weapon.layer());
    ParticleSystem& p = *f.AddComponent<ParticleSystem>();
    p.main.loop = false;
    p.main.playOnAwake = false;
    p.main.duration = 0.08f;
    p.main.startLifetime = 0.08f;
    p.main.startSpeed = 1.0f;
    p.main.startSize = 0.4f;
    p.main.startColor = Color(1, 0.85f, 0.4f, 1);
    // With no steady rate, the four particles at time 0 are the whole flash, and each play gives
    // one puff.
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 4}};
    p.shape.angle = 10;
    p.shape.radius = 0.01f;
    p.additive = true;
    return p;
}

// One gun in the right hand with its flash and the two hand targets.
SceneObject& Weapon(Scene& s, SceneObject& person, const char* name, float length, ParticleSystem*& flash,
                    Transform*& right, Transform*& left) {
    const int layer = person.layer();
    // The middle is moved ahead by 0.3 of the length, and the right-hand target below is moved
    // back by the same amount, so the grip stays at the aiming hand whatever the gun's length. For
    // the 0.75 m M4 the middle is at z = 0.825 and the grip at 0.825 - 0.225 = 0.6.
    SceneObject& w = Child(s, person, name, kAimHand + Vector3(-0.02f, 0, length * 0.3f), layer);
    w.SetTag("Weapon");
    w.AddComponent<MeshFilter>(BoxMesh(name, {0.06f, 0.1f, length}, Color::white()));
    w.AddComponent<MeshRenderer>(GunMetal())->castShadows = false;
    w.AddComponent<BoxCollider>()->SetSize({0.06f, 0.1f, length});
    // Off while the gun is carried; if enabled, it would join the person's rigid body and change
    // its shape.
    w.GetComponent<BoxCollider>()->SetEnabled(false);
    // The three results go back through the reference parameters, overwriting whatever the
    // caller's variables held.
    flash = &Flash(s, w, length);
    right = &Child(s, w, (std::string(name) + "Right").c_str(), {0, -0.05f, -length * 0.3f}, layer).transform();
    left = &Child(s, w, (std::string(name) + "Left").c_str(), {0, -0.05f, length * 0.2f}, layer).transform();
    return w;
}

// An armed person: the enemy character and its weapon on one object.
SceneObject& ArmedPerson(Scene& s, const char* name, const Clothes& clothes, int layer) {
    // Everything here is left switched on and standing; AddDriver and AddRider then turn parts off
    // for someone who is seated.
    SceneObject& p = s.CreateObject(name);
    p.SetLayer(layer);
    p.SetTag("Enemy");
    Body(p, 70);
    Standing(p);
    Figure(s, p, clothes);
    PersonAnimator(p);
    Child(s, p, "RotationCube", {0, 1.4f, 0}, layer);
    // The lying box goes on a child so that the person itself has a single BoxCollider. AddDriver
    // and AddRider rely on this when they fetch the box with GetComponent to switch off the
    // standing one.
    SceneObject& lying = Child(s, p, "Collider", {}, layer);
    Lying(*lying.AddComponent<BoxCollider>());
    lying.GetComponent<BoxCollider>()->SetEnabled(false);
    // Has no clip of its own, because the shot depends on the gun: the sounds are given to the
    // weapon below.
    Source(Child(s, p, "BulletAudio", {0, 1.4f, 0.4f}, layer), nullptr);
    Source(Child(s, p, "ReloadAudio", {0, 1.2f, 0.2f}, layer), ReloadClip());

    auto& script = *p.AddComponent<CharacterScript>();
    script.CharacterTotals = 100;
    auto& weapon = *p.AddComponent<CharacterWeapon>();
    // Reused for all three guns. Each Weapon call overwrites them, so they must be copied into the
    // weapon's fields before the next call.
    ParticleSystem* flash = nullptr;
    Transform *r = nullptr, *l = nullptr;
    weapon.Gun = &Weapon(s, p, "Gun", 0.22f, flash, r, l);
    weapon.GunFlash = flash;
    weapon.GunRight = r;
    weapon.GunLeft = l;
    weapon.M4 = &Weapon(s, p, "M4", 0.75f, flash, r, l);
    weapon.M4Flash = flash;
    weapon.M4Right = r;
    weapon.M4Left = l;
    weapon.AK = &Weapon(s, p, "AK", 0.7f, flash, r, l);
    weapon.AKFlash = flash;
    weapon.AKRight = r;
    weapon.AKLeft = l;
    weapon.GunSound = PistolClip();
    weapon.M4Sound = weapon.AKSound = RifleClip();
    using namespace layers;
    // Masks with one bit per layer. LeftVehicle, the layer of drivers and riders, is in the first
    // only; PlayerCharacter and DrivenVehicle are in the second only; Environment is in both.
    weapon.EnemyLayer = Bit(Environment) | Bit(StaticObstacle) | Bit(Cars) | Bit(AIVehicle) | Bit(LeftVehicle);
    weapon.BuildingLayer = Bit(PlayerCharacter) | Bit(DrivenVehicle) | Bit(Environment);
    return p;
}

const Clothes kPolice{{0.12f, 0.18f, 0.42f, 1}, {0.08f, 0.1f, 0.2f, 1}, {0.1f, 0.08f, 0.06f, 1}, 1.1f};
const Clothes kEnemy{{0.25f, 0.25f, 0.27f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.05f, 0.04f, 0.03f, 1}, 1.15f};
// Worn by both the gangster and the gang member, including the helicopter's pilot.
const Clothes kGangster{{0.55f, 0.08f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.05f, 0.04f, 0.03f, 1}, 1.1f};
const Clothes kDriver{{0.7f, 0.62f, 0.45f, 1}, {0.22f, 0.25f, 0.35f, 1}, {0.3f, 0.2f, 0.1f, 1}, 1.0f};

// Aiming is held in two places, SetAim on the character and IsAiming on the weapon. This and the
// next two builders that use ArmedPerson set both, so keep them in step.
SceneObject& BuildPolice(Scene& s) {
    SceneObject& p = ArmedPerson(s, kPolicePrefab, kPolice, layers::Enemy);
    auto* c = p.GetComponent<CharacterScript>();
    c->Police = true;
    c->SetAim = true;
    p.GetComponent<CharacterWeapon>()->IsAiming = true;
    return p;
}

SceneObject& BuildEnemy(Scene& s) {
    SceneObject& p = ArmedPerson(s, kEnemyPrefab, kEnemy, layers::Enemy);
    p.GetComponent<CharacterScript>()->SetAim = true;
    p.GetComponent<CharacterWeapon>()->IsAiming = true;
    return p;
}

// Its middle is 0.6 m above the head, at y = 2.4, so the 0.3 m box starts at 2.25 and stays clear
// of the figure.
SceneObject& Arrow(Scene& s, SceneObject& p) {
    SceneObject& arrow = Child(s, p, "Arrow", {0, kH + 0.6f, 0}, p.layer());
    static auto mat = std::make_shared<Material>("ArrowRed", Color(0.9f, 0.1f, 0.1f));
    arrow.AddComponent<MeshFilter>(BoxMesh("Arrow", {0.3f, 0.3f, 0.3f}, Color::white()));
    arrow.AddComponent<MeshRenderer>(mat)->castShadows = false;
    return arrow;
}

// The character and the weapon each have a Gangster flag, and both are set here.
SceneObject& BuildGangster(Scene& s) {
    SceneObject& p = ArmedPerson(s, kGangsterPrefab, kGangster, layers::Enemy);
    p.GetComponent<CharacterScript>()->Gangster = true;
    auto* w = p.GetComponent<CharacterWeapon>();
    w->Gangster = true;
    w->WeaponInt = 1;
    w->IsAiming = true;
    p.GetComponent<CharacterScript>()->SetAim = true;
    Arrow(s, p);
    return p;
}

// Does not go through ArmedPerson: this person has no CharacterScript or CharacterWeapon, and
// GangMemberScript holds the guns. There is no lying collider or audio source either.
SceneObject& BuildGangMember(Scene& s) {
    SceneObject& p = s.CreateObject(kGangMemberPrefab);
    p.SetLayer(layers::GangMember);
    p.SetTag("Enemy");
    // Kinematic, so gravity and collisions do not move it.
    Body(p, 70).SetIsKinematic(true);
    Standing(p);
    Figure(s, p, kGangster).walkParameter = "Forward";
    PersonAnimator(p);
    const char* guns[] = {"Gun1", "Gun2", "Gun3"};
    // The same three lengths as the Gun, M4 and AK of ArmedPerson, in that order.
    const float lengths[] = {0.22f, 0.75f, 0.7f};
    auto& m = *p.AddComponent<GangMemberScript>();
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* flash = nullptr;
        Transform *r = nullptr, *l = nullptr;
        SceneObject& g = Weapon(s, p, guns[i], lengths[i], flash, r, l);
        // Only the first gun shows at the start. The flash and hand targets remain as children of
        // each gun, though no pointers to them are kept here.
        g.SetActive(i == 0);
        (i == 0 ? m.Gun1 : i == 1 ? m.Gun2 : m.Gun3) = &g;
    }
    Arrow(s, p);
    return p;
}

// A small dark helicopter: body, tail boom, the two rotors, and its pilot (a gang member of the
// helicopter mission) in the seat.
SceneObject& BuildGangsterHelicopter(Scene& s) {
    SceneObject& h = s.CreateObject(kGangsterHelicopterPrefab);
    h.SetLayer(layers::Helicopter);
    RigidBody& body = *h.AddComponent<RigidBody>();
    body.SetMass(900);
    body.SetAngularDrag(2);
    body.SetDrag(1.5f);  // settles at its height rather than bobbing round it
    // With its centre raised by 1, the box spans y = 0 to 2, so the origin is at ground level. It
    // ends at z = -2.25, leaving the rotors and the rear of the boom without collision.
    h.AddComponent<BoxCollider>()->SetSize({2.2f, 2.0f, 4.5f});
    h.GetComponent<BoxCollider>()->SetCenter({0, 1.0f, 0});
    static auto paint = std::make_shared<Material>("GangsterHelicopter", Color(0.12f, 0.12f, 0.14f));
    static auto blade = std::make_shared<Material>("RotorBlade", Color(0.25f, 0.25f, 0.27f));
    SceneObject& cabin = Child(s, h, "Cabin", {0, 1.0f, 0.3f}, h.layer());
    cabin.AddComponent<MeshFilter>(BoxMesh("HeliCabin", {2.0f, 1.8f, 3.2f}, Color::white()));
    cabin.AddComponent<MeshRenderer>(paint);
    SceneObject& boom = Child(s, h, "Boom", {0, 1.3f, -2.8f}, h.layer());
    boom.AddComponent<MeshFilter>(BoxMesh("HeliBoom", {0.4f, 0.4f, 3.4f}, Color::white()));
    boom.AddComponent<MeshRenderer>(paint);
    // Each rotor is an object of its own with a centred mesh, so turning its transform spins it in
    // place. GangsterHelicopter gets both transforms below.
    SceneObject& rotor = Child(s, h, "Rotor", {0, 2.05f, 0.3f}, h.layer());
    rotor.AddComponent<MeshFilter>(BoxMesh("MainRotor", {0.3f, 0.05f, 8.0f}, Color::white()));
    rotor.AddComponent<MeshRenderer>(blade);
    SceneObject& tail = Child(s, h, "Rotor1", {0.25f, 1.4f, -4.4f}, h.layer());
    tail.AddComponent<MeshFilter>(BoxMesh("TailRotor", {0.05f, 1.4f, 0.2f}, Color::white()));
    tail.AddComponent<MeshRenderer>(blade);
    auto& heli = *h.AddComponent<GangsterHelicopter>();
    heli.Rotor = &rotor.transform();
    heli.Rotor1 = &tail.transform();
    heli.rigid = &body;
    // Lift enough to hold 900 kg at full rotor speed once below its height, a slow drift ahead.
    heli.ForceY = 700;
    heli.ForceZ = 40;
    heli.PosY = 20;
    // Needs the gang member prefab, which RegisterPeople registers before this one.
    SceneObject* pilot = Instantiate(kGangMemberPrefab, &h.transform(), &s);
    pilot->SetName("Gangster");
    // Its collider joins the helicopter's body, so that it rides along and shots still find it.
    s.DestroyImmediate(pilot->GetComponent<RigidBody>());
    pilot->GetComponent<GangMemberScript>()->Mission = GangMemberScript::kHelicopterMission;
    heli.Gangster = pilot;
    return h;
}

// Matched by index with PedestrianPrefabs: the first row dresses "Pedestrian1", the last
// "Pedestrian6".
const Clothes kPedestrians[] = {
    {{0.85f, 0.85f, 0.82f, 1}, {0.2f, 0.3f, 0.55f, 1}, {0.3f, 0.2f, 0.1f, 1}, 0.95f},
    {{0.8f, 0.35f, 0.15f, 1}, {0.3f, 0.28f, 0.25f, 1}, {0.08f, 0.06f, 0.05f, 1}, 1.0f},
    {{0.2f, 0.55f, 0.3f, 1}, {0.45f, 0.4f, 0.32f, 1}, {0.75f, 0.6f, 0.3f, 1}, 0.9f},
    {{0.6f, 0.2f, 0.5f, 1}, {0.15f, 0.15f, 0.18f, 1}, {0.12f, 0.08f, 0.05f, 1}, 0.85f},
    {{0.95f, 0.8f, 0.2f, 1}, {0.25f, 0.35f, 0.6f, 1}, {0.4f, 0.25f, 0.12f, 1}, 1.05f},
    {{0.3f, 0.6f, 0.8f, 1}, {0.55f, 0.5f, 0.45f, 1}, {0.55f, 0.55f, 0.55f, 1}, 1.2f},
};

SceneObject& BuildPedestrian(Scene& s, const std::string& name, const Clothes& c) {
    SceneObject& p = s.CreateObject(name);
    p.SetLayer(layers::Pedestrians);
    p.SetTag("Pedestrian");
    CharacterRig& rig = Figure(s, p, c);
    rig.clipWalk = 0.45f;  // an easy walk
    rig.stridesPerCycle = 1;
    Body(p, 60);
    Standing(p);
    // The standing box must be added first: the indices below count in order of adding, with 0
    // standing and 1 and 2 lying. In another order the upright collider would be switched off
    // instead.
    Lying(*p.AddComponent<BoxCollider>());
    Lying(*p.AddComponent<BoxCollider>());
    p.GetComponents<BoxCollider>()[1]->SetEnabled(false);
    p.GetComponents<BoxCollider>()[2]->SetEnabled(false);
    // One stride pair every 1.1 s at 1.3 m/s.
    auto& clips = *p.AddComponent<LegacyAnimation>();
    // At the pace given above, one loop covers 1.1 x 1.3 = 1.43 m. Changing the speed without the
    // clip length makes the feet slide.
    clips.AddClip("Animation", 1.1f, WrapMode::Loop);
    Animator& a = PersonAnimator(p);
    a.SetEnabled(false);  // poses only the fall
    auto& walker = *p.AddComponent<CharacterAnimation>();
    walker.MovingForce = CharacterAnimation::kWalkingSpeed;
    walker.AnimationSpeed = 1;
    walker.SetWaypoints = true;
    return p;
}

// A car that carries a driver: the car template with a person in the seat.
SceneObject& BuildTrafficCar(Scene& s) {
    // Starts from a complete car, so changes to the car template reach traffic too. The new name
    // replaces the one the instance came with.
    SceneObject* car = Instantiate(kCarPrefab, nullptr, &s);
    car->SetName(kTrafficCarPrefab);
    MakeTraffic(*car);  // its driver, switched on by the spawner
    AddDriver(s, *car, false);
    return *car;
}

// The side decides the phase: x = -0.35 bursts at 0 s and x = 0.35 at 0.25 s. A particle lives
// 0.25 s, so one light goes out as the other comes on, provided both systems are started together.
ParticleSystem& PoliceLight(Scene& s, SceneObject& car, const char* name, float x, Color color) {
    SceneObject& o = Child(s, car, name, {x, 1.55f, -0.1f}, car.layer());
    ParticleSystem& p = *o.AddComponent<ParticleSystem>();
    p.main.loop = true;
    p.main.playOnAwake = false;
    p.main.duration = 0.5f;
    p.main.startLifetime = 0.25f;
    p.main.startSpeed = 0.0f;
    p.main.startSize = 0.6f;
    p.main.startColor = color;
    p.emission.rateOverTime = 0;
    // The two lights blink in turn: one burst each per half second, a quarter apart.
    p.emission.bursts = {{x < 0 ? 0.0f : 0.25f, 1}};
    // With no shape and no start speed, the particle appears at the light's own position and stays
    // there.
    p.shape.enabled = false;
    p.additive = true;
    return p;
}

SceneObject& BuildPoliceCar(Scene& s) {
    SceneObject* car = Instantiate(kCarPrefab, nullptr, &s);
    car->SetName(kPoliceCarPrefab);
    PaintCar(*car, Color(0.92f, 0.92f, 0.95f));
    auto* body = car->GetComponent<CarScript>();
    body->Car5 = true;
    body->Light1 = &PoliceLight(s, *car, "Light1", -0.35f, Color(1, 0.1f, 0.1f, 1));
    body->Light2 = &PoliceLight(s, *car, "Light2", 0.35f, Color(0.15f, 0.3f, 1, 1));
    // The light bar on the roof.
    static auto bar = std::make_shared<Material>("LightBar", Color(0.15f, 0.15f, 0.2f));
    // The bar is 0.1 m high around y = 1.5, so its top is at 1.55, where the lights are; their x
    // of 0.35 either way falls within its half width of 0.5.
    SceneObject& lights = Child(s, *car, "LightBar", {0, 1.5f, -0.1f}, car->layer());
    lights.AddComponent<MeshFilter>(BoxMesh("LightBar", {1.0f, 0.1f, 0.25f}, Color::white()));
    lights.AddComponent<MeshRenderer>(bar);
    MakeTraffic(*car);  // its driver, switched on by the spawner
    auto& chase = *car->AddComponent<PoliceCarScript>();
    using namespace layers;
    chase.RoadsLayer = Bit(Environment) | Bit(Cars) | Bit(AIVehicle) | Bit(StaticObstacle);
    // Off when built, so a freshly placed police car does not chase until something enables this.
    chase.SetEnabled(false);
    AddDriver(s, *car, true);
    return *car;
}

}  // namespace

// The list lives as long as the program, so the reference may be kept. Its length decides how many
// pedestrians RegisterPeople registers.
const std::vector<std::string>& PedestrianPrefabs() {
    static const std::vector<std::string> names = {"Pedestrian1", "Pedestrian2", "Pedestrian3",
                                                   "Pedestrian4", "Pedestrian5", "Pedestrian6"};
    return names;
}

// Takes a full fighter and switches off what would act while seated: physics, the standing
// collider, the character and the weapon. Whatever lets the driver out has to turn these back on
// and restore the tag.
SceneObject& AddDriver(Scene& s, SceneObject& car, bool police) {
    SceneObject& d = ArmedPerson(s, police ? "PoliceDriver" : "Driver", police ? kPolice : kDriver, layers::LeftVehicle);
    d.SetTag("Untagged");  // not one of the police until it is out
    // With false, the local pose is kept and not the world one, so the driver ends up at the car's
    // origin wherever the car stands.
    d.transform().SetParent(&car.transform(), false);
    d.GetComponent<RigidBody>()->SetIsKinematic(true);
    d.GetComponent<BoxCollider>()->SetEnabled(false);
    // Without this, the sideways travel in the controller's "ExitCar" state would not move the
    // driver out of the car.
    d.GetComponent<Animator>()->applyRootMotion = true;
    d.GetComponent<CharacterScript>()->SetEnabled(false);
    d.GetComponent<CharacterScript>()->NPC = true;
    d.GetComponent<CharacterWeapon>()->SetEnabled(false);
    d.AddComponent<NPCAnimator>();
    d.SetActive(false);
    // Placed on the car and not on the driver, because the driver is inactive and its own
    // components do not run.
    auto& npc = *car.AddComponent<NPCScript>();
    npc.NPC = &d;
    npc.PoliceNPC = police;
    npc.SetEnabled(false);
    return d;
}

// Unlike the driver, the rider stays active and visible, so its guns must be hidden one by one and
// its pose held by NPCAnimator.
SceneObject& AddRider(Scene& s, SceneObject& bike) {
    static const Clothes kRider{{0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.22f, 0.3f, 1}, {0.2f, 0.14f, 0.08f, 1}, 1.0f};
    SceneObject& r = ArmedPerson(s, "Rider", kRider, layers::LeftVehicle);
    r.SetTag("Untagged");
    Transform& bt = bike.transform();
    r.transform().SetParent(&bt, false);
    // A bike without this place leaves the rider at the bike's origin.
    if (Transform* seat = bt.Find("TargetPos")) r.transform().SetLocalPosition(seat->localPosition());
    r.GetComponent<RigidBody>()->SetIsKinematic(true);
    // A separate switch from kinematic: making the body dynamic again without restoring gravity
    // would leave it floating.
    r.GetComponent<RigidBody>()->SetUseGravity(false);
    r.GetComponent<BoxCollider>()->SetEnabled(false);
    Animator& a = *r.GetComponent<Animator>();
    a.applyRootMotion = false;  // moved with the bike, then by its step off
    auto& c = *r.GetComponent<CharacterScript>();
    c.NPC = true;
    c.SetEnabled(false);
    auto& weapon = *r.GetComponent<CharacterWeapon>();
    weapon.SetEnabled(false);
    // Both hands on the bars: the guns come out once it fights on foot (CharacterWeapon).
    for (SceneObject* g : {weapon.Gun.get(), weapon.M4.get(), weapon.AK.get()})
        if (g) g->SetActive(false);
    // What it lands on when a crash throws it.
    SceneObject& ball = Child(s, r, "RiderBall", {0, 0.4f, 0}, r.layer());
    // Centred 0.4 m up with a radius of 0.35, so its lowest point is 5 cm above the rider's
    // origin. It is off while riding.
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->SetRadius(0.35f);
    sphere->SetEnabled(false);
    auto& hands = *r.AddComponent<NPCAnimator>();
    hands.Motor = true;
    // These names must match the entry places in the motorbike template; renaming one there means
    // changing it here.
    hands.MotorR = bt.Find("EnterR");
    hands.MotorL = bt.Find("EnterL");
    hands.ExitPos = bt.Find("EnterPos2");  // off on the left
    auto& npc = *bike.AddComponent<NPCScript>();
    npc.Motor = true;
    npc.NPC = &r;
    npc.SetEnabled(false);
    return r;
}

void RegisterPeople() {
    // One name stands for the whole set: "Police" is the first registered below, so finding it
    // means this has already run. Registering that name elsewhere would skip all the rest.
    if (Prefab::Exists(kPolicePrefab)) return;
    // The traffic and police cars are made from the car prefab, so it has to exist before either
    // is placed.
    RegisterCar();
    Prefab::Register(kPolicePrefab, BuildPolice);
    Prefab::Register(kEnemyPrefab, BuildEnemy);
    Prefab::Register(kGangsterPrefab, BuildGangster);
    Prefab::Register(kGangMemberPrefab, BuildGangMember);
    for (size_t i = 0; i < PedestrianPrefabs().size(); ++i) {
        const std::string name = PedestrianPrefabs()[i];
        // Six names and six outfits pair up one to one; the remainder only matters if names are
        // added, when a seventh would wear the first outfit again.
        const Clothes c = kPedestrians[i % std::size(kPedestrians)];
        // Name and clothes are captured by value because the builder runs after this loop's locals
        // are gone.
        Prefab::Register(name, [name, c](Scene& s) -> SceneObject& { return BuildPedestrian(s, name, c); });
    }
    Prefab::Register(kGangsterHelicopterPrefab, BuildGangsterHelicopter);
    Prefab::Register(kTrafficCarPrefab, BuildTrafficCar);
    Prefab::Register(kPoliceCarPrefab, BuildPoliceCar);
}

}  // namespace content::templates
