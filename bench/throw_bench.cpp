#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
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

// The roll loop's whole throw on world_0's generated board: the computation of up to 1000 steps
// with the board's behaviours and contacts, the recording and the value correction, timed as the
// frame that runs it. Beside it the same colliders as a Bullet world of their own, stepped as many
// times with the same per-body arithmetic (drag, turn-rate limit), started the same way.
//
// Two throws: one that settles (and so stops early), and one cut off after 1000 steps because a
// die was thrown from beyond the board and falls for ever. Every round builds the world afresh, so
// every round is the same throw. allocs counts operator new per step of the throw, from its second
// step to its last (the world's second throw: its lists have grown in the first).
namespace {

using engine::Vector3;

constexpr uint64_t kSeed = 7;

// Notes the allocation count as the throw's steps pass it, so the allocations of the steps
// themselves are told apart from those of the throw's start and end.
class StepAllocations : public BoardObjectBehaviourDynamic {
public:
    size_t atFirst = 0, atLast = 0;
    int first = -1, last = -1;
    void DoFixedUpdateAndRecord(int step) override {
        const size_t now = g_allocations.load();
        if (step == 1) {
            first = step;
            atFirst = now;
        }
        last = step;
        atLast = now;
    }
    // Allocations per step from the second step to the last.
    double PerStep() const { return last > first && first >= 0 ? double(atLast - atFirst) / (last - first) : 0.0; }
};

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(engine::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// ---------------------------------------------------------------- the world scene

struct WorldScene {
    engine::App app;
    Board* board = nullptr;
    GameplayManager* gameplay = nullptr;
    PlayerManager* player = nullptr;
    WorldData world;
    bool cutOff;
    int steps = 0;
    size_t allocations = 0;

    StepAllocations* probe = nullptr;

    explicit WorldScene(bool cutOffThrow, bool countSteps = false) : cutOff(cutOffThrow) {
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
        auto* statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
        player = engine::GameObject::Create("player")->AddComponent<PlayerManager>();
        statics->GetWorldsCatalogApi();
        world = *statics->GetWorldData("world_0");
        UserAppStatus status;
        status.onBoardingStep = "NORMAL_FLOW";
        player->userAppStatus = status;
        player->playerData.balance.rolls = 1 << 30;
        PlayerWorldProgressData progress;  // every breakable of the template may be placed
        progress.worldId = "world_0";
        progress.breakablesCount = progress.breakablesCountMax = 12;
        player->playerData.worldDefinitionDTOs = {progress};
        DiceGameStartData game;
        game.gameId = "bench";
        game.diceRolls = {5, 2};
        player->diceGameStartData = game;

        BoardTemplates::RegisterAll(app);
        engine::Random::InitState(kSeed);
        auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(statics->GetWorldTemplateData("world_0"));
        auto* root = engine::GameObject::Create("World");
        board = BoardTemplates::BuildBoard(*root);
        board->SetWorldData(std::make_shared<const WorldData>(world));
        board->SetWorldTemplateData(current);
        board->CreateBoard();
        board->CreateBoardObjects();
        for (int i = 0; i < 10; ++i) app.RunFrame(0.02);  // the models arrive
        if (countSteps) {
            auto* go = engine::GameObject::Create("StepAllocations", root);
            auto* object = go->AddComponent<BoardObject>();
            object->board = board;
            probe = go->AddComponent<StepAllocations>();
            probe->SetParentObject(object);
        }

        auto* session = engine::GameObject::Create("Gameplay");
        session->SetActive(false);
        auto* holder = engine::GameObject::Create("DicesHolder", session);
        gameplay = session->AddComponent<GameplayManager>();
        gameplay->board = board;
        gameplay->dicesHolder = holder;
        gameplay->diceTemplate = DiceTemplates::DieTemplate();
        session->SetActive(true);
        gameplay->SetData(world);
        gameplay->CreateDices();
        gameplay->ResetDices();
        app.RunFrame(0.02);
    }

    int BoardObjectCount() const {
        int n = 0;
        for (auto& ref : board->boardObjects) n += ref.Get() != nullptr;
        return n;
    }

    // Puts the dice back and starts a throw with the same seed, up to the frame that computes it.
    void Prepare() {
        gameplay->ResetDices();
        if (cutOff)  // the second die starts beyond the right wall, over nothing
            if (Dice* die = gameplay->dicesList[1].Get()) {
                Vector3 p = die->transform()->position();
                die->transform()->SetPosition({p.x + 30, p.y, p.z});
            }
        gameplay->destroyedDestroyableDatas.clear();
        gameplay->hitUndestroyableDatas.clear();
        engine::Random::InitState(kSeed);
        gameplay->SetState(GameplayManager::GameplayState::RollReady);
        gameplay->DoDiceRollTap();
    }

    // The frame's throw: computation, first replayed step, correction.
    void Throw() {
        const size_t before = g_allocations.load();
        gameplay->UpdateRolling();
        allocations = g_allocations.load() - before;
        steps = gameplay->totalSimulationSteps() + 1;
    }

    // The replay is not watched here: back to free movement.
    void Abandon() {
        gameplay->simulationDone = false;
        gameplay->correctDiceRotation = false;
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
        gameplay->SetState(GameplayManager::GameplayState::WatchIAAd);
    }
};

// ---------------------------------------------------------------- the same colliders on Bullet

// The board's colliders as Bullet objects, built before the engine's throw so they stand where the
// throw found them. The movers' colliders follow, step by step, the path the engine's throw
// recorded for their objects; like a collider game code moves in the engine they pair with the
// dice and the triggers, not with the other solid colliders.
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
    float drag, angularDrag, maxAngularVelocity;
    float dieFriction, dieBounciness;
    int trigger = 0, solid = 0;

    explicit RawWorld(WorldScene& scene) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        const WorldPhysicsSettingsData& settings = scene.world.worldPhysicsSettings;
        dieFriction = std::max(settings.diceDynamicFriction, 1e-3f);
        dieBounciness = std::max(settings.diceBounciness, 1e-3f);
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
            shapes.back()->calculateLocalInertia(settings.diceMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(settings.diceMass, nullptr, shapes.back().get(), inertia);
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
                mover.object->activate(true);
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
        }
    }

    void Clamp(btRigidBody& body) const {
        const btVector3& w = body.getAngularVelocity();
        btScalar sq = w.length2();
        if (sq > maxAngularVelocity * maxAngularVelocity) body.setAngularVelocity(w * (maxAngularVelocity / std::sqrt(sq)));
    }
};

// ---------------------------------------------------------------- one round

// A fresh world and its Bullet twin, each warmed by one throw first (the world's lists grow in
// its first throw, and the movers then stand where that throw left them; the twin is built after
// it). Then the engine's throw, and the same number of steps on Bullet right after it, under the
// same machine load. Only one world may live at a time (its managers are single instances).
struct Round {
    double engineMs = 0, rawMs = 0;
    int steps = 0;
    int boardObjects = 0, solid = 0, trigger = 0, movers = 0;
    int faces[2] = {0, 0};
    size_t allocations = 0;

    explicit Round(bool cutOff) {
        using Clock = std::chrono::steady_clock;
        auto scene = std::make_unique<WorldScene>(cutOff);
        const float step = engine::Time::FixedDeltaTime();
        scene->Prepare();
        scene->Throw();
        scene->Abandon();
        RawWorld raw(*scene);
        scene->Prepare();
        auto start = Clock::now();
        scene->Throw();
        engineMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        steps = scene->steps;
        allocations = scene->allocations;
        raw.TakeMoverPaths(steps);
        boardObjects = scene->BoardObjectCount();
        faces[0] = scene->gameplay->simulatedDiceRoll[0];
        faces[1] = scene->gameplay->simulatedDiceRoll[1];
        scene.reset();

        raw.Throw(steps, step);
        start = Clock::now();
        raw.Throw(steps, step);
        rawMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        solid = raw.solid;
        trigger = raw.trigger;
        movers = static_cast<int>(raw.movers.size());
    }
};

// Allocations per step of a throw (its second step to its last), on a world of its own that also
// carries the probe; warmed by one throw like the timed ones.
double StepAllocationsOf(bool cutOff) {
    WorldScene scene(cutOff, true);
    scene.Prepare();
    scene.Throw();
    scene.Abandon();
    scene.Prepare();
    scene.Throw();
    return scene.probe->PerStep();
}

// ---------------------------------------------------------------- benchmarks

// allocs: per step of the throw; allocs_per_throw: all of the throw's frame, start and end included.
void RunThrows(benchmark::State& state, bool cutOff, bool engine) {
    size_t allocations = 0;
    int steps = 0;
    for (auto _ : state) {
        Round round(cutOff);
        state.SetIterationTime((engine ? round.engineMs : round.rawMs) / 1000.0);
        allocations += round.allocations;
        steps = round.steps;
    }
    state.counters["steps"] = steps;
    if (engine) {
        state.counters["allocs"] = StepAllocationsOf(cutOff);
        state.counters["allocs_per_throw"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
}

void BM_WorldThrow(benchmark::State& state) {
    RunThrows(state, false, true);
}
void BM_WorldThrowRawBullet(benchmark::State& state) {
    RunThrows(state, false, false);
}
void BM_WorldThrowCutOff(benchmark::State& state) {
    RunThrows(state, true, true);
}
void BM_WorldThrowCutOffRawBullet(benchmark::State& state) {
    RunThrows(state, true, false);
}
BENCHMARK(BM_WorldThrow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowRawBullet)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowCutOff)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldThrowCutOffRawBullet)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Both in every round, one right after the other: best and median of the rounds.
void PrintRatio(const char* label, bool cutOff, int rounds) {
    std::vector<double> engineMs, rawMs, ratios;
    Round first(cutOff);
    for (int i = 0; i < rounds; ++i) {
        Round round(cutOff);
        engineMs.push_back(round.engineMs);
        rawMs.push_back(round.rawMs);
        ratios.push_back(round.engineMs / round.rawMs);
    }
    const double bestEngine = *std::min_element(engineMs.begin(), engineMs.end());
    const double bestRaw = *std::min_element(rawMs.begin(), rawMs.end());
    std::cout << label << ": world_0, " << first.boardObjects << " board objects (" << first.movers
              << " moving colliders), " << first.solid << " solid and " << first.trigger << " trigger colliders, "
              << first.steps << " steps (of at most " << GameplayManager::maxiterations << "), faces "
              << first.faces[0] << " and " << first.faces[1] << "; " << rounds
              << " rounds: engine best " << bestEngine << " ms (" << bestEngine * 1000.0 / first.steps
              << " ms per 1000 steps), raw Bullet best " << bestRaw << " ms, ratio of bests " << bestEngine / bestRaw
              << ", median ratio " << bench::Median(ratios) << ", allocations per step " << StepAllocationsOf(cutOff)
              << " (" << first.allocations << " in the throw's frame, at its start and end)" << std::endl;
}

}  // namespace

// --rounds=N sets the side-by-side rounds (0 skips them).
int main(int argc, char** argv) {
    const int rounds = bench::TakeRounds(argc, argv, 40);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (rounds > 0) {
        PrintRatio("throw that settles", false, rounds);
        PrintRatio("throw cut off (a die thrown from beyond the board)", true, rounds);
    }
    benchmark::Shutdown();
    return 0;
}
