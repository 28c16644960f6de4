#include "UiTestSupport.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIDrawOrder.h"
#include "platform/ui/UIQuery.h"

using namespace platform;
using ui_test::UiTest;

namespace {

class UIQueryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Load([&](Scene& s) {
            UIBuilder ui(s);
            Canvas& hud = ui.AddCanvas("HUD");
            // An inactive dialog button with the same name comes first in the scene.
            RectTransform& dialog = ui.AddRect(hud, "Dialog", UIRect::Fill());
            ui.AddButton(dialog, "Close", UIRect::At(UIAnchor::Center, {0, 0}, {80, 80}), "", Color::white(),
                         [&] { ++dialogClicks; });
            dialog.gameObject().SetActive(false);
            ui.AddButton(hud, "Close", UIRect::At(UIAnchor::TopRight, {-20, -20}, {60, 40}), "X", Color::white(),
                         [&] { ++clicks; });
            ui.AddImage(hud, "Hidden", UIRect::At(UIAnchor::BottomLeft, {0, 0}, {50, 50})).SetEnabled(false);
            ui.AddText(hud, "Label", UIRect::At(UIAnchor::Bottom, {0, 10}, {200, 30}), "hello").raycastTarget = false;
        });
    }
    int clicks = 0;
    int dialogClicks = 0;
};

TEST_F(UIQueryTest, FindsTheFirstTouchableElementByName) {
    auto at = UIQuery::FindTouchable(scene(), "Close");
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, Vector2(1280 - 20 - 30, 720 - 20 - 20));
    EXPECT_FALSE(UIQuery::FindTouchable(scene(), "Hidden").has_value());
    EXPECT_FALSE(UIQuery::FindTouchable(scene(), "Label").has_value());
    EXPECT_FALSE(UIQuery::FindTouchable(scene(), "Missing").has_value());

    scene().Find("HUD")->transform().Find("Dialog")->gameObject().SetActive(true);
    EXPECT_EQ(*UIQuery::FindTouchable(scene(), "Close"), Vector2(640, 360));
}

TEST_F(UIQueryTest, TapGoesThroughTheEventSystem) {
    ASSERT_TRUE(UIQuery::TapNamed(scene(), "Close", 5));
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialogClicks, 0);
    EXPECT_FALSE(UIQuery::TapNamed(scene(), "Hidden"));
    // The button's label is on top; its touches bubble to the button.
    EXPECT_EQ(UIQuery::HitTest(scene(), {1230, 680})->transform().parent()->gameObject().name(), "Close");
    EXPECT_EQ(UIQuery::HitTest(scene(), {640, 20}), nullptr);
}

}  // namespace

// A button hidden by switching its image off (as the HUD does with the vehicle switch) takes
// its label with it: nothing of it is drawn, and the label comes back with the image.
TEST_F(UIQueryTest, AButtonsLabelGoesAndComesBackWithItsImage) {
    auto drawn = [&](const std::string& name) {
        for (const UIDrawOrder::Item& item : UIDrawOrder::Collect(scene()))
            if (item.graphic->gameObject().name() == name) return true;
        return false;
    };
    SceneObject* close = scene().Find("HUD/Close");
    ASSERT_NE(close, nullptr);
    auto* image = close->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(drawn("Text"));
    image->SetEnabled(false);
    EXPECT_FALSE(drawn("Text"));
    EXPECT_FALSE(drawn("Close"));
    image->SetEnabled(true);
    EXPECT_TRUE(drawn("Text"));
}
