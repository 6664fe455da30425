#pragma once
#include <array>
#include <span>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side: normal points from the other
// collider towards this one; separation is negative when the two overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives: the other side and, on enter, the contact points of the step
// (point 0 first; up to four). Valid only during the callback.
class Collision {
public:
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its attached body, if any

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return count_; }
    const ContactPoint& GetContact(int index) const { return contacts_[static_cast<size_t>(index)]; }
    std::span<const ContactPoint> contacts() const { return {contacts_.data(), static_cast<size_t>(count_)}; }

private:
    friend class PhysicsWorld;
    std::array<ContactPoint, kMaxContacts> contacts_{};
    int count_ = 0;
};

// Mix-in for components that want physics callbacks: a component that also derives from this
// receives the contacts of every collider on its object (and, for a body's colliders, on the
// body's object). As in the phone engine, disabled components receive them too. Callbacks run
// after the step that produced them; handlers may add forces, change bodies, deactivate or destroy
// objects: removals from the world wait until the step's dispatch ends, and a collider that went
// away gets no further callbacks.
class ContactListener {
public:
    virtual ~ContactListener() = default;

    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    // Every step while the two overlap.
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
};

}  // namespace engine
