/*
 * Runs the game's scene start under controlled conditions and checks what it leaves behind in the
 * preference store, the classes' statics, the engine settings and the widgets. Tests put their
 * inputs in place first (stored keys, remote values, processor, screen size), since the start is
 * where they are read, then call StartGame and compare. Reload runs a further start in the same
 * process, which shows what carries over from one scene to the next and what is set afresh. One
 * test needs no scene and works on the store alone.
 */
#include <cmath>
#include <map>
#include <string>

#include "CoreFixture.h"
#include "core/SaveKeys.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using platform::QualitySettings;

namespace {

// One expected entry of the store. Integer keys are held as float too, so a single table can mix
// both kinds; ExpectStored casts them back, which is exact for the small numbers used here.
struct KeyValue {
    const char* key;
    float value;
};

// SaveKeys decides which getter fits the key, so a table row need not say its type. The key is
// streamed into the message because the check runs in a loop, where the line number alone would
// not tell which row failed.
void ExpectStored(platform::PreferenceStore& p, const KeyValue& kv) {
    if (SaveKeys::IsFloatKey(kv.key))
        EXPECT_FLOAT_EQ(p.GetFloat(kv.key), kv.value) << kv.key;
    else
        EXPECT_EQ(p.GetInt(kv.key), static_cast<int>(kv.value)) << kv.key;
}

// Reads the position from the RectTransform beside the button. Nothing is checked for null, so the
// button must be set and its object must carry that component.
platform::Vector2 Anchored(const platform::Ref<platform::Button>& b) {
    return b->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition();
}

}  // namespace

// A fresh store: the first start writes exactly its own keys, with their first values.
TEST_F(CoreFixture, FirstStartWritesTheFirstRunKeys) {
    GUIControls& g = StartGame();
    // 4 x 1800 = 7200: below the filtering limit, above the half-resolution limit.
    const KeyValue written[] = {{"SetAmmo", 1},          {"ShadowDistance", 50}, {"CameraVelocity", 1},
                                {"TotalCars", 5},        {"VSync", 1},           {"PlayerLevel", 1},
                                {"SetTextureQuality", 1}, {"HQTextures", 1},      {"SetSteeringInt", 1},
                                {"AnisoLevel", 0},       {"ShadowQuality", 0}};
    // The key's presence is checked apart from its value: rows such as AnisoLevel and
    // ShadowQuality expect 0, and a value of 0 alone would not show that the start wrote anything.
    for (const KeyValue& kv : written) {
        EXPECT_TRUE(prefs().HasKey(kv.key)) << kv.key;
        ExpectStored(prefs(), kv);
    }
    // Steering and the player-chosen markers are not written by a start; coins wait for a save.
    for (const char* key : {"SteeringInt", "SetVSync", "SetShadowQuality", "SetAnisoLevel", "TotalCoins", "TotalXP"})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    // The interval runs against the traffic slider: further right means less time between spawns.
    // A slider at 2.0 stores 2.4 - 2.0 = 0.4 seconds. The expected value is worked out from the
    // slider, whose position depends on the processor total.
    EXPECT_NEAR(prefs().GetFloat(SaveKeys::SpawnTimer), 2.4f - g.CarsSlider->value(), 1e-5f);

    // The opening coins exist only in the static at this point; the loop above has shown that the
    // TotalCoins key is still absent.
    EXPECT_EQ(GUIControls::TotalCoins, 10000);
    // The pistol gift belongs to the first run. The next test stores SetAmmo before the start and
    // finds no ammunition.
    EXPECT_EQ(GunIK::PistolAmmo, 10);
    EXPECT_EQ(GunIK::PistolClips, 2);
    EXPECT_EQ(g.PlayerLevel, 1);
    EXPECT_EQ(g.TotalXP, 0);
    EXPECT_EQ(g.PlayerTotals, 100);
    EXPECT_EQ(GUIControls::CameraInt, 3);
    EXPECT_EQ(GUIControls::StoreWeaponInt, 1);
    EXPECT_EQ(GUIControls::TimeScale, 1);
    EXPECT_EQ(g.CoinsText->text, "$10000");
    EXPECT_EQ(g.PlayerTotalsText->text, "100/100");
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 50);
}

// A store that already holds the player's choices and progress: nothing is overwritten and
// every choice is applied.
TEST_F(CoreFixture, StoredValuesAreKeptAndApplied) {
    auto& p = prefs();
    // Marks the first-run gift as already given, which is why PistolAmmo is expected to stay 0
    // below.
    p.SetInt("SetAmmo", 1);
    p.SetInt("TotalCoins", 4321);
    p.SetInt("StartInHouse2", 1);  // saved in a house: the stored coins count
    p.SetInt("TotalXP", 500);  // level 3 spans 400 to 900
    p.SetInt("PlayerLevel", 3);
    p.SetFloat("ShadowDistance", 500);  // beyond the slider: clamped to its maximum
    p.SetFloat("CameraVelocity", 2.5f);
    p.SetInt("TotalCars", 7);
    p.SetFloat("SpawnTimer", 1.2f);
    // VSync, ShadowQuality and AnisoLevel each have a marker key beginning with Set. A first start
    // writes the value but not the marker, so the marker is what tells a player's choice from a
    // default, and a test that stores a choice has to store both.
    p.SetInt("SetVSync", 1);
    p.SetInt("VSync", 2);
    p.SetInt("SetTextureQuality", 1);
    // The stored flag and the engine setting run opposite ways: HQTextures 0 becomes a texture
    // limit of 1, which is half resolution.
    p.SetInt("HQTextures", 0);
    p.SetInt("SetSteeringInt", 1);
    p.SetInt("SteeringInt", 0);
    p.SetInt("SetShadowQuality", 1);
    p.SetInt("ShadowQuality", 1);
    p.SetInt("SetAnisoLevel", 1);
    p.SetInt("AnisoLevel", 1);
    remote().SetInt("ShadowQuality", 2);  // ignored: the player has chosen
    remote().SetInt("SteeringInt", 1);    // ignored: steering was initialised

    GUIControls& g = StartGame();
    EXPECT_EQ(GUIControls::TotalCoins, 4321);
    EXPECT_EQ(GunIK::PistolAmmo, 0);  // no first-run gift
    EXPECT_EQ(g.PlayerLevel, 3);
    EXPECT_EQ(g.TotalXP, 500);
    EXPECT_EQ(g.LevelText->text, "Level :3");
    EXPECT_FLOAT_EQ(g.LevelSlider->minValue(), 400);
    EXPECT_FLOAT_EQ(g.LevelSlider->maxValue(), 900);

    // The limit is read from the scene's slider, so the test holds for whatever maximum the scene
    // sets. The clamped distance must also be back in the store, replacing the 500 put there
    // above.
    const float distanceMax = g.ShadowsSlider->maxValue();
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), distanceMax);
    EXPECT_FLOAT_EQ(p.GetFloat("ShadowDistance"), distanceMax);
    EXPECT_FLOAT_EQ(CameraControls::CameraVelocity, 2.5f);
    EXPECT_FLOAT_EQ(g.CameraSlider->value(), 2.5f);
    EXPECT_EQ(p.GetInt("TotalCars"), 7);
    EXPECT_FLOAT_EQ(p.GetFloat("SpawnTimer"), 1.2f);
    EXPECT_FLOAT_EQ(CarSpawnScript::SpawnTimerFloat, 1.2f);
    // Seven cars agrees with both stored values: TotalCars is 7, and an interval of 1.2 falls in
    // the band above 1.0 and up to 1.5, which also gives 7.
    EXPECT_EQ(CarSpawnScript::TotalCarsInt, 7);
    // The slider is placed from the stored interval by the same mirror rule: 2.4 - 1.2 = 1.2.
    EXPECT_NEAR(g.CarsSlider->value(), 1.2f, 1e-5f);
    EXPECT_EQ(QualitySettings::vSyncCount(), 2);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    EXPECT_EQ(p.GetInt("HQTextures"), 0);
    EXPECT_EQ(VehicleController::SteeringInt, 0);
    EXPECT_TRUE(MotorScript::KeyTurning);
    EXPECT_EQ(g.Light1->shadows, platform::LightShadows::Soft);
    EXPECT_EQ(g.Light1->shadowResolution, platform::LightShadowResolution::Low);
    // The processor total of 7200 would leave filtering off on its own, so ForceEnable can only
    // come from the stored choice.
    EXPECT_EQ(QualitySettings::anisotropicFiltering(), platform::AnisotropicFiltering::ForceEnable);
    // The chosen option buttons show the chosen look.
    EXPECT_EQ(g.Shadows1->GetComponent<platform::Image>()->sprite, g.Button1);
    // Button2 is the look of an option that is not chosen. Checking it as well shows that the row
    // marks quality 1 alone.
    EXPECT_EQ(g.Shadows2->GetComponent<platform::Image>()->sprite, g.Button2);
    EXPECT_EQ(g.VSync2->GetComponent<platform::Image>()->sprite, g.Button1);
    EXPECT_EQ(g.Steering1->GetComponent<platform::Image>()->sprite, g.Button1);
}

// Choices taken from the device's processor total, CPUTotal = count x MHz.
struct CpuCase {
    int count, mhz;
    platform::AnisotropicFiltering aniso;
    int textureLimit;      // 1: this run uses half resolution
    // Expected as (total + 2900) / 16900, held between 0.3 and 0.9. For 7200 that is 10100 /
    // 16900, about 0.598.
    float trafficPosition; // normalised traffic slider position
};

// Adds the parameter to the shared fixture and nothing else. GoogleTest builds a new fixture
// object for each row, so one row's start does not serve the next.
class ProcessorChoices : public CoreFixture, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(ProcessorChoices, FollowTheProcessorTotal) {
    const CpuCase& c = GetParam();
    // Has to come before StartGame, because the start takes its processor total from the device.
    platform::Device::SetProcessor(c.count, c.mhz);
    GUIControls& g = StartGame();
    EXPECT_EQ(g.CPUTotal, c.count * c.mhz);
    EXPECT_EQ(QualitySettings::anisotropicFiltering(), c.aniso);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), c.textureLimit);
    EXPECT_EQ(prefs().GetInt("HQTextures"), 1);  // halving for a weak device is not stored
    EXPECT_NEAR(g.CarsSlider->normalizedValue(), c.trafficPosition, 1e-4f);
    EXPECT_NEAR(prefs().GetFloat("SpawnTimer"), 2.4f - g.CarsSlider->value(), 1e-5f);
    // TotalCars() works from the stored interval, so this ties the spawner's limit to the
    // SpawnTimer value written by the same start.
    EXPECT_EQ(CarSpawnScript::TotalCarsInt, GUIControls::TotalCars());
}

using AF = platform::AnisotropicFiltering;
// The two middle rows sit exactly on a limit and show that both limits are inclusive. The clamps
// bite in the last two: 1000 gives 3900 / 16900, about 0.23, raised to 0.3, while 16 x 3000 =
// 48000 gives about 3.01, cut to 0.9.
INSTANTIATE_TEST_SUITE_P(
    Core, ProcessorChoices,
    ::testing::Values(
        // 7200: a little under 0.6 of the way from -2900 to 14000.
        CpuCase{4, 1800, AF::Disable, 0, (7200.0f + 2900.0f) / 16900.0f},
        // Exactly at the filtering limit: forced on.
        CpuCase{4, 2500, AF::ForceEnable, 0, (10000.0f + 2900.0f) / 16900.0f},
        // Exactly at the half-resolution limit; traffic clamped to its lower bound.
        CpuCase{1, 1000, AF::Disable, 1, 0.3f},
        // Far above everything: traffic clamped to its upper bound.
        CpuCase{16, 3000, AF::ForceEnable, 0, 0.9f}),
    [](const ::testing::TestParamInfo<CpuCase>& info) {
        // Yields names such as Cpu4x1800. GoogleTest requires unique names made of letters, digits
        // and underscores, so two rows with the same count and MHz would clash.
        return "Cpu" + std::to_string(info.param.count) + "x" + std::to_string(info.param.mhz);
    });

// Runs without the fixture, so it opens the in-memory store itself. No scene is needed, as
// TotalCars() follows the stored interval directly.
TEST(TotalCarsLimit, FollowsTheStoredSpawnInterval) {
    platform::PreferenceStore::Instance().OpenInMemory();
    // The pairs straddle each step: 1.0 still gives 9 cars and 1.01 gives 7, 1.5 still gives 7 and
    // 1.51 gives 5. Each band includes its upper end.
    const std::pair<float, int> cases[] = {{0.4f, 9}, {1.0f, 9}, {1.01f, 7}, {1.5f, 7}, {1.51f, 5}, {2.3f, 5}};
    for (auto [interval, cars] : cases) {
        platform::PreferenceStore::Instance().SetFloat(SaveKeys::SpawnTimer, interval);
        EXPECT_EQ(GUIControls::TotalCars(), cars) << interval;
    }
    // The store is shared by the whole process; opening it anew keeps the last interval, 2.3, from
    // reaching a later test.
    platform::PreferenceStore::Instance().OpenInMemory();
}

TEST_F(CoreFixture, TallScreensMoveTheTopButtons) {
    // 1280 x 800 is 0.625 high per unit of width: still the landscape layout.
    platform::Screen::SetSize(1280, 800);
    GUIControls& g = StartGame();
    const platform::Vector2 pause = Anchored(g.PauseButtonNew);
    EXPECT_NE(pause, (platform::Vector2{-450, -55}));

    // 768 / 1024 is 0.75, tall enough for the other layout. The size is taken up by a start, so a
    // reload must follow, and the positions are read from the hub it returns.
    platform::Screen::SetSize(1024, 768);
    GUIControls& tall = Reload();
    EXPECT_EQ(Anchored(tall.PauseButtonNew), (platform::Vector2{-450, -55}));
    EXPECT_EQ(Anchored(tall.CameraButton), (platform::Vector2{-450, -165}));
    EXPECT_EQ(Anchored(tall.SwitchCarButton), (platform::Vector2{-450, -285}));
    EXPECT_EQ(tall.CoinsText->rectTransform()->anchoredPosition(), (platform::Vector2{100, -34}));
}

// Without remote values the built-in defaults apply; with them, the remote values win until
// the player chooses.
TEST_F(CoreFixture, RemoteConfigurationDefaults) {
    // Builds the start vehicles switched off, so that an active one afterwards can only be the
    // start's pick. The spawner needs its StartVehicles reference before the start runs.
    auto starts = [](platform::Scene& s) {
        platform::SceneObject& parent = s.CreateObject("StartVehicles");
        for (const char* n : {"Start0", "Start1", "Start2"}) s.CreateObject(n, &parent.transform()).SetActive(false);
        platform::SceneObject& spawner = s.CreateObject("SpawnedCars");
        spawner.AddComponent<CarSpawnScript>()->StartVehicles = &parent;
    };
    GUIControls& g = StartGame(starts);
    EXPECT_EQ(GUIControls::ShadowQuality(), 0);
    EXPECT_EQ(GUIControls::AnisoLimitCPU(), 10000);
    EXPECT_EQ(GUIControls::ShowAdsInt(), 0);
    EXPECT_EQ(GUIControls::AdsTimerInt(), 150);
    EXPECT_EQ(GUIControls::CPUResMin(), 1000);
    EXPECT_EQ(GUIControls::SetSteeringInt(), 1);
    EXPECT_EQ(GUIControls::StartVehicleInt(), 2);
    EXPECT_FLOAT_EQ(GUIControls::CarSpawnLimit1(), 0.3f);
    EXPECT_FALSE(GUIControls::ShowAds);
    EXPECT_FLOAT_EQ(g.AdTimer, 150);
    EXPECT_EQ(g.Light1->shadows, platform::LightShadows::None);
    EXPECT_EQ(VehicleController::SteeringInt, 1);
    EXPECT_FALSE(MotorScript::KeyTurning);
    // StartVehicleInt counts from zero: the default of 2 picks the third child, Start2, and the
    // others stay off.
    platform::Transform& parent = g.scene().Find("StartVehicles")->transform();
    EXPECT_TRUE(parent.GetChild(2)->gameObject().activeSelf());
    EXPECT_FALSE(parent.GetChild(0)->gameObject().activeSelf());
}

TEST_F(CoreFixture, RemoteConfigurationOverrides) {
    remote().SetInt("ShadowQuality", 2);
    remote().SetInt("AnisoLimitCPU", 7000);  // 7200 reaches it
    // Equality is enough here as well: a total of 7200 against a minimum of 7200 halves the
    // textures.
    remote().SetInt("CPUResMin", 7200);      // and this one too: half resolution
    remote().SetInt("AdsTimer", 30);
    remote().SetInt("SteeringInt", 0);
    remote().SetInt("StartVehicleInt", 7);  // no such start vehicle: the first one
    auto starts = [](platform::Scene& s) {
        platform::SceneObject& parent = s.CreateObject("StartVehicles");
        // Only two vehicles exist, so the remote index 7 is out of range and child 0 is expected
        // to be switched on instead.
        for (const char* n : {"Start0", "Start1"}) s.CreateObject(n, &parent.transform()).SetActive(false);
        s.CreateObject("SpawnedCars").AddComponent<CarSpawnScript>()->StartVehicles = &parent;
    };
    GUIControls& g = StartGame(starts);
    EXPECT_EQ(g.Light1->shadows, platform::LightShadows::Soft);
    EXPECT_EQ(g.Light1->shadowResolution, platform::LightShadowResolution::VeryHigh);
    EXPECT_EQ(prefs().GetInt("ShadowQuality"), 2);
    EXPECT_EQ(QualitySettings::anisotropicFiltering(), platform::AnisotropicFiltering::ForceEnable);
    EXPECT_EQ(prefs().GetInt("AnisoLevel"), 1);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    EXPECT_FLOAT_EQ(g.AdTimer, 30);
    EXPECT_EQ(VehicleController::SteeringInt, 0);
    EXPECT_TRUE(MotorScript::KeyTurning);
    // Steering is handled unlike shadow quality: the remote value is applied, but only the
    // SetSteeringInt marker reaches the store, not the value itself.
    EXPECT_FALSE(prefs().HasKey("SteeringInt"));
    EXPECT_EQ(prefs().GetInt("SetSteeringInt"), 1);
    EXPECT_TRUE(g.scene().Find("StartVehicles")->transform().GetChild(0)->gameObject().activeSelf());

    // A later start with another remote steering keeps the first one: it is initialised now.
    remote().SetInt("SteeringInt", 1);
    Reload();
    EXPECT_EQ(VehicleController::SteeringInt, 0);
}

// ShowAdsInt() follows the current remote value, while the ShowAds static is only ever seen to
// switch on here: a reload with the remote value back at 0 leaves it true.
TEST_F(CoreFixture, ShowAdsStaysOnOnceARemoteStartSawIt) {
    remote().SetInt("ShowAds", 1);
    StartGame();
    EXPECT_TRUE(GUIControls::ShowAds);
    remote().SetInt("ShowAds", 0);
    Reload();
    EXPECT_EQ(GUIControls::ShowAdsInt(), 0);
    EXPECT_TRUE(GUIControls::ShowAds);
}

TEST_F(CoreFixture, StatsAreSentOncePerProcess) {
    prefs().SetInt("TotalStarts", 4);
    prefs().SetInt("TotalVideosWatched", 2);
    StartGame();
    Reload();
    Reload();
    int stats = 0;
    // Looks through everything sent over three starts and skips other events. A missing field or
    // one of another type makes at() or std::get throw, which fails the test.
    for (const auto& e : platform::Analytics::Instance().Events()) {
        if (e.name != "Stats") continue;
        ++stats;
        EXPECT_EQ(std::get<int>(e.fields.at("TotalStarts")), 4);
        EXPECT_EQ(std::get<int>(e.fields.at("CPUTotal")), 7200);
        EXPECT_EQ(std::get<int>(e.fields.at("TotalVideos")), 2);
    }
    // Checked outside the loop, since with no Stats event at all the checks inside it would never
    // run.
    EXPECT_EQ(stats, 1);
    EXPECT_TRUE(GUIControls::DidReportStats);
}

// A reload starts on foot whatever the player was doing: after dying while driving, and
// during a motorbike mount (whose flags the start-up clears too).
TEST_F(CoreFixture, ReloadAfterDeathWhileDrivingStartsOnFoot) {
    GUIControls& g = StartPlaying();
    platform::SceneObject& car = g.scene().CreateObject("Car");
    // Points the static at an object of the scene about to be replaced. The start has to aim it at
    // the new scene's player, as checked below.
    GUIControls::CurrentPlayer = &car;
    GUIControls::VehicleControlling = true;
    GUIControls::ExitCar = true;
    GUIControls::FlyingHelicopter = true;
    GUIControls::EnterCar = true;
    GUIControls::EnterMotor = true;
    GUIControls::CanResetPlayer = true;
    GUIControls::DrivingMission4Car = true;
    GUIControls::GamePaused = true;
    g.PlayerKilled = true;
    // Stops just short of the delay to show that the reload does not come early; 2.2 + 0.2 = 2.4
    // then passes 2.3.
    Seconds(2.2f);
    EXPECT_EQ(platform::SceneManager::loadCount(), 1);
    Seconds(0.2f);  // past the 2.3 s reload delay
    Frames(1);
    EXPECT_EQ(platform::SceneManager::loadCount(), 2);
    // The hub is fetched again because g belongs to the scene that has been replaced.
    GUIControls& fresh = hub();
    EXPECT_FALSE(GUIControls::VehicleControlling);
    EXPECT_FALSE(GUIControls::FlyingHelicopter);
    EXPECT_FALSE(GUIControls::EnterCar);
    EXPECT_FALSE(GUIControls::ExitCar);
    EXPECT_FALSE(GUIControls::EnterMotor);
    EXPECT_FALSE(GUIControls::CanResetPlayer);
    EXPECT_FALSE(GUIControls::DrivingMission4Car);
    EXPECT_FALSE(GUIControls::GamePaused);
    EXPECT_EQ(GUIControls::TotalColliders, 4);
    EXPECT_EQ(GUIControls::CurrentPlayer.get(), fresh.Player.get());
    EXPECT_EQ(GUIControls::Mode(), PlayerMode::OnFoot);
    EXPECT_FALSE(fresh.PlayerKilled);
    EXPECT_EQ(fresh.PlayerTotals, 100);
}
