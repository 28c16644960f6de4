/*
 * Keeps an ordered list of canvases without duplicates. The pointers are not owned, so a canvas
 * must be removed before it is destroyed.
 */
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>

namespace platform {

void CanvasRegistry::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void CanvasRegistry::Remove(Canvas* c) { std::erase(canvases_, c); }

}  // namespace platform
