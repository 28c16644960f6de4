/*
 * Checks how scenario text turns into a list of commands and what is reported when it cannot. One
 * long script is parsed and its commands are compared field by field; a table of bad scripts then
 * checks that each yields a single error with its file and line. The last tests cover several
 * errors in one script and paths that cannot be read as one. No command is run here: the tests
 * stop at Script::Parse and Script::Load, and goto, face and spawn appear only as bad lines.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace {

using app::CompareOp;
using app::ExpectValue;
using app::Script;
using app::ScriptOp;

// The text has 22 lines, and the comment and the blank at the top give no command, so 20 remain.
// The last line has no newline and must still be read.
TEST(ScriptParse, EveryCommandWithCommentsAndBlanks) {
    const char* text =
        "# a scenario\n"
        "\n"
        "   wait 0.5   # half a second\n"
        "frames 3\r\n"
        "tap \"Pause Button\"\n"
        "press Gas Pedal\n"
        "release Gas Pedal\n"
        "touch down 3 10 20.5\n"
        "touch move 3 -4 +5\n"
        "touch up 3\n"
        "stick -1 0.25\n"
        "stick release\n"
        "look 12 -3\n"
        "key down Left Shift\n"
        "key up w\n"
        "teleport 1 2.5 -3\n"
        "state\n"
        "expect position.1 >= -2.5\n"
        "expect mode == OnFoot\n"
        "expect CurrentPlayer != \"true\"\n"
        "expect ThirdPersonCharacter.Swimming == false\n"
        "screenshot out.png";
    Script s;
    std::vector<std::string> errors;
    ASSERT_TRUE(Script::Parse(text, "x.scn", s, errors)) << errors[0];
    const auto& c = s.commands();
    // Stops the test on a wrong count, because the checks below index the list directly.
    ASSERT_EQ(c.size(), 20u);
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(c[0].x, 0.5);
    EXPECT_EQ(c[0].line, 3);
    // This line ends in "\r\n", so the carriage return must be dropped before the number is read.
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].name, "Pause Button");
    EXPECT_EQ(c[3].op, ScriptOp::Press);
    // A name without quotes runs to the end of the line, spaces included, and keeps its case.
    EXPECT_EQ(c[3].name, "Gas Pedal");
    EXPECT_EQ(c[4].op, ScriptOp::Release);
    EXPECT_EQ(c[5].op, ScriptOp::TouchDown);
    // The finger ID comes first and the position after it: "3 10 20.5" is finger 3 at x 10, y
    // 20.5.
    EXPECT_EQ(c[5].id, 3);
    EXPECT_DOUBLE_EQ(c[5].y, 20.5);
    EXPECT_EQ(c[6].op, ScriptOp::TouchMove);
    EXPECT_DOUBLE_EQ(c[6].x, -4);
    EXPECT_EQ(c[7].op, ScriptOp::TouchUp);
    EXPECT_EQ(c[8].op, ScriptOp::Stick);
    EXPECT_DOUBLE_EQ(c[8].x, -1);
    // "stick release" is an operation of its own and is not read as a stick position with a number
    // missing.
    EXPECT_EQ(c[9].op, ScriptOp::StickRelease);
    EXPECT_EQ(c[10].op, ScriptOp::Look);
    EXPECT_EQ(c[11].op, ScriptOp::KeyDown);
    // Key names are lowered to one case, unlike the names of UI elements above.
    EXPECT_EQ(c[11].name, "left shift");
    EXPECT_EQ(c[12].op, ScriptOp::KeyUp);
    EXPECT_EQ(c[13].op, ScriptOp::Teleport);
    EXPECT_DOUBLE_EQ(c[13].z, -3);
    EXPECT_EQ(c[14].op, ScriptOp::State);

    // An expect line is split three ways: the path goes to name, the operator to compare and the
    // right side to value. The dotted path is kept whole as text.
    EXPECT_EQ(c[15].name, "position.1");
    EXPECT_EQ(c[15].compare, CompareOp::Ge);
    EXPECT_EQ(c[15].value.kind, ExpectValue::Kind::Number);
    EXPECT_DOUBLE_EQ(c[15].value.number, -2.5);
    EXPECT_EQ(c[16].value.kind, ExpectValue::Kind::String);  // bare word
    EXPECT_EQ(c[16].value.text, "OnFoot");
    EXPECT_EQ(c[17].value.kind, ExpectValue::Kind::String);  // quoted: not a bool
    EXPECT_EQ(c[17].compare, CompareOp::Ne);
    // A bare false becomes a Bool, while the quoted "true" two lines earlier in the script stays a
    // String; quotes are how a script asks for the text.
    EXPECT_EQ(c[18].value.kind, ExpectValue::Kind::Bool);
    EXPECT_FALSE(c[18].value.boolean);
    EXPECT_EQ(c[19].op, ScriptOp::Screenshot);
    EXPECT_EQ(c[19].name, "out.png");
}

struct BadLine {
    std::string text;     // the whole script; the bad line is the last one
    std::string message;  // "FILE:LINE: ..." expected as a prefix of the error
};

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, NamesFileLineAndProblem) {
    Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::Parse(GetParam().text, "tests/x.scn", s, errors));
    // Exactly one error is wanted: the good lines before the bad one must add none, and one bad
    // line must not be reported twice.
    ASSERT_EQ(errors.size(), 1u);
    // Only the start of the error is compared, so a row may stop early, as "wait: seconds must be"
    // does before the permitted range. On failure the whole error is printed.
    EXPECT_EQ(errors[0].substr(0, GetParam().message.size()), GetParam().message) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptBadLine,
    ::testing::Values(
        BadLine{"wait 1\n# fine\n\nwait 1\nframes 2\nstate\nwiat 3", "tests/x.scn:7: unknown command 'wiat'"},
        BadLine{"wait abc", "tests/x.scn:1: wait: 'abc' is not a number"},
        BadLine{"wait -1", "tests/x.scn:1: wait: seconds must be"},
        BadLine{"wait nan", "tests/x.scn:1: wait: 'nan' is not a number"},
        BadLine{"wait", "tests/x.scn:1: wait: takes 1 argument, got 0"},
        BadLine{"wait 1 2", "tests/x.scn:1: wait: takes 1 argument, got 2"},
        BadLine{"frames 1.5", "tests/x.scn:1: frames: '1.5' is not an integer"},
        BadLine{"frames 99999999999", "tests/x.scn:1: frames: frames must be"},
        BadLine{"tap", "tests/x.scn:1: tap: needs a UI element NAME"},
        BadLine{"release JumpButton", "tests/x.scn:1: release: 'JumpButton' is not pressed"},
        BadLine{"press A\npress A", "tests/x.scn:2: press: 'A' is still pressed"},
        BadLine{"touch down 1 2", "tests/x.scn:1: touch down: takes 3 arguments, got 2"},
        BadLine{"touch down 100 1 2", "tests/x.scn:1: touch down: finger ID must be"},
        BadLine{"touch sideways 1", "tests/x.scn:1: touch: expects down, move or up"},
        BadLine{"stick 1.5 0", "tests/x.scn:1: stick: X and Y must be in [-1, 1]"},
        BadLine{"stick up", "tests/x.scn:1: stick: takes 2 arguments, got 1"},
        BadLine{"look 1", "tests/x.scn:1: look: takes 2 arguments"},
        BadLine{"key press w", "tests/x.scn:1: key: expects 'key down K'"},
        BadLine{"key down", "tests/x.scn:1: key down: needs a key name"},
        BadLine{"teleport 1 2 z", "tests/x.scn:1: teleport: 'z' is not a number"},
        BadLine{"teleport 0 -1e39 0", "tests/x.scn:1: teleport: '-1e39' is beyond the range of a float"},
        BadLine{"touch down 1 1e39 5", "tests/x.scn:1: touch down: '1e39' is beyond the range of a float"},
        BadLine{"look 0 3.5e38", "tests/x.scn:1: look: '3.5e38' is beyond the range of a float"},
        BadLine{"state now", "tests/x.scn:1: state: takes no arguments"},
        BadLine{"expect frame =~ 3", "tests/x.scn:1: expect: unknown operator '=~'"},
        BadLine{"expect frame >", "tests/x.scn:1: expect: expects PATH OP VALUE"},
        BadLine{"expect mode < OnFoot", "tests/x.scn:1: expect: < needs a number, not OnFoot"},
        BadLine{"expect a..b == 1", "tests/x.scn:1: expect: bad path 'a..b'"},
        BadLine{"tap \"Pause", "tests/x.scn:1: unterminated quote"},
        BadLine{"screenshot", "tests/x.scn:1: screenshot: takes 1 argument, got 0"},
        BadLine{"goto", "tests/x.scn:1: goto: expects NAME [DX DY DZ]"},
        BadLine{"goto EnterArea 1 2", "tests/x.scn:1: goto: expects NAME [DX DY DZ]"},
        BadLine{"goto EnterArea 1 up 0", "tests/x.scn:1: goto: 'up' is not a number"},
        BadLine{"face", "tests/x.scn:1: face: expects NAME"},
        BadLine{"spawn tank 1 2 3", "tests/x.scn:1: spawn: unknown kind 'tank' (kinds: car"},
        BadLine{"spawn car 1 2", "tests/x.scn:1: spawn: expects KIND X Y Z [YAW]"},
        BadLine{"spawn car 1 2 3 4e39", "tests/x.scn:1: spawn: '4e39' is beyond the range of a float"}));

TEST(ScriptParse, ReportsEveryBadLineAtOnce) {
    Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::Parse("wait 1\nwiat 1\nstate\nframes x\n", "f.scn", s, errors));
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the file and line.
    EXPECT_EQ(errors[0].rfind("f.scn:2:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("f.scn:4:", 0), 0u);
}

TEST(ScriptParse, MissingFileIsNamed) {
    Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::Load("/nonexistent/dir/x.scn", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/dir/x.scn"), std::string::npos);

    // A directory opens as an empty stream; it must not run as an empty script.
    errors.clear();
    // The errors were cleared first, so the count of one belongs to this load alone. The path must
    // name an existing directory, which /tmp does on a Unix host.
    EXPECT_FALSE(Script::Load("/tmp", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/tmp: is a directory, not a script");
}

}  // namespace
