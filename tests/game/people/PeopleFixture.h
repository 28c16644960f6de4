/*
 * Builds the small street scene that the people tests share and gives access to its main objects.
 * Set-up resets process-wide state and registers layers and prefabs; a test then calls Start to
 * load the scene, and only after that may it use the accessors, which look objects up by name.
 * Tests place people with the spawning helpers and step time with the inherited frame functions.
 */
#pragma once

#include <string>

#include "combat/CharacterWeapon.h"
#include "content/GameLayers.h"
#include "content/templates/People.h"
#include "core/GUIControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/math/Random.h"
#include "support/SceneFixture.h"
#include "world/CarSpawnScript.h"
#include "world/CharacterScript.h"
#include "world/SpawnPolice.h"

// A flat street (layer "Road" at y = 4), the hub "GUI" (its own start-up off: only its methods
// are used), a camera at (0, 6, -10) looking along +z, the player standing at the origin, the
// police spawner with a ring of `ringPoints` points 9 m round the player, and the siren.
class PeopleFixture : public testing_support::SceneFixture {
protected:
    // Height of the walking surface: the street box is 1 m thick and centred half a metre lower,
    // so its top lies exactly here.
    static constexpr float kGroundY = 4;

    // Statics outlive a scene, so values left by an earlier test are overwritten here before a new
    // scene can read them.
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        platform::PreferenceStore::Instance().OpenInMemory();
        GUIControls::ResetStatics();
        GUIControls::TimeScale = 1;
        CharacterWeapon::PlayerSwimming = false;
        CharacterWeapon::FireDistMultiplier = 1;
        CarSpawnScript::TotalCars = 0;
        CarSpawnScript::CanSpawnPoliceCar = false;
        // Layers and prefabs must be registered before Start and Spawn, which refer to them.
        content::RegisterGameLayers();
        content::templates::RegisterPeople();
        // A fixed seed makes the random choices repeat from run to run.
        platform::Random::InitState(7);
    }
    void TearDown() override {
        // The scene goes first, so that anything its objects write to the statics while being
        // destroyed is wiped by the reset.
        SceneFixture::TearDown();
        GUIControls::ResetStatics();
        platform::Log::SetPrintEnabled(true);
    }

    // Loads the street and runs one frame, so components have started when it returns. Tests call
    // it once, before touching hub(), police(), player() or camera().
    void Start(int ringPoints = 8) {
        Load([ringPoints](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            using namespace content::layers;
            platform::SceneObject& gui = s.CreateObject("GUI");
            gui.AddComponent<GUIControls>()->SetEnabled(false);
            platform::SceneObject& ground = s.CreateObject("Street");
            ground.SetLayer(Road);
            ground.transform().SetPosition({0, kGroundY - 0.5f, 0});
            ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
            platform::SceneObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<platform::Camera>();
            cam.transform().SetPosition({0, kGroundY + 2, -10});
            platform::SceneObject& player = s.CreateObject("Player");
            player.SetLayer(PlayerCharacter);
            player.SetTag("Player");
            player.transform().SetPosition({0, kGroundY, 0});
            auto* body = player.AddComponent<platform::RigidBody>();
            // Kinematic, so the player stays where a test puts it and is not moved by gravity or
            // collisions.
            body->SetIsKinematic(true);
            auto* capsule = player.AddComponent<platform::CapsuleCollider>();
            capsule->SetHeight(1.8f);
            capsule->SetRadius(0.3f);
            // Centred at half its height, so the capsule's foot is at the object's origin, on the
            // street.
            capsule->SetCenter({0, 0.9f, 0});
            platform::SceneObject& police = s.CreateObject("SpawnPolice");
            platform::SceneObject& ring = s.CreateObject("PoliceSpawnRing", &police.transform());
            ring.transform().SetPosition({0, kGroundY, 0});
            for (int i = 0; i < ringPoints; ++i) {
                // Point 0 lies straight ahead on +z. With 8 points, i = 2 gives a quarter turn and
                // the position (9, 0, 0). ringPoints must be above 0 for the ring to have a point.
                float a = i * 6.2831853f / static_cast<float>(ringPoints);
                platform::SceneObject& p = s.CreateObject("SpawnPoint" + std::to_string(i), &ring.transform());
                p.transform().SetLocalPosition({9 * std::sin(a), 0, 9 * std::cos(a)});
                p.AddComponent<platform::AudioSource>();
            }
            auto* sp = police.AddComponent<SpawnPolice>();
            sp->WaypointsTransform = &ring.transform();
            // A mask of layers, one bit each: officers may be placed on road or terrain.
            sp->GroundLayers = Bit(Road) | Bit(Terrain);
            platform::SceneObject& siren = s.CreateObject("PoliceSound");
            siren.AddComponent<platform::AudioSource>()->SetClip(platform::AudioSynth::Tone(440, 2));
        });
        // Health enough that the officers' shots never end the game in a test.
        hub().PlayerTotals = 100000;
        hub().PlayerLevel = 1;  // as after the start-up: a kill's experience levels nobody up
        // Lets the start-up code run; the spawner's Waypoints list, for example, is filled once
        // this frame is over.
        Frames(1);
    }

    GUIControls& hub() { return *scene().Find("GUI")->GetComponent<GUIControls>(); }
    SpawnPolice& police() { return *scene().Find("SpawnPolice")->GetComponent<SpawnPolice>(); }
    platform::Transform& player() { return scene().Find("Player")->transform(); }
    platform::Transform& camera() { return scene().Find("Main Camera")->transform(); }

    // `yaw` is in degrees about the vertical axis. The object is switched on at once, but its
    // components still need frames to start.
    platform::SceneObject& Spawn(const std::string& prefab, platform::Vector3 at, float yaw = 0) {
        platform::SceneObject* o = platform::Instantiate(prefab, at, platform::Quaternion::Euler(0, yaw, 0));
        // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
        // returns a reference.
        EXPECT_NE(o, nullptr) << prefab;
        o->SetActive(true);
        return *o;
    }
    // An officer counted by the spawner, as its placement does.
    platform::SceneObject& Officer(platform::Vector3 at) {
        // Officers lower this count when they die or are removed, so a directly spawned one must
        // be added first to keep it balanced.
        police().TotalEnemies += 1;
        return Spawn(content::templates::kPolicePrefab, at);
    }
    // Compares addresses with the scene's root objects and reads `o` only after a match, so a
    // pointer to a destroyed object is not dereferenced. An object with a parent is not found and
    // counts as gone.
    bool Alive(const platform::SceneObject* o) const {
        for (platform::SceneObject* r : platform::SceneManager::GetActiveScene()->rootObjects())
            if (r == o) return !o->destroyPending();
        return false;
    }
};
