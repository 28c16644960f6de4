/*
 * Local values are the source of truth here, and the world pose is derived from them on demand.
 * Setters write local values and call MarkDirty(), which flags the whole subtree; getters call
 * UpdateWorld(), which refreshes dirty ancestors first and then caches the result. World-space
 * setters convert into the parent's space and end in the same MarkDirty() step. Parent and child
 * links change together, and the order of the parent's child list is the sibling order.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

namespace {
// One counter serves all transforms, so two changes do not share a stamp. The first value handed
// out is 2, above the initial stamp_ of 1.
uint64_t NextStamp() {
    static uint64_t counter = 1;
    return ++counter;
}
}  // namespace

void Transform::MarkDirty() {
    dirty_ = true;
    stamp_ = NextStamp();
    // Recurses even into children that are already dirty, because their stamps must still move. It
    // also keeps the rule behind the early return in UpdateWorld(): a clean transform has no dirty
    // ancestor.
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // The offset is scaled by the parent, then rotated, then moved: local (1,0,0) under an
        // unrotated parent at (5,0,0) with scale 2 lands at (7,0,0).
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves world = parent * local for the local rotation, so the parent's inverse goes on the
    // left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Writes both values before a single MarkDirty(), so the subtree is walked once instead of twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    MarkDirty();
}

namespace {
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    // A zero scale axis cannot be inverted; it yields 0 instead of infinity or NaN, which would
    // spread into local values.
    auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    UpdateWorld();
    // Undoes TransformPoint() in reverse order: translation, then rotation, then scale.
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return worldRotation_ * Vector3::Scale(worldScale_, v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    UpdateWorld();
    return SafeDivide(Quaternion::Inverse(worldRotation_) * v, worldScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is left alone.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(const Vector3& eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Self multiplies on the right and turns about the object's own axes; World multiplies on the
    // left and turns about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float deg, Space space) {
    Quaternion q = Quaternion::AngleAxis(deg, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float deg) {
    Quaternion q = Quaternion::AngleAxis(deg, axis);
    // Turns the offset from the pivot: a position of (3,0,0) turned 180 degrees about the up axis
    // through (1,0,0) ends at (-1,0,0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::Translate(const Vector3& v, Space space) {
    // Self applies rotation but not scale, so (0,0,1) moves one world unit along forward() even on
    // an object scaled by 3.
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

// Only unlinks. Nothing is marked dirty, so the caller must do that, as SetParent() does.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform can't go under its own descendant.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;
    // Read the world pose while the old parent is still linked; a dirty cache would otherwise be
    // computed without it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(newParent->rotation()) * wr).normalized();
            // World scale 2 under a parent of scale 4 becomes local 0.5.
            localScale_ = SafeDivide(ws, newParent->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Comes last, so the object is told once links and local values are final.
    gameObject().OnParentChanged(wasRoot);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Resolves one name per round. The first match in sibling order wins, and a dead end further down
// does not go back to try a later sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    // An empty path skips the loop and gives null, not this transform.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().scene().RootIndexOf(gameObject());
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so i is the final index: moving A to 2 in A,B,C gives B,C,A, and
    // 3 gives the same.
    i = std::clamp(i, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace platform
