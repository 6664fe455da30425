/*
 * Compares the cost of a dice throw through the engine's physics with the same throw on a bare
 * Bullet world. StaticBoxes, DieStart and the throw constants feed both EngineThrow and RawThrow,
 * which build their scene once and offer the same Throw, so RunThrows and PrintRatio can drive
 * either. main installs the counting allocator, runs the registered benchmarks and then lets
 * PrintRatio alternate the two worlds. A setting changed in one world has to be changed in the
 * other too, or the ratio compares unequal work.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/side_by_side.h"
#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

// A throw as the roll loop simulates it: two dice (boxes, mass 7) onto a ground with four walls and
// 60 board objects, half of them triggers; 1000 steps of 0.02 s in one go. The same world runs
// through the engine (contacts relayed to components) and on Bullet alone; both end the same way,
// which the side-by-side rounds print. allocs counts the program's operator new per step,
// bullet_allocs Bullet's own allocations per step (the same in both worlds).
namespace {

// At 0.02 s a step, one throw covers 20 simulated seconds.
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr float kDieMass = 7;
constexpr float kDrag = 0.1f, kAngularDrag = 0.5f;
constexpr float kMaxAngularVelocity = 50;
// One material everywhere, combined by product: the engine's Multiply rule is Bullet's own rule, so
// both worlds see the same contact values and follow the same trajectories.
const float kFriction = std::sqrt(0.3f), kBounce = std::sqrt(0.1f);

struct Box {
    Vector3 position;
    // Full edge lengths; the Bullet world halves them for its box shapes.
    Vector3 size;
    bool trigger;
};

// The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0. The walls are centred
// 20.5 out and 1 thick, which puts their inner faces at 20, flush with the floor's edge.
std::vector<Box> StaticBoxes() {
    std::vector<Box> boxes{{{0, -0.5f, 0}, {40, 1, 40}, false},
                           {{20.5f, 2, 0}, {1, 6, 40}, false},
                           {{-20.5f, 2, 0}, {1, 6, 40}, false},
                           {{0, 2, 20.5f}, {40, 6, 1}, false},
                           {{0, 2, -20.5f}, {40, 6, 1}, false}};
    // Ten boxes to a row, six rows. Box 13 stands at x = -15 + 3 * 3.3 = -5.1 and z = -12 + 4 =
    // -8, and is solid because 13 is odd.
    for (int i = 0; i < 60; ++i)
        boxes.push_back(
            {{-15 + static_cast<float>(i % 10) * 3.3f, 0.5f, -12 + static_cast<float>(i / 10) * 4.0f},
             {1.2f, 1, 1.2f},
             i % 2 == 0});
    return boxes;
}

// Puts the dice at x = -1.75 and 1.75, in front of the first row of boxes at z = -12.
Vector3 DieStart(int i) {
    return {-1.75f + 3.5f * static_cast<float>(i), 4, -16};
}
// An impulse is divided by the mass: 110 / 7 gives about 15.7 m/s along z, towards the boxes.
const Vector3 kThrowImpulse{8, 25, 110};
// Strong enough to need the turn-rate limit. A unit cube of mass 7 has an inertia of 7 * (1 + 1) /
// 12, about 1.17, so this impulse of length 125 would spin the die at about 107 rad/s, against a
// limit of 50.
const Vector3 kThrowTorque{30, 120, 20};

// ---------------------------------------------------------------- engine

class ContactCounter : public Component, public ContactListener {
public:
    int contacts = 0;
    // Adds one for an entered collision that has contact points, however many there are.
    void OnCollisionEnter(const Collision& c) override { contacts += c.contactCount() > 0; }
    void OnTriggerEnter(Collider*) override { ++contacts; }
    void OnTriggerStay(Collider*) override { ++contacts; }
};

// nested: each board object as the board builds it (board root, object, model child with the
// collider) rather than one object carrying its collider; every transform on the way is watched.
template <bool nested>
struct EngineThrow {
    // Members are constructed in order, so the App exists before the constructor body creates the
    // first GameObject.
    App app;
    std::vector<Rigidbody*> dice;
    std::shared_ptr<PhysicMaterial> material = std::make_shared<PhysicMaterial>();

    EngineThrow() {
        // Multiply turns a touching pair's values into sqrt(0.3) * sqrt(0.3) = 0.3 for friction
        // and 0.1 for bounce.
        material->dynamicFriction = material->staticFriction = kFriction;
        material->bounciness = kBounce;
        material->frictionCombine = material->bounceCombine = PhysicMaterialCombine::Multiply;
        GameObject* board = nested ? GameObject::Create("Board") : nullptr;
        int n = 0;
        for (const Box& b : StaticBoxes()) {
            auto* object = GameObject::Create("object" + std::to_string(n++), board);
            object->tag = "BoardObject";
            object->transform()->SetLocalPosition(b.position);
            // Without nesting the model is the object itself, so the collider and counter land
            // directly on it.
            auto* model = nested ? GameObject::Create("model", object) : object;
            auto* box = model->AddComponent<BoxCollider>();
            box->SetSize(b.size);
            box->SetIsTrigger(b.trigger);
            box->SetSharedMaterial(material);
            model->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 2; ++i) {
            auto* die = GameObject::Create("die" + std::to_string(i));
            die->tag = "Dice";
            // No size is set here, so the collider's default has to be a cube of edge 1 to match
            // the Bullet die's half extents of 0.5.
            die->AddComponent<BoxCollider>()->SetSharedMaterial(material);
            die->AddComponent<ContactCounter>();
            auto* rb = die->AddComponent<Rigidbody>();
            rb->SetMass(kDieMass);
            rb->SetDrag(kDrag);
            rb->SetAngularDrag(kAngularDrag);
            dice.push_back(rb);
        }
        Physics::SetAutoSimulation(false);
    }

    void Throw() {
        for (size_t i = 0; i < dice.size(); ++i) {
            Rigidbody* rb = dice[i];
            // Pose and both velocities are reset before the impulses, so nothing carries over from
            // the previous throw; zeroing the velocities afterwards would wipe the throw out.
            rb->transform()->SetPositionAndRotation(DieStart(static_cast<int>(i)), Quaternion::Identity());
            rb->SetVelocity(Vector3::Zero());
            rb->SetAngularVelocity(Vector3::Zero());
            rb->SetMaxAngularVelocity(kMaxAngularVelocity);
            rb->AddTorque(kThrowTorque, ForceMode::Impulse);
            rb->AddForce(kThrowImpulse, ForceMode::Impulse);
        }
        // Only physics is stepped, with no App frame between, so the time covers the simulation
        // and its contact relaying but no component updates.
        for (int s = 0; s < kSteps; ++s) Physics::Simulate(kStep);
    }
};

// ---------------------------------------------------------------- Bullet alone, same settings

struct RawThrow {
    // Construction follows declaration order: the dispatcher needs the configuration, and the
    // world needs all four objects above it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet keeps plain pointers to shapes and bodies and does not own them; these three vectors
    // do.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> dice;

    RawThrow() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are refreshed for active objects only, which spares the 65 static boxes
        // on every step.
        world.setForceUpdateAllAabbs(false);
        // Contacts closing at less than 2 m/s do not bounce, which lets the dice settle.
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        for (const Box& b : StaticBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                  btVector3(b.position.x, b.position.y, b.position.z)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            // A trigger still produces contacts, but the solver does not push the dice away from
            // it.
            if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setCollisionFlags(flags);
            object->setFriction(kFriction);
            object->setRestitution(kBounce);
            // Leaving the static group out of the mask keeps static boxes from being paired with
            // one another.
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Asleep, the box counts as inactive and is passed over by the bounding box refresh.
            object->forceActivationState(ISLAND_SLEEPING);
            statics.push_back(std::move(object));
        }
        // One shape serves both dice, since they share size, mass and inertia.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(kDieMass, inertia);
        for (int i = 0; i < 2; ++i) {
            // There is no motion state, so poses are written and read directly on the body.
            btRigidBody::btRigidBodyConstructionInfo info(kDieMass, nullptr, shapes.back().get(), inertia);
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = kFriction;
            info.m_restitution = kBounce;
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            dice.push_back(std::move(body));
        }
    }

    void Throw() {
        for (size_t i = 0; i < dice.size(); ++i) {
            btRigidBody* rb = dice[i].get();
            Vector3 p = DieStart(static_cast<int>(i));
            btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            // The world-space inertia depends on the orientation, which has just been reset.
            // applyTorqueImpulse uses it, so it has to be recomputed first.
            rb->updateInertiaTensor();
            // The die may have fallen asleep at the end of the previous throw, and applying an
            // impulse does not wake it.
            rb->activate(true);
            rb->applyTorqueImpulse(btVector3(kThrowTorque.x, kThrowTorque.y, kThrowTorque.z));
            rb->applyCentralImpulse(btVector3(kThrowImpulse.x, kThrowImpulse.y, kThrowImpulse.z));
        }
        for (int s = 0; s < kSteps; ++s) {
            // The same per-body arithmetic the engine does around a step: drag as 1 / (1 + d * dt)
            // and the turn-rate limit.
            for (auto& die : dice) {
                // Limiting before the step also catches the spin of the throw itself, which starts
                // above the limit.
                Clamp(*die);
                if (!die->isActive()) continue;
                // The factors are 1 / 1.002, about 0.998, for linear and 1 / 1.01, about 0.990,
                // for angular velocity.
                die->setLinearVelocity(die->getLinearVelocity() * (1.0f / (1.0f + kDrag * kStep)));
                die->setAngularVelocity(die->getAngularVelocity() * (1.0f / (1.0f + kAngularDrag * kStep)));
            }
            // With zero substeps Bullet takes exactly one step of kStep, with no accumulated time
            // or interpolation.
            world.stepSimulation(kStep, 0, kStep);
            // Contacts solved in the step can spin a die up again, so the limit is applied a
            // second time.
            for (auto& die : dice)
                if (die->isActive()) Clamp(*die);
        }
    }

    // Compares squares, so the root is taken only when the limit is exceeded. Scaling keeps the
    // axis: a rate of 100 is multiplied by 50 / 100.
    static void Clamp(btRigidBody& body) {
        const btVector3& w = body.getAngularVelocity();
        btScalar sq = w.length2();
        if (sq > kMaxAngularVelocity * kMaxAngularVelocity)
            body.setAngularVelocity(w * (kMaxAngularVelocity / std::sqrt(sq)));
    }
};

// Works for any scene with a default constructor and a Throw of kSteps steps; the counters are
// divided by iterations times kSteps.
template <class T>
void RunThrows(benchmark::State& state) {
    T scene;
    scene.Throw();  // first throw grows the lists
    size_t news = g_allocations.load(), bullets = g_bulletAllocations.load();
    for (auto _ : state) scene.Throw();
    double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - news) / steps;
    state.counters["bullet_allocs"] = static_cast<double>(g_bulletAllocations.load() - bullets) / steps;
}

void BM_ThrowEngine(benchmark::State& state) {
    RunThrows<EngineThrow<false>>(state);
}
void BM_ThrowEngineNestedBoard(benchmark::State& state) {
    RunThrows<EngineThrow<true>>(state);
}
void BM_ThrowRawBullet(benchmark::State& state) {
    RunThrows<RawThrow>(state);
}
BENCHMARK(BM_ThrowEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThrowEngineNestedBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThrowRawBullet)->Unit(benchmark::kMillisecond);

// The two throws side by side, alternating, so both see the same machine load; the best and the
// median of many rounds.
template <bool nested>
void PrintRatio(const char* label, int rounds) {
    // Both scenes live through all rounds, and each gets one untimed throw to grow its lists.
    EngineThrow<nested> engine;
    RawThrow raw;
    engine.Throw();
    raw.Throw();
    std::vector<double> engineMs, rawMs, ratios;
    // The two Count calls enclose the throw alone, so building the scenes stays outside the
    // counted part.
    auto time = [](auto& scene, bench::Side side) {
        auto start = std::chrono::steady_clock::now();
        bench::Count(side);
        scene.Throw();
        bench::Count(side);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < rounds; ++i) {
        double e, r;
        // Under callgrind only the nested board's rounds are counted.
        const bench::Side engineSide = nested ? bench::Side::Engine : bench::Side::None;
        const bench::Side rawSide = nested ? bench::Side::Raw : bench::Side::None;
        // Odd rounds run the engine first and even rounds Bullet, so neither side always gains or
        // loses by its place.
        if (i % 2) {
            e = time(engine, engineSide);
            r = time(raw, rawSide);
        } else {
            r = time(raw, rawSide);
            e = time(engine, engineSide);
        }
        engineMs.push_back(e);
        rawMs.push_back(r);
        // Each ratio pairs two throws made back to back, so a slow spell affects both, and the
        // median then discounts odd rounds.
        ratios.push_back(e / r);
    }
    double bestEngine = *std::min_element(engineMs.begin(), engineMs.end());
    double bestRaw = *std::min_element(rawMs.begin(), rawMs.end());
    // The two worlds should tell the same story: where the dice ended.
    btVector3 rawEnd = raw.dice[0]->getWorldTransform().getOrigin();
    // Die 0 starts from DieStart(0) in both worlds, so the two end positions can be compared
    // directly.
    Vector3 engineEnd = engine.dice[0]->transform()->position();
    std::cout << "die 0 ends at (" << engineEnd.x << ", " << engineEnd.y << ", " << engineEnd.z
              << ") in the engine, (" << rawEnd.x() << ", " << rawEnd.y() << ", " << rawEnd.z()
              << ") on Bullet alone" << std::endl;
    std::cout << label << ", " << kSteps << " steps, " << rounds << " alternating rounds: engine best "
              << bestEngine << " ms, raw Bullet best " << bestRaw << " ms, ratio of bests "
              << bestEngine / bestRaw << ", median ratio " << bench::Median(ratios) << std::endl;
}

}  // namespace

// --rounds=N sets the side-by-side rounds (0 skips them); --count=engine or --count=raw has
// callgrind count the nested board's rounds of that side.
int main(int argc, char** argv) {
    // Installed before any Bullet world is built, so the counter covers both worlds and each block
    // is freed by the partner of the function that allocated it.
    btAlignedAllocSetCustom(CountingBulletAlloc, CountingBulletFree);
    // The program's own options are read before the benchmark library sees the arguments, because
    // an argument it does not recognize ends the run with exit code 1.
    const int rounds = bench::TakeRounds(argc, argv, 200);
    bench::TakeCountedSide(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (rounds > 0) {
        PrintRatio<false>("throw", rounds);
        PrintRatio<true>("throw on a nested board", rounds);
    }
    benchmark::Shutdown();
    return 0;
}
