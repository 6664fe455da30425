#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physic_material.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class ContactListener;
class PhysicsWorld;
class Rigidbody;

// Base of the colliders. A collider belongs to the nearest active Rigidbody on its object or above
// it; without one it is a static collider that game code may still move by its transform (the move
// reaches the world before the next step, and triggers fire for it against anything, bodies or
// not). Disabling the collider or deactivating its object takes it out of the world; enabling it
// puts it back (a removed collider gets no exit callbacks, as in the phone engine). Sizes follow
// the object's world scale. The layer is the object's layer (for a body, the body object's layer).
// A move of the object or of a parent, and a new parent, reach the world before the next step; a new
// layer at the start of the next frame (or with the object's next move).
// Contacts count from 0.01 units apart (the phone engine's default contact offset).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The material shared with other colliders (may be empty: the default values apply).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    // This collider's own material: on first use a copy of the shared one (or of the defaults)
    // replaces it, so edits change only this collider.
    PhysicMaterial* material();

    // World-space box around the collider at its current pose.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const { return this->tag() == tag; }

protected:
    Collider();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in the object's space scaled by scale (the absolute world scale), centred on the
    // collider's centre.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    // Offset of the shape's centre in the object's local space (before scaling).
    virtual Vector3 ShapeCenter() const { return Vector3::Zero(); }
    // Subclasses call this when a size or the centre changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class Attachment { None, Standalone, BodyPart, BodyTrigger };

    btCollisionShape* Shape(Vector3 scale);

    PhysicsWorld* world_ = nullptr;
    uint32_t serial_ = 0;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    bool ownMaterial_ = false;

    // Bullet side, kept while the collider lives and reused when it comes back.
    mutable std::unique_ptr<btCollisionShape> shape_;
    mutable Vector3 shapeScale_;
    mutable bool shapeStale_ = true;
    std::unique_ptr<btCollisionObject> object_;  // standalone collider or trigger riding a body

    Attachment attachment_ = Attachment::None;
    Rigidbody* body_ = nullptr;
    Vector3 offsetPosition_;  // pose relative to the body, for parts and riding triggers
    Quaternion offsetRotation_;
    int node_ = -1;  // its transform chain in the world's pose tracker
    int layer_ = 0;
    bool attachedTrigger_ = false;  // isTrigger as it was when attached
    bool movable_ = false;          // a standalone collider game code has moved at least once
    bool awake_ = false;            // a standalone collider kept active
    float stillTime_ = 0;           // seconds awake since it last moved
    bool dirty_ = false;
    bool live_ = false;  // attached and not on its way out: receives callbacks

    // The listening components of its object and of its body's object, by position.
    struct ListenerSlot {
        uint64_t id = 0;
        ContactListener* listener = nullptr;
    };
    std::vector<ListenerSlot> listeners_[2];
};

}  // namespace engine
