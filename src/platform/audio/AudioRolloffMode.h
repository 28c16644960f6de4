#pragma once

namespace platform {

// How a 3D sound fades with distance between minDistance and maxDistance.
// Logarithmic: minDistance / distance (inverse distance), held at its maxDistance value beyond.
// Linear: from full at minDistance to silent at maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };

}  // namespace platform
