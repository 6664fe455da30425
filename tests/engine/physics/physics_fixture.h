/*
 * Shared base for the physics tests: a fixture that owns the App, helpers that build common scene
 * objects and advance the simulation, and a component that records contact callbacks. A test
 * builds its scene first, attaches a ContactLog where it wants to watch contacts, steps, and then
 * reads poses or log entries. The helpers return raw pointers that the test does not free.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testing {

// Fifty of these steps make one simulated second.
constexpr float kStep = 0.02f;

// Writes down every physics callback its object receives, as "Kind:other".
class ContactLog : public Component, public ContactListener {
public:
    // Kept in the order of arrival, with repeats, so a trigger overlap lasting several steps can
    // add many "TriggerStay" entries.
    std::vector<std::string> entries;
    std::vector<Collision> collisions;  // copies of the enter collisions, for their points
    int Count(const std::string& entry) const {
        int n = 0;
        // Whole strings are compared, so both the kind and the collider's name must match; each
        // match adds 1.
        for (auto& e : entries) n += e == entry;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back("CollisionEnter:" + c.collider->name());
        // The argument is only a reference, so a copy is stored for reading after the step.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        entries.push_back("CollisionExit:" + c.collider->name());
    }
    void OnTriggerEnter(Collider* other) override { entries.push_back("TriggerEnter:" + other->name()); }
    void OnTriggerStay(Collider* other) override { entries.push_back("TriggerStay:" + other->name()); }
    void OnTriggerExit(Collider* other) override { entries.push_back("TriggerExit:" + other->name()); }
};

class PhysicsTest : public ::testing::Test {
public:
    // A 40 x 1 x 40 static slab whose top is at y = 0.
    GameObject* Ground(const std::string& name = "ground") {
        auto* go = GameObject::Create(name);
        go->transform()->SetLocalPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }
    // Position is the centre: a default unit box rests on Ground() when placed at y = 0.5.
    Rigidbody* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), float mass = 1) {
        auto* go = GameObject::Create(name);
        go->transform()->SetLocalPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // A static box trigger.
    GameObject* Trigger(const std::string& name, Vector3 position, Vector3 size) {
        // Gets no Rigidbody, which is what keeps it in place.
        auto* go = GameObject::Create(name);
        go->transform()->SetLocalPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    // Steps until the body rests; false when it still moves after maxSteps.
    static bool StepUntilAsleep(const Rigidbody* body, int maxSteps = 1500) {
        // Sleep is tested before each step, so a body already at rest costs none. The default
        // limit is 30 simulated seconds.
        for (int i = 0; i < maxSteps && !body->IsSleeping(); ++i) Physics::Simulate(kStep);
        return body->IsSleeping();
    }
    static void Steps(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) Physics::Simulate(dt);
    }

    // The test framework constructs a new fixture for every test, so each starts with its own App.
    App app;
};

}  // namespace engine::testing
