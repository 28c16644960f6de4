/*
 * Builds a tree of tagged values: each factory sets a kind and the member that goes with it, and
 * the editing methods turn a node of the wrong kind into an empty object or list before writing.
 * Fields sit in a vector searched from the front, which keeps their order but makes a lookup cost
 * time in proportion to their number.
 */
#include "platform/services/StateNode.h"

#include <charconv>
#include <cmath>

namespace platform {

StateNode StateNode::Bool(bool v) {
    StateNode n;
    n.kind_ = Kind::Bool;
    n.b_ = v;
    return n;
}

StateNode StateNode::Int(int64_t v) {
    StateNode n;
    n.kind_ = Kind::Int;
    n.i_ = v;
    return n;
}

StateNode StateNode::Float(double v) {
    StateNode n;
    n.kind_ = Kind::Float;
    n.f_ = v;
    return n;
}

StateNode StateNode::Float(float v) {
    // Infinities and NaN have no digits to shorten, so they are simply widened.
    if (!std::isfinite(v)) return Float(static_cast<double>(v));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // The widened value stands if the conversion to text fails.
    double d = v;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return Float(d);
}

StateNode StateNode::String(std::string v) {
    StateNode n;
    n.kind_ = Kind::String;
    n.s_ = std::move(v);
    return n;
}

StateNode StateNode::List() {
    StateNode n;
    n.kind_ = Kind::List;
    return n;
}

StateNode StateNode::Object() {
    StateNode n;
    n.kind_ = Kind::Object;
    return n;
}

StateNode StateNode::Of(const Vector3& v) {
    StateNode n = List();
    n.Push(Float(v.x));
    n.Push(Float(v.y));
    n.Push(Float(v.z));
    return n;
}

StateNode StateNode::Of(const std::vector<std::string>& items) {
    StateNode n = List();
    for (const auto& s : items) n.Push(String(s));
    return n;
}

StateNode& StateNode::Set(std::string_view key, StateNode value) {
    // Assigning a fresh object drops the whole old value, list items included.
    if (kind_ != Kind::Object) *this = Object();
    for (auto& [k, v] : fields_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    fields_.emplace_back(std::string(key), std::move(value));
    return *this;
}

StateNode& StateNode::Child(std::string_view key) {
    if (kind_ != Kind::Object) *this = Object();
    for (auto& [k, v] : fields_)
        if (k == key) {
            if (v.kind_ != Kind::Object) v = Object();
            return v;
        }
    fields_.emplace_back(std::string(key), Object());
    // The reference points into fields_, so adding another field to this node may invalidate it.
    return fields_.back().second;
}

// Shallow: a nested object replaces the one under the same key instead of being merged with it.
// Without fields in `other` nothing changes, not even this node's kind.
void StateNode::Merge(const StateNode& other) {
    for (const auto& [k, v] : other.fields_) Set(k, v);
}

StateNode& StateNode::Push(StateNode item) {
    if (kind_ != Kind::List) *this = List();
    items_.push_back(std::move(item));
    return *this;
}

const StateNode* StateNode::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const auto& [k, v] : fields_)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace platform
