#include "platform/input/InputLog.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/time/Time.h"

namespace platform {

namespace {
constexpr int kMaxScriptFinger = 99;

std::string Num(float v) {
    if (!std::isfinite(v)) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

void InputLog::Push(Entry e) {
    e.frame = Time::frameCount();
    e.time = Time::unscaledTime();
    const double now = e.time;
    entries_.push_back(std::move(e));
    // Keep one extra second so that a span read a moment later is still whole.
    while (!entries_.empty() && entries_.front().time < now - keepSeconds_ - 1) entries_.pop_front();
}

void InputLog::RecordTouchDown(int id, Vector2 p) { Push({0, 0, Kind::Down, id, p, {}}); }
void InputLog::RecordTouchMove(int id, Vector2 p) { Push({0, 0, Kind::Move, id, p, {}}); }
void InputLog::RecordTouchUp(int id) { Push({0, 0, Kind::Up, id, {}, {}}); }
void InputLog::RecordKey(const std::string& key, bool down) {
    Push({0, 0, down ? Kind::KeyDown : Kind::KeyUp, 0, {}, key});
}

void InputLog::Clear() { entries_.clear(); }

std::string InputLog::Script(float seconds) {
    const double from = Time::unscaledTime() - seconds;
    std::string out;
    std::set<int> fingers;
    std::set<std::string> keys;
    // Scripts take finger IDs 0 to 99; feeders may use others (a script's own taps do), so those
    // get free IDs from the top. Only the identity of a finger matters, not its number.
    std::map<int, int> ids;
    std::set<int> used;
    for (const Entry& e : entries_)
        if (e.time >= from && e.kind <= Kind::Up && e.id >= 0 && e.id < kMaxScriptFinger + 1) used.insert(e.id);
    int next = kMaxScriptFinger;
    auto scriptId = [&](int id) {
        if (id >= 0 && id <= kMaxScriptFinger) return id;
        auto it = ids.find(id);
        if (it != ids.end()) return it->second;
        while (next > 0 && used.count(next)) --next;
        used.insert(next);
        return ids[id] = next;
    };
    // A span that reaches back to the start of the run keeps the wait before the first input, so
    // that a replay from a fresh start feeds each input on the frame it came.
    int64_t frame = from <= 0 && seconds <= keepSeconds_ ? 0 : -1;
    for (Entry e : entries_) {
        if (e.time < from) continue;
        if (e.kind <= Kind::Up) e.id = scriptId(e.id);
        if (frame < 0) frame = e.frame;
        // A key name that would break the line cannot be written as a command; skip it.
        if ((e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) &&
            (e.key.empty() || e.key.find_first_of("#\n\r") != std::string::npos))
            continue;
        std::string line;
        switch (e.kind) {
            case Kind::Down:
                fingers.insert(e.id);
                line = "touch down " + std::to_string(e.id) + " " + Num(e.p.x) + " " + Num(e.p.y);
                break;
            case Kind::Move:
                if (fingers.insert(e.id).second)
                    line = "touch down " + std::to_string(e.id) + " " + Num(e.p.x) + " " + Num(e.p.y) + "\n";
                line += "touch move " + std::to_string(e.id) + " " + Num(e.p.x) + " " + Num(e.p.y);
                break;
            case Kind::Up:
                if (!fingers.erase(e.id)) continue;
                line = "touch up " + std::to_string(e.id);
                break;
            case Kind::KeyDown:
                keys.insert(e.key);
                line = "key down " + e.key;
                break;
            case Kind::KeyUp:
                if (!keys.erase(e.key)) continue;
                line = "key up " + e.key;
                break;
        }
        if (e.frame > frame) out += "frames " + std::to_string(e.frame - frame) + "\n";
        frame = e.frame;
        out += line + "\n";
    }
    // Let the last input take effect, then lift whatever is still held.
    if (!out.empty()) out += "frames 1\n";
    for (int id : fingers) out += "touch up " + std::to_string(id) + "\n";
    for (const auto& k : keys) out += "key up " + k + "\n";
    if (!fingers.empty() || !keys.empty()) out += "frames 1\n";
    return out;
}

}  // namespace platform
