/*
 * Declares the node of the scene hierarchy: local pose, links to parent and children, and a lazily
 * filled world pose. Most of the inline helpers build on rotation() or on a setter, so they get
 * cache refresh and dirty marking without doing either themselves. World getters are const yet may
 * write the cache, which is why those fields are mutable.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

// The frame in which a rotation or translation is given: the world's axes or the object's own.
enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. World values are
// cached and recomputed lazily after any change up the hierarchy.
class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    // Degrees in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    // Product of the scales up the chain, axis by axis. It ignores how rotations between the
    // levels would skew a non-uniform scale.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Replaces the whole rotation, so any roll about the old forward axis is lost.
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only: length is kept and neither scale nor position matters. TransformVector() adds
    // scale, and TransformPoint() adds position as well.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    // Inverts the matrix on each call; nothing is cached, so keep the result when converting many
    // points.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    void Rotate(const Vector3& eulerDeg, Space space = Space::Self);
    void Rotate(const Vector3& axis, float deg, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float deg);
    void Translate(const Vector3& v, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const {
        // An index outside the list gives null, so callers must check before using the result.
        return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or by path "A/B/C"; inactive children are found too.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    // Bumped whenever this transform or an ancestor changes; lets systems sync cheaply.
    uint64_t changeStamp() const { return stamp_; }

private:
    // Both friends can reach the links and MarkDirty() directly; code there must keep the same
    // rules as the setters here.
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    // After changing any of these three, call MarkDirty(), or the world getters keep returning the
    // old pose.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    // In sibling order, and each entry's parent_ points back here. The pointers are plain and are
    // not deleted by this class.
    std::vector<Transform*> children_;
    // Compare with a remembered value to detect a change; the size of the difference means
    // nothing, as the counter is shared.
    uint64_t stamp_ = 1;

    // True from the start, so the first world read fills the three fields below.
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace platform
