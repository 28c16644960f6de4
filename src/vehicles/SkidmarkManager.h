#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Mesh;
class Material;
}  // namespace platform

// The scene's skid marks: one dynamic mesh of dark strips laid under sliding wheels. Each
// mark joins the previous mark of its strip with a quad `markWidth` wide; the oldest marks
// are reused once `MaxMarks` are down.
class SkidmarkManager : public platform::Behaviour {
public:
    static constexpr int MaxMarks = 1024;
    static constexpr float DefaultWidth = 0.15f;  // metres
    static constexpr float GroundOffset = 0.02f;  // lift along the normal against z-fighting (metres)
    static constexpr float MinDistance = 0.1f;    // closer marks of a strip are merged (metres)

    float markWidth = DefaultWidth;

    // Lays a mark at `position` on ground facing `normal`, `intensity` in [0, 1] (its
    // darkness), continuing the strip whose last mark is `lastIndex` (-1 starts a new strip).
    // Returns the new mark's index, to be passed back next time; -1 when nothing was laid.
    int AddSkidMark(const platform::Vector3& position, const platform::Vector3& normal, float intensity, int lastIndex);

    void Awake() override;
    void LateUpdate() override;

    // The strip mesh as it stands (rebuilt on the next LateUpdate after a change, or now).
    const platform::Mesh& mesh();
    int markCount() const { return count_; }

private:
    struct Mark {
        platform::Vector3 pos, normal, left, right;
        float intensity = 0;
        int last = -1;
        bool hasSide = false;
        uint32_t serial = 0;  // which use of this slot it is; a strip must not join a reused slot
    };
    void Rebuild();

    std::vector<Mark> marks_;
    int next_ = 0;
    int count_ = 0;
    uint32_t serial_ = 0;
    bool dirty_ = false;
    std::shared_ptr<platform::Mesh> mesh_;
};
