#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Frame-based input state. The window or the script runner feeds raw events between
// frames; the game reads touches, keys, virtual buttons and axes during the frame.
// Key names are lower case ("w", "space", "escape", "left shift", "f3").
class Input {
public:
    // Feeding (app, script runner, tests). Takes effect for the next frame.
    static void FeedTouchDown(int fingerId, Vector2 position);
    static void FeedTouchMove(int fingerId, Vector2 position);
    static void FeedTouchUp(int fingerId);
    static void FeedKey(const std::string& key, bool down);

    // Reading.
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_[static_cast<size_t>(i)]; }
    static const std::vector<Touch>& touches() { return touches_; }
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static bool anyKeyDown();

    // Virtual buttons and axes: named inputs that on-screen controls press and release.
    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static float GetAxis(const std::string& name);

    // Frame loop hooks.
    static void BeginFrame();
    static void EndFrame();
    static void Reset();

private:
    struct Finger {
        int id;
        Vector2 pos;
        Vector2 lastPos;
        bool began;     // Began not yet reported
        bool upFed;     // released by the feeder
        bool ended;     // Ended reported this frame
    };
    struct Key {
        std::string name;
        bool held = false;
        bool down = false;  // this frame
        bool up = false;    // this frame
        bool pressedSinceFrame = false;
        bool releasedSinceFrame = false;
    };
    static Key& KeyState(std::vector<Key>& list, const std::string& name);
    static const Key* FindKey(const std::vector<Key>& list, const std::string& name);

    static inline std::vector<Finger> fingers_;
    static inline std::vector<Touch> touches_;
    static inline std::vector<Key> keys_;
    static inline std::vector<Key> buttons_;
    static inline std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace platform
