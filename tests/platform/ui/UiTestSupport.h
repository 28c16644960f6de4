/*
 * Drives UI tests by feeding finger touches into the input layer and running a frame after each
 * one, so the scene has had a chance to react before a test checks the result. The screen size is
 * static state shared between tests, so the fixture resets it on both sides of each test. A
 * separate logging component turns the pointer events reaching its object into strings in a list
 * the test owns; several objects sharing one list show the order of delivery across them.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIBuilder.h"
#include "support/SceneFixture.h"

namespace ui_test {

// Scene fixture with the screen at its reference size and helpers to press fingers.
class UiTest : public testing_support::SceneFixture {
protected:
    // A derived fixture that loads its own scene calls this first, so the layout starts from the
    // reset screen size.
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Screen::Reset();
    }
    // The reset lets a test leave any Screen::SetSize behind without affecting the next one.
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Screen::Reset();
    }
    void Down(int id, float x, float y) {
        platform::Input::FeedTouchDown(id, {x, y});
        Frames(1);
    }
    void Move(int id, float x, float y) {
        platform::Input::FeedTouchMove(id, {x, y});
        Frames(1);
    }
    void Up(int id) {
        platform::Input::FeedTouchUp(id);
        Frames(1);
    }
    // Press and release fall in separate frames, so a tap takes two. The finger id comes last
    // here, unlike in Down, Move and Up.
    void Tap(float x, float y, int id = 0) {
        Down(id, x, y);
        Up(id);
    }
};

// Records every pointer event it gets as "<object>:<event>#<finger>".
class PointerLog : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler,
                   public platform::IPointerEnterHandler,
                   public platform::IPointerExitHandler,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler,
                   public platform::IEndDragHandler {
public:
    explicit PointerLog(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(platform::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(platform::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(platform::PointerEventData& e) override { Add("click", e); }
    void OnPointerEnter(platform::PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(platform::PointerEventData& e) override { Add("exit", e); }
    void OnBeginDrag(platform::PointerEventData& e) override { Add("begin", e); }
    void OnDrag(platform::PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(platform::PointerEventData& e) override { Add("end", e); }

private:
    // Finger 0 pressed on an object named Knob adds "Knob:down#0".
    void Add(const char* what, const platform::PointerEventData& e) {
        log_.push_back(name() + ":" + what + "#" + std::to_string(e.pointerId));
    }
    // Held by reference, so the list must outlive the component.
    std::vector<std::string>& log_;
};

}  // namespace ui_test
