/*
 * Keeps one table from class name to reset and publish functions, which Registration objects fill
 * and the other functions walk. The map is ordered by name, so resets, dump and Owners follow that
 * order and not the order of registration.
 */
#include "core/Statics.h"

#include <map>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace Statics {
namespace {

struct Entry {
    ResetFn reset;
    PublishFn publish;
};

// Built on first use: registrations run during static initialisation, in any order.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}

}  // namespace

Registration::Registration(const char* owner, ResetFn reset, PublishFn publish) {
    Table()[owner] = Entry{reset, publish};
}

void ResetAll() {
    for (auto& [name, e] : Table()) e.reset();
}

void PublishAll(platform::StateNode& root) {
    for (auto& [name, e] : Table())
        if (e.publish) e.publish(root.Child(name));
}

std::vector<std::string> Owners() {
    std::vector<std::string> names;
    for (auto& [name, e] : Table()) names.push_back(name);
    return names;
}

void Publish(platform::StateNode& s, std::string_view key, const platform::Ref<platform::SceneObject>& o) {
    // An unset reference is written as an empty string, so its key still appears in the dump.
    s.Set(key, o ? o->name() : std::string());
}

}  // namespace Statics
