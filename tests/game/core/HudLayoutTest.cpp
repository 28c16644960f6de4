/*
 * Drives the running game through its modes and checks the screen rectangles of the controls a
 * thumb can hit. A test calls Play first, then switches the hub to a mode, steps some frames so
 * that the HUD follows, and hands ExpectClear the names that must be present. ExpectClear collects
 * the controls afresh on each call, so it also judges controls that the expected list leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/ControlScript.h"
#include "vehicles/MotorScript.h"

// Every touch control the HUD shows in a mode stands clear of every other one and of the
// minimap, inside the screen, on phones of 16:9, 4:3 and 21:9.
namespace {

using platform::Rect;
using platform::SceneObject;

struct Screen {
    int w, h;
};

struct Control {
    std::string name;
    Rect rect;
};

// A thumb's margin between two controls, in canvas units.
constexpr float kMinGap = 16;

// One graphic on the object or below it is enough, but that same graphic must both take raycasts
// and be drawn. A hidden or purely decorative one does not make a control.
bool Touchable(const SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending()) return false;
    for (platform::Graphic* g : o.GetComponentsInChildren<platform::Graphic>())
        if (g->raycastTarget && g->isDrawn()) return true;
    return false;
}

// Widens the rect on all four sides around the same centre: 100 by 50 at (20, 20) grown by 16
// becomes 132 by 82 at (4, 4).
Rect Grown(const Rect& r, float by) { return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

class HudLayout : public CoreFixture, public ::testing::WithParamInterface<Screen> {
protected:
    // The size is set before the test body calls Play, so the scene starts up at the size under
    // test.
    void SetUp() override {
        CoreFixture::SetUp();
        platform::Screen::SetSize(GetParam().w, GetParam().h);
    }

    // The buttons, sliders and the stick a thumb can hit now.
    std::vector<Control> Controls() {
        std::vector<Control> out;
        for (auto& o : scene().objects()) {
            // Either component makes a control. An object with both is still listed once, so it is
            // not compared with itself as a pair.
            const bool control = o->GetComponent<platform::Selectable>() || o->GetComponent<ControlScript>();
            if (!control || !Touchable(*o)) continue;
            if (auto* rt = o->GetComponent<platform::RectTransform>()) out.push_back({o->name(), rt->GetScreenRect()});
        }
        return out;
    }

    // The expected names are a minimum: a further control is no failure in itself, but it has to
    // keep clear like the rest.
    void ExpectClear(const char* mode, const std::vector<std::string>& expected) {
        SCOPED_TRACE(std::string(mode) + " at " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
        const auto controls = Controls();
        for (const std::string& name : expected) {
            bool found = false;
            for (const Control& c : controls) found = found || c.name == name;
            EXPECT_TRUE(found) << name << " is not shown";
        }
        // The gap is given in canvas units and the rects in screen pixels. At a scale factor of
        // 1.5 the 16 units become 24 pixels.
        const float scale = hub().CameraCanvas->scaleFactor();
        const float gap = kMinGap * scale;
        const Rect screen(0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h));
        SceneObject* frame = scene().Find("MinimapFrame");
        // A failed ASSERT returns from this function only; the calling test goes on to its next
        // mode.
        ASSERT_TRUE(frame);
        const Rect map = frame->GetComponent<platform::RectTransform>()->GetScreenRect();
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& a = controls[i];
            EXPECT_TRUE(a.rect.x >= 0 && a.rect.y >= 0 && a.rect.xMax() <= screen.xMax() && a.rect.yMax() <= screen.yMax())
                << a.name << " leaves the screen";
            EXPECT_FALSE(Grown(a.rect, gap).Overlaps(map)) << a.name << " crowds the minimap";
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control& b = controls[j];
                // Only one rect of the pair is grown, since growing both would demand twice the
                // gap. Starting j at i + 1 takes each pair once.
                EXPECT_FALSE(Grown(a.rect, gap).Overlaps(b.rect))
                    << a.name << " and " << b.name << " are closer than " << kMinGap << " units";
            }
        }
    }

    // The game as the player gets it: the start screen, Play, the view settled on the player.
    GUIControls& Play() {
        // A later call in the same test reloads the scene, so callers must take the returned hub
        // anew and look up scene objects again.
        GUIControls& h = started_ ? Reload() : StartGame();
        started_ = true;
        Seconds(1.5f);
        h.OnPlayButtonClick();
        Seconds(3);
        return h;
    }

    template <typename T>
    SceneObject* FindWith(const char* tag = nullptr) {
        // Takes the first active match in the scene's object order, or null if there is none,
        // which callers assert against.
        for (auto& o : scene().objects())
            if (o->activeInHierarchy() && o->GetComponent<T>() && (!tag || o->CompareTag(tag))) return o.get();
        return nullptr;
    }

    // gtest builds a new fixture object for each test, so the first Play of a test takes the
    // StartGame path.
    bool started_ = false;
};

const std::vector<std::string> kAlways = {"PauseButton", "CameraButton", "SwitchCarButton", "WeaponStoreButton"};

std::vector<std::string> With(std::vector<std::string> more) {
    more.insert(more.end(), kAlways.begin(), kAlways.end());
    return more;
}

TEST_P(HudLayout, OnFootAndAimingControlsStandClear) {
    GUIControls& h = Play();
    h.SetEnterExitButton(true);  // as beside a vehicle
    Frames(2);
    ExpectClear("on foot", With({"StickArea", "AimButton", "JumpButton", "CrouchButton", "WeaponButton"}));

    h.OnAimButtonClick();
    Seconds(0.5f);
    // Confirms the mode itself, so that a failure below points to the layout and not to a refused
    // aim.
    ASSERT_TRUE(GunIK::IsAiming);
    ExpectClear("aiming", With({"StickArea", "FireButton", "ReloadButton", "AimButton", "WeaponButton"}));
    // A rifle adds the scope's zoom slider.
    SceneObject* zoom = nullptr;
    // Matches by name whether or not the object is active, because the slider is switched on by
    // hand below.
    for (auto& o : scene().objects())
        if (o->name() == "RifleSlider") zoom = o.get();
    ASSERT_TRUE(zoom);
    zoom->SetActive(true);
    Frames(1);
    ExpectClear("aiming a rifle", With({"StickArea", "FireButton", "ReloadButton", "RifleSlider"}));
}

TEST_P(HudLayout, VehicleControlsStandClear) {
    GUIControls* h = &Play();
    SceneObject* car = FindWith<VehicleController>("AICars");
    ASSERT_TRUE(car);
    // Set before DriveCar, in place of the player walking up to the car.
    GUIControls::CurrentPlayer = car;
    h->DriveCar();
    h->SteeringClicked(0);
    Frames(2);
    ExpectClear("driving with arrows", With({"GasPedal", "BrakePedal", "HandbrakeButton", "SteerLeftButton",
                                            "SteerRightButton"}));
    h->SteeringClicked(1);
    Frames(2);
    ExpectClear("driving with the stick", With({"GasPedal", "BrakePedal", "HandbrakeButton", "StickArea"}));

    h = &Play();
    SceneObject* bike = FindWith<MotorScript>("Motor");
    ASSERT_TRUE(bike);
    GUIControls::CurrentPlayer = bike;
    h->SetSetSteeringInt(1);
    h->EnterMotorTimer = 2;  // the mount animation is over
    h->EnterMotor1();
    Frames(2);
    ASSERT_TRUE(GUIControls::VehicleControlling);
    ExpectClear("riding with the stick", With({"Drive", "Stop", "StickArea"}));
    // Steering changed in the settings while riding: the bike's own arrows, not the car's.
    h->OnSteering1Click();
    Frames(2);
    ExpectClear("riding with arrows", With({"Drive", "Stop", "Left", "Right"}));

    h = &Play();
    h->FlyHelicopter();
    Frames(2);
    ASSERT_TRUE(GUIControls::FlyingHelicopter);
    ExpectClear("flying", With({"Helicopter1", "Helicopter2", "Helicopter3", "Helicopter4", "Helicopter5",
                                "Helicopter6", "HelicopterFire"}));
}

// Two of the sizes share 16:9, so one shape is tried at two resolutions.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{1024, 768}, Screen{2520, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique; "1280x720" is both.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
