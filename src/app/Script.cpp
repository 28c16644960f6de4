/*
 * Turns the text of a scenario script into a list of commands, or into messages that name the bad
 * lines. Load checks and reads the file and passes its text to Parse, which splits each line into
 * words and lets a fresh LineParser fill one command from them. The lines share one set of pressed
 * element names, so a release without a press is found before anything runs. A bad line adds an
 * error and parsing goes on, so one pass can report several mistakes.
 */
#include "app/Script.h"

#include "app/ScriptSetup.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace app {

namespace {

// Longest wait one line may ask for (seconds); more is a typo, not a test.
constexpr double kMaxWaitSeconds = 86400;
// The error texts below spell out both limits in digits, so they must change together.
constexpr int64_t kMaxFrames = 10'000'000;
// Finger ids for `touch`; the runner keeps higher ids for its own fingers.
constexpr int kMaxTouchId = 99;

// A word with its quotes and escapes resolved. The flag is kept because expect reads 5 as a number
// but "5" as a string.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; false with `error` on an unterminated quote.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # counts only at the start of a word: a#b stays one word, and a # inside quotes is
        // text.
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before a character other than a quote, a backslash or n, the backslash stays as
                // text.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    c = line[i++];
                } else if (c == '\\' && i < line.size() && line[i] == 'n') {
                    c = '\n';  // the game's two-line texts
                    ++i;
                }
                w.text += c;
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // Without this check "Big"Button would silently become two words.
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                error = "a quoted word must end at a space";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

// True only when all of s is a finite number. std::from_chars takes no leading plus, so one is
// skipped first. It stops at the first character it can't use, so 5x fails because end falls short
// of last; inf and nan do parse and fail at isfinite. v may be written even when the result is
// false.
bool ParseNumber(const std::string& s, double& v) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && end == last && std::isfinite(v);
}

// 2.5 stops at the point and is refused, and a value beyond int64_t is an error instead of
// wrapping.
bool ParseInt(const std::string& s, int64_t& v) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && end == last;
}

// Puts single spaces between the words, so tap Big Button and tap "Big Button" name the same
// element. A name with wider gaps needs quotes.
std::string Join(const std::vector<Word>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i].text;
    }
    return s;
}

bool ParseCompare(const std::string& s, CompareOp& op) {
    static const std::pair<const char*, CompareOp> ops[] = {{"==", CompareOp::Eq}, {"!=", CompareOp::Ne},
                                                            {"<", CompareOp::Lt},  {"<=", CompareOp::Le},
                                                            {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
    for (auto& [text, o] : ops)
        if (s == text) {
            op = o;
            return true;
        }
    return false;
}

// Parses one non-empty line into `c`; false with `error` (without the FILE:LINE prefix).
class LineParser {
public:
    // Keeps references, so the words, the command and the set must outlive the parser.
    LineParser(const std::vector<Word>& w, ScriptCommand& c, std::set<std::string>& pressed)
        : w_(w), c_(c), pressed_(pressed) {}

    // Needs at least one word; Script::Parse skips empty lines. Argument counts are checked before
    // Number and Integer are called, as those don't check their index. On false, c_ may be half
    // filled and must be dropped.
    bool Parse(std::string& error) {
        const std::string& cmd = w_[0].text;
        what_ = cmd;
        if (cmd == "wait") {
            c_.op = ScriptOp::Wait;
            if (!Args(1, error) || !Number(1, c_.x, error)) return false;
            if (c_.x < 0 || c_.x > kMaxWaitSeconds) return Fail(error, "seconds must be from 0 to 86400");
            return true;
        }
        if (cmd == "frames") {
            c_.op = ScriptOp::Frames;
            if (!Args(1, error) || !Integer(1, c_.count, error)) return false;
            if (c_.count < 0 || c_.count > kMaxFrames) return Fail(error, "frames must be from 0 to 10000000");
            return true;
        }
        if (cmd == "tap" || cmd == "press" || cmd == "release") {
            c_.op = cmd == "tap" ? ScriptOp::Tap : cmd == "press" ? ScriptOp::Press : ScriptOp::Release;
            if (w_.size() < 2) return Fail(error, "needs a UI element NAME");
            c_.name = Join(w_, 1);
            // Follows the script from the top, not the game. A tap on a held element is refused
            // because the runner uses the same finger for it. Both checks come before the set
            // changes, so a refused line leaves it as it was.
            const bool held = pressed_.count(c_.name) > 0;
            if (c_.op == ScriptOp::Release && !held) return Fail(error, "'" + c_.name + "' is not pressed");
            if (c_.op != ScriptOp::Release && held) return Fail(error, "'" + c_.name + "' is still pressed");
            if (c_.op == ScriptOp::Press) pressed_.insert(c_.name);
            if (c_.op == ScriptOp::Release) pressed_.erase(c_.name);
            return true;
        }
        if (cmd == "touch") {
            if (w_.size() < 2) return Fail(error, "expects down, move or up");
            const std::string& sub = w_[1].text;
            if (sub != "down" && sub != "move" && sub != "up")
                return Fail(error, "expects down, move or up, not '" + sub + "'");
            // Must be set before Args, which counts the words after what_: touch down 1 100 200
            // has five words, two in what_ and three arguments.
            what_ = "touch " + sub;
            int64_t id = 0;
            if (sub == "down" || sub == "move") {
                c_.op = sub == "down" ? ScriptOp::TouchDown : ScriptOp::TouchMove;
                if (!Args(3, error) || !Integer(2, id, error) || !Number(3, c_.x, error) || !Number(4, c_.y, error))
                    return false;
            } else {
                c_.op = ScriptOp::TouchUp;
                if (!Args(1, error) || !Integer(2, id, error)) return false;
            }
            // Checked before the cast to int, which could turn 4294967296 into finger 0.
            if (id < 0 || id > kMaxTouchId) return Fail(error, "finger ID must be from 0 to 99");
            c_.id = static_cast<int>(id);
            return true;
        }
        if (cmd == "stick") {
            if (w_.size() == 2 && w_[1].text == "release") {
                c_.op = ScriptOp::StickRelease;
                return true;
            }
            c_.op = ScriptOp::Stick;
            if (!Args(2, error) || !Number(1, c_.x, error) || !Number(2, c_.y, error)) return false;
            if (std::abs(c_.x) > 1 || std::abs(c_.y) > 1) return Fail(error, "X and Y must be in [-1, 1]");
            return true;
        }
        if (cmd == "look") {
            c_.op = ScriptOp::Look;
            return Args(2, error) && Number(1, c_.x, error) && Number(2, c_.y, error);
        }
        if (cmd == "key") {
            if (w_.size() < 2 || (w_[1].text != "down" && w_[1].text != "up"))
                return Fail(error, "expects 'key down K' or 'key up K'");
            what_ = "key " + w_[1].text;
            c_.op = w_[1].text == "down" ? ScriptOp::KeyDown : ScriptOp::KeyUp;
            if (w_.size() < 3) return Fail(error, "needs a key name");
            c_.name = Join(w_, 2);
            // Key names are lower case ("left shift").
            std::transform(c_.name.begin(), c_.name.end(), c_.name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            return true;
        }
        if (cmd == "log") {
            static const char* const kinds[] = {"message", "warning", "error"};
            c_.op = ScriptOp::Log;
            // Marks that no kind matched, as 0 already means message. The index in kinds is the id
            // the runner tests, so their order must stay.
            c_.id = -1;
            for (int i = 0; i < 3; ++i)
                if (w_.size() >= 2 && w_[1].text == kinds[i]) c_.id = i;
            if (c_.id < 0) return Fail(error, "expects 'log message|warning|error TEXT'");
            what_ = "log " + w_[1].text;
            if (w_.size() < 3) return Fail(error, "needs a text");
            c_.name = Join(w_, 2);
            return true;
        }
        if (cmd == "teleport") {
            c_.op = ScriptOp::Teleport;
            return Args(3, error) && Number(1, c_.x, error) && Number(2, c_.y, error) && Number(3, c_.z, error);
        }
        if (cmd == "state") {
            c_.op = ScriptOp::State;
            return Args(0, error);
        }
        if (cmd == "expect") {
            c_.op = ScriptOp::Expect;
            if (!Args(3, error)) return Fail(error, "expects PATH OP VALUE");
            return Expect(error);
        }
        if (cmd == "screenshot") {
            c_.op = ScriptOp::Screenshot;
            if (!Args(1, error)) return false;
            c_.name = w_[1].text;
            if (c_.name.empty()) return Fail(error, "needs a FILE");
            return true;
        }
        // The set-up parser gets plain texts, so it can't tell whether a word was quoted.
        if (IsSetupCommand(cmd)) {
            std::vector<std::string> words;
            for (const Word& w : w_) words.push_back(w.text);
            return ParseSetupCommand(words, c_, error);
        }
        error = "unknown command '" + cmd + "'";
        return false;
    }

private:
    bool Fail(std::string& error, const std::string& why) {
        error = what_ + ": " + why;
        return false;
    }
    // A space in what_ means it includes a subcommand, so two words are left out of the count, not
    // one. The line must have that many, or the unsigned subtraction would wrap.
    bool Args(size_t n, std::string& error) {
        const size_t first = what_.find(' ') == std::string::npos ? 1 : 2;
        const size_t have = w_.size() - first;
        if (have == n) return true;
        const std::string want = n == 0 ? "no arguments" : n == 1 ? "1 argument" : std::to_string(n) + " arguments";
        return Fail(error, "takes " + want + ", got " + std::to_string(have));
    }
    // Every argument number reaches the game as a float: one beyond its range would be infinity.
    bool Number(size_t i, double& v, std::string& error) {
        if (!ParseNumber(w_[i].text, v)) return Fail(error, "'" + w_[i].text + "' is not a number");
        if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return Fail(error, "'" + w_[i].text + "' is beyond the range of a float");
        return true;
    }
    bool Integer(size_t i, int64_t& v, std::string& error) {
        if (ParseInt(w_[i].text, v)) return true;
        return Fail(error, "'" + w_[i].text + "' is not an integer");
    }
    bool Expect(std::string& error) {
        c_.name = w_[1].text;
        // Refuses empty steps in the path, such as .hp, player. and a..b. Whether the path exists
        // shows only when the script runs.
        if (c_.name.empty() || c_.name.front() == '.' || c_.name.back() == '.' ||
            c_.name.find("..") != std::string::npos)
            return Fail(error, "bad path '" + c_.name + "'");
        if (!ParseCompare(w_[2].text, c_.compare))
            return Fail(error, "unknown operator '" + w_[2].text + "' (use == != < <= > >=)");
        const Word& v = w_[3];
        ExpectValue& e = c_.value;
        e.source = v.quoted ? "\"" + v.text + "\"" : v.text;
        // The kind follows from how the value is written: quotes force a string, then come true
        // and false, then numbers, and the rest is a string. So idle needs no quotes, but text
        // that looks like a number does.
        if (v.quoted) {
            e.kind = ExpectValue::Kind::String;
            e.text = v.text;
        } else if (v.text == "true" || v.text == "false") {
            e.kind = ExpectValue::Kind::Bool;
            e.boolean = v.text == "true";
        } else if (ParseNumber(v.text, e.number)) {
            e.kind = ExpectValue::Kind::Number;
        } else {
            e.kind = ExpectValue::Kind::String;
            e.text = v.text;
        }
        // The runner relies on this: for bools and strings it treats an operator other than == as
        // !=.
        const bool ordering = c_.compare != CompareOp::Eq && c_.compare != CompareOp::Ne;
        if (ordering && e.kind != ExpectValue::Kind::Number)
            return Fail(error, std::string(Script::OpText(c_.compare)) + " needs a number, not " + e.source);
        return true;
    }

    const std::vector<Word>& w_;
    ScriptCommand& c_;
    std::set<std::string>& pressed_;
    // The command as messages show it, with its subcommand once known; Args also counts by it.
    std::string what_;
};

}  // namespace

const char* Script::OpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return "==";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
    }
    return "?";
}

std::string Script::Where(const ScriptCommand& c) const { return fileName_ + ":" + std::to_string(c.line) + ": "; }

// Clears out first. On false it still holds the commands that did parse, so go by the result
// before running them.
bool Script::Parse(std::string_view text, const std::string& fileName, Script& out, std::vector<std::string>& errors) {
    out = Script{};
    out.fileName_ = fileName;
    // errors may already hold messages from other scripts, so success means that this call added
    // none.
    const size_t errorsBefore = errors.size();
    std::set<std::string> pressed;
    int lineNo = 0;
    size_t pos = 0;
    // Gives the text after the last line break a turn, even if empty. "wait 1" with a line break
    // has size 7: the first pass sets pos to 7, the second reads an empty line and sets it to 8,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Load reads in binary mode, so the \r of a \r\n line end is still here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;
        pos = end + 1;

        std::vector<Word> words;
        std::string error;
        if (SplitWords(line, words, error)) {
            // Blank and comment lines make no command but are already counted, so later line
            // numbers stay right.
            if (words.empty()) continue;
            ScriptCommand c;
            c.line = lineNo;
            if (LineParser(words, c, pressed).Parse(error)) {
                out.commands_.push_back(std::move(c));
                continue;
            }
        }
        errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + error);
    }
    return errors.size() == errorsBefore;
}

// A failure before Parse leaves out untouched. An empty file is a valid script with no commands.
bool Script::Load(const std::string& fileName, Script& out, std::vector<std::string>& errors) {
    // A directory opens as a stream that reads nothing: it would run as an empty script.
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (std::filesystem::is_directory(status)) {
        errors.push_back(fileName + ": is a directory, not a script");
        return false;
    }
    // Keeps out pipes and devices, where a read could wait or go on without end. A missing path
    // passes here and fails at the open, with its own message.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errors.push_back(fileName + ": is not a regular file, not a script");
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        errors.push_back(fileName + ": cannot read the script" +
                         (std::filesystem::exists(status) ? std::string() : std::string(" (no such file)")));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), fileName, out, errors);
}

}  // namespace app
