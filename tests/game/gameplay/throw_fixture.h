#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/scenes/dice_templates.h"
#include "tests/support/game_fixture.h"

namespace throwtest {

// Writes down every replayed step, so a test can see which steps a throw replays.
class StepProbe : public BoardObjectBehaviourDynamic {
public:
    std::vector<int> recorded;
    std::vector<int> replayed;
    void DoFixedUpdateAndRecord(int step) override {
        BoardObjectBehaviourDynamic::DoFixedUpdateAndRecord(step);
        recorded.push_back(step);
    }
    void ReplaySimulation(int step) override {
        BoardObjectBehaviourDynamic::ReplaySimulation(step);
        replayed.push_back(step);
    }
};

// A world scene for throws: world_0's physics settings, a walled ground around its board, a board
// and the roll loop with two dice from the shipped template, the tutorial done, rolls to spend.
class ThrowFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        StaticDataManager::Instance()->GetWorldsCatalogApi();
        auto world = StaticDataManager::Instance()->GetWorldData("world_0");
        ASSERT_TRUE(world);
        worldData = *world;

        UserAppStatus status;
        status.onBoardingStep = "NORMAL_FLOW";
        player->userAppStatus = status;
        player->playerData.balance.rolls = 50;
        SetServerDice({3, 4});

        BuildTerrain();
        auto* boardObject = engine::GameObject::Create("Board");
        board = boardObject->AddComponent<Board>();
        board->SetWorldData(std::make_shared<const WorldData>(worldData));

        auto* root = engine::GameObject::Create("Gameplay");
        root->SetActive(false);
        holder = engine::GameObject::Create("DicesHolder", root);
        gameplay = root->AddComponent<GameplayManager>();
        gameplay->board = board;
        gameplay->dicesHolder = holder;
        gameplay->diceTemplate = DiceTemplates::DieTemplate();
        root->SetActive(true);
        gameplay->SetData(worldData);
        gameplay->CreateDices();
        gameplay->ResetDices();
        app.RunFrame(0.02);
    }

    // Ground with its top at y = 0 and four walls, around the board and the throw's start.
    void BuildTerrain() {
        struct Part {
            engine::Vector3 position, size;
        };
        const Part parts[] = {{{0, -0.5f, -1}, {8, 1, 14}},
                              {{4.5f, 2, -1}, {1, 6, 14}},
                              {{-4.5f, 2, -1}, {1, 6, 14}},
                              {{0, 2, 6.5f}, {10, 6, 1}},
                              {{0, 2, -8.5f}, {10, 6, 1}}};
        for (const Part& part : parts) {
            auto* go = engine::GameObject::Create("Terrain");
            go->transform()->SetLocalPosition(part.position);
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetSize(part.size);
            box->material()->dynamicFriction = worldData.worldPhysicsSettings.surfaceDynamicFriction;
            box->material()->bounciness = worldData.worldPhysicsSettings.surfaceBounciness;
        }
    }

    void SetServerDice(std::vector<int32_t> values) {
        DiceGameStartData game;
        game.gameId = "g-1";
        game.diceRolls = std::move(values);
        player->diceGameStartData = game;
    }

    // A board object of this board carrying a step probe, registered with the board.
    StepProbe* AddProbe(engine::Vector3 position = {0, 0.5f, 3}) {
        auto* go = engine::GameObject::Create("probe");
        go->transform()->SetLocalPosition(position);
        auto* object = go->AddComponent<BoardObject>();
        object->board = board;
        auto* probe = go->AddComponent<StepProbe>();
        probe->SetParentObject(object);
        return probe;
    }

    Dice* Die(size_t i) const { return gameplay->dicesList.at(i).Get(); }

    // Ready, tap, and frames until the replay is over (or the frame budget runs out).
    void ThrowAndReplay(int maxFrames = 3000) {
        gameplay->SetState(GameplayManager::GameplayState::RollReady);
        gameplay->DoDiceRollTap();
        ASSERT_EQ(gameplay->state(), GameplayManager::GameplayState::Rolling);
        for (int i = 0; i < maxFrames && gameplay->state() == GameplayManager::GameplayState::Rolling; ++i)
            app.RunFrame(0.02);
        ASSERT_TRUE(ReplayEnded());
    }

    // The throw has left Rolling for the post-throw states (whose entries may move on at once).
    bool ReplayEnded() const {
        return gameplay->state() != GameplayManager::GameplayState::Rolling && !gameplay->simulationDone &&
               !gameplay->rollDice;
    }

    bool LogContains(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    WorldData worldData;
    Board* board = nullptr;
    engine::GameObject* holder = nullptr;
    GameplayManager* gameplay = nullptr;
};

}  // namespace throwtest
