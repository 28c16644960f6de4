#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ScriptOp {
    Wait,          // seconds
    Frames,        // count
    Tap,           // name
    Press,         // name
    Release,       // name
    TouchDown,     // id, x, y
    TouchMove,     // id, x, y
    TouchUp,       // id
    Stick,         // x, y in [-1, 1]
    StickRelease,
    Look,          // dx, dy pixels
    KeyDown,       // name (lower case)
    KeyUp,         // name
    Teleport,      // x, y, z
    State,
    Expect,        // name = path, compare, value
    Screenshot,    // name = file
    // Scene set-up (ScriptSetup.cpp).
    Goto,          // name, x/y/z offset in the object's frame
    Face,          // name
    Spawn,         // name = kind, x/y/z position, yaw
    Log,           // id = 0 message, 1 warning, 2 error; name = text
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// The right-hand side of an `expect`.
struct ExpectValue {
    enum class Kind { Number, Bool, String };
    Kind kind = Kind::Number;
    double number = 0;
    bool boolean = false;
    std::string text;    // the string, for Kind::String
    std::string source;  // as written, for messages
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::State;
    int line = 0;        // 1-based line in the file
    std::string name;    // element, key, path or file
    int id = 0;          // touch finger
    int64_t count = 0;   // frames
    double x = 0, y = 0, z = 0;  // seconds (wait), positions, offsets
    double yaw = 0;              // degrees (spawn)
    CompareOp compare = CompareOp::Eq;
    ExpectValue value;
};

// A scenario script, checked as a whole before anything runs so that a typo near the end
// does not waste a run. One command a line; '#' at the start of a word starts a comment;
// words may be quoted ("Big Button") with \" and \\ escapes.
class Script {
public:
    // Parses `text`; errors read "FILE:LINE: message", one per bad line.
    static bool Parse(std::string_view text, const std::string& fileName, Script& out, std::vector<std::string>& errors);
    // Reads and parses a file; an unreadable file is one error naming it.
    static bool Load(const std::string& fileName, Script& out, std::vector<std::string>& errors);

    const std::string& fileName() const { return fileName_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // "FILE:LINE: " for messages about a command.
    std::string Where(const ScriptCommand& c) const;

    static const char* OpText(CompareOp op);

private:
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace app
