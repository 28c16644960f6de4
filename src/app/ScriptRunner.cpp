/*
 * Plays a parsed script against the game at a fixed frame step and stops at the first failure.
 * Input and log lines go into a queue with a frame number; only wait and frames move time on, when
 * RunFrames feeds what is due and then ticks. The other commands act as soon as Run reaches them,
 * before input that is still queued. The frame count, the fingers' reserved frames and the stick's
 * state live in the runner and tie the commands together.
 */
#include "app/ScriptRunner.h"
#include "platform/services/Log.h"

#include "app/ScriptSetup.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "app/ScriptScreenshot.h"
#include "app/ScriptTouchTarget.h"
#include "app/StateJson.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/time/FrameLoop.h"

namespace app {

using platform::Input;
using platform::StateNode;
using platform::Vector2;

namespace {

// Fingers the runner holds itself; `touch` lines use 0 to 99.
constexpr int kStickFinger = 100;
constexpr int kLookFinger = 101;
// Names get ids from here upwards without a limit, so this must stay the highest of the three.
constexpr int kFirstNamedFinger = 102;

// `==` on numbers allows this relative difference (floats carry about 7 digits).
constexpr double kEqualTolerance = 1e-6;

// The tolerance grows with the larger value but never drops below that for 1: at 1000000 a
// difference of 1 is still equal, and near zero the limit is 0.000001.
bool NumbersEqual(double a, double b) {
    return std::abs(a - b) <= kEqualTolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

std::string Describe(const StateNode& n) { return StateToJson(n); }

// Compares `actual` with an expectation; false with `why` when it does not hold.
bool Holds(const StateNode& actual, CompareOp op, const ExpectValue& expected, std::string& why) {
    using Kind = ExpectValue::Kind;
    // Kinds must match before values count. On a mismatch result stays false for != too, so a
    // number doesn't pass as different from a string.
    bool typeOk = false;
    bool result = false;
    if (expected.kind == Kind::Number && actual.isNumber()) {
        typeOk = true;
        const double a = actual.AsDouble(), e = expected.number;
        // Only == and != use the tolerance; the orderings compare exactly.
        switch (op) {
            case CompareOp::Eq: result = NumbersEqual(a, e); break;
            case CompareOp::Ne: result = !NumbersEqual(a, e); break;
            case CompareOp::Lt: result = a < e; break;
            case CompareOp::Le: result = a <= e; break;
            case CompareOp::Gt: result = a > e; break;
            case CompareOp::Ge: result = a >= e; break;
        }
    } else if (expected.kind == Kind::Bool && actual.kind() == StateNode::Kind::Bool) {
        typeOk = true;
        // The outer == turns the answer round for !=: true against false is unequal, so != gives
        // false == false and holds. This needs op to be == or !=, which the parser ensures for
        // bools and strings.
        result = (actual.AsBool() == expected.boolean) == (op == CompareOp::Eq);
    } else if (expected.kind == Kind::String && actual.kind() == StateNode::Kind::String) {
        typeOk = true;
        result = (actual.AsString() == expected.text) == (op == CompareOp::Eq);
    }
    if (result) return true;
    why = "actual " + Describe(actual);
    if (!typeOk) why += " is not a " + std::string(expected.kind == Kind::Number ? "number" : expected.kind == Kind::Bool ? "bool" : "string");
    return false;
}

// One frame as the headless runner plays it: advert results land between frames, as the
// window's loop delivers them in real time.
void DefaultTick(float dt) {
    static platform::FrameLoop loop;
    platform::AdService::Instance().Update();
    loop.Tick(dt);
}

}  // namespace

// Rounds to the nearest frame, with at least one for a positive wait: at 60 a second 0.5 gives 30,
// while 0.001 rounds to 0 and becomes 1. A wait of 0 runs no frame and so feeds no input.
int64_t ScriptRunner::FramesFor(double seconds, int fps) {
    if (seconds <= 0) return 0;
    return std::max<int64_t>(1, std::llround(seconds * fps));
}

// An fps below 1 counts as 1, which avoids a division by zero. Empty hooks get defaults, so Run
// can call them without a test.
ScriptRunner::ScriptRunner(ScriptHooks hooks, int fps)
    : hooks_(std::move(hooks)), fps_(std::max(1, fps)), dt_(1.0f / static_cast<float>(std::max(1, fps))) {
    if (!hooks_.tick) hooks_.tick = DefaultTick;
    if (!hooks_.state) hooks_.state = CollectState;
    if (!hooks_.findTouchTarget) hooks_.findTouchTarget = FindScriptTouchTarget;
    if (!hooks_.screenshot) hooks_.screenshot = TakeScriptScreenshot;
}

// frame is an absolute number in the count of framesRun_, not an offset from now.
void ScriptRunner::Queue(int64_t frame, int line, std::function<bool(std::string&)> action) {
    pending_.push_back({frame, order_++, std::move(action), line});
}

// Finds the first frame, from now on, at which this finger has no earlier reservation, and books
// the given number from there. At frame 10, two taps on one name start at 10 and 12, as the first
// needs 10 for down and 11 for up. Without this both would go down in the same frame.
int64_t ScriptRunner::Reserve(int finger, int64_t frames) {
    int64_t& freeAt = fingerFreeAt_[finger];
    const int64_t start = std::max(framesRun_, freeAt);
    freeAt = start + frames;
    return start;
}

// A name keeps its finger, so release lifts the one its press put down. The first name gets 102,
// the next 103; names are never removed, so the map's size gives a new id each time.
int ScriptRunner::FingerFor(const std::string& name) {
    auto it = nameFingers_.find(name);
    if (it != nameFingers_.end()) return it->second;
    const int id = kFirstNamedFinger + static_cast<int>(nameFingers_.size());
    nameFingers_[name] = id;
    return id;
}

// Queued actions call this when they are fed, so the element has to be touchable in that frame,
// not when its line is reached.
bool ScriptRunner::Target(const std::string& name, Vector2& pos, std::string& error) {
    auto p = hooks_.findTouchTarget(name);
    if (!p) {
        error = "no active, touchable UI element named '" + name + "'";
        if (std::string why = ExplainMissingTouchTarget(name); !why.empty()) error += ": " + why;
        return false;
    }
    pos = *p;
    return true;
}

// Runs the actions whose frame has come and keeps the rest. An error names the line that queued
// the action, as Run is by then at a later wait or frames line. The due actions after it are
// dropped.
bool ScriptRunner::FeedDue(const Script& script, std::ostream& err) {
    // Stable by queue order, so actions due in the same frame feed in script order.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_) (p.frame <= framesRun_ ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (auto& p : due) {
        std::string error;
        if (!p.action(error)) {
            err << script.fileName() << ":" << p.line << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

// Input goes in before the tick so that this frame sees it. The count rises after the tick, so
// what is queued next belongs to the following frame.
bool ScriptRunner::RunFrames(int64_t n, const Script& script, std::ostream& err) {
    for (int64_t i = 0; i < n; ++i) {
        if (!FeedDue(script, err)) return false;
        hooks_.tick(dt_);
        ++framesRun_;
    }
    return true;
}

// Returns 0 when the script ran through, 1 at the first failure. Input is fed only by a later wait
// or frames, so the last input line needs one after it.
int ScriptRunner::Run(const Script& script, std::ostream& out, std::ostream& err) {
    for (const ScriptCommand& c : script.commands()) {
        const int line = c.line;
        auto fail = [&](const std::string& why) {
            err << script.Where(c) << why << "\n";
            return 1;
        };
        switch (c.op) {
            case ScriptOp::Wait:
                if (!RunFrames(FramesFor(c.x, fps_), script, err)) return 1;
                break;
            case ScriptOp::Frames:
                if (!RunFrames(c.count, script, err)) return 1;
                break;
            case ScriptOp::Tap: {
                const int finger = FingerFor(c.name);
                // Down and up get a frame each, so that one tick runs with the finger down.
                const int64_t s = Reserve(finger, 2);
                // The actions run after this case is left, so they hold copies.
                const std::string name = c.name;
                Queue(s, line, [this, finger, name](std::string& e) {
                    Vector2 p;
                    if (!Target(name, p, e)) return false;
                    Input::FeedTouchDown(finger, p);
                    return true;
                });
                Queue(s + 1, line, [finger](std::string&) {
                    Input::FeedTouchUp(finger);
                    return true;
                });
                break;
            }
            case ScriptOp::Press: {
                const int finger = FingerFor(c.name);
                const std::string name = c.name;
                // The reserved frame moves a release on the next line to the following frame, so
                // the press lasts at least one tick.
                Queue(Reserve(finger, 1), line, [this, finger, name](std::string& e) {
                    Vector2 p;
                    if (!Target(name, p, e)) return false;
                    Input::FeedTouchDown(finger, p);
                    return true;
                });
                break;
            }
            case ScriptOp::Release: {
                const int finger = FingerFor(c.name);
                // The element isn't looked up, so it may have gone since the press.
                Queue(Reserve(finger, 1), line, [finger](std::string&) {
                    Input::FeedTouchUp(finger);
                    return true;
                });
                break;
            }
            case ScriptOp::TouchDown: {
                const int id = c.id;
                const Vector2 p(static_cast<float>(c.x), static_cast<float>(c.y));
                // Touch and key lines reserve nothing: a down and an up with no frames between
                // them are fed before the same tick, in script order.
                Queue(framesRun_, line, [id, p](std::string&) {
                    Input::FeedTouchDown(id, p);
                    return true;
                });
                break;
            }
            case ScriptOp::TouchMove: {
                const int id = c.id;
                const Vector2 p(static_cast<float>(c.x), static_cast<float>(c.y));
                Queue(framesRun_, line, [id, p](std::string&) {
                    Input::FeedTouchMove(id, p);
                    return true;
                });
                break;
            }
            case ScriptOp::TouchUp: {
                const int id = c.id;
                Queue(framesRun_, line, [id](std::string&) {
                    Input::FeedTouchUp(id);
                    return true;
                });
                break;
            }
            case ScriptOp::Stick: {
                const Vector2 offset(static_cast<float>(c.x) * kStickRadius, static_cast<float>(c.y) * kStickRadius);
                if (!stickHeld_) {
                    // The stick centres where the finger lands, so land first, then deflect.
                    const int64_t s = Reserve(kStickFinger, 2);
                    // The centre is looked up once, as later stick lines move the finger relative
                    // to it.
                    Queue(s, line, [this](std::string& e) {
                        if (!Target("StickArea", stickCentre_, e)) return false;
                        Input::FeedTouchDown(kStickFinger, stickCentre_);
                        return true;
                    });
                    Queue(s + 1, line, [this, offset](std::string&) {
                        Input::FeedTouchMove(kStickFinger, stickCentre_ + offset);
                        return true;
                    });
                    // Set when queued, not when the finger lands, so a second stick line before
                    // the next frame adds a move, not another touch. Its frame comes after the two
                    // reserved here, when stickCentre_ is known.
                    stickHeld_ = true;
                } else {
                    Queue(Reserve(kStickFinger, 1), line, [this, offset](std::string&) {
                        Input::FeedTouchMove(kStickFinger, stickCentre_ + offset);
                        return true;
                    });
                }
                break;
            }
            case ScriptOp::StickRelease:
                // A release with no stick held does nothing and is no error.
                if (stickHeld_) {
                    Queue(Reserve(kStickFinger, 1), line, [](std::string&) {
                        Input::FeedTouchUp(kStickFinger);
                        return true;
                    });
                    stickHeld_ = false;
                }
                break;
            case ScriptOp::Look: {
                // One look is a whole drag in three frames: down, a single move by the full
                // distance, up. A second look straight after it starts in the fourth frame.
                const int64_t s = Reserve(kLookFinger, 3);
                const Vector2 d(static_cast<float>(c.x), static_cast<float>(c.y));
                // The down action writes the start point and the move reads it a frame later. A
                // new one for each look keeps queued looks apart.
                auto start = std::make_shared<Vector2>();
                Queue(s, line, [this, start](std::string& e) {
                    if (!Target("LookArea", *start, e)) return false;
                    Input::FeedTouchDown(kLookFinger, *start);
                    return true;
                });
                Queue(s + 1, line, [start, d](std::string&) {
                    Input::FeedTouchMove(kLookFinger, *start + d);
                    return true;
                });
                Queue(s + 2, line, [](std::string&) {
                    Input::FeedTouchUp(kLookFinger);
                    return true;
                });
                break;
            }
            case ScriptOp::KeyDown:
            case ScriptOp::KeyUp: {
                const std::string key = c.name;
                const bool down = c.op == ScriptOp::KeyDown;
                Queue(framesRun_, line, [key, down](std::string&) {
                    Input::FeedKey(key, down);
                    return true;
                });
                break;
            }
            case ScriptOp::Log: {
                const std::string text = c.name;
                const int kind = c.id;
                // Queued so that the message keeps its place among the input lines around it.
                Queue(framesRun_, line, [text, kind](std::string&) {
                    if (kind == 2) platform::Log::Error(text);
                    else if (kind == 1) platform::Log::Warning(text);
                    else platform::Log::Message(text);
                    return true;
                });
                break;
            }
            case ScriptOp::Teleport: {
                // Moves the player at once, ahead of input queued by earlier lines; put frames
                // between them if a tap must land first.
                platform::Scene* scene = platform::SceneManager::GetActiveScene();
                platform::SceneObject* player = scene ? scene->Find("Player") : nullptr;
                if (!player) return fail("teleport: no active object named 'Player'");
                player->transform().SetPosition(
                    {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)});
                break;
            }
            case ScriptOp::State:
                // The flush lets a program that reads the output have the state before more frames
                // run.
                out << StateToJson(hooks_.state()) << "\n";
                out.flush();
                break;
            case ScriptOp::Expect: {
                // Read at once: with no frames since the last input line, this is the game before
                // that input.
                const StateNode state = hooks_.state();
                std::string why;
                auto actual = FindStatePath(state, c.name, &why);
                const std::string expectation =
                    "expect " + c.name + " " + Script::OpText(c.compare) + " " + c.value.source + " failed: ";
                if (!actual) return fail(expectation + "no value at '" + c.name + "' (" + why + ")");
                if (!Holds(*actual, c.compare, c.value, why)) return fail(expectation + why);
                break;
            }
            case ScriptOp::Goto:
            case ScriptOp::Face:
            case ScriptOp::Spawn: {
                std::string why;
                if (!RunSetupCommand(c, why)) return fail(why);
                break;
            }
            case ScriptOp::Screenshot: {
                std::string error;
                // Also taken at once, so input still queued has no effect on the picture.
                if (!hooks_.screenshot(c.name, &error)) return fail("screenshot: " + error);
                break;
            }
        }
    }
    return 0;
}

}  // namespace app
