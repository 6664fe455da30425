#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "game/board/board_object_model.h"
#include "game/board/token_pop.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/scenes/dice_templates.h"
#include "game/worlds/grid_utils.h"
#include "tests/game/board/board_fixture.h"

using namespace boardtest;
using State = GameplayManager::GameplayState;
using CurrencyType = GlobalEnums::CurrencyType;

namespace {

// The roll loop with one die over a generated board, so a throw hits the board's own objects.
class ThrowHitsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::Immediate);
        board->CreateBoard();
        player->playerData.balance.rolls = 10;
        auto* root = engine::GameObject::Create("Gameplay");
        root->SetActive(false);
        auto* holder = engine::GameObject::Create("DicesHolder", root);
        gameplay = root->AddComponent<GameplayManager>();
        gameplay->board = board;
        gameplay->dicesHolder = holder;
        gameplay->diceTemplate = DiceTemplates::DieTemplate();
        gameplay->dicesCount = 1;
        root->SetActive(true);
    }

    BoardObject* Build(const std::string& type, const std::string& subtype, int x, int z) {
        BuildObjects(Template({{x, z, type, subtype}}));
        return board->GetBoardObjectById(GridUtils::GetObjectId(type, subtype, x, z, 0));
    }

    // The die is thrown straight down onto the object (a die let fall without a push reads as
    // settled after the first step), without a spin.
    void DropOnto(const BoardObject& object) {
        WorldData world = *statics->GetWorldData(kWorld);
        world.worldPhysicsSettings.startPosition = object.transform()->position() + engine::Vector3{0, 3, 0};
        world.worldPhysicsSettings.minRandomTorqueValue = {0, 0, 0};
        world.worldPhysicsSettings.maxRandomTorqueValue = {0, 0, 0};
        gameplay->SetData(world);
        gameplay->CreateDices();
        gameplay->ResetDices();
        app.RunFrame(0.02);
        gameplay->SetState(State::RollReady);
        gameplay->SetThrowForce({0, -3 * world.worldPhysicsSettings.diceMass, 0});  // 3 m/s
        gameplay->DoDiceRoll();
        ASSERT_EQ(gameplay->state(), State::Rolling);
    }

    GameplayManager* gameplay = nullptr;
};

}  // namespace

// The hit is listed while the throw is computed; its token pop plays when the replay reaches the
// step of the contact, and its reward counts in the roll's tokens.
TEST_F(ThrowHitsTest, UnbreakableHitInTheComputationPopsItsTokensInTheReplay) {
    BoardObject* crate = Build("UNBREAKABLE", "CRATE_U", 3, 3);
    ASSERT_NE(crate, nullptr);
    DiceGameStartData game;
    game.gameId = "g-1";
    game.diceRolls = {2};
    EndGameReward tokens;
    tokens.type = "TOKENS";
    tokens.amount = 7;
    game.unBreakableRewards = {tokens};
    player->diceGameStartData = game;

    std::vector<int> hitSteps;  // steps of the computation at which the crate was hit
    board->OnHitUndestroyableObjectAction.Add([&](BoardObject* object) {
        if (object == crate && gameplay->rollDice) hitSteps.push_back(gameplay->totalSimulationSteps());
    });
    // Replayed steps that popped it (the roll loop hears the board first), with the hit listed.
    std::vector<int> popSteps;
    board->OnHitUndestroyableObjectRewardAnimAction.Add([&](BoardObject* object) {
        BoardObjectModel* model = crate->boardObjectModel.Get();
        TokenPop* pop = model ? model->gameObject()->GetComponentInChildren<TokenPop>(true) : nullptr;
        auto* animator = pop ? pop->GetComponent<engine::Animator>() : nullptr;
        if (object == crate && gameplay->HitUndestroyableDatas().size() == 1 && animator &&
            animator->GetCurrentAnimatorStateInfo(0).IsName("TokenAnimation"))
            popSteps.push_back(static_cast<int>(gameplay->replaySteps));
    });

    DropOnto(*crate);
    app.RunFrame(0.02);  // the frame that computes the throw
    ASSERT_FALSE(hitSteps.empty()) << "the die fell onto the crate";
    EXPECT_GT(hitSteps.front(), 0);
    ASSERT_EQ(gameplay->HitUndestroyableDatas().size(), 1u) << "listed before any replayed step";
    EXPECT_EQ(gameplay->HitUndestroyableDatas()[0].objectId, crate->objectId);
    EXPECT_TRUE(popSteps.empty() || popSteps.front() <= 1);

    for (int i = 0; i < 3000 && gameplay->state() == State::Rolling; ++i) app.RunFrame(0.02);
    ASSERT_TRUE(gameplay->state() != State::Rolling && !gameplay->simulationDone);
    ASSERT_FALSE(popSteps.empty());
    EXPECT_EQ(popSteps.front(), hitSteps.front()) << "popped at the step of the contact";

    BoardObjectModel* model = crate->boardObjectModel.Get();
    ASSERT_NE(model, nullptr);
    TokenPop* pop = model->gameObject()->GetComponentInChildren<TokenPop>(true);
    ASSERT_NE(pop, nullptr);
    auto* animator = pop->GetComponent<engine::Animator>();
    app.RunFrames(40, 0.02);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("UnbreakableTokenAnimationLoop"));
    gameplay->StopUnbreakablesAnimations();  // the roll's rewards are collected
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::TOKENS), 7 + 2);
    EXPECT_EQ(gameplay->GetHitUnbreakablesCount(), 1);
}
