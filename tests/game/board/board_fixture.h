#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/board_object_model.h"
#include "game/board/model_loader.h"
#include "game/core/load_save_manager.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/scenes/board_templates.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/game_fixture.h"

namespace boardtest {

using ObjectSaveState = WorldBoardObjectSaveData::ObjectSaveState;
using DynamicState = BoardObjectBehaviourDynamic::DynamicState;

// One object entry of a test template.
struct Entry {
    int32_t x = 0;
    int32_t z = 0;
    std::string type;
    std::string subtype;
    int32_t level = 0;
};

// A throw the way the roll loop makes it, reduced to what the board takes part in: the dice are
// launched, the world is stepped by hand while every registered behaviour records each step, and
// then the steps are replayed one per automatic physics step (dice posed from their record, their
// velocity zeroed), the board's behaviours replaying along.
class ScriptedThrow : public engine::Component {
public:
    struct DiePose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    engine::Ref<Board> board;
    std::vector<engine::Ref<engine::Rigidbody>> dice;
    std::vector<std::vector<DiePose>> record;  // per die, per step
    int totalSimulationSteps = 0;
    int replaySteps = 0;
    bool replaying = false;
    bool done = false;
    // The step at which to stop the simulation (it also stops when the dice rest).
    int maxSteps = 999;

    // Launches every die with the velocity and simulates the whole throw at once.
    void Throw(engine::Vector3 velocity) {
        record.assign(dice.size(), {});
        engine::Physics::SetAutoSimulation(false);
        board->SetDynamicState(DynamicState::Simulate);
        for (auto& die : dice) die->SetVelocity(velocity);
        for (int i = 0;; ++i) {
            totalSimulationSteps = i;
            engine::Physics::Simulate(engine::Time::FixedDeltaTime());
            board->ForEachDynamicBehaviour(
                [i](BoardObjectBehaviourDynamic& b) { b.DoFixedUpdateAndRecord(i); });
            bool settled = true;
            for (size_t d = 0; d < dice.size(); ++d) {
                engine::Rigidbody* die = dice[d].Get();
                record[d].push_back({die->position(), die->rotation()});
                if (!die->IsSleeping() && die->velocity().SqrMagnitude() >= 0.05f) settled = false;
            }
            if (settled || i >= maxSteps) break;
        }
        engine::Physics::SetAutoSimulation(true);
        board->SetDynamicState(DynamicState::ReplaySimulation);
        replaySteps = 0;
        replaying = true;
        done = false;
        ReplayStep();
    }

protected:
    void FixedUpdate() override {
        if (replaying) ReplayStep();
    }

private:
    void ReplayStep() {
        ++replaySteps;
        if (replaySteps > totalSimulationSteps) {
            replaying = false;
            done = true;
            board->SetDynamicState(DynamicState::MoveFreely);
            return;
        }
        board->ForEachDynamicBehaviour(
            [this](BoardObjectBehaviourDynamic& b) { b.ReplaySimulation(replaySteps); });
        for (size_t d = 0; d < dice.size(); ++d) {
            engine::Rigidbody* die = dice[d].Get();
            const DiePose& pose = record[d][static_cast<size_t>(replaySteps)];
            die->transform()->SetPositionAndRotation(pose.position, pose.rotation);
            die->SetVelocity(engine::Vector3::Zero());
            die->SetAngularVelocity(engine::Vector3::Zero());
        }
    }
};

// The managers with the shipped catalogues, a signed-in player past the tutorial, and a board of
// world_0 built from BoardTemplates.
class BoardTest : public testsupport::GameFixture {
protected:
    static constexpr const char* kWorld = "world_0";

    void SetUp() override {
        GameFixture::SetUp();
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        BoardTemplates::RegisterAll(app);  // again, now that the catalogue's pictures can be read
        LocalDataManager::Instance()->LoadAssets();
        statics = StaticDataManager::Instance();
        statics->GetWorldsCatalogApi();
        worlds = WorldsManager::Instance();
        UserAppStatus status;
        status.onBoardingStep = "NORMAL_FLOW";
        player->userAppStatus = status;
        player->playerCredentials.playerId = "p-1";
        engine::Random::InitState(11);
        engine::Physics::SetGravity({0, -9.81f, 0});
        boardRoot = engine::GameObject::Create("Board");
        board = BoardTemplates::BuildBoard(*boardRoot, 8);
        board->SetWorldData(statics->GetWorldData(kWorld));
        app.RunFrame(0.02);
    }

    void TearDown() override {
        app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::NextFrame);
        GameFixture::TearDown();
    }

    // A template of the given grid holding the entries at their cells.
    static std::shared_ptr<WorldTemplate> Template(const std::vector<Entry>& entries, int32_t width = 8,
                                                   int32_t height = 8, bool withMetadata = true) {
        auto t = std::make_shared<WorldTemplate>();
        if (withMetadata) {
            auto metadata = std::make_shared<Metadata>();
            metadata->worldId = kWorld;
            metadata->cellSize = 1;
            metadata->width = width;
            metadata->height = height;
            metadata->depth = 2;
            t->metadata = metadata;
        }
        t->layout.assign(static_cast<size_t>(height),
                         std::vector<std::vector<std::vector<Layout>>>(static_cast<size_t>(width),
                                                                       std::vector<std::vector<Layout>>(2)));
        for (const Entry& e : entries) {
            Layout layout;
            layout.itemType = e.type;
            layout.itemSubtype = e.subtype;
            layout.level = e.level;
            t->layout[static_cast<size_t>(e.z)][static_cast<size_t>(e.x)][static_cast<size_t>(e.level)]
                .push_back(layout);
        }
        return t;
    }

    // The world's saved states, one per id, all in the given state.
    void SaveStates(const std::vector<std::pair<std::string, ObjectSaveState>>& states) {
        worlds->worldsSaveData.worldsSaveData.clear();
        WorldSaveData& world = worlds->worldsSaveData.worldsSaveData.emplace_back();
        world.worldId = kWorld;
        for (auto& [id, state] : states) {
            WorldBoardObjectSaveData record;
            record.objectType = id.substr(0, id.find('_'));
            record.objectId = id;
            record.saveState = state;
            world.objectsSaveData.push_back(record);
        }
    }
    ObjectSaveState SavedState(const std::string& id) {
        auto* record = worlds->GetWorldBoardObjectSaveData(kWorld, id);
        return record ? record->saveState : ObjectSaveState::None;
    }
    std::string SaveFileText() const {
        auto path = LoadSaveManager::Instance()->PathOf("wsd.dat");
        std::ifstream in(path->string());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool SaveFileExists() const {
        return std::filesystem::exists(LoadSaveManager::Instance()->PathOf("wsd.dat")->string());
    }

    // Builds the objects of the template and lets their models arrive.
    void BuildObjects(const std::shared_ptr<WorldTemplate>& t) {
        board->SetWorldTemplateData(t);
        board->CreateBoardObjects();
        app.RunFrames(2, 0.02);
    }

    // A die: a box tagged "Dice" with a body, at rest where it is put.
    engine::Rigidbody* Die(engine::Vector3 position, float size = 0.5f) {
        auto* go = engine::GameObject::Create("Die");
        go->tag = "Dice";
        go->transform()->SetLocalPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize({size, size, size});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(7);
        return body;
    }

    ScriptedThrow* Thrower(std::vector<engine::Rigidbody*> dice) {
        auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<ScriptedThrow>();
        thrower->board = board;
        for (auto* d : dice) thrower->dice.emplace_back(d);
        return thrower;
    }
    // Runs fixed steps until the replay ended (bounded).
    bool ReplayToEnd(ScriptedThrow* thrower) {
        return app.RunUntil([thrower] { return thrower->done; }, 30.0, 0.02);
    }

    StaticDataManager* statics = nullptr;
    WorldsManager* worlds = nullptr;
    engine::GameObject* boardRoot = nullptr;
    Board* board = nullptr;
};

// Counts the plays of an effect hook.
inline std::shared_ptr<int> CountPlays(EffectHook& hook) {
    auto count = std::make_shared<int>(0);
    hook.Add([count] { ++*count; });
    return count;
}

}  // namespace boardtest
