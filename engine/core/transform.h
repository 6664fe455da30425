#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class Space { World, Self };

class TransformWatch;

// Position, rotation and scale of an object relative to its parent. Every GameObject has exactly
// one, made with it; the hierarchy itself is the GameObject's, this reads it. World values are
// computed from the parents on each read, so nothing goes stale.
class Transform : public Component {
public:
    // A write that changes the bits of a followed transform's pose reports it to its watch.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) {
        if (watch_ && !listed_ && !SameBits(value, localPosition_)) Report(false);
        localPosition_ = value;
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value) {
        if (watch_ && !listed_ && !SameBits(value, localRotation_)) Report(false);
        localRotation_ = value;
        turns_ = !(value.x == 0.0f && value.y == 0.0f && value.z == 0.0f && value.w == 1.0f);
        plain_ = !turns_ && !scales_;
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) {
        if (watch_ && !listed_ && !SameBits(value, localScale_)) Report(false);
        localScale_ = value;
        scales_ = !(value.x == 1.0f && value.y == 1.0f && value.z == 1.0f);
        plain_ = !turns_ && !scales_;
    }

    Transform* parent() const { return parent_; }
    // No local turn and no local scale: carrying a point up through it only adds the local position
    // (the same point as the full arithmetic, up to the sign of a zero).
    // Kept by the setters: world poses are walked up through every parent, every step.
    bool PlainLocally() const { return plain_; }
    // A local rotation other than the identity.
    bool TurnsLocally() const { return turns_; }
    // worldPositionStays keeps the world pose across the move (the local pose is recomputed).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by a "/"-separated path of child names.
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    // Kept for the last world rotation it was asked of: objects that do not turn are asked often.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    // The world scale as the product of the scales on the way up (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Rotation only.
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());

protected:
    friend class GameObject;
    // Called when this transform replaces another one on its object (a RectTransform added to an
    // object made with a plain Transform): takes over the pose.
    virtual void CopyPoseFrom(const Transform& other);

private:
    friend class GameObject;
    friend class TransformWatch;

    // Bitwise, so a NaN written again is no change, and a zero's sign is one.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Puts this transform on its watch's list (once until the watch clears it).
    void Report(bool reparented);
    // The object moved to another parent, or this transform was replaced by another.
    void ParentChanged() {
        if (watch_) Report(true);
    }

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    // The parent object's transform, kept by GameObject as the object moves and transforms change:
    // world poses walk up through it every step.
    Transform* parent_ = nullptr;
    mutable Quaternion eulerOf_{0.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 euler_ = Vector3::Zero();
    bool turns_ = false;
    bool scales_ = false;
    bool plain_ = true;
    TransformWatch* watch_ = nullptr;
    int watchTag_ = -1;
    bool listed_ = false;
    bool reparented_ = false;
};

// Follows transforms and lists those that changed since it was last cleared: a followed transform
// puts itself on the list at its first change of local pose or of parent. The physics world follows
// the transforms on the way from its colliders and bodies up to the root, so that a step visits
// what moved and nothing else. A transform is followed by one watch at most; the owner stops
// following its transforms before the watch goes.
class TransformWatch {
public:
    // Starts following t as it stands; tag is the owner's own number for it.
    void Follow(Transform* t, int tag);
    void Unfollow(Transform* t);
    bool Follows(const Transform* t) const { return t->watch_ == this; }
    static int Tag(const Transform* t) { return t->watchTag_; }
    // The followed transforms changed since the last Clear, each once, in the order of their first
    // change; one unfollowed since then reads null.
    const std::vector<Transform*>& changed() const { return changed_; }
    // Whether t changed parent (or was replaced) since the last Clear.
    static bool Reparented(const Transform* t) { return t->reparented_; }
    void Clear();

private:
    friend class Transform;
    std::vector<Transform*> changed_;
};

}  // namespace engine
