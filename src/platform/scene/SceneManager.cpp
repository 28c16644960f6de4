/*
 * Keeps the single active scene, the builders and at most one pending load in shared state.
 * LoadSceneAsync only records a request, and ProcessPendingLoad performs it through LoadScene, so
 * the running scene is not deleted beneath its own code.
 */
#include "platform/scene/SceneManager.h"

#include <map>

#include "platform/scene/Scene.h"

namespace platform {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::string pendingName;
    std::shared_ptr<AsyncOperation> pendingOp;
    int loads = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) return nullptr;
    // A second request before the next frame replaces the first, name and handle alike.
    S().pendingName = name;
    S().pendingOp = std::make_shared<AsyncOperation>();
    return S().pendingOp;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) return false;
    // The old scene goes first so its objects' OnDestroy run before the new scene's Awake.
    S().active.reset();
    // Active before the builder runs, so GetActiveScene() already returns it there.
    S().active = std::make_unique<Scene>(name);
    ++S().loads;
    {
        Scene::BuildScope build(*S().active);
        it->second(*S().active);
    }
    return true;
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

std::string SceneManager::activeName() { return S().active ? S().active->name() : std::string(); }

int SceneManager::loadCount() { return S().loads; }

void SceneManager::ProcessPendingLoad() {
    if (S().pendingName.empty()) return;
    // Taken out before loading, so a load requested by an Awake stays queued for the next frame.
    std::string name = std::move(S().pendingName);
    S().pendingName.clear();
    auto op = std::move(S().pendingOp);
    LoadScene(name);
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::Reset() {
    // Unloaded first, so a load requested by an OnDestroy is dropped below.
    S().active.reset();
    S().builders.clear();
    S().pendingName.clear();
    S().pendingOp.reset();
    S().loads = 0;
}

}  // namespace platform
