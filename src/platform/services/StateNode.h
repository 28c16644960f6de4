#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

// A small value tree that subsystems fill to publish their state: null, bool, integer,
// float, string, list or object (keys keep the order they were first set in). The app
// turns it into JSON; tests read it directly.
class StateNode {
  public:
    enum class Kind { Null, Bool, Int, Float, String, List, Object };

    StateNode() = default;
    static StateNode Bool(bool v);
    static StateNode Int(int64_t v);
    static StateNode Float(double v);
    // Keeps the float's shortest decimal form (0.1f reads back as 0.1, not 0.10000000149).
    static StateNode Float(float v);
    static StateNode String(std::string v);
    static StateNode List();
    static StateNode Object();
    static StateNode Of(const Vector3& v);  // [x, y, z]
    static StateNode Of(const std::vector<std::string>& items);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }

    // Object fields. Set on a node that is not an object turns it into an empty object first;
    // setting an existing key replaces its value in place. Returns *this for chaining.
    StateNode& Set(std::string_view key, StateNode value);
    StateNode& Set(std::string_view key, bool v) { return Set(key, Bool(v)); }
    StateNode& Set(std::string_view key, const char* v) { return Set(key, String(v ? v : "")); }
    StateNode& Set(std::string_view key, std::string_view v) { return Set(key, String(std::string(v))); }
    StateNode& Set(std::string_view key, const std::string& v) { return Set(key, String(v)); }
    StateNode& Set(std::string_view key, const Vector3& v) { return Set(key, Of(v)); }
    StateNode& Set(std::string_view key, const std::vector<std::string>& v) { return Set(key, Of(v)); }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) StateNode& Set(std::string_view key, T v) {
        return Set(key, Int(static_cast<int64_t>(v)));
    }
    template <class T>
    requires std::is_floating_point_v<T> StateNode& Set(std::string_view key, T v) {
        return Set(key, Float(v));
    }
    // The nested object under `key`, created (or replacing a non-object value) as needed.
    StateNode& Child(std::string_view key);
    // Copies every field of `other` (an object) into this one; later values win.
    void Merge(const StateNode& other);

    // List items. Push on a node that is not a list turns it into an empty list first.
    StateNode& Push(StateNode item);

    // Reading.
    bool AsBool() const { return b_; }
    int64_t AsInt() const { return kind_ == Kind::Float ? static_cast<int64_t>(f_) : i_; }
    double AsDouble() const { return kind_ == Kind::Int ? static_cast<double>(i_) : f_; }
    const std::string& AsString() const { return s_; }
    const std::vector<std::pair<std::string, StateNode>>& fields() const { return fields_; }
    const std::vector<StateNode>& items() const { return items_; }
    size_t size() const { return kind_ == Kind::List ? items_.size() : fields_.size(); }
    // Field of an object, or null when absent or this is not an object.
    const StateNode* Find(std::string_view key) const;

  private:
    Kind kind_ = Kind::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    std::vector<StateNode> items_;
    std::vector<std::pair<std::string, StateNode>> fields_;
};

}  // namespace platform
