/*
 * Collects touch and key events and turns them into state that holds for one frame. The Feed
 * functions update the finger list and the keys' since-frame flags, BeginFrame publishes these as
 * touches and down/up edges, and EndFrame drops finished fingers. Virtual buttons and axes skip
 * that step and change as soon as they are set. All of it is static and unlocked.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputLog.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

// A finger never leaves the screen: whatever a feeder passes (an infinite or NaN coordinate from a
// script or a broken driver), positions and their deltas stay finite.
Vector2 OnScreen(Vector2 p) {
    // NaN is tested first because clamp's comparisons would let it through. Infinities end up at
    // the screen edge.
    auto clamp = [](float v, int size) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, static_cast<float>(size)); };
    return {clamp(p.x, Screen::width()), clamp(p.y, Screen::height())};
}

}  // namespace

void Input::FeedTouchDown(int id, Vector2 p) {
    InputLog::RecordTouchDown(id, p);
    p = OnScreen(p);
    // A repeated down for a finger still held just moves it. If the old finger was already
    // released, a new entry is added, and both exist until the old one has reported Ended.
    for (auto& f : fingers_)
        if (f.id == id && !f.upFed) {
            f.pos = p;
            return;
        }
    fingers_.push_back({id, p, p, true, false, false});
}

void Input::FeedTouchMove(int id, Vector2 p) {
    InputLog::RecordTouchMove(id, p);
    p = OnScreen(p);
    for (auto& f : fingers_)
        if (f.id == id && !f.upFed) f.pos = p;
}

void Input::FeedTouchUp(int id) {
    InputLog::RecordTouchUp(id);
    // The finger is marked, not erased, because BeginFrame still has to report its end.
    for (auto& f : fingers_)
        if (f.id == id) f.upFed = true;
}

Input::Key& Input::KeyState(std::vector<Key>& list, const std::string& name) {
    for (auto& k : list)
        if (k.name == name) return k;
    // Growing the list can move its elements, so a reference returned earlier must not be kept
    // across calls.
    list.push_back({name});
    return list.back();
}

const Input::Key* Input::FindKey(const std::vector<Key>& list, const std::string& name) {
    for (auto& k : list)
        if (k.name == name) return &k;
    return nullptr;
}

void Input::FeedKey(const std::string& key, bool down) {
    InputLog::RecordKey(key, down);
    Key& k = KeyState(keys_, key);
    // A repeated down while held makes no new press. A tap between two frames sets both flags, so
    // the next frame sees down and up together.
    if (down && !k.held) k.pressedSinceFrame = true;
    if (!down && k.held) k.releasedSinceFrame = true;
    k.held = down;
}

bool Input::GetKey(const std::string& key) {
    const Key* k = FindKey(keys_, key);
    // The down flag covers a key pressed and released between frames: held is already false, yet
    // it counts as pressed for that one frame.
    return k && (k->held || k->down);
}
bool Input::GetKeyDown(const std::string& key) {
    const Key* k = FindKey(keys_, key);
    return k && k->down;
}
bool Input::GetKeyUp(const std::string& key) {
    const Key* k = FindKey(keys_, key);
    return k && k->up;
}
bool Input::anyKeyDown() {
    return std::any_of(keys_.begin(), keys_.end(), [](const Key& k) { return k.down; });
}

void Input::SetButtonDown(const std::string& name) {
    Key& k = KeyState(buttons_, name);
    // The edge is visible at once and lasts until EndFrame; pressing a held button makes no new
    // one.
    if (!k.held) k.down = true;
    k.held = true;
}
void Input::SetButtonUp(const std::string& name) {
    Key& k = KeyState(buttons_, name);
    if (k.held) k.up = true;
    k.held = false;
}
bool Input::GetButton(const std::string& name) {
    const Key* k = FindKey(buttons_, name);
    return k && k->held;
}
bool Input::GetButtonDown(const std::string& name) {
    const Key* k = FindKey(buttons_, name);
    return k && k->down;
}
bool Input::GetButtonUp(const std::string& name) {
    const Key* k = FindKey(buttons_, name);
    return k && k->up;
}

void Input::SetAxis(const std::string& name, float value) {
    for (auto& a : axes_)
        if (a.first == name) {
            a.second = value;
            return;
        }
    axes_.emplace_back(name, value);
}
float Input::GetAxis(const std::string& name) {
    for (auto& a : axes_)
        if (a.first == name) return a.second;
    // An axis that was never set reads as centred.
    return 0.0f;
}

void Input::BeginFrame() {
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        t.deltaPosition = f.began ? Vector2{} : f.pos - f.lastPos;
        // A finger that went down and up between two frames shows Began, then Ended.
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.upFed) {
            t.phase = TouchPhase::Ended;
            // Tells EndFrame that the release has been reported. For a quick tap this happens one
            // frame later: the first frame shows Began, EndFrame clears that flag, and the next
            // frame gets here.
            f.ended = true;
        } else
            t.phase = t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        touches_.push_back(t);
    }
    for (auto& k : keys_) {
        // Key edges are replaced here, not in EndFrame, so they last until the next BeginFrame.
        k.down = k.pressedSinceFrame;
        k.up = k.releasedSinceFrame;
        k.pressedSinceFrame = k.releasedSinceFrame = false;
    }
}

void Input::EndFrame() {
    // Tests ended rather than upFed, since a release fed after BeginFrame has not been reported
    // yet and must survive into the next frame.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                   fingers_.end());
    for (auto& f : fingers_) {
        f.began = false;
        // The next delta is measured from here: 100 now and 130 at the next BeginFrame give 30.
        f.lastPos = f.pos;
    }
    for (auto& b : buttons_) b.down = b.up = false;
}

void Input::Reset() {
    // The recorded log goes too. Held keys and fingers are forgotten without an up or Ended being
    // reported.
    InputLog::Clear();
    fingers_.clear();
    touches_.clear();
    keys_.clear();
    buttons_.clear();
    axes_.clear();
}

}  // namespace platform
