/*
 * Gathers the game's state into one tree, writes it as JSON and looks up dotted paths in it.
 * CollectState sets defaults first and then lets the registered providers and the scene collector
 * write into the same object. The other two functions only read a tree.
 */
#include "app/StateJson.h"

#include "app/StateScene.h"
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/StateRegistry.h"
#include "platform/time/Time.h"

namespace app {

using platform::StateNode;

namespace {

// Lists and objects are converted by recursion. The ordered JSON type keeps fields in the order
// they are added instead of sorting them by key.
nlohmann::ordered_json ToJson(const StateNode& n) {
    switch (n.kind()) {
        case StateNode::Kind::Null: return nullptr;
        case StateNode::Kind::Bool: return n.AsBool();
        case StateNode::Kind::Int: return n.AsInt();
        case StateNode::Kind::Float: return n.AsDouble();
        case StateNode::Kind::String: return n.AsString();
        case StateNode::Kind::List: {
            auto j = nlohmann::ordered_json::array();
            for (const auto& item : n.items()) j.push_back(ToJson(item));
            return j;
        }
        case StateNode::Kind::Object: {
            auto j = nlohmann::ordered_json::object();
            for (const auto& [k, v] : n.fields()) j[k] = ToJson(v);
            return j;
        }
    }
    return nullptr;
}

}  // namespace

StateNode CollectState() {
    StateNode s = StateNode::Object();
    s.Set("scene", platform::SceneManager::activeName());
    s.Set("frame", platform::Time::frameCount());
    s.Set("time", platform::Time::time());
    // Defaults until the game publishes its own (the hub registers a top-level provider).
    s.Set("mode", "OnFoot");
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    platform::SceneObject* player = scene ? scene->Find("Player") : nullptr;
    s.Set("CurrentPlayer", player ? player->name() : std::string());
    // Without a player no default position is set, while CurrentPlayer still gets an empty string.
    if (player) s.Set("position", player->transform().position());
    s.Set("dialogs", StateNode::List());

    StateNode prefs = StateNode::Object();
    for (const auto& e : platform::PreferenceStore::Instance().Keys()) {
        if (e.kind == platform::PreferenceKind::Float)
            prefs.Set(e.key, e.floatValue);
        else
            prefs.Set(e.key, e.intValue);
    }
    s.Set("prefs", std::move(prefs));

    // This has to follow the defaults: run earlier, a provider's own mode would be overwritten by
    // "OnFoot".
    platform::StateRegistry::CollectInto(s);
    CollectSceneState(s);
    return s;
}

std::string StateToJson(const StateNode& state) {
    // Non-finite floats become null; invalid UTF-8 in a name is replaced, not thrown.
    return ToJson(state).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Takes one part of the path per turn: a.1.b goes to field a, item 1 of that list and field b of
// the item. The result is a copy of the node. `why` may be null and is written only on failure.
std::optional<StateNode> FindStatePath(const StateNode& state, const std::string& path, std::string* why) {
    const StateNode* node = &state;
    std::string walked;
    size_t pos = 0;
    while (true) {
        const size_t dot = path.find('.', pos);
        const std::string part = path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        const std::string where = walked.empty() ? "the state" : "'" + walked + "'";
        const StateNode* next = nullptr;
        if (node->kind() == StateNode::Kind::Object) {
            next = node->Find(part);
            if (!next && why) *why = where + " has no '" + part + "'";
        } else if (node->kind() == StateNode::Kind::List) {
            // A list has no node for its length, so one is made here, and nothing may follow it in
            // the path.
            if (part == "length") {
                if (dot == std::string::npos) return StateNode::Int(static_cast<int64_t>(node->size()));
                if (why) *why = "'" + walked + ".length' is a number";
                return std::nullopt;
            }
            size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number without a sign, so "1x", "-1" and an empty part are
            // refused. Indices count from 0.
            if (ec != std::errc() || end != part.data() + part.size() || part.empty()) {
                if (why) *why = where + " is a list: '" + part + "' is not an index";
                return std::nullopt;
            }
            if (index < node->items().size())
                next = &node->items()[index];
            else if (why)
                *why = where + " has " + std::to_string(node->items().size()) + " items, no " + part;
        } else if (why) {
            *why = where + " is " + StateToJson(*node) + ", which has no '" + part + "'";
        }
        if (!next) return std::nullopt;
        node = next;
        // Holds only the parts already found, so a message names the last good node, as in:
        // 'prefs' has no 'foo'.
        walked += (walked.empty() ? "" : ".") + part;
        if (dot == std::string::npos) return *node;
        // A path ending in a dot leaves an empty last part, which is looked up like any other.
        pos = dot + 1;
    }
}

}  // namespace app
