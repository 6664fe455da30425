#pragma once
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// The running app's physics world, in the phone engine's style. Every app has one world, made on
// first use; it steps once per fixed step after every FixedUpdate while automatic simulation is on.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kLayerCount = 32;

    // "Live or simulated": false while game code steps the world by hand.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // Exactly one step of step seconds, then every contact and trigger callback of that step, before
    // it returns. Nothing happens for step <= 0.
    static void Simulate(float step);

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);

    // Layer collision matrix: pairs of ignored layers never touch (and never trigger).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Nearest collider (triggers included) hit by the ray from origin along direction.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers);
    // Colliders (triggers included) that touch or lie inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = kAllLayers);
    // Every rigid body of the scene on an active object, in creation order.
    static std::vector<Rigidbody*> FindRigidbodies();
};

}  // namespace engine
