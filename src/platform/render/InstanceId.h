#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A number, unique among the objects of one kind (`Owner`), counting from 1. A copy gets a
// number of its own and assignment keeps the target's: the renderer keys its GPU copies by
// it, so two objects never share one.
template <class Owner>
class InstanceId {
public:
    InstanceId() : value_(next_++) {}
    InstanceId(const InstanceId&) : value_(next_++) {}
    InstanceId& operator=(const InstanceId&) { return *this; }

    uint64_t value() const { return value_; }

private:
    static inline std::atomic<uint64_t> next_{1};
    uint64_t value_;
};

}  // namespace platform
