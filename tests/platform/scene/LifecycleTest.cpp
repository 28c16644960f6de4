/*
 * Checks the order of behaviour callbacks, the moment creation and destruction take effect, and
 * what reloads, prefab copies and lookups give back. Test behaviours append strings such as
 * "a.Awake" to one shared log; a test loads a scene through the fixture, steps frames and compares
 * the log with the expected sequence. The log outlives a scene, so it is emptied before each test
 * and again wherever a test wants to see one phase alone. The last tests create or destroy objects
 * from inside OnDestroy and count the OnDestroy entries.
 */
#include <string>
#include <vector>

#include "platform/scene/Prefab.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

std::vector<std::string> gLog;

class Recorder : public Behaviour {
public:
    // Tests set the id after AddComponent returns, so an Awake that ran inside AddComponent would
    // be logged under "r".
    std::string id = "r";
    int updates = 0;
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override {
        ++updates;
        gLog.push_back(id + ".Update");
    }
    void FixedUpdate() override { gLog.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Spawns another recorder from its first Update.
class Spawner : public Behaviour {
public:
    bool done = false;
    void Update() override {
        // Without the flag a new object would be spawned every frame.
        if (done) return;
        done = true;
        // The scope holds Awake back until it closes at the end of this method, after the id is
        // set. That is why "spawned" is logged ahead of "s.Awake".
        Scene::BuildScope build(scene());
        auto& o = scene().CreateObject("Spawned");
        o.AddComponent<Recorder>()->id = "s";
        gLog.push_back("spawned");
    }
};

class SceneLifecycle : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gLog.clear();
    }
};

}  // namespace

TEST_F(SceneLifecycle, BuildDefersAwakeUntilFieldsAreSetThenRunsInOrder) {
    Load([](Scene& s) {
        auto* a = s.CreateObject("A").AddComponent<Recorder>();
        a->id = "a";
        auto* b = s.CreateObject("B").AddComponent<Recorder>();
        b->id = "b";
    });
    // The prefixes "a" and "b" show that Awake ran after the builder had set the ids. Awake and
    // OnEnable run as a pair for one object before the next object gets its turn, and Start waits
    // for a frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gLog.clear();
    Frames(1, 0.02f);
    // From Start on, a phase runs for both objects before the next phase begins.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                              "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    gLog.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a.Start"), 0);  // Start runs once
}

TEST_F(SceneLifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Load([](Scene& s) { s.CreateObject("Spawner").AddComponent<Spawner>(); });
    Frames(1, 0.01f);  // shorter than a fixed step: no FixedUpdate in these frames
    // The new object wakes within the frame that made it but gets neither Start nor LateUpdate
    // there.
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawned", "s.Awake", "s.OnEnable"}));
    gLog.clear();
    Frames(1, 0.005f);
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[0], "s.Start");
    EXPECT_EQ(gLog[1], "s.Update");
}

TEST_F(SceneLifecycle, InactiveObjectsWaitAndDisabledBehavioursStartWhenEnabled) {
    Recorder* r = nullptr;
    Load([&](Scene& s) {
        auto& o = s.CreateObject("Hidden");
        r = o.AddComponent<Recorder>();
        // Deactivated while the scene is still being built, so the pending Awake is held back
        // until the object becomes active.
        o.SetActive(false);
    });
    Frames(2);
    EXPECT_TRUE(gLog.empty());
    // Taken by index because Find skips inactive objects.
    scene().objects()[0]->SetActive(true);
    Frames(1, 0.005f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    gLog.clear();
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable"}));
    // A parent's deactivation reaches its children.
    r->SetEnabled(true);
    auto& parent = scene().CreateObject("Parent");
    r->transform().SetParent(&parent.transform());
    // Drops whatever enabling and reparenting logged.
    gLog.clear();
    parent.SetActive(false);
    // No frame is stepped after SetActive, so OnDisable must come from within that call.
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_FALSE(r->gameObject().activeInHierarchy());
    EXPECT_TRUE(r->gameObject().activeSelf());
}

TEST_F(SceneLifecycle, DestroyWaitsForEndOfFrameAndNullsRefs) {
    Load([](Scene& s) {
        auto& p = s.CreateObject("Parent");
        s.CreateObject("Child", &p.transform()).AddComponent<Recorder>()->id = "c";
    });
    SceneObject* parent = scene().Find("Parent");
    Ref<SceneObject> ref(parent);
    Ref<Recorder> childRef(scene().Find("Child")->GetComponent<Recorder>());
    Frames(1);
    scene().Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Destroy hides the object from Find at once, although the ref shows that it still exists.
    EXPECT_EQ(scene().Find("Parent"), nullptr);
    gLog.clear();
    Frames(1);
    // The raw parent pointer must not be used from here on. The refs turn null by themselves,
    // including the one to the child's component, since the child goes with its parent.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene().Find("Child"), nullptr);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "c.OnDestroy"), gLog.end());
}

TEST_F(SceneLifecycle, DelayedDestroyUsesScaledTime) {
    Load([](Scene& s) { s.CreateObject("Temp"); });
    Ref<SceneObject> ref(scene().Find("Temp"));
    // The delay runs in scaled time: 0.4 s leave 0.1 s to go, 1.0 s at scale 0 add nothing, and
    // the last 0.2 s pass the limit.
    scene().Destroy(ref.get(), 0.5f);
    Seconds(0.4f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Seconds(1.0f);
    EXPECT_TRUE(ref);  // frozen with the game clock
    Time::SetTimeScale(1);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

namespace {
struct Counter {
    static inline int value = 0;
    static inline Ref<SceneObject> kept;
};
}  // namespace

TEST_F(SceneLifecycle, StaticsSurviveReloadAndSceneRefsGoNull) {
    Load([](Scene& s) {
        s.CreateObject("Thing");
        ++Counter::value;
    }, "Level");
    // A fixed start value, so the 2 expected below means that the reload ran the builder exactly
    // once.
    Counter::value = 1;
    Counter::kept = scene().Find("Thing");
    ASSERT_TRUE(Counter::kept);
    SceneManager::ReloadActiveScene();
    EXPECT_EQ(SceneManager::GetActiveScene()->Find("Thing"), Counter::kept.get());  // loads next frame
    Frames(1);
    EXPECT_EQ(Counter::value, 2);
    // The ref belonged to the old "Thing" and does not move over to the new object of the same
    // name.
    EXPECT_FALSE(Counter::kept);
    EXPECT_NE(scene().Find("Thing"), nullptr);
    EXPECT_EQ(SceneManager::activeName(), "Level");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
}

TEST_F(SceneLifecycle, InstantiateNamesCopiesAndPlacesBeforeAwake) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // enclosing function.
    static Vector3 seenAtAwake;
    struct Probe : Behaviour {
        void Awake() override { seenAtAwake = transform().position(); }
    };
    // The return type is spelled out because a deduced one would drop the reference and return a
    // SceneObject by value.
    Prefab::Register("Crate", [](Scene& s) -> SceneObject& {
        auto& o = s.CreateObject("Crate");
        o.AddComponent<Probe>();
        return o;
    });
    Load([](Scene&) {});
    SceneObject* c = Instantiate("Crate", {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Crate(Clone)");
    EXPECT_EQ(seenAtAwake, (Vector3{1, 2, 3}));
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    // The registry is shared by the whole program, so "Crate" would otherwise stay registered for
    // later tests.
    Prefab::Clear();
}

TEST_F(SceneLifecycle, FindSemantics) {
    Load([](Scene& s) {
        auto& gui = s.CreateObject("GUI");
        auto& canvas = s.CreateObject("Canvas", &gui.transform());
        s.CreateObject("Button", &canvas.transform());
        auto& hidden = s.CreateObject("Dialog", &gui.transform());
        hidden.SetTag("Modal");
        hidden.SetActive(false);
    });
    EXPECT_NE(scene().Find("GUI/Canvas/Button"), nullptr);
    EXPECT_EQ(scene().Find("Dialog"), nullptr);                  // inactive: not found by name
    EXPECT_EQ(scene().FindWithTag("Modal"), nullptr);
    Transform& gui = scene().Find("GUI")->transform();
    EXPECT_NE(gui.Find("Dialog"), nullptr);                      // child lookups include inactive
    // Index 1 is the second child created: an inactive child keeps its place in the order. An
    // index past the last child gives null.
    EXPECT_EQ(gui.GetChild(1)->gameObject().name(), "Dialog");
    EXPECT_EQ(gui.GetChild(2), nullptr);
    EXPECT_EQ(gui.Find("Canvas/Button")->gameObject().name(), "Button");
}

namespace {

// Destroys its parent from its own OnDestroy, in one of the ways a behaviour can.
class ParentKiller : public Behaviour {
public:
    // 0 destroys the parent at once, 1 uses the deferred Destroy, 2 removes only its Recorder and
    // 3 goes through its transform.
    int how = 0;
    void OnDestroy() override {
        gLog.push_back("killer.OnDestroy");
        Transform* parent = transform().parent();
        if (!parent) return;
        SceneObject* p = &parent->gameObject();
        switch (how) {
            case 0: scene().DestroyImmediate(p); break;
            case 1: scene().Destroy(p); break;
            case 2: scene().DestroyImmediate(p->GetComponent<Recorder>()); break;
            case 3: scene().DestroyImmediate(&p->transform()); break;
        }
    }
};

// Destroys another object at once from its OnDestroy (the first root torn down with the scene).
class TakesAlong : public Behaviour {
public:
    // Held as a Ref, so the check in OnDestroy fails once the object is gone.
    Ref<SceneObject> other;
    void OnDestroy() override {
        if (other) scene().DestroyImmediate(other.get());
    }
};

// Parents a new object under its own, dying, object from OnDestroy.
class AdoptsOnDestroy : public Behaviour {
public:
    void OnDestroy() override {
        Scene::BuildScope build(scene());
        scene().CreateObject("Late", &transform()).AddComponent<Recorder>()->id = "late";
    }
};

}  // namespace

// An object that gains a child while it is destroyed takes that child with it (the child would
// otherwise keep a freed parent).
TEST_F(SceneLifecycle, ChildParentedDuringOnDestroyGoesWithItsParent) {
    for (bool wholeScene : {true, false}) {
        SCOPED_TRACE(wholeScene ? "scene torn down" : "object destroyed");
        gLog.clear();
        Load([](Scene& s) {
            auto& root = s.CreateObject("Root");
            s.CreateObject("Dying", &root.transform()).AddComponent<AdoptsOnDestroy>();
        });
        Frames(1);
        if (!wholeScene) {
            scene().Destroy(scene().Find("Dying"));
            Frames(2);
            EXPECT_EQ(scene().Find("Late"), nullptr);
            EXPECT_EQ(scene().Find("Root")->transform().childCount(), 0);
        }
        // For the whole scene this is the tear-down under test. In the other case "Late" is
        // already gone, and the count of 1 shows that it is not destroyed a second time.
        SceneManager::Reset();
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "late.OnDestroy"), 1);
    }
}

// The child goes first (destroyed itself, or taken along by an object torn down before its tree)
// and destroys its parent on the way, in each way a behaviour can: every behaviour gets one
// OnDestroy and the tear-down ends.
TEST_F(SceneLifecycle, ChildDestroyingItsParentInOnDestroyEnds) {
    for (int how = 0; how < 4; ++how) {
        for (bool wholeScene : {true, false}) {
            SCOPED_TRACE("how " + std::to_string(how) + (wholeScene ? ", scene torn down" : ", child destroyed"));
            gLog.clear();
            Load([how](Scene& s) {
                // Created first so that it is torn down first and destroys "Child" before the
                // tear-down reaches "Root".
                auto* first = s.CreateObject("First").AddComponent<TakesAlong>();
                auto& root = s.CreateObject("Root");
                auto& parent = s.CreateObject("Parent", &root.transform());
                parent.AddComponent<Recorder>()->id = "p";
                s.CreateObject("Sibling", &parent.transform()).AddComponent<Recorder>()->id = "s";
                auto& child = s.CreateObject("Child", &parent.transform());
                child.AddComponent<ParentKiller>()->how = how;
                first->other = Ref<SceneObject>(&child);
            });
            Frames(1);
            if (wholeScene) {
                SceneManager::Reset();
            } else {
                // Cleared so that the child is destroyed on its own account and "First" plays no
                // part.
                scene().Find("First")->GetComponent<TakesAlong>()->other = {};
                scene().Destroy(scene().Find("Child"));
                Frames(2);
                EXPECT_EQ(scene().Find("Child"), nullptr);
                EXPECT_NE(scene().Find("Root"), nullptr);
                // With 2 only the Recorder is destroyed, so the parent object itself is not
                // expected to vanish.
                if (how != 2) {
                    EXPECT_EQ(scene().Find("Parent"), nullptr);
                }
                SceneManager::Reset();
            }
            // Counted after Reset in both cases, so a sibling that survived along with its parent
            // has had its OnDestroy by now.
            EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "killer.OnDestroy"), 1);
            EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "p.OnDestroy"), 1);
            EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "s.OnDestroy"), 1);
        }
    }
}
