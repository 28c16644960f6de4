#pragma once

#include <string_view>
#include <utility>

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

// Adds a click or value-change listener to a button or slider reference, when it is set.
template <class B, class F>
void OnClick(const B& button, F f) {
    if (button) button->onClick.AddListener(std::move(f));
}
template <class S, class F>
void OnChange(const S& slider, F f) {
    if (slider) slider->onValueChanged.AddListener(std::move(f));
}

}  // namespace HubLookup
