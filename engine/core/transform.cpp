/*
 * Works out world poses by combining local ones along the parent chain, and turns world-space
 * requests back into local values for the local setters. World values are computed when asked for;
 * only the Euler angles are cached. Hierarchy changes and lookups go through the GameObject. A
 * watched transform that reports a change enters its watch's list once, and stays listed until the
 * watch clears the list or stops following it.
 */
#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>

#include <sstream>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// A zero scale gives zero instead of infinity, so a flattened axis is lost: scale (2, 0, 1) takes
// (4, 5, 6) back to (2, 0, 6).
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 InverseScale(Vector3 v, Vector3 s) { return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)}; }
}  // namespace


void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return;
    // The world pose is read before the move, because afterwards these getters would answer for
    // the new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* before = go->parent();
    go->SetParent(newParent ? newParent->gameObject() : nullptr);
    // When the parent is still the same, the local values stay untouched and pick up no rounding.
    if (!worldPositionStays || go->parent() == before) return;
    SetPositionAndRotation(worldPosition, worldRotation);
    Vector3 parentScale = parent() ? parent()->lossyScale() : Vector3::One();
    // Divides axis by axis: world scale 6 under a parent scale of 2 gives local 3.
    SetLocalScale(InverseScale(worldScale, parentScale));
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->children().size()) : 0; }

Transform* Transform::GetChild(int index) const {
    if (!gameObject() || index < 0 || index >= childCount()) return nullptr;
    return gameObject()->children()[static_cast<size_t>(index)]->transform();
}

// Empty parts are skipped, so "/a//b" searches like "a/b" and an empty path returns this
// transform.
Transform* Transform::Find(const std::string& path) const {
    GameObject* at = gameObject();
    std::stringstream parts(path);
    std::string part;
    while (at && std::getline(parts, part, '/'))
        if (!part.empty()) at = at->FindChild(part);
    return at ? at->transform() : nullptr;
}

Transform* Transform::root() const { return gameObject() ? gameObject()->root()->transform() : nullptr; }

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : -1; }
void Transform::SetSiblingIndex(int index) {
    if (gameObject()) gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() {
    if (gameObject()) gameObject()->SetAsLastSibling();
}

// Asked per object every physics step: a loop carrying the point up, as TransformPoint does.
Vector3 Transform::position() const {
    // Starts in the parent's space and moves up one ancestor per turn: local (1, 0, 0) under a
    // root at (10, 0, 0) with scale 2 and no turn becomes (12, 0, 0).
    Vector3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->PlainLocally() ? t->localPosition_ + p
                              : t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Vector3 Transform::eulerAngles() const {
    // Taken afresh on each call, so a turn of any ancestor is noticed without having to invalidate
    // the cache.
    const Quaternion q = rotation();
    // Bitwise: the same rotation gives the same angles; (0, 0, 0, 0) gives zero, as kept at first.
    uint32_t now[4], then[4];
    // Comparing bits tells 0 from -0 and lets a NaN match itself, which float comparison would
    // not.
    std::memcpy(now, &q, sizeof now);
    std::memcpy(then, &eulerOf_, sizeof then);
    if (((now[0] ^ then[0]) | (now[1] ^ then[1]) | (now[2] ^ then[2]) | (now[3] ^ then[3])) != 0) {
        euler_ = q.EulerAngles();
        eulerOf_ = q;
    }
    return euler_;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // The parent's rotation goes on the left of the product, since the local turn applies first.
    const Quaternion above = parent_->rotation();
    // No local turn: the parent's rotation as it is (the product would give it up to a zero's sign).
    return turns_ ? above * localRotation_ : above;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* p = parent();
    if (!p) return SetLocalRotation(worldRotation);
    const Quaternion above = p->rotation();
    // Parents without a turn: the rotation as it is (the product would give it up to a zero's sign).
    const bool plain = above.x == 0.0f && above.y == 0.0f && above.z == 0.0f && above.w == 1.0f;
    // Solves above * local = world for the local rotation.
    SetLocalRotation(plain ? worldRotation : Quaternion::Inverse(above) * worldRotation);
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    // Neither step reads what the other sets: both conversions depend only on the parents.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

// Multiplies scales axis by axis and ignores rotation, so under an unevenly scaled parent a turned
// child's result is only approximate.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // When the matrix has no inverse the identity stands in, unlike InverseTransformPoint, which
    // zeroes just the flattened axes.
    return localToWorldMatrix().Inverse().value_or(Matrix4x4::Identity());
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, localPoint);
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    Transform* p = parent();
    // The recursion undoes the outermost ancestor first, then each level removes its offset, turn
    // and scale, the reverse of TransformPoint.
    Vector3 inParent = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
    // Asked for every body the world writes back each step; most parents neither turn nor scale.
    if (plain_) return inParent - localPosition_;
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    // Only rotation is undone, so scale does not change the length as it does in
    // InverseTransformVector.
    return Quaternion::Inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    // The same chain as TransformPoint without the offsets, because a vector has no position.
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, localVector);
    Transform* p = parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 worldVector) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformVector(worldVector) : worldVector;
    return InverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// The move is made in world units: 4 along x under an unturned parent of scale 2 changes the local
// x by 2.
void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    // Multiplying delta on the right turns about the transform's own axes, and on the left about
    // the world's.
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Report(bool reparented) {
    // Merged before the early return, so a reparenting that follows a plain move is still
    // recorded. Callers must make sure a watch is set.
    reparented_ = reparented_ || reparented;
    if (listed_) return;
    listed_ = true;
    watch_->changed_.push_back(this);
}

// A transform has one watch at a time, so unfollow it from an earlier watch first, or its entry
// stays in that list.
void TransformWatch::Follow(Transform* t, int tag) {
    t->watch_ = this;
    t->watchTag_ = tag;
    t->listed_ = false;
    t->reparented_ = false;
}

void TransformWatch::Unfollow(Transform* t) {
    if (t->watch_ != this) return;
    // Entries are blanked rather than erased, which keeps the others in place; whoever walks the
    // list must skip nulls.
    if (t->listed_)
        for (Transform*& entry : changed_)
            if (entry == t) entry = nullptr;
    t->watch_ = nullptr;
    t->watchTag_ = -1;
    t->listed_ = false;
    t->reparented_ = false;
}

void TransformWatch::Clear() {
    for (Transform* t : changed_)
        if (t) {
            // Resetting the flag must go with emptying the list, or Report would take the
            // transform as listed and never add it again.
            t->listed_ = false;
            t->reparented_ = false;
        }
    changed_.clear();
}

// Copies local values, so the world poses match only if the parents' do.
void Transform::CopyPoseFrom(const Transform& other) {
    SetLocalPosition(other.localPosition_);
    SetLocalRotation(other.localRotation_);
    SetLocalScale(other.localScale_);
}

}  // namespace engine
