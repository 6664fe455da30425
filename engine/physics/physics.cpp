/*
 * Static front of the physics world: calls find the running app's world with
 * PhysicsWorld::Current() and pass their arguments on. With no app running, the setters and
 * Simulate do nothing, while getters and queries give a neutral answer: false, an empty list or a
 * default gravity, and a ray's hit stays as it was. Automatic simulation differs: its flag lives
 * on the App, so reading or setting it does not create a world.
 */
#include "engine/physics/physics.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The body is asked of the collider when this is called, not stored with the hit; a hit that names
// no collider gives null.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

bool Physics::autoSimulation() {
    App* app = App::Current();
    return app ? app->autoSimulation : true;
}

void Physics::SetAutoSimulation(bool on) {
    if (App* app = App::Current()) app->autoSimulation = on;
}

void Physics::Simulate(float step) {
    if (auto* world = PhysicsWorld::Current()) world->Step(step);
}

Vector3 Physics::gravity() {
    auto* world = PhysicsWorld::Current();
    return world ? world->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 gravity) {
    if (auto* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (auto* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    auto* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    auto* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(position, radius, layerMask) : std::vector<Collider*>{};
}

std::vector<Rigidbody*> Physics::FindRigidbodies() {
    auto* world = PhysicsWorld::Current();
    return world ? world->Rigidbodies() : std::vector<Rigidbody*>{};
}

}  // namespace engine
