/*
 * Wraps one Bullet body as a component: setters store the component's values and push them into
 * the body at once, while joining or leaving the world is left to PhysicsWorld through Register,
 * MarkDirty and Unregister. The Bullet body exists from construction, so mass, velocity and
 * gravity can be set before it is in the world. A kinematic body has zero mass in Bullet, ignores
 * velocities and forces, and reports zero velocity. Pose reads switch between Bullet and the
 * transform depending on inWorld_.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
bool IsZero(Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

// Starts on an empty shape with no motion state, so Bullet does not write poses back through one.
// BT_DISABLE_WORLD_GRAVITY stops the Bullet world from overwriting the gravity that ApplyGravity
// sets for this body.
Rigidbody::Rigidbody() : empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(),
                                                  btVector3(mass_, mass_, mass_) / 6);
    info.m_linearSleepingThreshold = detail::kSleepLinear;
    info.m_angularSleepingThreshold = detail::kSleepAngular;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    ApplyGravity();
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::Awake() {
    if (auto* world = PhysicsWorld::Current()) world->Register(this);
}

void Rigidbody::OnEnable() {
    if (world_) world_->MarkDirty(this);
}

void Rigidbody::OnDisable() {
    live_ = false;
    if (world_) world_->MarkDirty(this);
}

void Rigidbody::OnDestroy() {
    live_ = false;
    if (world_) world_->MarkDirty(this);
}

// Derives Bullet's mass and inertia from mass_ and the current shape, so it must run again when
// either changes. Mass 0 gives infinite inertia, which is how Bullet keeps a kinematic body
// unmoved by forces; mass_ itself is kept for the return to dynamic.
void Rigidbody::ApplyMassProps() {
    if (isKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        const btCollisionShape* shape = body_->getCollisionShape();
        // For a cube of side 1, m * (1 + 1) / 12 = m / 6; mass 3 gives 0.5 on each axis.
        btVector3 inertia(mass_ / 6, mass_ / 6, mass_ / 6);  // a unit cube's, for a body without colliders
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    // The world-space tensor is cached in the body and would otherwise still hold the old inertia.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyGravity() {
    Vector3 g = world_ ? world_->gravity() : Vector3{0.0f, -9.81f, 0.0f};
    body_->setGravity(useGravity_ && !isKinematic_ ? ToBt(g) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyDrag(float dt) {
    if (isKinematic_ || !body_->isActive()) return;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // drag 50 at dt 0.02 halves the velocity, where 1 - drag * dt would stop it dead.
    if (drag_ > 0) body_->setLinearVelocity(body_->getLinearVelocity() * (1.0f / (1.0f + drag_ * dt)));
    if (angularDrag_ > 0)
        body_->setAngularVelocity(body_->getAngularVelocity() * (1.0f / (1.0f + angularDrag_ * dt)));
}

void Rigidbody::ClampAngularVelocity() {
    const btVector3& w = body_->getAngularVelocity();
    btScalar sq = w.length2();
    // Comparing squares avoids the root in the common case, and a body at rest never reaches the
    // division. For w = (6, 8, 0) and limit 7, 100 > 49, so w is scaled by 0.7 to (4.2, 5.6, 0).
    if (sq > maxAngularVelocity_ * maxAngularVelocity_)
        body_->setAngularVelocity(w * (maxAngularVelocity_ / std::sqrt(sq)));
}

void Rigidbody::SetMass(float mass) {
    // Kept above zero because Bullet treats mass 0 as an immovable body.
    mass_ = std::max(mass, 1e-7f);
    if (!isKinematic_) ApplyMassProps();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
}

Vector3 Rigidbody::velocity() const {
    return isKinematic_ ? Vector3::Zero() : FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(velocity));
    // Setting zero does not wake a sleeping body.
    if (!IsZero(velocity)) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return isKinematic_ ? Vector3::Zero() : FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(angularVelocity));
    ClampAngularVelocity();
    if (!IsZero(angularVelocity)) body_->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = std::max(limit, 0.0f);
    // A lower limit takes effect on the current spin at once; a higher one does not restore spin
    // already cut.
    ClampAngularVelocity();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplyGravity();
    // A body at rest in the air must start falling.
    if (use) body_->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    ApplyMassProps();
    ApplyGravity();
    // Flags and pairing change with it: the body goes back into the world at the next flush.
    rebuild_ = true;
    if (world_) world_->MarkDirty(this);
}

bool Rigidbody::IsSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Forces gathered for the next step are dropped too, so none are left over to act after
    // waking.
    body_->clearForces();
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

void Rigidbody::JoinBeforeImpulse() {
    // A body that has just been shown, or whose shape changed, takes its shape, and with it its
    // inertia, only when it joins the world: an impulse given before would turn it by the old one.
    if (world_ && (!inWorld_ || rebuild_) && isActiveAndEnabled()) world_->FlushPending();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_ || IsZero(force)) return;
    // An impulse changes the velocity immediately: 10 on mass 2 adds 5. Any other mode is summed
    // up by Bullet until the step, so it needs no early join.
    if (mode == ForceMode::Impulse) {
        JoinBeforeImpulse();
        body_->applyCentralImpulse(ToBt(force));
        body_->activate(true);
    } else {
        body_->applyCentralForce(ToBt(force));
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || IsZero(torque)) return;
    if (mode == ForceMode::Impulse) {
        // The spin gained depends on the inertia at this moment, so the shape has to be in place
        // first.
        JoinBeforeImpulse();
        body_->applyTorqueImpulse(ToBt(torque));
        body_->activate(true);
    } else {
        body_->applyTorque(ToBt(torque));
    }
}

Vector3 Rigidbody::position() const {
    return inWorld_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform()->rotation();
    // Bullet stores a matrix; the pulled quaternion, when there is one, is returned instead of
    // converting that back.
    return rotationPulled_ ? pulledRotation_ : FromBt(body_->getWorldTransform().getRotation());
}

}  // namespace engine
