#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/services/StateNode.h"

namespace platform {
class SceneObject;
}

// The statics of the behaviour classes: each declared once, in a table beside its class,
// and from that one line reset to the value of a fresh process and published in the state
// dump. A class takes part like this:
//
//   #define CAMERAORBIT_STATICS(X) X(float, x, 0) X(bool, SetPos, false)
//   (one X line per static, each ending in a line continuation but the last)
//   class CameraOrbit : public platform::Behaviour {
//   public:
//       BAYSIDE_STATICS(CameraOrbit, CAMERAORBIT_STATICS)
//   };
//
// A new static is one more X(type, name, value of a fresh process) line. The class registers
// itself when its header is part of the program; Statics::ResetAll (test fixtures) and
// Statics::PublishAll (the state dump, one object per class) reach every registered class.
// The hub's own statics have a table of their own in GUIControls.h with the same shape.
namespace Statics {

using ResetFn = void (*)();
using PublishFn = void (*)(platform::StateNode&);

// Registers a class's reset and publisher under its name (a second registration of the same
// name replaces the first). A null publisher: the class publishes its statics itself (the hub,
// at the top of the dump).
struct Registration {
    Registration(const char* owner, ResetFn reset, PublishFn publish);
};

// Every registered class back to the values of a fresh process, the hub's statics included.
void ResetAll();
// Each registered class's statics into `root`, under an object named after the class.
void PublishAll(platform::StateNode& root);
// Names of the registered classes, sorted.
std::vector<std::string> Owners();

// How a static's value reads in the state dump.
template <class T>
void Publish(platform::StateNode& s, std::string_view key, const T& v) {
    s.Set(key, v);
}
template <class T>
void Publish(platform::StateNode& s, std::string_view key, T* p) {
    s.Set(key, p != nullptr);  // a live-object pointer: only whether it is set means anything
}
void Publish(platform::StateNode& s, std::string_view key, const platform::Ref<platform::SceneObject>& o);
// A component reference (a Transform, a behaviour): its object's name, empty when unset.
template <class T>
void Publish(platform::StateNode& s, std::string_view key, const platform::Ref<T>& c) {
    Publish(s, key, platform::Ref<platform::SceneObject>(c ? &c->gameObject() : nullptr));
}

// Marks a static that the hub's scene start does not set back in its reset step.
struct Keep {};
template <class T, class V>
void AtStart(T& field, const V& v) {
    field = v;
}
template <class T>
void AtStart(T&, Keep) {}

}  // namespace Statics

#define BAYSIDE_STATIC_FIELD_(type, name, init) static inline type name = init;
#define BAYSIDE_STATIC_RESET_(type, name, init) name = init;
#define BAYSIDE_STATIC_PUBLISH_(type, name, init) ::Statics::Publish(s, #name, name);

// Declares the statics of TABLE in a class, with its ResetStatics and PublishStatics, and
// registers them under the class name.
#define BAYSIDE_STATICS(Class, TABLE)                                                     \
    TABLE(BAYSIDE_STATIC_FIELD_)                                                          \
    static void ResetStatics() { TABLE(BAYSIDE_STATIC_RESET_) }                           \
    static void PublishStatics([[maybe_unused]] platform::StateNode& s) { TABLE(BAYSIDE_STATIC_PUBLISH_) } \
    static inline const ::Statics::Registration staticsRegistration_{#Class, &Class::ResetStatics, \
                                                                     &Class::PublishStatics};
