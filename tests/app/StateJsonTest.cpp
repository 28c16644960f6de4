/*
 * Checks how the scene, the preferences and the registered providers are gathered into one state
 * tree, how that tree prints as JSON, and how dotted paths read it. Most tests collect the state,
 * print it and parse the text back, so they see what a reader of the output would see. The
 * registry and the preference store are shared by the whole process, so the fixture resets both
 * before and after each of its tests.
 */
#include "app/StateJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/PreferenceStore.h"
#include "platform/services/StateRegistry.h"
#include "support/SceneFixture.h"

namespace {

using platform::StateNode;
using platform::StateRegistry;

class StateJsonTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        StateRegistry::Clear();
        // An in-memory store keeps the tests off any saved preferences, and it is opened before
        // the scene loads so that objects in the scene see it too.
        platform::PreferenceStore::Instance().OpenInMemory();
        Load(
            [](platform::Scene& s) {
                s.CreateObject("Ground");
                s.CreateObject("Player").transform().SetPosition({1.5f, 0.1f, -3});
            },
            "Sandbox");
    }
    void TearDown() override {
        StateRegistry::Clear();
        platform::PreferenceStore::Instance().OpenInMemory();
        SceneFixture::TearDown();
    }
    // ordered_json keeps keys in the order they were printed, where plain json would sort them, so
    // the dump comparisons below also check order. Invalid JSON throws and fails the test.
    nlohmann::ordered_json Json() { return nlohmann::ordered_json::parse(app::StateToJson(app::CollectState())); }
};

TEST_F(StateJsonTest, BaseShape) {
    platform::PreferenceStore::Instance().SetInt("TotalCoins", 0);  // zeros are listed too
    platform::PreferenceStore::Instance().SetFloat("Volume", 0.1f);
    Frames(3);
    const std::string line = app::StateToJson(app::CollectState());
    // The state must stay on one line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto j = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(j["scene"], "Sandbox");
    EXPECT_EQ(j["frame"], 3);
    // Three frames at sixty a second make 3/60 = 0.05 s.
    EXPECT_NEAR(j["time"].get<double>(), 0.05, 1e-6);
    // No provider is registered here, so this is the mode the state starts from; a provider can
    // replace it, as a later test shows.
    EXPECT_EQ(j["mode"], "OnFoot");
    EXPECT_EQ(j["CurrentPlayer"], "Player");
    // Floats print in their shortest form, so scripts can compare what they see.
    EXPECT_EQ(j["position"].dump(), "[1.5,0.1,-3.0]");
    // An empty list is still written, so the key exists even with no dialog open.
    EXPECT_EQ(j["dialogs"], nlohmann::ordered_json::array());
    EXPECT_EQ(j["prefs"].dump(), "{\"TotalCoins\":0,\"Volume\":0.1}");
}

TEST_F(StateJsonTest, NoPlayerMeansNoPosition) {
    scene().Destroy(scene().Find("Player"));
    // The position is checked only after a frame has run, which lets the destroyed player leave
    // the scene.
    Frames(1);
    auto j = Json();
    // The position key is left out altogether, while CurrentPlayer stays and turns into an empty
    // string.
    EXPECT_FALSE(j.contains("position"));
    EXPECT_EQ(j["CurrentPlayer"], "");
}

TEST_F(StateJsonTest, ProvidersMergeAtTheTopOrUnderTheirName) {
    bool swimming = true;
    // The provider captures the flag by reference, so the later change to it shows without
    // registering again.
    StateRegistry::Scoped character("ThirdPersonCharacter", [&](StateNode& s) { s.Set("Swimming", swimming); });
    StateRegistry::Scoped gun("GunIK", [](StateNode& s) { s.Set("GunInt", 2).Set("Aim", 0.25f); });
    // A second provider under a name already taken adds its fields to the same object: Swimming
    // first, then Crouch.
    StateRegistry::Scoped more("ThirdPersonCharacter", [](StateNode& s) { s.Set("Crouch", false); });
    // An empty name merges the fields into the top level, where "mode" replaces the starting
    // "OnFoot".
    StateRegistry::Scoped hub("", [](StateNode& s) {
        s.Set("mode", "Driving");
        s.Set("TimeScale", 1.0f);
        s.Set("dialogs", std::vector<std::string>{"PauseMenu"});
    });
    auto j = Json();
    EXPECT_EQ(j["mode"], "Driving");
    EXPECT_EQ(j["TimeScale"], 1.0);
    EXPECT_EQ(j["dialogs"], nlohmann::ordered_json::array({"PauseMenu"}));
    EXPECT_EQ(j["ThirdPersonCharacter"].dump(), "{\"Swimming\":true,\"Crouch\":false}");
    EXPECT_EQ(j["GunIK"].dump(), "{\"GunInt\":2,\"Aim\":0.25}");

    // Providers read live values, and leave with their owner.
    swimming = false;
    EXPECT_EQ(Json()["ThirdPersonCharacter"]["Swimming"], false);
    gun.Reset();
    EXPECT_FALSE(Json().contains("GunIK"));
    // Moving hands the registration over: the source goes inactive, yet the provider must still be
    // called.
    StateRegistry::Scoped moved = std::move(character);
    EXPECT_FALSE(character.active());
    EXPECT_TRUE(Json()["ThirdPersonCharacter"].contains("Swimming"));
}

TEST_F(StateJsonTest, ProviderMayUnregisterItselfWhileCollecting) {
    // The handle is declared before the call because the lambda reads it by reference, and it runs
    // only after Register has returned the real value.
    StateRegistry::Handle h = 0;
    h = StateRegistry::Register("Once", [&](StateNode& s) {
        s.Set("n", 1);
        StateRegistry::Unregister(h);
    });
    // What the provider wrote before it left still counts in this round; the next collection no
    // longer has it, and unregistering it again returns false.
    EXPECT_EQ(Json()["Once"]["n"], 1);
    EXPECT_FALSE(Json().contains("Once"));
    EXPECT_FALSE(StateRegistry::Unregister(h));
}

TEST_F(StateJsonTest, PathLookup) {
    StateRegistry::Scoped p("Car", [](StateNode& s) {
        s.Child("Wheels").Set("count", 4);
        s.Set("names", std::vector<std::string>{"a", "b"});
    });
    const StateNode st = app::CollectState();
    EXPECT_EQ(app::FindStatePath(st, "Car.Wheels.count")->AsInt(), 4);
    EXPECT_EQ(app::FindStatePath(st, "Car.names.1")->AsString(), "b");
    // A list answers to "length" as well as to an index: two names give 2.
    EXPECT_EQ(app::FindStatePath(st, "Car.names.length")->AsInt(), 2);
    // Index 1 is y. The comparison is made in float because 0.1f and the double 0.1 differ.
    EXPECT_FLOAT_EQ(static_cast<float>(app::FindStatePath(st, "position.1")->AsDouble()), 0.1f);
    std::string why;
    EXPECT_FALSE(app::FindStatePath(st, "Car.Wheels.size", &why));
    // The message quotes the part of the path that was found and then the step that failed.
    EXPECT_EQ(why, "'Car.Wheels' has no 'size'");
    EXPECT_FALSE(app::FindStatePath(st, "Car.names.x", &why));
    EXPECT_EQ(why, "'Car.names' is a list: 'x' is not an index");
    EXPECT_FALSE(app::FindStatePath(st, "Car.names.-1", &why));
}

TEST(StateNode, SetReplacesInPlaceAndKeepsOrder) {
    StateNode n;
    // Setting "b" again changes its value and even its kind, from integer to number, but leaves it
    // in first place.
    n.Set("b", 1).Set("a", "x").Set("b", 2.5);
    ASSERT_EQ(n.fields().size(), 2u);
    EXPECT_EQ(n.fields()[0].first, "b");
    EXPECT_DOUBLE_EQ(n.fields()[0].second.AsDouble(), 2.5);
    EXPECT_EQ(n.Find("a")->kind(), StateNode::Kind::String);  // a literal is a string, not a bool
    n.Set("v", platform::Vector3{1, 2, 3});
    EXPECT_EQ(n.Find("v")->size(), 3u);
    // 1 << 40 needs more than 32 bits, so this shows that large integers are neither cut nor
    // printed as floats.
    n.Set("u", 7u).Set("big", int64_t{1} << 40);
    EXPECT_EQ(n.Find("big")->AsInt(), int64_t{1} << 40);
    EXPECT_EQ(app::StateToJson(n), "{\"b\":2.5,\"a\":\"x\",\"v\":[1.0,2.0,3.0],\"u\":7,\"big\":1099511627776}");
}

}  // namespace
