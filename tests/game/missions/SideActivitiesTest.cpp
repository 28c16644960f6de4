/*
 * Builds small scenes in code, runs them frame by frame or calls a script's handlers directly, and
 * checks the coins, texts, flags and positions that result. Stunt scenes are built first, then
 * given a moving vehicle, and each frame is followed by the hub's stunt step, which pays the
 * bonus. Range scenes enter the range, wait out the two-second stand, then add score to pass
 * levels or let the clock run down. Coins, score, level and mission progress are static, so cases
 * that share a test reset them or count on the game to restore them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/SideActivities.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "core/GUIControls.h"
#include "missions/CompleteMissions.h"
#include "missions/EnterTextScript.h"
#include "missions/GarageScript.h"
#include "missions/GunStoreScript.h"
#include "missions/StuntScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

// The side activities on small scenes: stunt volumes crossed by real bodies and paid by the
// hub's display step; the target range's levels, clock and game over; the garage entrance.

namespace {

using platform::SceneObject;
using platform::Vector3;

// A hub (off: its stunt step is driven by the test), its stunt text, and stunt volumes on a line.
class StuntTest : public testing_support::GameSceneFixture {
protected:
    // Builds the hub, its hidden stunt text and one trigger box per name and z. The name carries
    // the bonus: a volume called "+200" is expected to pay 200. An empty list gives a scene with
    // just the hub and text, for tests that add their own volumes.
    void Build(const std::vector<std::pair<std::string, float>>& volumes) {
        Load([volumes](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            SceneObject& gui = s.CreateObject("GUI");
            auto* hub = gui.AddComponent<GUIControls>();
            // With the hub's own update off, the stunt step runs just when Run calls it, so a
            // bonus is not stepped twice in a frame.
            hub->SetEnabled(false);
            hub->PlayerLevel = 1;
            auto* text = s.CreateObject("StuntsText").AddComponent<platform::Text>();
            // The text starts hidden, so finding it enabled later proves that the stunt step
            // showed it.
            text->SetEnabled(false);
            hub->StuntsText = text;
            for (const auto& [name, z] : volumes) {
                SceneObject& v = s.CreateObject(name);
                v.transform().SetPosition({0, 1, z});
                auto* box = v.AddComponent<platform::BoxCollider>();
                box->SetIsTrigger(true);
                box->SetSize({4, 2, 1});
                v.AddComponent<StuntScript>();
            }
        });
        Frames(1);
    }
    // Looks the hub up by name on every call and dereferences it unchecked, so Build must have run
    // first. No pointer is kept that a later rebuild of the scene could leave dangling.
    GUIControls& hub() { return *scene().Find("GUI")->GetComponent<GUIControls>(); }
    // A vehicle body tagged `tag` whose box (a child, untagged) slides along +z at 4 m/s.
    SceneObject& Vehicle(const std::string& tag, bool enterText) {
        SceneObject& car = scene().CreateObject("Car");
        car.SetTag(tag);
        car.transform().SetPosition({0, 1, -1});
        SceneObject& part = scene().CreateObject("CarCollider", &car.transform());
        // The box is 4 m long and centred on the body at z = -1, so its nose starts at z = 1. A
        // volume at z = 2 is 1 m deep and begins at 1.5, so at 4 m/s it is reached after 0.5 / 4 =
        // 0.125 s.
        part.AddComponent<platform::BoxCollider>()->SetSize({1.8f, 1, 4});
        auto* body = car.AddComponent<platform::RigidBody>();
        // Without gravity the body keeps its height of 1 m, level with the volumes, though the
        // scene has no ground.
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, 4});
        car.AddComponent<EnterTextScript>()->SetEnabled(enterText);
        return car;
    }
    // Frames of the game with the hub's stunt step.
    void Run(float seconds) {
        // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame,
        // so 0.6 s gives 36 frames even if the float product lands just under 36.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            Frames(1);
            // The step follows the frame, so a volume entered during the frame's physics is seen
            // by the step in the same pass.
            hub().StuntRewardStep();
        }
    }
};

// A vehicle's tag decides whether it is paid, except for "Motor", where the enabled
// EnterTextScript makes the difference: 200 with it on, nothing with it off.
TEST_F(StuntTest, PlayersVehiclesPayTheVolumesBonusOthersNothing) {
    struct Case {
        const char* tag;
        bool enterText;  // the player drives or rides it
        int paid;
    } cases[] = {
        {"PlayerCar", false, 200}, {"MissionCar", false, 200}, {"Player", false, 200},
        {"AICars", false, 0},      {"Motor", true, 200},       {"Motor", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.enterText ? " driven" : ""));
        // The coins and the display flag are static and outlive the scene. Without the reset the
        // second case would end at 400 instead of 200.
        Statics::ResetAll();
        Build({{"+200", 2}});
        Vehicle(c.tag, c.enterText);
        Run(1.0f);
        EXPECT_EQ(GUIControls::TotalCoins, c.paid);
        EXPECT_EQ(hub().TotalXP, c.paid ? 10 : 0);
        EXPECT_EQ(GUIControls::ShowStuntsText, c.paid != 0);
        if (c.paid) {
            EXPECT_EQ(hub().StuntsText->text, "+$200\n+10 XP");
            EXPECT_TRUE(hub().StuntsText->enabled());
        }
    }
}

TEST_F(StuntTest, ABonusWithinTheTwoSecondsIsNotPaidTheNextOneIs) {
    // Entered at about 0.5 s, 1.5 s (still on show) and 3.25 s (after the 2 s display).
    Build({{"+200", 2}, {"+300", 6}, {"+100", 13}});
    Vehicle("PlayerCar", true);  // the volume reaches both the body and its EnterTextScript
    Run(1.0f);
    // 200 and not 400: one crossing pays once, although the volume reaches two parts of the same
    // vehicle.
    EXPECT_EQ(GUIControls::TotalCoins, 200);
    Run(1.0f);
    EXPECT_EQ(GUIControls::TotalCoins, 200) << "+300 came within the two seconds";
    EXPECT_EQ(GUIControls::StuntReward, 200) << "and changed nothing on show";
    EXPECT_EQ(hub().StuntsText->text, "+$200\n+10 XP");
    EXPECT_EQ(hub().TotalXP, 10);
    Run(0.6f);  // 2.6 s: the display is over
    EXPECT_FALSE(GUIControls::ShowStuntsText);
    EXPECT_FALSE(hub().StuntsText->enabled());
    // The timer is back at its full 2 s, ready for the next bonus, rather than left at zero or
    // below.
    EXPECT_FLOAT_EQ(hub().StuntTextTimer, 2);
    Run(1.0f);
    // 200 + 100. The +300 is lost for good and not paid late once the display ends.
    EXPECT_EQ(GUIControls::TotalCoins, 300);
    EXPECT_EQ(hub().StuntsText->text, "+$100\n+10 XP");
    EXPECT_EQ(hub().TotalXP, 20);
}

// Calls the trigger handler directly, so no frame runs and the result depends on three things
// alone: a mission is running, its kind is 5, and the script is enabled. The last three cases
// break one condition each.
TEST_F(StuntTest, TheStuntVolumeCompletesOnlyARunningStuntMission) {
    Build({});
    SceneObject& marker = scene().CreateObject("Pointred");
    auto& story = *marker.AddComponent<CompleteMissions>();
    // Two missions of kind 5, so completing the first moves the index to 1 and still leaves a
    // mission in the list.
    story.MissionInts = {5, 5};
    story.TotalMissions = 2;
    story.SetEnabled(false);
    SceneObject& volume = scene().CreateObject("Stunt");
    auto* box = volume.AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    SceneObject& car = Vehicle("PlayerCar", true);
    auto& text = *car.GetComponent<EnterTextScript>();
    struct Case {
        bool running;
        int kind;
        bool enabled;
        int completed;
    } cases[] = {{true, 5, true, 1}, {true, 4, true, 0}, {false, 5, true, 0}, {true, 5, false, 0}};
    for (const Case& c : cases) {
        // Completing a mission advances the index and clears the running flag. Both are static, so
        // every case sets them again before the call.
        CompleteMissions::CurrentMission = 0;
        CompleteMissions::MissionsCompleting = c.running;
        CompleteMissions::CurrentMissionInt = static_cast<float>(c.kind);
        text.SetEnabled(c.enabled);
        text.OnTriggerEnter(*box);
        EXPECT_EQ(CompleteMissions::CurrentMission, c.completed) << c.running << c.kind << c.enabled;
        // The running flag falls with a completion and is otherwise left as it was, so a mission
        // of another kind goes on after the volume is touched.
        EXPECT_EQ(CompleteMissions::MissionsCompleting, c.running && !c.completed);
    }
}

TEST_F(StuntTest, ADrivenVehicleShowsTheScenesHintForOneAndAHalfSeconds) {
    for (bool driven : {true, false}) {
        SCOPED_TRACE(driven ? "driven" : "parked");
        Statics::ResetAll();
        Build({});
        auto* hint = scene().CreateObject("EnterText").AddComponent<platform::Text>();
        hint->SetEnabled(false);
        SceneObject& volume = scene().CreateObject("EnterTextHint");
        volume.SetTag("ShowEnterText");
        volume.transform().SetPosition({0, 1, 2});
        auto* box = volume.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4, 2, 1});
        Vehicle("PlayerCar", driven);  // its nose in the volume at about 0.13 s
        // The hint comes on at about 0.13 s and lasts 1.5 s, so it should go at about 1.63 s. The
        // three checks fall at 0.3 s, 1.3 s and 1.8 s, on either side of that moment.
        Run(0.3f);
        EXPECT_EQ(hint->enabled(), driven);
        Run(1.0f);
        EXPECT_EQ(hint->enabled(), driven) << "still within the 1.5 s";
        Run(0.5f);
        EXPECT_FALSE(hint->enabled());
        EXPECT_EQ(GUIControls::TotalCoins, 0) << "a hint pays nothing";
    }
}

TEST_F(StuntTest, TheHintGoesWhenTheDriverGetsOut) {
    Build({});
    auto* hint = scene().CreateObject("EnterText").AddComponent<platform::Text>();
    hint->SetEnabled(false);
    SceneObject& volume = scene().CreateObject("EnterTextHint");
    volume.SetTag("ShowEnterText");
    auto* box = volume.AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    auto& text = *Vehicle("PlayerCar", true).GetComponent<EnterTextScript>();
    // Called by hand to show the hint at once, without waiting for the car to reach the volume.
    text.OnTriggerEnter(*box);
    ASSERT_TRUE(hint->enabled());
    text.SetEnabled(false);  // leaving a car switches its EnterTextScript off, and its clock with it
    Run(2.0f);
    EXPECT_FALSE(hint->enabled());
    EXPECT_FALSE(text.StartEnterText);
    // Switching the script off must also put its clock back to the full time, or the next hint
    // would be cut short by what this one had used.
    EXPECT_FLOAT_EQ(text.EnterTextTimer, EnterTextScript::kHintTime);
}

// The side activities built from a city's places: the range's stands turned to the marker, a
// driver's hint volume round every place taken on foot.
class SideContentTest : public testing_support::GameSceneFixture {};

// Lays out a store from z = -44 to 4 with its marker, stands and door, and four places on foot far
// from it, then checks what the two builders make of them.
TEST_F(SideContentTest, RangeStandsFaceTheMarkerHintVolumesCoverTheOnFootPlacesPostsBarTheDoorToCars) {
    auto layout = std::make_shared<content::city::CityLayout>();
    auto add = [&](const std::string& name, Vector3 p, Vector3 size = {}, float yaw = 0) {
        content::city::Anchor a;
        a.name = name;
        a.group = "Test";
        a.position = p;
        a.size = size;
        a.yaw = yaw;
        layout->anchors.push_back(a);
    };
    const Vector3 marker(370, 4, -8);
    add("GunStoreEnter", {370, 4, -47}, {5, 3, 2});
    add("TargetEnter", marker, {2, 3, 2});
    // All three stands are given a yaw of 180, which is right for the middle one alone. From the
    // stand at x = 358 the marker lies 12 across and 9 back, so an unturned board would score a
    // dot product of 9 / 15 = 0.6 and fail the check below.
    for (int i = 0; i < 3; ++i) add("Target" + std::to_string(i + 1), {358.0f + 12 * i, 4, 1}, {}, 180);
    const char* onFoot[] = {"House 1", "House 5", "RifleMissionsPointred", "RaceMissionsPointred"};
    // The places stand at x = -100, -50, 0 and 50. The third, "RifleMissionsPointred", is at x =
    // 0, which is where the scene's own marker of that name is put.
    for (int i = 0; i < 4; ++i) add(onFoot[i], {-100.0f + 50 * i, 1, 192}, {3, 3, 3});
    content::city::Building store;
    store.min = {340, 4, -44};
    store.max = {400, 12, 4};
    store.hollow = true;
    store.doorWidth = 5;
    store.name = "GunStore";
    layout->buildings.push_back(store);
    content::CityInfo city;
    city.layout = layout;
    Load([&city](platform::Scene& s) {
        platform::Scene::BuildScope build(s);
        auto& hub = *s.CreateObject("GUI").AddComponent<GUIControls>();
        hub.SetEnabled(false);
        // A marker of its own, squashed like the rifle missions' column.
        SceneObject& rifle = s.CreateObject("RifleMissionsPointred");
        rifle.transform().SetPosition({0, 1, 192});
        rifle.transform().SetLocalScale({3, 1.5f, 3});
        content::BuildSideActivities(s, hub, city, s.CreateObject("Player"));
        content::BuildDriverHints(s, hub, city);
    });
    platform::Scene& scene = this->scene();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject* stand = scene.Find("TargetStand" + std::to_string(i));
        ASSERT_NE(stand, nullptr);
        Vector3 to = marker - stand->transform().position();
        // Height is dropped because a stand turns about the vertical. The limit of 0.999 on the
        // dot product allows an error of about 2.5 degrees.
        to.y = 0;
        EXPECT_GT(Vector3::Dot(stand->transform().forward(), to.normalized()), 0.999f) << "the board faces the shooter";
    }
    std::vector<Vector3> places = {{370, 4, -47}};
    for (int i = 0; i < 4; ++i) places.push_back({-100.0f + 50 * i, 1, 192});
    // Brings the colliders up to date with the transforms before their bounds are read.
    platform::Physics::SyncTransforms();
    std::vector<SceneObject*> hints;
    for (auto* box : scene.FindObjectsOfType<platform::BoxCollider>(true))
        if (box->gameObject().name() == "EnterTextHint") hints.push_back(&box->gameObject());
    // Five places: the store's entrance and the four on foot. The firing line's marker,
    // "TargetEnter", is inside the store and gets no hint volume.
    ASSERT_EQ(hints.size(), places.size());
    for (const Vector3& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        int covering = 0;
        for (SceneObject* h : hints) {
            auto* box = h->GetComponent<platform::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
            EXPECT_TRUE(h->CompareTag("ShowEnterText"));
            if (box->bounds().Contains(p + Vector3(0, 1, 0))) ++covering;
        }
        // Exactly one: zero would leave a driver without the hint, and two would mean that volumes
        // are doubled or overlap. The point tested is 1 m above the place, so the squashed marker
        // must not flatten its hint.
        EXPECT_EQ(covering, 1);
    }
    // The marker hidden (a story mission runs, say): its hint goes with it.
    scene.Find("RifleMissionsPointred")->SetActive(false);
    int live = 0;
    for (SceneObject* h : hints) live += h->activeInHierarchy() ? 1 : 0;
    // One fewer, four of the five: the other hints must not depend on the rifle marker being
    // shown.
    EXPECT_EQ(live, static_cast<int>(places.size()) - 1);
    // Across the store's door (x 367.5 to 372.5), between its volume and the wall: every gap
    // passes a person (0.56 m) and none a car (1.8 m).
    SceneObject* posts = scene.Find("DoorPosts");
    ASSERT_NE(posts, nullptr);
    // Collects the door's two sides and both sides of every post. Once sorted, edges 0 and 1 bound
    // the first gap, 1 and 2 the first post, 2 and 3 the next gap, which is why the loop below
    // steps by two. The pairing holds as long as the posts stand inside the doorway and do not
    // overlap.
    std::vector<float> edges = {367.5f};
    for (int i = 0; i < posts->transform().childCount(); ++i) {
        // Every child of "DoorPosts" must carry a box collider of its own, since the result is
        // used unchecked.
        const platform::Bounds b = posts->transform().GetChild(i)->gameObject().GetComponent<platform::BoxCollider>()->bounds();
        // The entrance volume is centred at z = -47 and 2 m deep, so it ends at -46, and the wall
        // starts at -44. The posts must fit between the two, so that a person touches the volume
        // before reaching them.
        EXPECT_GT(b.min().z, -46.0f) << "the door's volume comes first";
        EXPECT_LT(b.max().z, -44.0f);
        edges.push_back(b.min().x);
        edges.push_back(b.max().x);
    }
    edges.push_back(372.5f);
    std::sort(edges.begin(), edges.end());
    // Four edges mean at least one post. With none, the loop would see a single 5 m gap.
    ASSERT_GE(edges.size(), 4u);
    for (size_t i = 0; i + 1 < edges.size(); i += 2) {
        EXPECT_GT(edges[i + 1] - edges[i], 0.56f);
        EXPECT_LT(edges[i + 1] - edges[i], 1.8f);
    }
}

// The range: the player on the firing line's marker, three targets in their stands, the lane's
// box, the texts, a hub (off) for the coins.
class RangeTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Opened in memory before the scene loads, so the best level the range saves does not end
        // up in real stored settings.
        platform::PreferenceStore::Instance().OpenInMemory();
        Load([](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            s.CreateObject("GUI").AddComponent<GUIControls>()->SetEnabled(false);
            SceneObject& player = s.CreateObject("Player");
            player.transform().SetPosition({0, 0, 0});
            SceneObject& marker = s.CreateObject("TargetEnter");
            marker.AddComponent<platform::MeshRenderer>();
            marker.AddComponent<platform::CapsuleCollider>()->SetIsTrigger(true);
            SceneObject& lane = s.CreateObject("GunStoreCube");
            lane.transform().SetPosition({0, 0, 10});
            auto& range = *s.CreateObject("GunStore").AddComponent<GunStoreScript>();
            range.Player = &player;
            range.TargetEnter = &marker;
            range.Collider = lane.AddComponent<platform::BoxCollider>();
            // Pointers to the script's three fields, so the loop can fill them by index.
            platform::Ref<SceneObject>* targets[] = {&range.Target1, &range.Target2, &range.Target3};
            for (int i = 0; i < 3; ++i) {
                SceneObject& stand = s.CreateObject("TargetStand" + std::to_string(i + 1));
                stand.transform().SetPosition({-12.0f + 12.0f * i, 0, 20});
                // The target hangs under its stand. The slide is measured in the target's local x,
                // while showing and hiding is done on the stand.
                SceneObject& t = s.CreateObject("Target" + std::to_string(i + 1), &stand.transform());
                t.transform().SetLocalPosition({0, 1.5f, 0});
                *targets[i] = &t;
            }
            auto text = [&](const char* name) {
                auto* t = s.CreateObject(name).AddComponent<platform::Text>();
                t->SetEnabled(false);
                return t;
            };
            range.TimeText = text("RangeTimeText");
            range.ScoreText = text("RangeScoreText");
            range.LevelText = text("RangeLevelText");
        });
        // One frame lets the scripts start, so the tests find level 1 and its stand already set
        // up.
        Frames(1);
    }
    GunStoreScript& range() { return *scene().Find("GunStore")->GetComponent<GunStoreScript>(); }
    SceneObject& target(int i) {
        // Takes 1 to 3, as the levels' target numbers do, and not an index from zero.
        const platform::Ref<SceneObject>* t[] = {&range().Target1, &range().Target2, &range().Target3};
        return **t[i - 1];
    }
    bool standShown(int i) { return target(i).transform().parent()->gameObject().activeSelf(); }
    // What the player's marker does (CarEnterExit): the range on, the lane open.
    void EnterRange() {
        range().Collider->SetEnabled(false);
        GunStoreScript::TargetEntered = GunStoreScript::ShowText = true;
        Frames(2);
    }
    // Five hits on the centre in the running level, then the frame that counts them.
    void PassLevel() {
        // Score counts towards a level once the targets move, so callers wait out the two-second
        // stand first. A failed assertion here leaves just this helper, and the calling test goes
        // on.
        ASSERT_TRUE(GunStoreScript::MoveTargets);
        GunStoreScript::Score += 500;
        Frames(2);
    }
};

TEST_F(RangeTest, TheFirstLevelStandsTwoSecondsThenTheTargetSlidesToFourAndBack) {
    EXPECT_EQ(GunStoreScript::Level, 1);
    EXPECT_TRUE(standShown(1));
    EXPECT_FALSE(standShown(2));
    EXPECT_FALSE(standShown(3));
    EnterRange();
    EXPECT_TRUE(range().LevelText->enabled());
    EXPECT_EQ(range().LevelText->text, "Level 1\nScore 500 points");
    EXPECT_EQ(range().TimeText->text, "Time: 20.0s");
    EXPECT_EQ(range().ScoreText->text, "Score: 0");
    Seconds(1.9f);
    EXPECT_FALSE(GunStoreScript::MoveTargets);
    Seconds(0.2f);
    ASSERT_TRUE(GunStoreScript::MoveTargets);
    EXPECT_FALSE(range().LevelText->enabled());
    // Out towards -x first at 1 m/s, turning at -4 and at +4; the clock runs meanwhile.
    Seconds(3);
    // About 0.1 s of sliding has passed already, so 3 s more gives roughly -3.1. At 6.1 s it has
    // turned at -4 and come back to -1.9, at 11.1 s it is at 3.1 on the way out, and at 13.1 s it
    // has turned at +4 and is at 2.9.
    EXPECT_NEAR(target(1).transform().localPosition().x, -3, 0.1f);
    EXPECT_FLOAT_EQ(target(1).transform().localPosition().y, 1.5f);
    Seconds(3);
    EXPECT_NEAR(target(1).transform().localPosition().x, -2, 0.1f);
    Seconds(5);
    EXPECT_NEAR(target(1).transform().localPosition().x, 3, 0.1f);
    Seconds(2);
    EXPECT_NEAR(target(1).transform().localPosition().x, 3, 0.1f);
    // 20 - 13.1 = 6.9: the clock does not run while the level's text is on show.
    EXPECT_NEAR(range().LevelTime, 6.9f, 0.05f);
    char shown[32];
    // The expected text is made from the actual time left, so a frame more or less cannot upset
    // the comparison.
    std::snprintf(shown, sizeof shown, "Time: %.1fs", static_cast<double>(range().LevelTime));
    EXPECT_EQ(range().TimeText->text, shown);
    // The player stays on the marker.
    scene().Find("Player")->transform().SetPosition({1, 0.3f, -2});
    Frames(1);
    // The player's x and z are pulled back to the marker, and the height of 0.3 is left alone.
    EXPECT_EQ(scene().Find("Player")->transform().position(), Vector3(0, 0.3f, 0));
}

TEST_F(RangeTest, FiveHundredPointsPassALevelTargetsTakeTurnsAndSpeedUpAfterTheThird) {
    EnterRange();
    Seconds(2.1f);
    GunStoreScript::Score += 300;
    Frames(1);
    EXPECT_EQ(range().ScoreText->text, "Score: 300");
    GunStoreScript::Score += 100;
    Frames(1);
    EXPECT_EQ(GunStoreScript::Level, 1) << "400 points do not pass";
    struct Step {
        // The target is ((level - 1) mod 3) + 1, so level 4 returns to target 1. The speed is 1
        // m/s up to level 3 and 2 m/s on levels 4 and 5.
        int level, target;
        float velocity;
    } steps[] = {{2, 2, 1}, {3, 3, 1}, {4, 1, 2}, {5, 2, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        // With the 500 that PassLevel adds, the score is 900. It must still drop to 0, so points
        // above 500 are not carried into the next level.
        GunStoreScript::Score = 400;
        PassLevel();
        EXPECT_EQ(GunStoreScript::Level, s.level);
        EXPECT_EQ(GunStoreScript::Score, 0);
        EXPECT_FALSE(GunStoreScript::MoveTargets);
        EXPECT_NEAR(range().LevelTime, 10, 1e-4f);
        EXPECT_EQ(range().CurrentTarget, s.target);
        EXPECT_FLOAT_EQ(range().TargetVelocity, s.velocity);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(standShown(i), i == s.target) << i;
        // The new target starts from the middle of its stand, wherever an earlier turn left it.
        EXPECT_FLOAT_EQ(target(s.target).transform().localPosition().x, 0);
        EXPECT_EQ(range().LevelText->text, "Level: " + std::to_string(s.level));
        EXPECT_TRUE(range().LevelText->enabled());
        Seconds(2.1f);
        EXPECT_TRUE(GunStoreScript::MoveTargets);
        EXPECT_FALSE(range().LevelText->enabled());
    }
    // At 2 m/s the target is at -4 after 2 s (well, 2.1 s from the level's start).
    Seconds(1.9f);
    EXPECT_NEAR(target(2).transform().localPosition().x, -4, 0.15f);
}

TEST_F(RangeTest, GameOverPaysTenPerLevelPassedKeepsTheBestLevelAndEndsAStoryMission) {
    struct Case {
        int levelsPassed, stored, coins, kept;
        bool missionRunning;
    } cases[] = {{0, 0, 0, 1, false}, {3, 2, 30, 4, true}, {3, 6, 30, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelsPassed);
        platform::PreferenceStore::Instance().SetInt("GunLevel", c.stored);
        GUIControls::TotalCoins = 1000;
        CompleteMissions::MissionsCompleting = c.missionRunning;
        CompleteMissions::MissionTime = 120;
        EnterRange();
        Seconds(2.1f);
        for (int i = 0; i < c.levelsPassed; ++i) {
            PassLevel();
            Seconds(2.1f);
        }
        const int level = c.levelsPassed + 1;
        // The clock: 20 s on level 1, 10 s after.
        Seconds(level == 1 ? 19.8f : 9.8f);
        EXPECT_FALSE(range().GameOver);
        Seconds(0.3f);
        ASSERT_TRUE(range().GameOver);
        EXPECT_FALSE(GunStoreScript::MoveTargets);
        EXPECT_TRUE(GUIControls::ResetWeaponTarget) << "weapon-target mode goes off";
        EXPECT_FALSE(range().TimeText->enabled());
        EXPECT_FALSE(range().ScoreText->enabled());
        EXPECT_TRUE(range().LevelText->enabled());
        EXPECT_EQ(range().LevelText->text,
                  "Game Over\nLevel: " + std::to_string(level) + "\n+$" + std::to_string(c.coins));
        // The prize is shown at once but paid when the game-over text goes, about 2 s later.
        EXPECT_EQ(GUIControls::TotalCoins, 1000);
        Seconds(2.0f);
        EXPECT_FALSE(GunStoreScript::TargetEntered);
        EXPECT_FALSE(range().GameOver);
        EXPECT_FALSE(range().LevelText->enabled());
        EXPECT_EQ(GUIControls::TotalCoins, 1000 + c.coins);
        EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("GunLevel"), c.kept);
        // A running story mission has its time set to 0, which ends it. With none running the 120
        // must stay untouched.
        EXPECT_EQ(CompleteMissions::MissionTime, c.missionRunning ? 0 : 120);
        EXPECT_TRUE(range().Collider->enabled()) << "the lane shuts again";
        // The cases share one scene, so the next one relies on the range returning to level 1,
        // target 1 and the starting speed by itself.
        EXPECT_EQ(GunStoreScript::Level, 1);
        EXPECT_EQ(range().CurrentTarget, 1);
        EXPECT_FLOAT_EQ(range().TargetVelocity, 1);
        EXPECT_TRUE(standShown(1));
        // The next game's first level has its 20 s again.
        EXPECT_FLOAT_EQ(range().LevelTime, 20);
        // The game over raised this flag and the hub is off here, so it is lowered by hand.
        // Otherwise the next case's check would pass on the old value.
        GUIControls::ResetWeaponTarget = false;
    }
}

TEST_F(RangeTest, TheMarkerComesBackOnceThePlayerWalksOff) {
    SceneObject& marker = *scene().Find("TargetEnter");
    marker.GetComponent<platform::MeshRenderer>()->SetEnabled(false);
    marker.GetComponent<platform::CapsuleCollider>()->SetEnabled(false);
    scene().Find("Player")->transform().SetPosition({0.8f, 0, 0});
    Frames(1);
    EXPECT_FALSE(marker.GetComponent<platform::MeshRenderer>()->enabled());
    scene().Find("Player")->transform().SetPosition({1.2f, 0, 0});
    Frames(1);
    EXPECT_TRUE(marker.GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_TRUE(marker.GetComponent<platform::CapsuleCollider>()->enabled());
}

class GarageTest : public testing_support::GameSceneFixture {};

// No frame is run after the objects are made: Start is called by hand once the references are set,
// and tags are handed straight to the volume's handler.
TEST_F(GarageTest, OnFootThePlayerGoesInByCarOnlyTheHint) {
    Load([](platform::Scene&) {});
    platform::Scene& s = scene();
    SceneObject& player = s.CreateObject("Player");
    SceneObject& cars = s.CreateObject("GarageCars");
    SceneObject& inside = s.CreateObject("GarageEnterPosition");
    inside.transform().SetPosition({5, 0.2f, 30});
    auto& garage = *s.CreateObject("GarageEnter").AddComponent<GarageScript>();
    garage.Player = &player;
    garage.GarageCars = &cars;
    garage.GarageEnterPoint = &inside.transform();
    garage.GarageText = s.CreateObject("GarageText").AddComponent<platform::Text>();
    garage.Start();
    EXPECT_FALSE(cars.activeSelf());
    garage.OnEnterVolume("PlayerCar");
    EXPECT_EQ(garage.GarageText->text, "Get out of the car to enter the garage.");
    EXPECT_TRUE(garage.GarageText->enabled());
    EXPECT_FALSE(GarageScript::EnteredGarage);
    // The car's driver gets the text and nothing else: the player has not been moved from the
    // origin.
    EXPECT_EQ(player.transform().position(), Vector3());
    garage.OnEnterVolume("AICars");
    EXPECT_FALSE(GarageScript::EnteredGarage);
    // The player on foot comes last, because entering sets the static flag that the earlier checks
    // need to find false.
    garage.OnEnterVolume("Player");
    EXPECT_TRUE(GarageScript::EnteredGarage);
    EXPECT_TRUE(cars.activeSelf());
    EXPECT_EQ(player.transform().position(), Vector3(5, 0.2f, 30));
}

}  // namespace
