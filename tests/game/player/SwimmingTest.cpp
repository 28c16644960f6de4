#include <cmath>

#include "PlayerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBuilder.h"

using platform::Vector3;

namespace {

// Land (top at y = 4) for x < 0, then a 5 degree beach running down into the sea towards +x
// to a floor at y = 0.5. The sea surface is at 2.75, so the waterline lies near x = 14.
void BuildBeach(platform::Scene& s) {
    constexpr float kSlope = 5 * platform::Mathf::Deg2Rad;
    PlayerFixture::Box(s, "Land", {-20, 2, 0}, {40, 4, 40});
    const float len = 60;
    const Vector3 mid{len / 2 * std::cos(kSlope), 4 - len / 2 * std::sin(kSlope), 0};
    const Vector3 normal{std::sin(kSlope), std::cos(kSlope), 0};
    PlayerFixture::Box(s, "Beach", mid - normal * 0.5f, {len, 1, 40}, {0, 0, -5});
    PlayerFixture::Box(s, "SeaFloor", {100, 0, 0}, {200, 1, 200});
}

// The weapon picker as the HUD has it: the box itself, an arrow and one icon per weapon.
void BuildWeaponBox(platform::Scene& s) {
    platform::UIBuilder ui(s);
    platform::Canvas& canvas = ui.AddCanvas("Canvas");
    platform::Image& box = ui.AddImage(canvas, "WeaponBox", platform::UIRect::Fill());
    ui.AddImage(box, "Arrow", platform::UIRect::Fill());
    for (const char* n : {"Gun1", "M10", "UMG", "BM4", "M500", "M4"}) ui.AddImage(box, n, platform::UIRect::Fill());
}

}  // namespace

// The check's thresholds: swimming starts below 2.79 once the probe saw the player below 3,
// and lifts or lowers the player to 2.75; it stops at 2.79 and up.
TEST_F(PlayerFixture, OceanCheckThresholds) {
    StartPlayer();
    Run(0.2f);
    ThirdPersonCharacter& c = character();
    struct Case {
        const char* name;
        bool probeBelow3;
        float y;
        bool swimming;
    };
    const Case cases[] = {
        {"just below the line", true, 2.789f, true}, {"on the line", true, 2.79f, false},
        {"sea floor, probe armed", true, 0.4f, true}, {"probe not armed", false, 2.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Out of the water first, the way the check itself ends a swim.
        player().transform().SetPosition({1, 10, 2});
        c.GetOceanHit();
        ASSERT_FALSE(c.Swimming);
        c.GetOceanPos = k.probeBelow3;
        player().transform().SetPosition({1, k.y, 2});
        c.GetOceanHit();
        EXPECT_EQ(c.Swimming, k.swimming);
        EXPECT_FLOAT_EQ(pos().y, k.swimming ? ThirdPersonCharacter::kSeaLevel : k.y);
        EXPECT_FLOAT_EQ(pos().x, 1);
        EXPECT_EQ(animator().GetBool("Swimming"), k.swimming);
        EXPECT_EQ(CharacterWeapon::PlayerSwimming, k.swimming);
        if (k.swimming) {
            EXPECT_TRUE(c.onGround);
            EXPECT_TRUE(c.SwimmingAudio->enabled());
        }
    }
    // Swimming stops at 2.79 and when the probe no longer sees the sea.
    for (float y : {2.79f, 3.5f}) {
        ASSERT_FALSE(c.Swimming);
        c.GetOceanPos = true;
        player().transform().SetPosition({0, 2.7f, 0});
        c.GetOceanHit();
        ASSERT_TRUE(c.Swimming);
        body().SetUseGravity(false);
        player().transform().SetPosition({0, y, 0});
        c.GetOceanHit();
        EXPECT_FALSE(c.Swimming);
        EXPECT_TRUE(body().useGravity());
        EXPECT_FALSE(c.SwimmingAudio->enabled());
        EXPECT_FALSE(CharacterWeapon::PlayerSwimming);
    }
}

// Starting to swim with a large weapon puts it away for the pistol, shows the first weapon
// icon only, and ends aiming.
TEST_F(PlayerFixture, SwimmingPutsALargeWeaponAway) {
    StartPlayer({0, 0, 0}, [](platform::Scene& s) {
        Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
        BuildWeaponBox(s);
    });
    Run(0.2f);
    GunIK::GunInt = 5;
    GunIK::IsAiming = true;
    ThirdPersonCharacter& c = character();
    c.GetOceanPos = true;
    player().transform().SetPosition({0, 2.0f, 0});
    c.GetOceanHit();
    EXPECT_EQ(GunIK::GunInt, 0);
    EXPECT_TRUE(GunIK::SetAim);
    platform::Transform& box = scene().Find("WeaponBox")->transform();
    EXPECT_TRUE(box.Find("Gun1")->gameObject().GetComponent<platform::Image>()->enabled());
    for (const char* n : {"M10", "UMG", "BM4", "M500", "M4"})
        EXPECT_FALSE(box.Find(n)->gameObject().GetComponent<platform::Image>()->enabled()) << n;
    EXPECT_TRUE(box.gameObject().GetComponent<platform::Image>()->enabled());
    EXPECT_TRUE(box.Find("Arrow")->gameObject().GetComponent<platform::Image>()->enabled());

    // A small weapon stays.
    c.Swimming = false;
    GunIK::GunInt = 2;
    GunIK::IsAiming = GunIK::SetAim = false;
    c.GetOceanHit();
    EXPECT_EQ(GunIK::GunInt, 2);
    EXPECT_FALSE(GunIK::SetAim);
}

// Walking down a beach into the sea: the player starts to swim at sea level, floats there
// with strokes sounding, and climbs out on the beach again.
TEST_F(PlayerFixture, WalksIntoTheSeaSwimsAndLeavesOnTheShore) {
    ThirdPersonCharacter::OceanEnabled = true;
    StartPlayer({-4, 4, 0}, BuildBeach);
    Run(0.5f);
    ASSERT_NEAR(pos().y, 4, 0.05f);
    Stick(0, 1);
    bool swam = false;
    for (int i = 0; i < 60 * 12 && !swam; ++i) {
        Run(kDt);
        swam = character().Swimming;
    }
    ASSERT_TRUE(swam);
    EXPECT_FLOAT_EQ(pos().y, ThirdPersonCharacter::kSeaLevel);
    EXPECT_GT(pos().x, 10);
    EXPECT_LT(pos().x, 20);

    // Out over deep water the player floats at sea level, the swimming source stroking.
    Run(4.0f);
    EXPECT_TRUE(character().Swimming);
    EXPECT_FLOAT_EQ(pos().y, ThirdPersonCharacter::kSeaLevel);  // settled after the shallows' push
    EXPECT_GT(pos().x, 18);
    EXPECT_FALSE(body().useGravity());
    EXPECT_TRUE(character().SwimmingAudio->isPlaying() || character().SwimmingAudioTimer > 0);
    EXPECT_EQ(character().PhysicsMaterialInt, 0);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Swimming"));
    EXPECT_FLOAT_EQ(character().PlayerAudio->volume(), 0);  // no footsteps in the water

    // Back to the shore: the beach lifts the player out of the water and walking resumes.
    Stick(0, -1);
    bool out = false;
    for (int i = 0; i < 60 * 20 && !out; ++i) {
        Run(kDt);
        out = !character().Swimming;
    }
    ASSERT_TRUE(out);
    EXPECT_GE(pos().y, 2.7f);
    Run(3.0f);
    EXPECT_FALSE(character().Swimming);
    EXPECT_TRUE(character().onGround);
    EXPECT_TRUE(body().useGravity());
    EXPECT_GT(pos().y, 3.0f);
}
