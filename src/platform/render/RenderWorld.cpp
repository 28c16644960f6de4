/*
 * Keeps the per-scene lists of live drawables and steps the particle systems. Adding twice or
 * removing something absent does nothing in any list. Renderers are found through their stored
 * slot, which makes removal quick but changes their order; the other lists are searched and keep
 * theirs.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

// Renderers are many and toggled often: they remember their slot, so leaving is a swap.
void RenderWorld::Add(Renderer* r) {
    if (r->worldIndex_ >= 0) return;
    r->worldIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}
void RenderWorld::Remove(Renderer* r) {
    int i = r->worldIndex_;
    // The slot must really hold this renderer, or another one would be removed.
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(i)] != r) return;
    Renderer* last = renderers_.back();
    renderers_[static_cast<size_t>(i)] = last;
    // Removing B from A, B, C leaves A, C with C in slot 1. The -1 comes last because r may itself
    // be the last entry.
    last->worldIndex_ = i;
    renderers_.pop_back();
    r->worldIndex_ = -1;
}
void RenderWorld::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderWorld::Remove(Camera* c) { Erase(cameras_, c); }
void RenderWorld::Add(Light* l) { AddOnce(lights_, l); }
void RenderWorld::Remove(Light* l) { Erase(lights_, l); }
void RenderWorld::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderWorld::Remove(ParticleSystem* p) { Erase(particles_, p); }
void RenderWorld::Add(CharacterRig* r) { AddOnce(rigs_, r); }
void RenderWorld::Remove(CharacterRig* r) { Erase(rigs_, r); }

void RenderWorld::LateFrame(float dt) {
    // A system may stop or destroy others while simulating (sub-emitters): iterate a copy.
    std::vector<ParticleSystem*> list = particles_;
    // Only pointers are compared before the call, so a system that has left the list is not
    // touched. One added meanwhile waits for the next LateFrame.
    for (ParticleSystem* p : list)
        if (std::find(particles_.begin(), particles_.end(), p) != particles_.end()) p->Simulate(dt);
}

}  // namespace platform
