#pragma once

#include <string_view>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

// Child look-ups the hub uses to wire dialogs: by position and by name, inactive ones included.
// A missing child gives null, so the step that needs it does nothing.
namespace HubLookup {

inline platform::SceneObject* Child(platform::SceneObject* o, int index) {
    if (!o) return nullptr;
    platform::Transform* t = o->transform().GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

inline platform::SceneObject* Named(platform::SceneObject* o, std::string_view name) {
    if (!o) return nullptr;
    platform::Transform* t = o->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

template <class T>
T* Get(platform::SceneObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// The object of a component reference, or null.
template <class R>
platform::SceneObject* ObjectOf(const R& ref) {
    return ref ? &ref->gameObject() : nullptr;
}

}  // namespace HubLookup
