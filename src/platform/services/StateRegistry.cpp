/*
 * Keeps providers in one process-wide list behind a mutex and builds a state tree by calling them.
 * A registration is known by its handle alone, since names may repeat. Collecting copies the list
 * under the lock, then calls the copies with the lock released.
 */
#include "platform/services/StateRegistry.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {
struct Entry {
    StateRegistry::Handle handle;
    std::string name;
    StateRegistry::Provider provider;
};
struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;  // registration order
    StateRegistry::Handle next = 1;
};
// Never destroyed: providers owned by a scene that outlives main (a static scene manager)
// still unregister safely during exit.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}
}  // namespace

StateRegistry::Handle StateRegistry::Register(std::string name, Provider provider) {
    std::lock_guard lock(R().mutex);
    // Handles count up and are not reused, so a stale one cannot remove a later registration.
    Handle h = R().next++;
    R().entries.push_back({h, std::move(name), std::move(provider)});
    return h;
}

bool StateRegistry::Unregister(Handle handle) {
    std::lock_guard lock(R().mutex);
    auto& e = R().entries;
    auto it = std::find_if(e.begin(), e.end(), [&](const Entry& x) { return x.handle == handle; });
    if (it == e.end()) return false;
    e.erase(it);
    return true;
}

StateNode StateRegistry::Collect() {
    StateNode root = StateNode::Object();
    CollectInto(root);
    return root;
}

void StateRegistry::CollectInto(StateNode& root) {
    std::vector<Entry> entries;
    {
        // The lock covers only the copy: std::mutex is not recursive, so a provider that registers
        // another would otherwise block on it, and the change would disturb the loop.
        std::lock_guard lock(R().mutex);
        entries = R().entries;
    }
    if (root.kind() != StateNode::Kind::Object) root = StateNode::Object();
    for (auto& e : entries)
        if (e.name.empty() && e.provider) e.provider(root);
    // Named providers run second, so they write over top-level fields. Child replaces a non-object
    // value found under the name with an empty object.
    for (auto& e : entries)
        if (!e.name.empty() && e.provider) e.provider(root.Child(e.name));
}

std::vector<std::string> StateRegistry::Names() {
    std::lock_guard lock(R().mutex);
    std::vector<std::string> names;
    for (auto& e : R().entries)
        if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
    return names;
}

void StateRegistry::Clear() {
    std::lock_guard lock(R().mutex);
    R().entries.clear();
}

}  // namespace platform
