#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Scene;

// Scene progress handle for asynchronous loads.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

// Scenes are registered by name with a builder; only one is loaded at a time.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Loads at the start of the next frame. Unknown names are refused (returns null).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene now (start-up and tests).
    static bool LoadScene(const std::string& name);
    static void ReloadActiveScene() { LoadSceneAsync(activeName()); }
    static Scene* GetActiveScene();
    static std::string activeName();
    static int loadCount();

    // Called by the frame loop before anything else in a frame.
    static void ProcessPendingLoad();
    // Unloads everything and forgets registrations (tests, shutdown).
    static void Reset();
};

}  // namespace platform
