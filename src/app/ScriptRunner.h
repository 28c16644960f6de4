#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "platform/math/Vector2.h"
#include "platform/services/StateNode.h"

namespace app {

// What the runner drives. Empty members take the real engine: the frame loop, the state
// dump, the UI's touch targets and the renderer's screenshot.
struct ScriptHooks {
    std::function<void(float unscaledDt)> tick;
    std::function<platform::StateNode()> state;
    // Screen position (pixels, origin bottom-left) of the first active, touchable UI element
    // named `name`; empty when there is none.
    std::function<std::optional<platform::Vector2>(const std::string& name)> findTouchTarget;
    // Writes a PNG of the current frame; false with `error` when it cannot.
    std::function<bool(const std::string& file, std::string* error)> screenshot;
};

// Runs a checked script frame by frame at a fixed frame time of 1/fps seconds.
//
// Input commands take effect from the next frame: `tap` is down in the next frame and up in
// the one after; `look` is down, moved by (DX, DY), then up, over three frames; `stick X Y`
// first lands a finger on the stick area's centre, then moves it to centre + (X, Y) x 50 px
// (the stick's range) in the following frame, and later `stick` lines just move it. A command
// on a finger that is still busy with an earlier one queues behind it.
class ScriptRunner {
public:
    // Stick range in pixels: a deflection of 1 is a finger this far from the centre.
    static constexpr float kStickRadius = 50.0f;

    ScriptRunner(ScriptHooks hooks, int fps);

    // 0 when every command ran and every expectation held; 1 at the first failure, with a
    // message on `err` naming FILE:LINE. `state` lines go to `out`.
    int Run(const Script& script, std::ostream& out, std::ostream& err);

    int64_t framesRun() const { return framesRun_; }
    // Frames a `wait S` advances: S x fps rounded, at least 1 for any S > 0.
    static int64_t FramesFor(double seconds, int fps);

private:
    struct Pending {
        int64_t frame;  // fed just before this frame runs (counted from the runner's start)
        uint64_t order;
        std::function<bool(std::string& error)> action;
        int line;
    };

    bool RunFrames(int64_t n, const Script& script, std::ostream& err);
    // Feeds everything due before the next frame; false at the first failed action.
    bool FeedDue(const Script& script, std::ostream& err);
    void Queue(int64_t frame, int line, std::function<bool(std::string&)> action);
    // First frame at which `finger` is free, marked busy for `frames` frames from there.
    int64_t Reserve(int finger, int64_t frames);
    int FingerFor(const std::string& name);
    bool Target(const std::string& name, platform::Vector2& pos, std::string& error);

    ScriptHooks hooks_;
    int fps_;
    float dt_;
    int64_t framesRun_ = 0;
    uint64_t order_ = 0;
    std::vector<Pending> pending_;
    std::map<int, int64_t> fingerFreeAt_;
    std::map<std::string, int> nameFingers_;
    bool stickHeld_ = false;
    platform::Vector2 stickCentre_;
};

}  // namespace app
