#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. Every GameObject has exactly
// one, made with it; the hierarchy itself is the GameObject's, this reads it. World values are
// computed from the parents on each read, so nothing goes stale.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) { localPosition_ = value; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value) { localRotation_ = value; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) { localScale_ = value; }

    Transform* parent() const { return parent_; }
    // No local turn and no local scale: carrying a point up through it only adds the local position
    // (the same point as the full arithmetic, up to the sign of a zero).
    bool PlainLocally() const {
        return localRotation_.x == 0.0f && localRotation_.y == 0.0f && localRotation_.z == 0.0f &&
               localRotation_.w == 1.0f && localScale_.x == 1.0f && localScale_.y == 1.0f &&
               localScale_.z == 1.0f;
    }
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
    friend class PoseTracker;

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    // The parent object's transform, kept by GameObject as the object moves and transforms change:
    // world poses walk up through it every step.
    Transform* parent_ = nullptr;
    mutable Quaternion eulerOf_{0.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 euler_ = Vector3::Zero();
};

}  // namespace engine
