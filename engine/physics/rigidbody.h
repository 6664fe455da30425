#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,    // continuous: acts during the next step only, scaled by its length and the mass
    Impulse,  // at once: changes the velocity by impulse / mass (torque: by the inverse inertia)
};

// A simulated body. Its shape is made of the solid colliders on its object and below it (down to
// the next Rigidbody); trigger colliders among them ride along. The body's origin, and the centre
// it turns about, is its object's position. Poses written to the object's transform (or a parent's)
// teleport the body before the next step and wake it; after each step the world writes a moving
// body's pose back into its transform. The colliders' places on the body are taken when it joins
// the world or its colliders change (moving a collider's object relative to the body later does
// not reshape it).
//
// Drag, the phone engine's convention: each step multiplies the velocity carried into it by
// 1 / (1 + drag * dt), and the angular velocity likewise with angularDrag, before the step's forces
// and gravity act. Bullet's own damping ((1 - d)^dt, in the same place of the step) stays 0: the
// world scales the velocities itself just before each step, which keeps the formula exact for every
// drag and step length.
//
// Sleep: a body rests once its speed stays below 0.1 (and its turn rate below 0.1 rad/s) for
// 0.4 s. Forces do not wake a resting body (and are dropped after the step); impulses, velocity
// changes, teleports, switching gravity on and WakeUp do.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Recomputes the inertia from the shape.
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 angularVelocity);
    // Turn rate limit in radians per second, applied before and after every step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);

    bool useGravity() const { return useGravity_; }
    // Switching gravity on wakes the body.
    void SetUseGravity(bool use);
    // A kinematic body is moved only by its transform and pushes dynamic bodies; velocities read 0.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    bool IsSleeping() const;
    // Puts the body to rest: velocities and pending forces are cleared.
    void Sleep();
    void WakeUp();

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // The body's pose in the world (its object's pose after the last step or teleport).
    Vector3 position() const;
    Quaternion rotation() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplyMassProps();
    void ApplyGravity();
    void ApplyDrag(float dt);
    void ClampAngularVelocity();
    void JoinBeforeImpulse();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> parts_;     // solid colliders making the shape, by registration order
    std::vector<Collider*> triggers_;  // trigger colliders riding the body
    int node_ = -1;                    // its transform chain in the world's pose tracker
    // Bullet's rotation of the body as the world read it after the last step; unknown after a
    // step that did not read it, a teleport or a rebuild.
    Quaternion pulledRotation_;
    bool rotationPulled_ = false;
    int layer_ = 0;
    bool inWorld_ = false;
    bool rebuild_ = true;  // shape, flags or filter changed: re-add at the next flush
    bool dirty_ = false;
    bool live_ = false;
};

}  // namespace engine
