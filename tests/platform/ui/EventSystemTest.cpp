#include <algorithm>

#include "UiTestSupport.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"

using namespace platform;
using ui_test::PointerLog;
using ui_test::UiTest;

namespace {

std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> out;
    for (auto& r : EventSystem::current()->RaycastAll(at)) out.push_back(r.gameObject->name());
    return out;
}

// Topmost first: sorting order decides between canvases whatever their place in the
// hierarchy; within a sorting order, later in the hierarchy is on top (children over parents,
// later siblings over earlier ones, later canvases over earlier ones).
TEST_F(UiTest, HitOrderIsSortingOrderThenHierarchy) {
    Load([](Scene& s) {
        UIBuilder ui(s);
        UIRect full = UIRect::Fill();
        Canvas& top = ui.AddCanvas("Top", 5);
        ui.AddImage(top, "TopImage", full);
        Canvas& base = ui.AddCanvas("Base", 0);
        Image& panel = ui.AddImage(base, "Panel", full);
        ui.AddImage(panel, "PanelChild", full);
        ui.AddImage(base, "Later", full);
        Canvas& same = ui.AddCanvas("SameOrderLater", 0);
        ui.AddImage(same, "SameOrderImage", full);
        Canvas& under = ui.AddCanvas("Under", -3);
        ui.AddImage(under, "UnderImage", full);
    });
    Frames(1);
    std::vector<std::string> want = {"TopImage", "SameOrderImage", "Later", "PanelChild", "Panel", "UnderImage"};
    EXPECT_EQ(HitNames({640, 360}), want);

    // Reordering siblings changes what is on top.
    scene().Find("Panel")->transform().SetAsLastSibling();
    want = {"TopImage", "SameOrderImage", "PanelChild", "Panel", "Later", "UnderImage"};
    EXPECT_EQ(HitNames({640, 360}), want);
    // A nested canvas with its own sorting order lifts its subtree.
    Canvas* lift = scene().Find("Later")->AddComponent<Canvas>();
    lift->overrideSorting = true;
    lift->sortingOrder = 9;
    EXPECT_EQ(HitNames({640, 360}).front(), "Later");
}

// A full-screen cover on top swallows touches unless it is hidden in one of the ways the
// game hides things; a transparent cover still swallows.
TEST_F(UiTest, FullScreenCoverSwallowsTouchesUnlessHidden) {
    struct Case {
        const char* what;
        void (*hide)(Scene&);
        bool buttonClicked;
    };
    const Case cases[] = {
        {"shown", [](Scene&) {}, false},
        {"transparent", [](Scene& s) { s.Find("LockGUI")->GetComponent<RawImage>()->color.a = 0; }, false},
        {"image disabled", [](Scene& s) { s.Find("LockGUI")->GetComponent<RawImage>()->SetEnabled(false); }, true},
        {"object inactive", [](Scene& s) { s.Find("LockGUI")->SetActive(false); }, true},
        {"not a raycast target", [](Scene& s) { s.Find("LockGUI")->GetComponent<RawImage>()->raycastTarget = false; }, true},
        {"canvas disabled", [](Scene& s) { s.Find("Cover")->GetComponent<Canvas>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        Load([&](Scene& s) {
            UIBuilder ui(s);
            Canvas& hud = ui.AddCanvas("HUD", 0);
            ui.AddButton(hud, "Pause", UIRect::At(UIAnchor::Center, {0, 0}, {100, 100}), "II", Color::white(),
                         [&] { ++clicks; });
            Canvas& cover = ui.AddCanvas("Cover", 10);
            ui.AddRawImage(cover, "LockGUI", UIRect::Fill(), nullptr, Color::black());
        });
        c.hide(scene());
        Tap(640, 360);
        EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
        Frames(1);
        SceneManager::Reset();
    }
}

// "A hidden image also stops the button from receiving touches": the button's own image
// disabled lets the touch through to whatever is below.
TEST_F(UiTest, ButtonWithHiddenImageGetsNoTouches) {
    std::vector<std::string> log;
    int clicks = 0;
    Button* jump = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        Image& look = ui.AddImage(hud, "LookArea", UIRect::Fill());
        look.gameObject().AddComponent<PointerLog>(log);
        jump = &ui.AddButton(hud, "Jump", UIRect::At(UIAnchor::Center, {0, 0}, {100, 100}), "", Color::white(),
                             [&] { ++clicks; });
    });
    jump->GetComponent<Image>()->SetEnabled(false);
    Tap(640, 360);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "LookArea:click#0"), log.end());
    jump->GetComponent<Image>()->SetEnabled(true);
    Tap(640, 360);
    EXPECT_EQ(clicks, 1);
}

// Events go to the hit object or its nearest ancestor with a live handler of that kind.
TEST_F(UiTest, EventsBubbleToTheNearestLiveHandler) {
    std::vector<std::string> log;
    PointerLog* inner = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        RectTransform& area = ui.AddRect(hud, "Area", UIRect::At(UIAnchor::Center, {0, 0}, {300, 300}));
        area.gameObject().AddComponent<PointerLog>(log);
        Image& mid = ui.AddImage(area, "Mid", UIRect::Fill());
        inner = mid.gameObject().AddComponent<PointerLog>(log);
        ui.AddImage(mid, "Icon", UIRect::At(UIAnchor::Center, {0, 0}, {50, 50}));
    });
    inner->SetEnabled(false);
    log.clear();
    Tap(640, 360);
    std::vector<std::string> want = {"Area:enter#0", "Area:down#0", "Area:up#0", "Area:click#0", "Area:exit#0"};
    EXPECT_EQ(log, want);

    inner->SetEnabled(true);
    log.clear();
    Tap(640, 360);
    // Down, up and click stop at the nearest handler; enter and exit reach every object.
    want = {"Mid:enter#0", "Area:enter#0", "Mid:down#0", "Mid:up#0", "Mid:click#0", "Mid:exit#0", "Area:exit#0"};
    EXPECT_EQ(log, want);
}

// Two fingers on two controls at once (stick and look area): each finger's events go to the
// object it pressed, and lifting one leaves the other pressed.
TEST_F(UiTest, EachFingerKeepsItsOwnPressTarget) {
    std::vector<std::string> log;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        ui.AddImage(hud, "Stick", UIRect::At(UIAnchor::Left, {0, 0}, {400, 720})).gameObject().AddComponent<PointerLog>(log);
        ui.AddImage(hud, "Look", UIRect::At(UIAnchor::Right, {0, 0}, {400, 720})).gameObject().AddComponent<PointerLog>(log);
    });
    Input::FeedTouchDown(3, {100, 300});
    Input::FeedTouchDown(7, {1200, 300});
    Frames(1);
    auto has = [&](const std::string& e) { return std::count(log.begin(), log.end(), e); };
    EXPECT_EQ(has("Stick:down#3"), 1);
    EXPECT_EQ(has("Look:down#7"), 1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(3));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(7));

    // Both fingers drag; each drag reaches its own object with its own delta.
    Input::FeedTouchMove(3, {130, 300});
    Input::FeedTouchMove(7, {1180, 340});
    Frames(1);
    EXPECT_EQ(has("Stick:begin#3"), 1);
    EXPECT_EQ(has("Look:begin#7"), 1);
    EXPECT_EQ(EventSystem::current()->pointer(3)->delta, Vector2(30, 0));
    EXPECT_EQ(EventSystem::current()->pointer(7)->delta, Vector2(-20, 40));

    log.clear();
    Up(3);
    std::vector<std::string> want = {"Stick:up#3", "Stick:click#3", "Stick:end#3", "Stick:exit#3"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(3));
    EXPECT_NE(EventSystem::current()->pointer(7), nullptr);

    // Finger 7 slides over the stick and lifts there: its press stays with Look, no click.
    log.clear();
    Move(7, 100, 340);
    Up(7);
    EXPECT_EQ(has("Look:up#7"), 1);
    EXPECT_EQ(has("Look:click#7"), 0);
    EXPECT_EQ(has("Stick:down#7"), 0);
    EXPECT_EQ(has("Look:exit#7"), 1);
    EXPECT_EQ(has("Stick:enter#7"), 1);
    EXPECT_EQ(has("Stick:exit#7"), 1);
}

TEST_F(UiTest, EnterAndExitFollowTheFinger) {
    std::vector<std::string> log;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        Image& a = ui.AddImage(hud, "A", UIRect::At(UIAnchor::Left, {100, 0}, {200, 200}));
        a.gameObject().AddComponent<PointerLog>(log);
        ui.AddImage(a, "AChild", UIRect::At(UIAnchor::Right, {0, 0}, {50, 50})).gameObject().AddComponent<PointerLog>(log);
        ui.AddImage(hud, "B", UIRect::At(UIAnchor::Right, {-100, 0}, {200, 200})).gameObject().AddComponent<PointerLog>(log);
    });
    auto step = [&](auto&& act) {
        log.clear();
        act();
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.find("enter") != std::string::npos || e.find("exit") != std::string::npos) out.push_back(e);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(step([&] { Down(0, 150, 360); }), (V{"A:enter#0"}));
    // Onto the child: the parent stays entered.
    EXPECT_EQ(step([&] { Move(0, 280, 360); }), (V{"AChild:enter#0"}));
    EXPECT_EQ(step([&] { Move(0, 150, 360); }), (V{"AChild:exit#0"}));
    EXPECT_EQ(step([&] { Move(0, 1100, 360); }), (V{"A:exit#0", "B:enter#0"}));
    EXPECT_EQ(step([&] { Move(0, 640, 360); }), (V{"B:exit#0"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_EQ(step([&] { Move(0, 1100, 360); }), (V{"B:enter#0"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_EQ(step([&] { Up(0); }), (V{"B:exit#0"}));
}

// A tap with a little jitter is still a click; a real drag begins past the threshold, and a
// drag taken by a parent releases the pressed button without a click.
TEST_F(UiTest, DragThresholdSeparatesTapsFromDrags) {
    std::vector<std::string> log;
    int clicks = 0;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        RectTransform& list = ui.AddRect(hud, "List", UIRect::Fill());
        list.gameObject().AddComponent<PointerLog>(log);
        ui.AddButton(list, "Item", UIRect::At(UIAnchor::Center, {0, 0}, {300, 100}), "", Color::white(), [&] { ++clicks; });
    });
    Down(0, 640, 360);
    Move(0, 645, 363);
    Up(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "List:begin#0"), 0);

    log.clear();
    Down(0, 640, 360);
    Move(0, 700, 360);
    Up(0);
    EXPECT_EQ(clicks, 1);
    std::vector<std::string> want = {"List:enter#0", "List:begin#0", "List:drag#0", "List:end#0", "List:exit#0"};
    EXPECT_EQ(log, want);
}

TEST_F(UiTest, TouchesOutsideTheUiAreNotOverIt) {
    Load([](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        ui.AddImage(hud, "Corner", UIRect::At(UIAnchor::BottomLeft, {0, 0}, {100, 100}));
    });
    Down(1, 640, 360);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    Move(1, 50, 50);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    Up(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
}

}  // namespace
