#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/pose_tracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionObjectWrapper;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class App;
class Collider;
class Rigidbody;
struct RaycastHit;

// The physics world of one app (App::Extension<PhysicsWorld>()): Bullet behind the components.
// One thread, one Bullet world, objects added in a fixed order; the same scene and inputs give
// bit-identical poses on every run. The step path allocates nothing once its lists have grown.
//
// A step: membership changes are applied; the poses game code wrote, and only those (the
// transforms report their own changes), are pushed (moved bodies wake); Bullet steps once; moving
// bodies' poses are written back; the step's manifolds are diffed against the previous step's into
// enter / stay / exit events, which are then dispatched from that snapshot; membership changes
// made by handlers are applied after the dispatch.
//
// Pairing: two colliders that nobody moved and that have no body never pair; neither do two solid
// colliders without a dynamic body between them. A standalone collider that game code moves once
// pairs like a kinematic object from then on. Static colliders rest in Bullet and are woken for the
// step after they are added, so they find what lies inside them; a moved one stays awake until it
// has stood still for two seconds (through a moving object's stops Bullet then keeps it where it
// keeps moving objects, and allocates nothing to take it out and back).
class PhysicsWorld {
public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running app's world (made on first use); null without an app.
    static PhysicsWorld* Current();

    // One step with its callbacks. Refused (with an error log) from inside a callback.
    void Step(float dt);
    bool autoSimulation() const;
    void SetAutoSimulation(bool on);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask);
    std::vector<Rigidbody*> Rigidbodies() const;

    // Bookkeeping the components call.
    // Applies pending membership changes now (not from inside a callback's dispatch).
    void FlushPending() { Flush(); }
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void MarkDirty(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void MarkDirty(Rigidbody* body);

    // Number of Bullet collision objects in the world (for tests).
    int objectCount() const;

private:
    struct FilterCallback;
    struct PointCopy {
        Vector3 point;
        Vector3 normal;  // from b towards a
        float separation;
    };
    // Kept small and trivially copyable: there is one per touching pair per step.
    struct Pair {
        uint64_t key;
        Collider* a;  // lower serial
        Collider* b;
        const btPersistentManifold* manifold;  // valid while the step's contacts are collected
        bool swapped;                          // the manifold's first body is b's
        bool trigger;
    };
    enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        EventKind kind = EventKind::TriggerStay;
        Collider* a = nullptr;
        Collider* b = nullptr;
        uint32_t serialA = 0;
        uint32_t serialB = 0;
        int firstPoint = 0;  // collision enter: its points in points_
        int pointCount = 0;
    };

    static bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                               int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1);
    static Collider* ColliderAt(const btCollisionObject* object, int index);
    static bool Alive(const Collider* collider, uint32_t serial);

    // Twice a step: nothing to do is the common answer.
    void Flush() {
        if (!dispatching_ && (!dirtyBodies_.empty() || !dirtyColliders_.empty() || refilter_ || !rebuilds_.empty()))
            ApplyMembership();
    }
    void ApplyMembership();
    void ResolveBody(Rigidbody* body);
    void ResolveCollider(Collider* collider);
    void Detach(Collider* collider, bool purge);
    void DetachColliders(Rigidbody* body);
    void AttachStandalone(Collider* collider);
    void AttachPart(Collider* collider, Rigidbody* body);
    void AttachRider(Collider* collider, Rigidbody* body);
    void RebuildBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void Readd(btCollisionObject* object);
    void SetStandaloneFlags(Collider* collider);
    void WakeStandalone(Collider* collider);
    void PlaceStandalone(Collider* collider);
    bool MoveStandalone(Collider* collider);
    void PlaceRider(Collider* collider);
    void TeleportBody(Rigidbody* body);
    void SyncPoses(bool forQuery);
    void MovedBody(Rigidbody* body, bool forQuery);
    void MovedStandalone(Collider* collider, bool forQuery);
    bool RelayerBody(Rigidbody* body);
    bool RelayerStandalone(Collider* collider);
    void PullPoses(float dt);
    void CollectContacts();
    void Dispatch();
    void Deliver(const Event& event, bool sideA);
    static void RefreshListeners(const std::vector<std::shared_ptr<Component>>& components,
                                 std::vector<Collider::ListenerSlot>& slots);
    static void InsertBySerial(std::vector<Collider*>& list, Collider* collider);
    void Purge(const Collider* collider);
    void Scrub(const Collider* collider);
    void RefilterAll();
    void RetrackAll();

    App& app_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<FilterCallback> filter_;
    PoseTracker tracker_;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMasks_{};
    uint32_t nextSerial_ = 0;

    std::vector<Collider*> colliders_;   // registered, in registration order
    std::vector<Rigidbody*> bodies_;     // registered, in registration order
    std::vector<Collider*> standalone_;  // colliders without a body, in the world
    std::vector<Collider*> awake_;       // standalone colliders kept active
    std::vector<Rigidbody*> inWorld_;    // bodies in the world
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Rigidbody*> rebuilds_;
    std::vector<Collider*> scratch_;
    bool refilter_ = false;
    bool structureDue_ = true;

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Event> events_;
    std::vector<PointCopy> points_;
    Collision collision_;  // what a collision callback receives, filled per delivery
    bool stepping_ = false;
    bool dispatching_ = false;
};

}  // namespace engine
