#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btConvexHullComputer.h>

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
#include "bench/new_player_board.h"
#include "bench/side_by_side.h"
#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_behaviour_dynamic_sine_moving.h"
#include "game/board/model_loader.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/worlds/worlds_manager.h"

// The roll loop's whole throw on world_0's board as a new player gets it (every breakable its
// layout holds, its movers) with the real dice: the computation of up to 1000 steps with the
// board's behaviours and contacts, the recording and the value correction, timed as the frame that
// runs it. Beside it, in the same run, the same colliders as a Bullet world of their own, stepped
// as many times with the same per-body arithmetic (drag, turn-rate limit), started the same way.
//
// Two throws: one that settles, and the worst case, in which both dice keep rolling over the board
// for all 1000 steps: every half second each die is sent at 5 units a second towards another point
// of the board, the same rule on both sides. Every round builds the world afresh and throws once
// to warm it (its lists grow, its movers stand where that throw left them), then times the same
// throw again. Allocations are counted per step of the throw, from its second step to its last, in
// operator new and in Bullet's own allocator, on both sides.
//
// For instruction counts on a loaded machine, the timed throws of one side only:
//   valgrind --tool=callgrind --collect-atstart=no bench/throw_bench --rounds=4 --benchmark_filter=NONE
//       --case=awake --count=engine        (or --count=raw)
namespace {

using engine::Vector3;

constexpr uint64_t kSeed = 7;
constexpr int kPushEvery = 25;  // steps: half a second
constexpr float kPushSpeed = 5.0f;
constexpr float kPushLift = 2.5f;
constexpr float kPushRadius = 6.0f;

using bench::StepAllocations;

// The velocity the worst case gives a die at its k-th push: towards a point of a circle over the
// board (the points spread by the golden angle), a little upwards.
Vector3 PushVelocity(int k, int die, Vector3 position) {
    const float angle = 2.39996f * static_cast<float>(2 * k + die);
    Vector3 across{kPushRadius * std::cos(angle) - position.x, 0, kPushRadius * std::sin(angle) - position.z};
    const float length = across.Magnitude();
    across = length > 1e-3f ? across * (kPushSpeed / length) : Vector3{kPushSpeed, 0, 0};
    return {across.x, kPushLift, across.z};
}
bool Pushes(int step) {
    return (step + 1) % kPushEvery == 0;
}

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(engine::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Above the ground and inside the walls.
bool OnTheBoard(Vector3 p) {
    return p.y > -0.5f && p.y < 5.0f && std::fabs(p.x) < 10.0f && std::fabs(p.z) < 10.0f;
}

// The last of the board's registered behaviours: marks the allocation counts as the throw's steps
// pass it and, in the worst case, pushes the dice.
class ThrowProbe : public bench::StepMarks {
public:
    GameplayManager* gameplay = nullptr;
    bool push = false;
    void DoFixedUpdateAndRecord(int step) override {
        if (push && Pushes(step) && gameplay) {
            for (size_t d = 0; d < gameplay->dicesList.size(); ++d) {
                Dice* die = gameplay->dicesList[d].Get();
                engine::Rigidbody* body = die ? die->diceBody() : nullptr;
                if (!body) continue;
                const Vector3 want = PushVelocity((step + 1) / kPushEvery, static_cast<int>(d), body->position());
                body->AddForce((want - body->velocity()) * body->mass(), engine::ForceMode::Impulse);
            }
        }
        bench::StepMarks::DoFixedUpdateAndRecord(step);
    }
};

// ---------------------------------------------------------------- the world scene

struct WorldScene {
    engine::App app;
    Board* board = nullptr;
    GameplayManager* gameplay = nullptr;
    PlayerManager* player = nullptr;
    ThrowProbe* probe = nullptr;
    WorldData world;
    int steps = 0;
    size_t allocations = 0;

    explicit WorldScene(bool awake) {
        const bench::NewPlayerWorld made = bench::NewPlayerInWorld0(app);
        player = made.player;
        world = made.world;
        BoardTemplates::RegisterAll(app);
        engine::GameObject* root = nullptr;
        board = bench::BuildWorld0Board(app, root, made, kSeed);
        gameplay = bench::AddRollSession(root, board, world);
        probe = bench::AddBoardBehaviour<ThrowProbe>(root, "ThrowProbe", board);
        probe->gameplay = gameplay;
        probe->push = awake;
        app.RunFrame(0.02);
    }

    int BoardObjectCount() const {
        int n = 0;
        for (auto& ref : board->boardObjects) n += ref.Get() != nullptr;
        return n;
    }

    // Puts the dice back and starts a throw with the same seed, up to the frame that computes it.
    void Prepare() { bench::StartRoll(gameplay, kSeed); }

    // The replay is not watched here: back to free movement.
    void Abandon() {
        gameplay->simulationDone = false;
        gameplay->correctDiceRotation = false;
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
        gameplay->SetState(GameplayManager::GameplayState::WatchIAAd);
    }

    // On the board and still rolling at the recording's end (the first replayed step has already
    // put the dice elsewhere).
    bool DiceRollingOnTheBoard() const {
        if (steps < 6) return false;
        for (auto& ref : gameplay->dicesList) {
            const Dice* die = ref.Get();
            if (!die) return false;
            const Vector3 end = die->recordInformation[static_cast<size_t>(steps - 1)].recordedPosition;
            const Vector3 before = die->recordInformation[static_cast<size_t>(steps - 6)].recordedPosition;
            if (!OnTheBoard(end) || Vector3::Distance(end, before) < 0.01f) return false;
        }
        return true;
    }
};

// The frame's throw: computation, first replayed step, correction.
void EngineThrow(WorldScene& scene, bool timed) {
    const size_t before = g_allocations.load();
    if (timed) bench::Count(bench::Side::Engine);
    scene.gameplay->UpdateRolling();
    if (timed) bench::Count(bench::Side::Engine);
    scene.allocations = g_allocations.load() - before;
    scene.steps = scene.gameplay->totalSimulationSteps() + 1;
}

// ---------------------------------------------------------------- the same colliders on Bullet

// The board's colliders as Bullet objects, built before the engine's throw so they stand where the
// throw found them. The movers' colliders follow, step by step, the path the engine's throw
// recorded for their objects; like a collider game code moves in the engine they pair with the
// dice and the triggers, not with the other solid colliders, and stay active.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> dice;
    std::vector<btTransform> starts;
    struct Mover {
        btCollisionObject* object;
        const BoardObjectBehaviourDynamicMoving* behaviour;
        btTransform offset;  // the collider's shape in its object's space
        std::vector<btTransform> path;
    };
    std::vector<Mover> movers;
    Vector3 force, torque;
    float mass, drag, angularDrag, maxAngularVelocity;
    float dieFriction, dieBounciness;
    bool push;
    int trigger = 0, solid = 0;
    StepAllocations allocations;

    RawWorld(WorldScene& scene, bool awake) : push(awake) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        const WorldPhysicsSettingsData& settings = scene.world.worldPhysicsSettings;
        dieFriction = std::max(settings.diceDynamicFriction, 1e-3f);
        dieBounciness = std::max(settings.diceBounciness, 1e-3f);
        mass = settings.diceMass;
        drag = settings.diceDrag;
        angularDrag = settings.diceAngularDrag;
        maxAngularVelocity = settings.maxAngularVelocity;
        std::vector<engine::Collider*> colliders;
        scene.board->gameObject()->GetComponentsInChildren<engine::Collider>(colliders);
        for (engine::Collider* c : colliders) AddStatic(*c);

        scene.Prepare();
        force = scene.gameplay->throwForce;
        torque = scene.gameplay->throwTorque;
        for (auto& ref : scene.gameplay->dicesList) {
            Dice* die = ref.Get();
            const engine::Transform* t = die->transform();
            starts.emplace_back(Bt(t->rotation()), Bt(t->position()));
            shapes.push_back(Hull(die->diceMeshCollider()->vertices(), Abs(t->lossyScale())));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = dieFriction;
            info.m_restitution = dieBounciness;
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            dice.push_back(std::move(body));
        }
    }

    // After the engine's throw: the movers' paths from its recording.
    void TakeMoverPaths(int steps) {
        for (Mover& mover : movers) {
            mover.path.clear();
            for (int i = 0; i < steps; ++i) {
                const auto& record = mover.behaviour->recordInformationDynamicMoving[static_cast<size_t>(i)];
                btTransform pose(Bt(engine::Quaternion::Euler(record.recordedRotation)), Bt(record.recordedPosition));
                mover.path.push_back(pose * mover.offset);
            }
        }
    }

    // The engine's hull: shrunk by Bullet's margin so the collider keeps the mesh's size.
    static std::unique_ptr<btCollisionShape> Hull(const std::vector<Vector3>& vertices, Vector3 scale) {
        std::vector<float> coords;
        for (const Vector3& v : vertices) coords.insert(coords.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
        btConvexHullComputer hull;
        btScalar shrunk = hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(vertices.size()), 0.04f, 0.1f);
        auto shape = std::make_unique<btConvexHullShape>();
        for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
        shape->recalcLocalAabb();
        shape->setMargin(shrunk);
        return shape;
    }

    static const BoardObjectBehaviourDynamicMoving* MoverOf(const engine::Collider& c) {
        for (const engine::GameObject* go = c.gameObject(); go; go = go->parent())
            if (const auto* object = go->GetComponent<BoardObject>()) {
                if (auto* mover = object->behaviourDynamicMoving.Get()) return mover;
                if (auto* mover = object->behaviourDynamicSineMoving.Get()) return mover;
                return nullptr;
            }
        return nullptr;
    }

    void AddStatic(engine::Collider& c) {
        if (!c.isActiveAndEnabled() || c.attachedRigidbody()) return;
        const engine::Transform* t = c.transform();
        const Vector3 scale = Abs(t->lossyScale());
        Vector3 center;
        if (auto* box = dynamic_cast<engine::BoxCollider*>(&c)) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(Vector3::Scale(box->size(), scale) * 0.5f)));
            center = box->center();
        } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&c)) {
            shapes.push_back(std::make_unique<btSphereShape>(sphere->radius() * std::max({scale.x, scale.y, scale.z})));
            center = sphere->center();
        } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&c)) {
            const float radius = capsule->radius() * std::max(scale.x, scale.z);
            const float straight = std::max(capsule->height() * scale.y - 2 * radius, 0.0f);
            shapes.push_back(std::make_unique<btCapsuleShape>(radius, straight));
            center = capsule->center();
        } else if (auto* mesh = dynamic_cast<engine::MeshCollider*>(&c)) {
            shapes.push_back(Hull(mesh->vertices(), scale));
        } else {
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        const engine::Quaternion rotation = t->rotation();
        const btTransform pose(Bt(rotation), Bt(t->position() + rotation * Vector3::Scale(center, scale)));
        object->setWorldTransform(pose);
        (c.isTrigger() ? trigger : solid) += 1;
        // Bullet multiplies the two sides' values where the engine averages them (its default
        // rule): chosen so that a die's contact with this collider gets the engine's values.
        const engine::PhysicMaterial& m = c.sharedMaterial() ? *c.sharedMaterial() : engine::PhysicMaterial{};
        object->setFriction((dieFriction + m.dynamicFriction) / (2 * dieFriction));
        object->setRestitution((dieBounciness + m.bounciness) / (2 * dieBounciness));
        const int responds = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        constexpr int kAll = btBroadphaseProxy::AllFilter;
        constexpr int kStatic = btBroadphaseProxy::StaticFilter, kKinematic = btBroadphaseProxy::KinematicFilter;
        if (const BoardObjectBehaviourDynamicMoving* mover = MoverOf(c)) {
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | responds);
            world.addCollisionObject(object.get(), kKinematic, kAll ^ kKinematic);
            object->forceActivationState(ACTIVE_TAG);
            const engine::Transform* ot = mover->transform();
            const btTransform objectPose(Bt(ot->rotation()), Bt(ot->position()));
            movers.push_back({object.get(), mover, objectPose.inverse() * pose, {}});
        } else {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | responds);
            world.addCollisionObject(object.get(), kStatic, c.isTrigger() ? kAll ^ kStatic : kAll ^ kStatic ^ kKinematic);
            object->forceActivationState(ISLAND_SLEEPING);
        }
        statics.push_back(std::move(object));
    }

    void Throw(int steps, float step) {
        for (size_t i = 0; i < dice.size(); ++i) {
            btRigidBody* rb = dice[i].get();
            rb->setWorldTransform(starts[i]);
            rb->setInterpolationWorldTransform(starts[i]);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->updateInertiaTensor();
            rb->activate(true);
            rb->applyTorqueImpulse(Bt(torque));
            rb->applyCentralImpulse(Bt(force));
        }
        for (int s = 0; s < steps; ++s) {
            for (Mover& mover : movers) {
                const btTransform& pose = mover.path[static_cast<size_t>(s)];
                mover.object->setWorldTransform(pose);
                mover.object->setInterpolationWorldTransform(pose);
            }
            for (auto& die : dice) {
                Clamp(*die);
                if (!die->isActive()) continue;
                die->setLinearVelocity(die->getLinearVelocity() * (1.0f / (1.0f + drag * step)));
                die->setAngularVelocity(die->getAngularVelocity() * (1.0f / (1.0f + angularDrag * step)));
            }
            world.stepSimulation(step, 0, step);
            for (auto& die : dice)
                if (die->isActive()) Clamp(*die);
            if (push && Pushes(s))
                for (size_t d = 0; d < dice.size(); ++d) {
                    btRigidBody* rb = dice[d].get();
                    const Vector3 at = FromBt(rb->getWorldTransform().getOrigin());
                    const Vector3 want = PushVelocity((s + 1) / kPushEvery, static_cast<int>(d), at);
                    rb->applyCentralImpulse(Bt((want - FromBt(rb->getLinearVelocity())) * mass));
                    rb->activate(true);
                }
            allocations.Mark(s);
        }
    }

    void Clamp(btRigidBody& body) const {
        const btVector3& w = body.getAngularVelocity();
        btScalar sq = w.length2();
        if (sq > maxAngularVelocity * maxAngularVelocity) body.setAngularVelocity(w * (maxAngularVelocity / std::sqrt(sq)));
    }

    bool DiceRollingOnTheBoard() const {
        for (const auto& die : dice)
            if (!OnTheBoard(FromBt(die->getWorldTransform().getOrigin())) || !die->isActive() ||
                die->getLinearVelocity().length() < 0.1f)
                return false;
        return true;
    }
};

void TimedRawThrow(RawWorld& raw, int steps, float step) {
    bench::Count(bench::Side::Raw);
    raw.Throw(steps, step);
    bench::Count(bench::Side::Raw);
}

// ---------------------------------------------------------------- one round

// A fresh world and its Bullet twin, each warmed by one throw first (the twin is built after the
// engine's warm-up). Then the engine's throw, and the same number of steps on Bullet right after
// it, under the same machine load. Only one world may live at a time (its managers are single
// instances).
struct Round {
    double engineMs = 0, rawMs = 0;
    int steps = 0;
    int boardObjects = 0, solid = 0, trigger = 0, movers = 0;
    int faces[2] = {0, 0};
    bool engineOnBoard = false, rawOnBoard = false;
    size_t allocations = 0;
    StepAllocations engineSteps, rawSteps;

    explicit Round(bool awake) {
        using Clock = std::chrono::steady_clock;
        auto scene = std::make_unique<WorldScene>(awake);
        const float step = engine::Time::FixedDeltaTime();
        scene->Prepare();
        EngineThrow(*scene, false);
        scene->Abandon();
        RawWorld raw(*scene, awake);
        scene->Prepare();
        auto start = Clock::now();
        EngineThrow(*scene, true);
        engineMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        steps = scene->steps;
        allocations = scene->allocations;
        engineSteps = scene->probe->allocations;
        engineOnBoard = scene->DiceRollingOnTheBoard();
        raw.TakeMoverPaths(steps);
        boardObjects = scene->BoardObjectCount();
        faces[0] = scene->gameplay->simulatedDiceRoll[0];
        faces[1] = scene->gameplay->simulatedDiceRoll[1];
        scene.reset();

        raw.Throw(steps, step);
        start = Clock::now();
        TimedRawThrow(raw, steps, step);
        rawMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        rawSteps = raw.allocations;
        rawOnBoard = raw.DiceRollingOnTheBoard();
        solid = raw.solid;
        trigger = raw.trigger;
        movers = static_cast<int>(raw.movers.size());
    }
};

// ---------------------------------------------------------------- benchmarks

// allocs and bullet_allocs: per step of the throw; allocs_per_throw: operator new in all of the
// throw's frame, start and end included.
void RunThrows(benchmark::State& state, bool awake, bool engine) {
    size_t allocations = 0;
    int steps = 0;
    StepAllocations last;
    for (auto _ : state) {
        Round round(awake);
        state.SetIterationTime((engine ? round.engineMs : round.rawMs) / 1000.0);
        allocations += round.allocations;
        steps = round.steps;
        last = engine ? round.engineSteps : round.rawSteps;
    }
    state.counters["steps"] = steps;
    state.counters["allocs"] = last.News();
    state.counters["bullet_allocs"] = last.Bullets();
    if (engine)
        state.counters["allocs_per_throw"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_WorldThrow(benchmark::State& state) {
    RunThrows(state, false, true);
}
void BM_WorldThrowRawBullet(benchmark::State& state) {
    RunThrows(state, false, false);
}
void BM_WorldThrowAwake(benchmark::State& state) {
    RunThrows(state, true, true);
}
void BM_WorldThrowAwakeRawBullet(benchmark::State& state) {
    RunThrows(state, true, false);
}
BENCHMARK(BM_WorldThrow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowRawBullet)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowAwake)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowAwakeRawBullet)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Both in every round, one right after the other: best and median of the rounds.
void PrintRatio(const char* label, bool awake, int rounds) {
    std::vector<double> engineMs, rawMs, ratios;
    Round first(awake);
    for (int i = 0; i < rounds; ++i) {
        Round round(awake);
        engineMs.push_back(round.engineMs);
        rawMs.push_back(round.rawMs);
        ratios.push_back(round.engineMs / round.rawMs);
    }
    const double bestEngine = *std::min_element(engineMs.begin(), engineMs.end());
    const double bestRaw = *std::min_element(rawMs.begin(), rawMs.end());
    const double per1000 = 1000.0 / first.steps;
    std::cout << label << ": world_0, " << first.boardObjects << " board objects (" << first.movers
              << " moving colliders), " << first.solid << " solid and " << first.trigger << " trigger colliders, "
              << first.steps << " steps (of at most " << GameplayManager::maxiterations << "), faces "
              << first.faces[0] << " and " << first.faces[1] << ", both dice rolling on the board at the end: engine "
              << (first.engineOnBoard ? "yes" : "no") << ", raw Bullet " << (first.rawOnBoard ? "yes" : "no") << "\n  "
              << rounds << " rounds: engine best " << bestEngine << " ms (" << bestEngine * per1000
              << " ms per 1000 steps), median " << bench::Median(engineMs) << " ms; raw Bullet best " << bestRaw
              << " ms (" << bestRaw * per1000 << " ms per 1000 steps), median " << bench::Median(rawMs)
              << " ms; ratio of bests " << bestEngine / bestRaw << ", median ratio " << bench::Median(ratios)
              << "\n  allocations per step (operator new, Bullet): engine " << first.engineSteps.News() << ", "
              << first.engineSteps.Bullets() << "; raw Bullet " << first.rawSteps.News() << ", "
              << first.rawSteps.Bullets() << " (engine operator new in the throw's whole frame: "
              << first.allocations << ")" << std::endl;
}

}  // namespace

// --rounds=N sets the side-by-side rounds (0 skips them); --case=settle or --case=awake picks one;
// --count=engine or --count=raw has callgrind count that side's timed throws.
int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountingBulletAlloc, CountingBulletFree);
    const int rounds = bench::TakeRounds(argc, argv, 40);
    const std::string which = bench::TakeOption(argc, argv, "case");
    bench::TakeCountedSide(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (rounds > 0) {
        if (which.empty() || which == "settle") PrintRatio("throw that settles", false, rounds);
        if (which.empty() || which == "awake")
            PrintRatio("worst case (both dice kept rolling over the board)", true, rounds);
    }
    benchmark::Shutdown();
    return 0;
}
