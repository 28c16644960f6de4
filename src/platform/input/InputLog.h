#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/math/Vector2.h"

namespace platform {

// The raw input fed to Input during the last `keepSeconds` of real time, kept so that a report can
// carry what led to it. Script() writes it in the scenario-script commands that feed the same
// calls again ("frames N", "touch down ID X Y", "touch move ID X Y", "touch up ID",
// "key down K", "key up K"). A finger or key already held when the kept span starts is pressed
// at its first kept event, so the script never lifts what it did not press. When the span
// covers the whole run, the script starts with the frames that passed before the first input.
class InputLog {
public:
    static void RecordTouchDown(int id, Vector2 p);
    static void RecordTouchMove(int id, Vector2 p);
    static void RecordTouchUp(int id);
    static void RecordKey(const std::string& key, bool down);

    static std::string Script(float seconds);
    static void Clear();
    static void SetKeepSeconds(float s) { keepSeconds_ = s; }

private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Entry {
        int64_t frame;
        double time;
        Kind kind;
        int id;
        Vector2 p;
        std::string key;
    };
    static void Push(Entry e);
    static inline std::deque<Entry> entries_;
    static inline float keepSeconds_ = 60;
};

}  // namespace platform
