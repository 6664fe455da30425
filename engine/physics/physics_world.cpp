/*
 * Keeps a Bullet world in step with the scene's colliders and bodies, and turns Bullet's contacts
 * into enter, stay and exit calls. Membership changes are queued as dirty entries and settled by
 * ApplyMembership, which attaches a collider alone, as part of a body's shape or as a trigger
 * riding a body. Step then copies moved transforms into Bullet, runs the solver, copies dynamic
 * poses back, compares the touching pairs with those of the step before and delivers the events.
 * Queries bring poses and boxes up to date first. Collider serials order the pairs and results.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::Abs;
using detail::FromBt;
using detail::SameVector;
using detail::ToBt;

namespace {

// What a Bullet object stands for (its user index); its user pointer is the collider or the body.
constexpr int kStandaloneActor = 1;
// The solid colliders of a body have no Bullet object of their own: a contact names them by the
// child index within the body's shape, see ColliderAt.
constexpr int kBodyActor = 2;
constexpr int kRiderActor = 3;  // a trigger collider riding a body

// Mobility bits (user index 3) read by the pair filter.
constexpr int kDynamicBit = 1;
// A kinematic body and a moved, solid standalone collider carry none of these bits, so they pair
// with dynamic bodies and triggers only.
constexpr int kTriggerBit = 2;
constexpr int kFixedBit = 4;  // a standalone collider nobody has moved

// Points at most this far apart count as touching (the phone engine's default contact offset).
constexpr float kContactOffset = 0.01f;
// Contacts closing slower than this do not bounce (the phone engine's bounce threshold).
constexpr float kBounceThreshold = 2.0f;
// How long a collider game code moves stays awake after its last move, in seconds: longer than a
// moving board object waits at its targets.
constexpr float kMoverRestDelay = 2.0f;

// Bullet's own group and mask stay open on every object added here, so FilterCallback alone
// decides which pairs form.
constexpr int kAllFilter = btBroadphaseProxy::AllFilter;

const PhysicMaterial kDefaultMaterial{};

// The last app asked and its world (Simulate runs a thousand times a frame during a throw).
App* g_lastApp = nullptr;
// Belongs to g_lastApp. The destructor clears both, because a later app could get the same address
// and would then be handed a deleted world.
PhysicsWorld* g_lastWorld = nullptr;

// A layer outside 0 to 31 counts as layer 0. The result indexes layerMasks_ and serves as a shift
// count on 32-bit masks, so no other value may reach user index 2.
int LayerOf(const GameObject* go) {
    return go->layer >= 0 && go->layer < Physics::kLayerCount ? go->layer : 0;
}

// Standalone colliders and query probes have no owner and give null. A rider's user pointer holds
// the collider, so its body is asked of that.
const Rigidbody* OwnerOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBodyActor:
            return static_cast<const Rigidbody*>(object->getUserPointer());
        case kRiderActor:
            return static_cast<const Collider*>(object->getUserPointer())->attachedRigidbody();
        default:
            return nullptr;
    }
}

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// An object's world position, rotation and scale from one walk up its parents, bit for bit what
// Transform::position(), rotation() and lossyScale() give (the same operations in the same order:
// points carried up from the object, rotations and scales composed down from the root).
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The chain is stored from the object (index 0) up to the root (index depth - 1), so one walk
// serves both directions. A child at (1, 0, 0) under an unrotated root at (0, 5, 0) with scale 2
// comes out at (0, 5, 0) + 2 * (1, 0, 0) = (2, 5, 0).
WorldPose WorldPoseOf(const Transform* t) {
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* p = t; p; p = p->parent()) {
        // A chain longer than the fixed array falls back to the Transform's own three calls, which
        // give the same values with more walking.
        if (depth == kMaxDepth) return {t->position(), t->rotation(), t->lossyScale()};
        chain[depth++] = p;
    }
    WorldPose pose{t->localPosition(), chain[depth - 1]->localRotation(), chain[depth - 1]->localScale()};
    for (int i = 1; i < depth; ++i) {
        const Transform* p = chain[i];
        pose.position =
            p->PlainLocally()
                ? p->localPosition() + pose.position
                : p->localPosition() + p->localRotation() * Vector3::Scale(p->localScale(), pose.position);
    }
    // Starts at depth - 2 because the root's rotation and scale already seeded the pose. The
    // direction matters, since quaternion products do not commute.
    for (int i = depth - 2; i >= 0; --i) {
        const Transform* p = chain[i];
        if (p->TurnsLocally()) pose.rotation = pose.rotation * p->localRotation();
        pose.scale = Vector3::Scale(pose.scale, p->localScale());
    }
    return pose;
}

// World pose of a collider's shape: its object's pose moved by the scaled centre.
btTransform ShapePose(const WorldPose& pose, Vector3 center) {
    // The signed scale acts on the centre before the rotation: centre (0, 1, 0) under scale 2 lies
    // 2 units along the object's own y axis, and a mirrored object has it on the opposite side.
    return ToBt(pose.rotation, pose.position + pose.rotation * Vector3::Scale(center, pose.scale));
}
btTransform ShapePose(const Transform* t, Vector3 center) {
    return ShapePose(WorldPoseOf(t), center);
}

}  // namespace

// Decides which Bullet objects may form pairs at all: the layer matrix; no pair of two colliders
// that cannot move or that are both solid without a dynamic body among them; nothing within one body.
struct PhysicsWorld::FilterCallback : btOverlapFilterCallback {
    explicit FilterCallback(const PhysicsWorld& world) : world(world) {}

    // Bullet asks this when it is about to add a pair, but does not drop a pair it already holds
    // when the answer would change. Whoever changes a user index read here must therefore re-add
    // the object, as Readd does.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (a->getUserIndex() <= 0 || b->getUserIndex() <= 0) return true;  // a query probe
        // Testing one direction is enough, because IgnoreLayerCollision writes the matrix
        // symmetrically.
        if (!((world.layerMasks_[static_cast<size_t>(a->getUserIndex2())] >> b->getUserIndex2()) & 1u))
            return false;
        int ma = a->getUserIndex3(), mb = b->getUserIndex3();
        // Two fixed colliders are refused even when one is a trigger. The next line refuses solid
        // pairs without a dynamic body, such as a moved wall against a fixed floor, where a
        // contact would have nothing to push.
        if ((ma & kFixedBit) && (mb & kFixedBit)) return false;
        if (!((ma | mb) & kDynamicBit) && !((ma | mb) & kTriggerBit)) return false;
        // A missing owner has to let the pair through: comparing the owners alone would refuse two
        // standalone colliders, because null equals null.
        const Rigidbody* owner = OwnerOf(a);
        return !owner || owner != OwnerOf(b);
    }

    const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(App& app) : app_(app) {
    layerMasks_.fill(~0u);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet's world keeps raw pointers to these four parts, so they are made before it and have
    // to outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBt(gravity_));
    // Only objects that are awake get their boxes refreshed; the world wakes what game code moves.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
    // Bullet stores a raw pointer to the filter. It has to be in place before the first object is
    // added, or pairs would form unchecked.
    filter_ = std::make_unique<FilterCallback>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Process-wide Bullet settings; every world sets the same values.
    gContactAddedCallback = &PhysicsWorld::OnContactAdded;
    gDeactivationTime = detail::kSleepDelay;

    // The step empties these lists but keeps their memory, so they grow only when a step exceeds
    // the largest load so far.
    current_.reserve(64);
    previous_.reserve(64);
    events_.reserve(64);
    points_.reserve(64);
    awake_.reserve(16);
    app.AddSystem(App::Phase::PhysicsStep, [this](float dt, float) { Step(dt); });
    // Layers are compared once a frame (and after membership changes).
    app.AddSystem(App::Phase::Input, [this](float, float) { structureDue_ = true; });
}

PhysicsWorld::~PhysicsWorld() {
    if (g_lastWorld == this) {
        g_lastWorld = nullptr;
        g_lastApp = nullptr;
    }
    // Components normally leave before the app's services go; cut any that remain loose.
    for (auto* c : colliders_) {
        // The collider owns this Bullet object and may outlive the world, so it is taken out here.
        // Without a broadphase handle the object is not in the world and there is nothing to
        // remove.
        if (c->object_ && c->object_->getBroadphaseHandle()) world_->removeCollisionObject(c->object_.get());
        c->world_ = nullptr;
        c->attachment_ = Collider::Attachment::None;
        c->body_ = nullptr;
    }
    for (auto* b : bodies_) {
        if (b->inWorld_) world_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->world_ = nullptr;
        b->parts_.clear();
        b->triggers_.clear();
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    App* app = App::Current();
    if (!app) return nullptr;
    // The extension is looked up once per change of app rather than on each call.
    if (app != g_lastApp) {
        g_lastWorld = &app->Extension<PhysicsWorld>();
        g_lastApp = app;
    }
    return g_lastWorld;
}

bool PhysicsWorld::autoSimulation() const {
    return app_.autoSimulation;
}
void PhysicsWorld::SetAutoSimulation(bool on) {
    app_.autoSimulation = on;
}
int PhysicsWorld::objectCount() const {
    return world_->getNumCollisionObjects();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // RebuildBody gives bodies BT_DISABLE_WORLD_GRAVITY, so the world's setting alone would not
    // reach them; each body applies the new value itself.
    for (auto* b : bodies_) b->ApplyGravity();
}

// Both directions are written so that the filter gets the same answer whichever object comes
// first: layers 3 and 5 change bit 5 of word 3 and bit 3 of word 5. Pairs Bullet already holds
// follow when refilter_ leads to RefilterAll. A call that changes nothing returns early, as that
// pass re-adds every object.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= Physics::kLayerCount || layer2 < 0 || layer2 >= Physics::kLayerCount) {
        Log::Error("IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    auto& m1 = layerMasks_[static_cast<size_t>(layer1)];
    auto& m2 = layerMasks_[static_cast<size_t>(layer2)];
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    bool was = !((m1 >> layer2) & 1u);
    if (was == ignore) return;
    if (ignore) {
        m1 &= ~bit2;
        m2 &= ~bit1;
    } else {
        m1 |= bit2;
        m2 |= bit1;
    }
    refilter_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= Physics::kLayerCount || layer2 < 0 || layer2 >= Physics::kLayerCount)
        return false;
    return !((layerMasks_[static_cast<size_t>(layer1)] >> layer2) & 1u);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider* collider) {
    collider->world_ = this;
    // Each registration gets a fresh, higher number. That keeps colliders_ in ascending serial
    // order and lets Alive tell a collider that was registered again from the one an event was
    // recorded for.
    collider->serial_ = ++nextSerial_;
    colliders_.push_back(collider);
}

// Detach drops the collider's pairs from previous_ and Scrub blanks it in events still waiting, so
// neither list keeps a pointer to a collider that has left. Contacts ended this way send no exit
// call.
void PhysicsWorld::Unregister(Collider* collider) {
    Detach(collider, true);
    EraseValue(colliders_, collider);
    EraseValue(dirtyColliders_, collider);
    Scrub(collider);
    collider->world_ = nullptr;
}

// The flag keeps a collider in the queue once, however many changes arrive before the flush;
// ApplyMembership clears it just before resolving.
void PhysicsWorld::MarkDirty(Collider* collider) {
    if (collider->dirty_) return;
    collider->dirty_ = true;
    dirtyColliders_.push_back(collider);
}

void PhysicsWorld::Register(Rigidbody* body) {
    body->world_ = this;
    bodies_.push_back(body);
    body->ApplyGravity();
}

// Detaching a part can put the body into rebuilds_, so that list is cleaned after DetachColliders
// and not before; otherwise a pointer to the departed body would stay queued.
void PhysicsWorld::Unregister(Rigidbody* body) {
    RemoveBody(body);
    DetachColliders(body);
    EraseValue(bodies_, body);
    EraseValue(dirtyBodies_, body);
    EraseValue(rebuilds_, body);
    body->world_ = nullptr;
}

// The body's colliders stand on their own again (or leave) at the next flush.
void PhysicsWorld::DetachColliders(Rigidbody* body) {
    // Detach erases the collider from parts_, which is what moves back() along and ends the loop.
    // Each one is marked dirty so that the next pass looks for another body further up or lets it
    // stand alone.
    while (!body->parts_.empty()) {
        Collider* c = body->parts_.back();
        Detach(c, true);
        MarkDirty(c);
    }
    while (!body->triggers_.empty()) {
        Collider* c = body->triggers_.back();
        Detach(c, true);
        MarkDirty(c);
    }
}

void PhysicsWorld::MarkDirty(Rigidbody* body) {
    if (body->dirty_) return;
    body->dirty_ = true;
    dirtyBodies_.push_back(body);
}

std::vector<Rigidbody*> PhysicsWorld::Rigidbodies() const {
    std::vector<Rigidbody*> out;
    for (auto* b : bodies_)
        if (!b->IsDestroyed() && b->gameObject()->activeInHierarchy()) out.push_back(b);
    return out;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::ApplyMembership() {
    if (!dirtyBodies_.empty() || !dirtyColliders_.empty() || refilter_) structureDue_ = true;
    // Resolving can queue more work, so the lists are walked by index, since they may grow, and
    // the outer loop runs until nothing is left. Bodies go before colliders: a body that came or
    // went marks its colliders, which then settle in the same pass.
    while (!dirtyBodies_.empty() || !dirtyColliders_.empty() || refilter_) {
        if (refilter_) {
            refilter_ = false;
            RefilterAll();
        }
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            Rigidbody* b = dirtyBodies_[i];
            b->dirty_ = false;
            ResolveBody(b);
        }
        dirtyBodies_.clear();
        for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
            Collider* c = dirtyColliders_[i];
            c->dirty_ = false;
            ResolveCollider(c);
        }
        dirtyColliders_.clear();
    }
    // Rebuilds wait until membership is settled, so a body that gained five colliders is assembled
    // and re-added once, with its complete list of parts.
    for (size_t i = 0; i < rebuilds_.size(); ++i) RebuildBody(rebuilds_[i]);
    rebuilds_.clear();
}

void PhysicsWorld::ResolveBody(Rigidbody* body) {
    // A body that is off gives up its colliders here. They are resolved right after and no longer
    // find it, because ResolveCollider accepts enabled bodies only.
    if (body->IsDestroyed() || !body->isActiveAndEnabled()) {
        RemoveBody(body);
        body->live_ = false;
        DetachColliders(body);
        return;
    }
    if (!body->inWorld_) {
        // Colliders below it may have been standalone until now.
        scratch_.clear();
        body->gameObject()->GetComponentsInChildren<Collider>(scratch_);
        // Each collider below is resolved again rather than claimed outright, because a nearer
        // body may own it.
        for (auto* c : scratch_)
            if (c->world_ == this) MarkDirty(c);
        body->rebuild_ = true;
    }
    if (body->rebuild_ && std::find(rebuilds_.begin(), rebuilds_.end(), body) == rebuilds_.end())
        rebuilds_.push_back(body);
}

void PhysicsWorld::ResolveCollider(Collider* collider) {
    using A = Collider::Attachment;
    bool want = !collider->IsDestroyed() && collider->isActiveAndEnabled();
    Rigidbody* body = nullptr;
    if (want)
        for (GameObject* go = collider->gameObject(); go && !body; go = go->parent())
            for (auto& component : go->components()) {
                auto* rb = dynamic_cast<Rigidbody*>(component.get());
                if (rb && !rb->IsDestroyed() && rb->world_ == this && rb->isActiveAndEnabled()) {
                    body = rb;
                    break;
                }
            }
    A target = !want ? A::None : !body ? A::Standalone : collider->isTrigger_ ? A::BodyTrigger : A::BodyPart;
    bool sameTrigger = collider->attachedTrigger_ == collider->isTrigger_;
    // Nothing is touched when owner, role and shape are unchanged. A stale shape goes through a
    // detach and an attach even though the target is the same.
    if (target != A::None && target == collider->attachment_ && body == collider->body_ && sameTrigger &&
        !collider->shapeStale_)
        return;
    // Contacts are forgotten only when the collider leaves or changes between solid and trigger.
    // After a mere reshape or change of body its serial, and so its pair keys, stay the same: a
    // touch that goes on brings neither an exit nor a second enter.
    Detach(collider, target == A::None || !sameTrigger);
    switch (target) {
        case A::Standalone:
            AttachStandalone(collider);
            break;
        case A::BodyPart:
            AttachPart(collider, body);
            break;
        case A::BodyTrigger:
            AttachRider(collider, body);
            break;
        case A::None:
            return;
    }
    // Who listens is looked up now rather than at the first contact, inside a step.
    RefreshListeners(collider->gameObject()->components(), collider->listeners_[0]);
    // Slot list 0 belongs to the collider's own object and list 1 to the body's object when that
    // is another one; Deliver relies on the same layout.
    if (body && body->gameObject() != collider->gameObject())
        RefreshListeners(body->gameObject()->components(), collider->listeners_[1]);
}

// Undoes whichever attachment is current; on an unattached collider it only resets the fields.
// With purge set, the collider's pairs are dropped from previous_, so a touch that is found again
// counts as new.
void PhysicsWorld::Detach(Collider* collider, bool purge) {
    using A = Collider::Attachment;
    switch (collider->attachment_) {
        case A::Standalone:
            world_->removeCollisionObject(collider->object_.get());
            tracker_.Release(collider->node_, {collider, nullptr});
            collider->node_ = -1;
            EraseValue(standalone_, collider);
            EraseValue(awake_, collider);
            collider->awake_ = false;
            break;
        case A::BodyPart: {
            // The body's shape refers to this collider's: take the body out until it is rebuilt.
            Rigidbody* body = collider->body_;
            RemoveBody(body);
            // The Bullet body is pointed at the empty shape and the compound loses its children,
            // so neither refers to a shape that the departing collider may free or replace.
            body->body_->setCollisionShape(body->empty_.get());
            if (body->compound_)
                while (body->compound_->getNumChildShapes() > 0)
                    body->compound_->removeChildShapeByIndex(body->compound_->getNumChildShapes() - 1);
            EraseValue(body->parts_, collider);
            // The remaining parts need a new shape, so the body queues itself and stays out of the
            // world until RebuildBody has run. A destroyed body is not queued.
            body->rebuild_ = true;
            if (!body->IsDestroyed() &&
                std::find(rebuilds_.begin(), rebuilds_.end(), body) == rebuilds_.end())
                rebuilds_.push_back(body);
            break;
        }
        case A::BodyTrigger:
            // A rider has a Bullet object of its own, so the body can stay in the world.
            world_->removeCollisionObject(collider->object_.get());
            EraseValue(collider->body_->triggers_, collider);
            break;
        case A::None:
            break;
    }
    if (purge) Purge(collider);
    collider->attachment_ = A::None;
    collider->body_ = nullptr;
    collider->live_ = false;
}

void PhysicsWorld::SetStandaloneFlags(Collider* collider) {
    btCollisionObject* object = collider->object_.get();
    // The material flag makes Bullet call OnContactAdded for this object's contacts. A static
    // object becomes kinematic once it has been moved, and a trigger reports contacts without
    // being pushed or pushing.
    int flags =
        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
        (collider->movable_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    if (collider->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(collider);
    object->setUserIndex(kStandaloneActor);
    object->setUserIndex2(collider->layer_);
    object->setUserIndex3((collider->isTrigger_ ? kTriggerBit : 0) | (collider->movable_ ? 0 : kFixedBit));
}

// Every wake restarts the rest delay, and the flag keeps the collider in awake_ once. PullPoses
// goes through that list after a step and puts the resting ones back to sleep.
void PhysicsWorld::WakeStandalone(Collider* collider) {
    collider->object_->forceActivationState(ACTIVE_TAG);
    collider->stillTime_ = 0;
    if (!collider->awake_) {
        collider->awake_ = true;
        awake_.push_back(collider);
    }
}

void PhysicsWorld::PlaceStandalone(Collider* collider) {
    btTransform pose = ShapePose(collider->transform(), collider->ShapeCenter());
    // Both transforms are written so that Bullet's interpolated pose does not keep the old place.
    collider->object_->setWorldTransform(pose);
    collider->object_->setInterpolationWorldTransform(pose);
}

// The move of a standalone collider found by a scan: reshaped when its size changed, else placed.
// False when it waits for the reshape.
bool PhysicsWorld::MoveStandalone(Collider* collider) {
    const WorldPose pose = WorldPoseOf(collider->transform());
    // Sizes are compared without sign. Going from scale (1, 1, 1) to (-1, 1, 1) only moves the
    // shape, while (2, 1, 1) marks it stale and leaves the rest to ResolveCollider, which attaches
    // it anew at its current pose.
    if (!SameVector(Abs(pose.scale), collider->shapeScale_)) {
        collider->shapeStale_ = true;
        MarkDirty(collider);
        return false;
    }
    btTransform shapePose = ShapePose(pose, collider->ShapeCenter());
    collider->object_->setWorldTransform(shapePose);
    collider->object_->setInterpolationWorldTransform(shapePose);
    return true;
}

// Shape, layer, flags and pose are set before the object is added, because adding computes its box
// from shape and pose and the filter reads the user indices. movable_ is not reset, so a collider
// that has moved before comes back as kinematic.
void PhysicsWorld::AttachStandalone(Collider* collider) {
    Transform* t = collider->transform();
    if (!collider->object_) collider->object_ = std::make_unique<btCollisionObject>();
    collider->object_->setCollisionShape(collider->Shape(Abs(t->lossyScale())));
    collider->layer_ = LayerOf(collider->gameObject());
    SetStandaloneFlags(collider);
    PlaceStandalone(collider);
    collider->node_ = tracker_.Track(t, {collider, nullptr});
    world_->addCollisionObject(collider->object_.get(), kAllFilter, kAllFilter);
    // Awake for its first step, so it finds what already rests inside it.
    WakeStandalone(collider);
    standalone_.push_back(collider);
    collider->attachment_ = Collider::Attachment::Standalone;
    collider->attachedTrigger_ = collider->isTrigger_;
    collider->live_ = true;
}

// The collider only joins the list here. The body leaves the world first, because parts_ and the
// children of its shape must match by index while contacts are read; RebuildBody restores that
// match and sets live_.
void PhysicsWorld::AttachPart(Collider* collider, Rigidbody* body) {
    if (body->inWorld_) {
        RemoveBody(body);
        body->body_->setCollisionShape(body->empty_.get());
    }
    InsertBySerial(body->parts_, collider);
    collider->attachment_ = Collider::Attachment::BodyPart;
    collider->body_ = body;
    collider->attachedTrigger_ = false;
    body->rebuild_ = true;
    if (std::find(rebuilds_.begin(), rebuilds_.end(), body) == rebuilds_.end()) rebuilds_.push_back(body);
}

void PhysicsWorld::AttachRider(Collider* collider, Rigidbody* body) {
    Transform* t = collider->transform();
    Transform* bt = body->transform();
    Quaternion inverse = Quaternion::Inverse(bt->rotation());
    btTransform pose = ShapePose(t, collider->ShapeCenter());
    // The shape's pose is stored relative to the body, without scale. With an unrotated body at
    // (0, 5, 0) and the shape at (0, 6, 0) the offset is (0, 1, 0). If the body moves to (3, 0, 0)
    // and turns 90 degrees about z, PlaceRider puts the rider at (3, 0, 0) + (-1, 0, 0) = (2, 0,
    // 0).
    collider->offsetRotation_ = inverse * FromBt(pose.getRotation());
    collider->offsetPosition_ = inverse * (FromBt(pose.getOrigin()) - bt->position());

    if (!collider->object_) collider->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* object = collider->object_.get();
    object->setCollisionShape(collider->Shape(Abs(t->lossyScale())));
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setUserPointer(collider);
    object->setUserIndex(kRiderActor);
    // A rider takes the layer of the body's object, not that of its own; RelayerBody keeps it so.
    object->setUserIndex2(LayerOf(body->gameObject()));
    object->setUserIndex3(kTriggerBit);
    InsertBySerial(body->triggers_, collider);
    collider->attachment_ = Collider::Attachment::BodyTrigger;
    collider->body_ = body;
    collider->attachedTrigger_ = true;
    if (body->inWorld_) {
        // With the body in the world the pose comes from Bullet's transform, the one later
        // placements use. Otherwise the scene pose serves until RebuildBody places the riders.
        PlaceRider(collider);
    } else {
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
    }
    world_->addCollisionObject(object, kAllFilter, kAllFilter);
    object->forceActivationState(ACTIVE_TAG);
    collider->live_ = true;
}

void PhysicsWorld::PlaceRider(Collider* collider) {
    btTransform pose = collider->body_->body_->getWorldTransform() *
                       ToBt(collider->offsetRotation_, collider->offsetPosition_);
    collider->object_->setWorldTransform(pose);
    collider->object_->setInterpolationWorldTransform(pose);
}

// May be called for a body that is already out, which several callers rely on. The tracker's leaf
// goes too, so a body outside the world is not reported as moved.
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (!body->inWorld_) return;
    world_->removeRigidBody(body->body_.get());
    tracker_.Release(body->node_, {nullptr, body});
    body->node_ = -1;
    EraseValue(inWorld_, body);
    body->inWorld_ = false;
}

void PhysicsWorld::RebuildBody(Rigidbody* body) {
    // A queued body may have been destroyed or switched off since, or already rebuilt; it is then
    // left alone.
    if (body->IsDestroyed() || !body->isActiveAndEnabled() || (!body->rebuild_ && body->inWorld_)) return;
    RemoveBody(body);
    btRigidBody* rb = body->body_.get();
    rb->setCollisionShape(body->empty_.get());
    if (body->compound_)
        while (body->compound_->getNumChildShapes() > 0)
            body->compound_->removeChildShapeByIndex(body->compound_->getNumChildShapes() - 1);

    Transform* bt = body->transform();
    Vector3 bodyPosition = bt->position();
    Quaternion bodyRotation = bt->rotation();
    btCollisionShape* shape = body->empty_.get();
    auto& parts = body->parts_;
    // One collider centred on the body's own object needs no compound: its shape sits exactly at
    // the body's pose. Contacts then carry no child index, and ColliderAt reads the missing index
    // as part 0.
    if (parts.size() == 1 && parts[0]->gameObject() == body->gameObject() &&
        SameVector(parts[0]->ShapeCenter(), Vector3::Zero())) {
        shape = parts[0]->Shape(Abs(bt->lossyScale()));
    } else if (!parts.empty()) {
        if (!body->compound_)
            body->compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        btTransform inverse = ToBt(bodyRotation, bodyPosition).inverse();
        // Children are added in the order of parts_, so child index i means parts_[i]. Each pose
        // is made relative to the body: body at (10, 0, 0) and shape at (11, 0, 0), both
        // unrotated, give a child at (1, 0, 0). Scale is not in the pose, it is built into the
        // shape.
        for (auto* part : parts) {
            Transform* pt = part->transform();
            btTransform local = inverse * ShapePose(pt, part->ShapeCenter());
            body->compound_->addChildShape(local, part->Shape(Abs(pt->lossyScale())));
        }
        shape = body->compound_.get();
    }
    rb->setCollisionShape(shape);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body->isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    // Keeps Bullet from overwriting the body's own gravity with the world's when the body is
    // added; ApplyGravity is in charge of that value.
    rb->setFlags(BT_DISABLE_WORLD_GRAVITY);
    btTransform pose = ToBt(bodyRotation, bodyPosition);
    // The pose now comes from the Transform, so pulledRotation_ no longer matches what Bullet
    // holds.
    body->rotationPulled_ = false;
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    body->ApplyMassProps();
    body->ApplyGravity();
    body->layer_ = LayerOf(body->gameObject());
    rb->setUserPointer(body);
    rb->setUserIndex(kBodyActor);
    rb->setUserIndex2(body->layer_);
    // Set before the body is added, since adding starts the pair search and the filter reads this
    // bit.
    rb->setUserIndex3(body->isKinematic_ ? 0 : kDynamicBit);
    world_->addRigidBody(rb, kAllFilter, kAllFilter);
    rb->activate(true);
    body->node_ = tracker_.Track(bt, {nullptr, body});
    body->inWorld_ = true;
    inWorld_.push_back(body);
    body->rebuild_ = false;
    body->live_ = true;
    // Only now can events reach the parts: Alive refuses a collider whose live_ is false.
    for (auto* part : parts) part->live_ = true;
    for (auto* rider : body->triggers_) {
        rider->object_->setUserIndex2(body->layer_);
        PlaceRider(rider);
    }
}

// Removing an object drops its pairs, and adding it makes Bullet look for new ones through the
// filter. Rigid bodies need their own pair of calls, because the dynamics world lists them
// separately as well. previous_ is left alone, so a touch found again in the next step does not
// enter twice.
void PhysicsWorld::Readd(btCollisionObject* object) {
    if (auto* rb = btRigidBody::upcast(object)) {
        world_->removeRigidBody(rb);
        world_->addRigidBody(rb, kAllFilter, kAllFilter);
        rb->activate(true);
    } else {
        world_->removeCollisionObject(object);
        world_->addCollisionObject(object, kAllFilter, kAllFilter);
        object->forceActivationState(ACTIVE_TAG);
    }
}

void PhysicsWorld::RefilterAll() {
    // The pair cache only learns new pairs from moving boxes: re-add everything, in world order.
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    // A copy is walked because each Readd removes and appends entries of the live array.
    std::vector<btCollisionObject*> order(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) order[static_cast<size_t>(i)] = objects[i];
    for (auto* object : order) {
        Readd(object);
        // Readd has set the object active; this also enters the collider in awake_, without which
        // nothing would put it back to sleep.
        if (object->getUserIndex() == kStandaloneActor)
            WakeStandalone(static_cast<Collider*>(object->getUserPointer()));
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    // Handlers run while Bullet's contacts and the event list are in use, so a nested step from
    // one of them is refused.
    if (stepping_) {
        Log::Error("Physics step requested from inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    Flush();
    SyncPoses(false);
    for (auto* b : inWorld_) b->ApplyDrag(dt);
    // With zero substeps allowed Bullet advances by exactly dt in a single step, carrying no
    // remainder over and interpolating nothing.
    world_->stepSimulation(dt, 0, dt);
    // Poses are pulled before events go out, so handlers see the transforms this step produced.
    // The last Flush runs after the handlers and takes in what they queued.
    PullPoses(dt);
    CollectContacts();
    Dispatch();
    stepping_ = false;
    Flush();
}

void PhysicsWorld::TeleportBody(Rigidbody* body) {
    Transform* t = body->transform();
    // A part whose size changed needs a new shape. The body is queued and left where it is, since
    // RebuildBody reads the same Transform when it puts the body back.
    for (auto* part : body->parts_)
        if (!SameVector(Abs(part->transform()->lossyScale()), part->shapeScale_)) {
            body->rebuild_ = true;
            if (std::find(rebuilds_.begin(), rebuilds_.end(), body) == rebuilds_.end())
                rebuilds_.push_back(body);
            return;
        }
    btRigidBody* rb = body->body_.get();
    btTransform pose = ToBt(t->rotation(), t->position());
    body->rotationPulled_ = false;
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    // The inertia tensor in world space depends on the rotation, so it is recomputed after a turn.
    // A sleeping body is woken as well, or it would hang at its new place.
    rb->updateInertiaTensor();
    rb->activate(true);
}

// Layers are compared once a frame and before queries, or with a move; local poses and parents
// report their own changes, so only what game code moved is visited.
void PhysicsWorld::SyncPoses(bool forQuery) {
    // A query refreshes boxes on the spot, because the ray and contact tests pick candidates by
    // box and no step has run since the move to update them.
    if (structureDue_ || forQuery) {
        for (auto* b : inWorld_) RelayerBody(b);
        for (auto* c : standalone_)
            if (RelayerStandalone(c) && forQuery) world_->updateSingleAabb(c->object_.get());
    }
    structureDue_ = false;
    tracker_.Collect();
    // Moved bodies are handled before the rider loop below, which places riders from the body's
    // Bullet transform and would otherwise use the old one.
    for (const PoseTracker::Leaf& leaf : tracker_.moved()) {
        if (leaf.body)
            MovedBody(leaf.body, forQuery);
        else
            MovedStandalone(leaf.collider, forQuery);
    }
    for (size_t i = 0; i < inWorld_.size(); ++i) {
        Rigidbody* b = inWorld_[i];
        if (!b->isKinematic_) b->ClampAngularVelocity();
        if (b->triggers_.empty()) continue;
        btRigidBody* rb = b->body_.get();
        // Riders share the body's sleep. A sleeping body has not moved, so its riders keep their
        // pose; a teleported one was woken above and takes its riders along.
        const bool active = rb->isActive();
        for (auto* rider : b->triggers_) {
            if (active) PlaceRider(rider);
            rider->object_->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
            if (forQuery) world_->updateSingleAabb(rider->object_.get());
        }
    }
    if (tracker_.Stale())
        RetrackAll();
    else
        tracker_.Done();
    // A change of size found during the scan has only been queued, so it is settled here, before
    // the solver or the query looks at the shapes.
    if (!rebuilds_.empty() || !dirtyColliders_.empty()) Flush();
}

void PhysicsWorld::MovedBody(Rigidbody* body, bool forQuery) {
    RelayerBody(body);
    TeleportBody(body);
    if (forQuery) world_->updateSingleAabb(body->body_.get());
}

void PhysicsWorld::MovedStandalone(Collider* collider, bool forQuery) {
    RelayerStandalone(collider);
    btCollisionObject* object = collider->object_.get();
    // Flags alone would not do: the pair search has to run again now that the collider lost
    // kFixedBit, so that fixed triggers it enters can pair with it.
    if (!collider->movable_) {
        // First move: from now on it pairs like a kinematic object.
        collider->movable_ = true;
        SetStandaloneFlags(collider);
        Readd(object);
    }
    // A collider waiting for its new shape is woken by AttachStandalone instead.
    if (!MoveStandalone(collider)) return;
    WakeStandalone(collider);
    if (forQuery) world_->updateSingleAabb(object);
}

// Riders follow to the new layer with the body. Each object is re-added, because the pairs it
// already has were accepted under the old layer.
bool PhysicsWorld::RelayerBody(Rigidbody* body) {
    const int layer = LayerOf(body->gameObject());
    if (layer == body->layer_) return false;
    body->layer_ = layer;
    btRigidBody* rb = body->body_.get();
    rb->setUserIndex2(layer);
    Readd(rb);
    for (auto* rider : body->triggers_) {
        rider->object_->setUserIndex2(layer);
        Readd(rider->object_.get());
    }
    return true;
}

bool PhysicsWorld::RelayerStandalone(Collider* collider) {
    const int layer = LayerOf(collider->gameObject());
    if (layer == collider->layer_) return false;
    collider->layer_ = layer;
    collider->object_->setUserIndex2(layer);
    Readd(collider->object_.get());
    WakeStandalone(collider);
    return true;
}

// Clearing the tracker makes the stored node numbers meaningless, so every object in the world
// gets a new one.
void PhysicsWorld::RetrackAll() {
    tracker_.Clear();
    for (auto* c : standalone_) c->node_ = tracker_.Track(c->transform(), {c, nullptr});
    for (auto* b : inWorld_) b->node_ = tracker_.Track(b->transform(), {nullptr, b});
}

void PhysicsWorld::PullPoses(float dt) {
    for (auto* b : inWorld_) {
        btRigidBody* rb = b->body_.get();
        b->rotationPulled_ = false;
        // A kinematic body's pose is set by its Transform and a sleeping body has not moved, so
        // neither is written back. Their rotationPulled_ stays false.
        if (b->isKinematic_ || !rb->isActive()) continue;
        b->ClampAngularVelocity();
        const btTransform& pose = rb->getWorldTransform();
        b->pulledRotation_ = FromBt(pose.getRotation());
        b->rotationPulled_ = true;
        b->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), b->pulledRotation_);
    }
    // The poses just written are Bullet's own.
    tracker_.Done();
    // A collider nobody moves rests again after its step awake; one that game code moves stays
    // awake until it has stood still for a while, so that Bullet keeps it among its moving objects
    // through the stops of a moving board object instead of taking it out and back (which allocates).
    size_t kept = 0;
    for (auto* c : awake_) {
        // A collider that was never moved fails the first test and rests after one step. For a
        // moved one the still time grows by dt: at 0.02 s a step it rests after about 100 steps
        // without a move. Those kept are packed to the front of the list in their old order.
        if (c->movable_ && (c->stillTime_ += dt) < kMoverRestDelay) {
            awake_[kept++] = c;
            continue;
        }
        c->awake_ = false;
        c->object_->forceActivationState(ISLAND_SLEEPING);
    }
    awake_.resize(kept);
}

// Finds the collider behind a contact or hit. For bodies the index is the child number: index 2
// gives parts_[2], a negative one means a shape without children and gives part 0. An index past
// the end, as with a body that has no parts, gives null.
Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int index) {
    switch (object->getUserIndex()) {
        case kStandaloneActor:
        case kRiderActor:
            return static_cast<Collider*>(object->getUserPointer());
        case kBodyActor: {
            auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            size_t i = index < 0 ? 0 : static_cast<size_t>(index);
            return i < body->parts_.size() ? body->parts_[i] : nullptr;
        }
        default:
            return nullptr;
    }
}

bool PhysicsWorld::OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                  int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
    // Runs inside Bullet's step without access to a world, so all it needs comes from the two
    // objects. Friction and bounce choose their rules separately: friction 0.6 with Average
    // against 0.2 with Minimum gives 0.2, while bounce may still be averaged.
    const Collider* c0 = ColliderAt(wrap0->getCollisionObject(), index0);
    const Collider* c1 = ColliderAt(wrap1->getCollisionObject(), index1);
    const PhysicMaterial& m0 = c0 && c0->material_ ? *c0->material_ : kDefaultMaterial;
    const PhysicMaterial& m1 = c1 && c1->material_ ? *c1->material_ : kDefaultMaterial;
    point.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine,
                                                       m1.dynamicFriction, m1.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

void PhysicsWorld::CollectContacts() {
    current_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet also keeps points that are still slightly apart. They do not count as
            // touching, so a manifold with only such points yields no pair.
            if (p.getDistance() > kContactOffset) continue;
            Collider* c0 = ColliderAt(m->getBody0(), p.m_index0);
            Collider* c1 = ColliderAt(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // One manifold holds one pair of colliders: the first touching point names it.
            const bool swapped = c1->serial_ < c0->serial_;
            Pair pair;
            pair.a = swapped ? c1 : c0;
            pair.b = swapped ? c0 : c1;
            // The lower serial goes into the upper half, so the key does not depend on Bullet's
            // order of the two: serials 7 and 3 give (3 << 32) | 7 either way round, with swapped
            // telling how to read the manifold.
            pair.key = (static_cast<uint64_t>(pair.a->serial_) << 32) | pair.b->serial_;
            pair.manifold = m;
            pair.swapped = swapped;
            pair.trigger = c0->isTrigger_ || c1->isTrigger_;
            current_.push_back(pair);
            break;
        }
    }
    // The merge below needs both lists in key order. It also makes the order of events independent
    // of Bullet's order of manifolds.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Two manifolds of one collider pair (rare) count once.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());

    // The serials are stored beside the pointers so that Alive can check them at delivery. The
    // manifold is read for CollisionEnter only: that of an old pair may no longer exist when its
    // exit is pushed.
    auto push = [this](EventKind kind, const Pair& pair) {
        Event e;
        e.kind = kind;
        e.a = pair.a;
        e.b = pair.b;
        e.serialA = pair.a->serial_;
        e.serialB = pair.b->serial_;
        if (kind == EventKind::CollisionEnter) {
            // The points go with the event: the manifold may be gone by the time a handler runs.
            e.firstPoint = static_cast<int>(points_.size());
            const btPersistentManifold* m = pair.manifold;
            for (int j = 0; j < m->getNumContacts() && e.pointCount < Collision::kMaxContacts; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kContactOffset) continue;
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(p.m_normalWorldOnB);
                // The point is the midpoint between both surfaces. Flipping the normal when the
                // sides were swapped makes it point towards pair.a in either case, which Deliver
                // counts on.
                points_.push_back({FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) * btScalar(0.5)),
                                   pair.swapped ? -normal : normal, p.getDistance()});
                ++e.pointCount;
            }
        }
        events_.push_back(e);
    };
    size_t i = 0, j = 0;
    // Walks both sorted lists together. With previous keys 10 and 20 and current keys 20 and 30,
    // key 10 exits, 20 is in both and 30 enters. A pair in both lists sends a stay event for
    // triggers and nothing for collisions.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
            const Pair& p = current_[i++];
            push(p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p);
        } else if (i == current_.size() || previous_[j].key < current_[i].key) {
            const Pair& p = previous_[j++];
            push(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
        } else {
            const Pair& p = current_[i++];
            ++j;
            if (p.trigger) push(EventKind::TriggerStay, p);
        }
    }
    // This step's pairs become the next comparison's previous ones, and the old list lends its
    // memory to the next collection.
    current_.swap(previous_);
}

// Refuses a side blanked by Scrub, one registered again under another serial, and one detached or
// destroyed since the event was recorded.
bool PhysicsWorld::Alive(const Collider* collider, uint32_t serial) {
    return collider && collider->serial_ == serial && collider->live_ && !collider->IsDestroyed();
}

void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    // Side a, the older collider, hears of the event first. Deliver checks both sides again for
    // the second call, so if the first handler switched one of them off, the other side gets
    // nothing.
    for (size_t i = 0; i < events_.size(); ++i) {
        Deliver(events_[i], true);
        Deliver(events_[i], false);
    }
    events_.clear();
    points_.clear();
    dispatching_ = false;
}

void PhysicsWorld::Deliver(const Event& event, bool sideA) {
    Collider* self = sideA ? event.a : event.b;
    Collider* other = sideA ? event.b : event.a;
    const uint32_t selfSerial = sideA ? event.serialA : event.serialB;
    const uint32_t otherSerial = sideA ? event.serialB : event.serialA;
    if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;

    // Filled for collisions only; triggers carry just the other collider.
    Collision& collision = collision_;
    const bool isCollision =
        event.kind == EventKind::CollisionEnter || event.kind == EventKind::CollisionExit;
    // The one collision_ object is refilled for each collision, so a handler that wants to keep
    // the contacts has to copy them. Exit events carry no copied points.
    if (isCollision) {
        collision.collider = other;
        collision.rigidbody = other->body_;
        collision.count_ = event.pointCount;
        for (int k = 0; k < event.pointCount; ++k) {
            const PointCopy& p = points_[static_cast<size_t>(event.firstPoint + k)];
            // The stored normal points towards side a; negating it for side b gives every listener
            // a normal pointing from the other collider towards its own.
            collision.contacts_[static_cast<size_t>(k)] = {p.point, sideA ? p.normal : -p.normal,
                                                           p.separation, self, other};
        }
    }
    GameObject* targets[2] = {self->gameObject(), nullptr};
    // The body's object hears of it after the collider's own, and is left out when they are the
    // same object, or its listeners would be called twice.
    if (self->body_ && self->body_->gameObject() != targets[0]) targets[1] = self->body_->gameObject();
    for (int t = 0; t < 2; ++t) {
        GameObject* go = targets[t];
        if (!go) continue;
        const auto& components = go->components();
        auto& slots = self->listeners_[t];
        RefreshListeners(components, slots);
        // Walked by index with the size read each round, because a handler may add or remove
        // components and so invalidate iterators.
        for (size_t k = 0; k < components.size(); ++k) {
            Component* component = components[k].get();
            // A handler may have changed the components: a slot that does not vouch for it is read again.
            if (k >= slots.size()) slots.resize(k + 1);
            if (slots[k].id != component->GetInstanceID())
                slots[k] = {component->GetInstanceID(), dynamic_cast<ContactListener*>(component)};
            ContactListener* listener = slots[k].listener;
            if (!listener || component->IsDestroyed()) continue;
            switch (event.kind) {
                case EventKind::CollisionEnter:
                    listener->OnCollisionEnter(collision);
                    break;
                case EventKind::CollisionExit:
                    listener->OnCollisionExit(collision);
                    break;
                case EventKind::TriggerEnter:
                    listener->OnTriggerEnter(other);
                    break;
                case EventKind::TriggerStay:
                    listener->OnTriggerStay(other);
                    break;
                case EventKind::TriggerExit:
                    listener->OnTriggerExit(other);
                    break;
            }
            // Checked after each handler, so the remaining listeners are not told about a collider
            // that this one disabled or destroyed.
            if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;
        }
    }
}

// Which of an object's components listen, by position. The components are recognised by instance
// id, which is never reused: a list of another length is read again here (and only then
// allocates), and a slot whose id no longer matches is read again where it is used.
void PhysicsWorld::RefreshListeners(const std::vector<std::shared_ptr<Component>>& components,
                                    std::vector<Collider::ListenerSlot>& slots) {
    if (slots.size() == components.size()) return;
    slots.resize(components.size());
    for (size_t k = 0; k < components.size(); ++k)
        slots[k] = {components[k]->GetInstanceID(), dynamic_cast<ContactListener*>(components[k].get())};
}

void PhysicsWorld::InsertBySerial(std::vector<Collider*>& list, Collider* collider) {
    // Keeps the list in ascending serial order: 5 goes between 3 and 8. The order of parts, and
    // with it the child index, thus does not depend on the order in which colliders were attached.
    auto it = std::find_if(list.begin(), list.end(),
                           [collider](const Collider* other) { return other->serial_ > collider->serial_; });
    list.insert(it, collider);
}

void PhysicsWorld::Purge(const Collider* collider) {
    // Removing the pair here is what keeps the next comparison from pushing an exit for it, which
    // would read the collider's serial.
    std::erase_if(previous_, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

void PhysicsWorld::Scrub(const Collider* collider) {
    // Entries are blanked, not erased: Dispatch may be walking this list by index, and erasing
    // would make it skip an event.
    for (auto& e : events_) {
        if (e.a == collider) e.a = nullptr;
        if (e.b == collider) e.b = nullptr;
    }
}

// ---------------------------------------------------------------- queries

namespace {

// Query probes have no positive user index and are left out. The unsigned cast keeps the shift
// well defined for negative masks: -1 has all 32 bits set and lets every layer in, while 8 admits
// layer 3 only.
bool InMask(const btCollisionObject* object, int layerMask) {
    return object->getUserIndex() > 0 && ((static_cast<uint32_t>(layerMask) >> object->getUserIndex2()) & 1u);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound Bullet passes the child number in the triangle field. Results come in
        // only when nearer than the best so far, so the last number kept belongs to the final hit.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int mask;
    int childIndex = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, int mask) : probe(probe), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Only points that touch or penetrate count; contactTest may also report near misses.
        if (point.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so the other side supplies both the object
        // and the child index.
        bool first = wrap0->getCollisionObject() == probe;
        hits.emplace_back(first ? wrap1->getCollisionObject() : wrap0->getCollisionObject(),
                          first ? index1 : index0);
        return 0;
    }
    const btCollisionObject* probe;
    int mask;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    float length = direction.Magnitude();
    // Refuses a zero or NaN direction and a distance that is not positive, leaving hit untouched.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Flush();
    // Moves made since the last step reach Bullet here, so the ray meets the scene as it stands
    // now.
    SyncPoses(true);
    // The limit turns an infinite distance into a finite end point. Direction need not have length
    // 1: (0, 0, 2) with distance 10 is scaled by 10 / 2 to end 10 units away, and a hit at
    // fraction 0.25 lies at distance 2.5.
    const float reach = std::min(maxDistance, 1.0e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * (reach / length));
    RayCallback callback(from, to, layerMask);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    Collider* collider = ColliderAt(callback.m_collisionObject, callback.childIndex);
    if (!collider) return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld).Normalized();
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = collider;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    Flush();
    SyncPoses(true);
    btSphereShape sphere(radius);
    // The probe is tested without being added to the world, so it leaves no pairs behind and wakes
    // nothing.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(Quaternion::Identity(), position));
    OverlapCallback callback(&probe, layerMask);
    world_->contactTest(&probe, callback);
    for (auto& [object, index] : callback.hits)
        if (Collider* c = ColliderAt(object, index)) out.push_back(c);
    // A collider is reported once per touching point. Sorting by serial brings its repeats
    // together for unique and gives creation order.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
