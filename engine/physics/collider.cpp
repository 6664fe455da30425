/*
 * Ties a component's life cycle to the physics world and caches its Bullet shape. Changes to the
 * enabled state, the trigger flag or the shape set flags here and call MarkDirty, which is skipped
 * while world_ is null. Shape does the rebuilding, when the cached shape is missing, stale or made
 * for another scale.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::Abs;
using detail::FromBt;
using detail::SameVector;
using detail::ToBt;

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::Awake() {
    if (auto* world = PhysicsWorld::Current()) world->Register(this);
}

void Collider::OnEnable() {
    if (world_) world_->MarkDirty(this);
}

void Collider::OnDisable() {
    // live_ marks who receives callbacks, so it drops at once instead of waiting for the world to
    // handle the dirty mark.
    live_ = false;
    if (world_) world_->MarkDirty(this);
}

void Collider::OnDestroy() {
    live_ = false;
    if (world_) world_->MarkDirty(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->MarkDirty(this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    // The new material is shared again, so the next material() call must copy it before handing
    // out something to edit.
    ownMaterial_ = false;
}

PhysicMaterial* Collider::material() {
    if (!ownMaterial_) {
        material_ = std::make_shared<PhysicMaterial>(material_ ? *material_ : PhysicMaterial{});
        ownMaterial_ = true;
    }
    return material_.get();
}

void Collider::ShapeChanged() {
    shapeStale_ = true;
    if (world_) world_->MarkDirty(this);
}

btCollisionShape* Collider::Shape(Vector3 scale) {
    if (!shape_ || shapeStale_ || !SameVector(scale, shapeScale_)) {
        // This frees the previous shape, so pointers returned by earlier calls dangle after a
        // rebuild.
        shape_ = MakeShape(scale);
        shapeScale_ = scale;
        shapeStale_ = false;
    }
    return shape_.get();
}

Bounds Collider::bounds() const {
    const Transform* t = transform();
    Vector3 lossy = t->lossyScale();
    Vector3 scale = Abs(lossy);
    Quaternion rotation = t->rotation();
    // The offset uses the signed scale, the shape the absolute one: at scale.x -2 a centre.x of 1
    // lands at -2, while the sizes stay positive.
    Vector3 position = t->position() + rotation * Vector3::Scale(ShapeCenter(), lossy);
    // Never replace the shape Bullet holds from here: measure a fresh one when it is out of date.
    std::unique_ptr<btCollisionShape> fresh;
    const btCollisionShape* shape = shape_.get();
    if (!shape || shapeStale_ || !SameVector(scale, shapeScale_)) {
        fresh = MakeShape(scale);
        shape = fresh.get();
    }
    btVector3 lo, hi;
    shape->getAabb(ToBt(rotation, position), lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_;
    // A disabled Rigidbody is passed over and the search goes on through the parents.
    for (const GameObject* go = gameObject(); go; go = go->parent())
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

const std::string& Collider::tag() const {
    return gameObject()->tag;
}

GameObject* Collision::gameObject() const {
    // collider is null until filled in, and the result is then null too.
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
