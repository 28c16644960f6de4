#include "UiTestSupport.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;
using ui_test::UiTest;

namespace {

TEST_F(UiTest, ButtonInvokesEveryListenerOnlyOnARealClick) {
    std::vector<int> calls;
    Button* b = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        b = &ui.AddButton(hud, "Aim", UIRect::At(UIAnchor::Center, {0, 0}, {100, 100}), "Aim");
    });
    b->onClick.AddListener([&] { calls.push_back(1); });
    auto second = b->onClick.AddListener([&] { calls.push_back(2); });
    // A listener that adds another: the new one runs from the next click on.
    b->onClick.AddListener([&] {
        calls.push_back(3);
        if (b->onClick.listenerCount() == 3) b->onClick.AddListener([&] { calls.push_back(4); });
    });
    Tap(640, 360);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    calls.clear();
    b->onClick.RemoveListener(second);
    Tap(640, 360);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));

    // Lifted elsewhere: no click.
    calls.clear();
    Down(0, 640, 360);
    Move(0, 100, 100);
    Up(0);
    EXPECT_TRUE(calls.empty());
    // Not interactable: it still takes the touch, but nothing happens.
    b->SetInteractable(false);
    Tap(640, 360);
    EXPECT_TRUE(calls.empty());
    b->SetInteractable(true);
    b->onClick.RemoveAllListeners();
    Tap(640, 360);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiTest, ButtonTintsItsGraphicWhilePressed) {
    Button* b = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        b = &ui.AddButton(ui.AddCanvas("HUD"), "Fire", UIRect::At(UIAnchor::Center, {0, 0}, {100, 100}), "",
                          Color::red());
    });
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->drawColor(), Color::red());
    Down(0, 640, 360);
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(g->tintColor, b->colors.pressedColor);
    // The game's colour is left alone.
    EXPECT_EQ(g->color, Color::red());
    Up(0);
    EXPECT_EQ(b->currentState(), Selectable::State::Normal);
    EXPECT_EQ(g->tintColor, b->colors.normalColor);
    b->SetInteractable(false);
    EXPECT_EQ(g->tintColor, b->colors.disabledColor);
}

TEST_F(UiTest, BuilderButtonLabelIsItsFirstChild) {
    Button* b = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        b = &ui.AddButton(ui.AddCanvas("HUD"), "Yes", UIRect::At(UIAnchor::Center, {0, 0}, {160, 60}), "Get Coins");
    });
    Text* label = b->transform().GetChild(0)->gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Get Coins");
    EXPECT_EQ(label->alignment, Text::Anchor::MiddleCenter);
    EXPECT_EQ(label->rectTransform()->GetScreenRect(), b->GetComponent<RectTransform>()->GetScreenRect());
}

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Load([&](Scene& s) {
            UIBuilder ui(s);
            // 400 units wide; the handle area is inset 10 at each end, so 380 of travel from x = 450.
            slider = &ui.AddSlider(ui.AddCanvas("HUD"), "Level", UIRect::At(UIAnchor::Center, {0, 0}, {400, 40}));
        });
        slider->onValueChanged.AddListener([this](float v) { fired.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> fired;
};

TEST_F(SliderTest, ListenerFiresOnlyWhenASetChangesTheValue) {
    struct Step {
        float set;
        float value;
        bool fires;
    };
    slider->SetMaxValue(100);
    fired.clear();
    const Step steps[] = {{30, 30, true}, {30, 30, false}, {150, 100, true}, {100, 100, false}, {-5, 0, true}, {0, 0, false}};
    for (const Step& s : steps) {
        size_t before = fired.size();
        slider->SetValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "set " << s.set;
        EXPECT_EQ(fired.size() - before, s.fires ? 1u : 0u) << "set " << s.set;
        if (s.fires) {
            EXPECT_FLOAT_EQ(fired.back(), s.value);
        }
    }
    slider->SetValueWithoutNotify(40);
    EXPECT_FLOAT_EQ(slider->value(), 40);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SliderTest, WholeNumbersRoundAndRangeChangesReclamp) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    fired.clear();
    struct Step {
        float set;
        float value;
    };
    // Halves go to the even neighbour.
    for (Step s : {Step{3.4f, 3}, Step{3.6f, 4}, Step{2.5f, 2}, Step{3.5f, 4}, Step{12, 10}}) {
        slider->SetValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "set " << s.set;
    }
    EXPECT_EQ(fired, (std::vector<float>{3, 4, 2, 4, 10}));
    // Lowering the maximum pulls the value down and says so; the level-up test is value == max.
    slider->SetMaxValue(8);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(fired.back(), 8);
    EXPECT_EQ(slider->value(), slider->maxValue());
    slider->SetMinValue(9);
    EXPECT_FLOAT_EQ(slider->value(), 9);
}

TEST_F(SliderTest, NormalisedValueMapsTheRange) {
    slider->SetMinValue(0.1f);
    slider->SetMaxValue(3.0f);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 1.55f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    // Fill reaches the value, the handle sits on it.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 1.0f);
    slider->SetMaxValue(0.1f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
}

TEST_F(SliderTest, ListenerMaySetTheValueAgain) {
    // A handler that snaps the value to a step, as a zoom slider might.
    slider->SetMaxValue(10);
    slider->onValueChanged.AddListener([this](float v) { slider->SetValue(static_cast<float>(static_cast<int>(v))); });
    fired.clear();
    slider->SetValue(4.7f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_EQ(fired, (std::vector<float>{4.7f, 4}));
}

TEST_F(SliderTest, DraggingAFingerAlongItSetsTheValue) {
    slider->SetMaxValue(100);
    fired.clear();
    // Press on the track three quarters along the handle's travel: the value jumps there.
    Down(0, 450 + 380 * 0.75f, 360);
    EXPECT_NEAR(slider->value(), 75, 0.01f);
    ASSERT_FALSE(fired.empty());
    // Sliders follow the finger from the first pixel.
    Move(0, 450 + 380 * 0.75f + 3.8f, 380);
    EXPECT_NEAR(slider->value(), 76, 0.01f);
    // Past the end clamps.
    Move(0, 100, 360);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Up(0);
    // Taking the handle itself does not make it jump to the finger.
    slider->SetValue(50);
    Vector2 handle = slider->handleRect()->ScreenCenter();
    Down(0, handle.x + 6, 360);
    EXPECT_NEAR(slider->value(), 50, 0.01f);
    Move(0, handle.x + 6 + 38, 360);
    EXPECT_NEAR(slider->value(), 60, 0.01f);
    Up(0);
    // Not interactable: touches do nothing.
    slider->SetInteractable(false);
    Tap(450, 360);
    EXPECT_NEAR(slider->value(), 60, 0.01f);
}

TEST_F(UiTest, ToggleFlipsOnClick) {
    Toggle* t = nullptr;
    std::vector<bool> fired;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        t = &ui.AddToggle(ui.AddCanvas("HUD"), "VSync", UIRect::At(UIAnchor::Center, {0, 0}, {40, 40}), true, "VSync");
    });
    t->onValueChanged.AddListener([&](bool on) { fired.push_back(on); });
    Tap(640, 360);
    EXPECT_FALSE(t->isOn());
    EXPECT_FLOAT_EQ(t->graphic()->tintColor.a, 0.0f);
    Tap(640, 360);
    EXPECT_TRUE(t->isOn());
    t->SetIsOn(true);
    EXPECT_EQ(fired, (std::vector<bool>{false, true}));
}

}  // namespace
