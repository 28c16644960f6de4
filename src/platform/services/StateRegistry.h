#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StateNode.h"

namespace platform {

// Where subsystems publish their state for the state dump of headless runs and for bug
// reports. A provider fills an object node when the state is collected:
//   reg_ = StateRegistry::Scoped("Character", [this](StateNode& s) {
//       s.Set("grounded", grounded);
//   });
// Providers registered under a name fill the object under that name; several providers may
// share a name and then fill the same object, in registration order. Providers under the
// empty name fill the top level (the game's hub publishes its statics there).
//
// Providers run on the collecting thread, outside the registry's lock, so a provider may
// register or unregister others (the change applies to the next collection).
class StateRegistry {
  public:
    using Provider = std::function<void(StateNode& out)>;
    using Handle = uint64_t;  // never 0 for a real registration

    static Handle Register(std::string name, Provider provider);
    // False when the handle is unknown (already removed).
    static bool Unregister(Handle handle);
    // Runs every provider: first the top-level ones, then each named object in the order
    // its first provider was registered.
    static StateNode Collect();
    // Fills `root` (an object) on top of what it holds: later values win.
    static void CollectInto(StateNode& root);
    // Registered names in registration order, without duplicates ("" included when used).
    static std::vector<std::string> Names();
    // Forgets every provider (tests).
    static void Clear();

    // A registration that ends with its owner: behaviours keep one as a member (or reset it
    // in OnDisable) so that no provider outlives what it reads.
    class Scoped {
      public:
        Scoped() = default;
        Scoped(std::string name, Provider provider)
            : handle_(Register(std::move(name), std::move(provider))) {}
        ~Scoped() { Reset(); }
        Scoped(Scoped&& o) noexcept : handle_(o.handle_) { o.handle_ = 0; }
        Scoped& operator=(Scoped&& o) noexcept {
            if (this != &o) {
                Reset();
                handle_ = o.handle_;
                o.handle_ = 0;
            }
            return *this;
        }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        void Reset() {
            if (handle_) Unregister(handle_);
            handle_ = 0;
        }
        bool active() const { return handle_ != 0; }

      private:
        Handle handle_ = 0;
    };
};

}  // namespace platform
