// The scene set-up commands: goto, face and spawn, their checks and what they do.
#include <gtest/gtest.h>

#include "app/Cli.h"
#include "app/Script.h"
#include "app/ScriptSetup.h"
#include "content/GameLayers.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/ExpectNear.h"
#include "support/SceneFixture.h"

namespace app {
namespace {

using platform::Vector3;

// Five commands cover each form of the three words: goto with and without an offset, face, and
// spawn with and without a yaw.
TEST(ScriptSetupParse, ReadsNamesOffsetsPositionsAndYaw) {
    Script s;
    std::vector<std::string> errors;
    ASSERT_TRUE(Script::Parse("goto EnterArea\ngoto EnterArea 0.5 0 -2\nface Cars\nspawn car 1 2 3\nspawn car 4 5 6 90",
                              "x.scn", s, errors))
        << (errors.empty() ? "" : errors[0]);
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].op, ScriptOp::Goto);
    EXPECT_EQ(c[0].name, "EnterArea");
    // An offset left out reads as zero, so a plain goto and "goto EnterArea 0 0 0" carry the same
    // z.
    EXPECT_EQ(c[0].z, 0);
    EXPECT_EQ(c[1].x, 0.5);
    EXPECT_EQ(c[1].z, -2);
    EXPECT_EQ(c[2].op, ScriptOp::Face);
    EXPECT_EQ(c[3].op, ScriptOp::Spawn);
    EXPECT_EQ(c[3].name, "car");
    // The fourth number of spawn is optional and is 0 when absent; the next command gives 90 in
    // that place.
    EXPECT_EQ(c[3].yaw, 0);
    EXPECT_EQ(c[4].yaw, 90);
}

TEST(ScriptSetupParse, HelpListsEverySpawnKind) {
    const std::string help = HelpText();
    EXPECT_NE(help.find("goto NAME [DX DY DZ]"), std::string::npos);
    EXPECT_NE(help.find("spawn KIND X Y Z [YAW]"), std::string::npos);
    // An empty table would let the loop below pass without checking anything, so it stops the test
    // here.
    ASSERT_FALSE(SpawnKinds().empty());
    // The name is searched with its colon, as in "car: ", so a mere mention of the word in the
    // help is not enough.
    for (const SpawnKind& k : SpawnKinds()) EXPECT_NE(help.find(std::string(k.name) + ": "), std::string::npos) << k.name;
}

class ScriptSetupRun : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The physics settings are reset through a static call before the scene is built, so
        // changes made by an earlier test do not carry into this one.
        platform::Physics::ResetSettings();
        Load([](platform::Scene& s) {
            content::RegisterGameLayers();
            auto& ground = s.CreateObject("Ground");
            ground.transform().SetPosition({0, 1.5f, 0});  // top at y = 2
            ground.AddComponent<platform::BoxCollider>()->SetSize({100, 1, 100});
            s.CreateObject("Player");
            // Two objects share the name "Sign", 10 m and 30 m from the player along x, so a
            // lookup by name has to choose. The near one is turned by 90 degrees, which makes its
            // own forward direction world +x.
            auto& sign = s.CreateObject("Sign");
            sign.transform().SetPositionAndRotation({10, 5, 0}, platform::Quaternion::Euler(0, 90, 0));
            s.CreateObject("Sign").transform().SetPosition({-30, 5, 0});
        });
        Frames(1);
    }
    // Parses one line and hands back its first command. at(0) throws if the parse gave no command,
    // so a bad line ends the test instead of reading past the list.
    ScriptCommand Line(const std::string& text) {
        Script s;
        std::vector<std::string> errors;
        EXPECT_TRUE(Script::Parse(text, "x.scn", s, errors));
        return s.commands().at(0);
    }
    platform::SceneObject& player() { return *scene().Find("Player"); }
};

TEST_F(ScriptSetupRun, GotoStandsOnTheGroundAtTheNearestObjectOffsetInItsFrame) {
    std::string error;
    ASSERT_TRUE(RunSetupCommand(Line("goto Sign 0 0 2"), error)) << error;
    // The nearer sign faces +x: 2 m forward of it is x = 12; the ground's top is at y = 2.
    testing_support::ExpectNear(player().transform().position(), Vector3(12, 2, 0), 0.01f);
    // The unknown name gets through the parser, since objects are looked up only when the command
    // runs; the failure comes back as false with the reason in error.
    EXPECT_FALSE(RunSetupCommand(Line("goto Nowhere"), error));
    EXPECT_EQ(error, "goto: no active object named 'Nowhere'");
}

// From the player at the origin the nearer sign lies along +x, which is a yaw of 90. The farther
// one would give 270.
TEST_F(ScriptSetupRun, FaceTurnsThePlayerTowardsTheObject) {
    std::string error;
    ASSERT_TRUE(RunSetupCommand(Line("face Sign"), error)) << error;
    EXPECT_NEAR(player().transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(ScriptSetupRun, SpawnCarParksACarWithNoDriverThere) {
    std::string error;
    ASSERT_TRUE(RunSetupCommand(Line("spawn car 5 2 -4 90"), error)) << error;
    // The spawned object is found as "Cars", the name a later face or goto has to use, and not by
    // the kind word "car".
    platform::SceneObject* car = scene().Find("Cars");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().position().x, 5, 0.01f);
    EXPECT_NEAR(car->transform().position().z, -4, 0.01f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 0.01f);
    EXPECT_NE(car->transform().Find("EnterArea"), nullptr);
}

}  // namespace
}  // namespace app
