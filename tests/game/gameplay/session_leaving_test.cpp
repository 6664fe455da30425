// A world visit's ways out: hand-offs to scenes the app cannot load, and the Home button while a
// throw is under way. The real managers and world scene play against the scripted server.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/app.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/gameplay/roll_button.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/support/scenario_harness.h"

namespace {

using S = GameplayState;
using nlohmann::json;

class SessionLeavingTest : public testsupport::ScenarioHarness {
protected:
    // The world's cash-out passage leads to a scene the app does not have.
    void SetUp() override {
        ScenarioHarness::SetUp();
        app.RegisterScene("world_0", [] {
            GameScenes::BuildWorldScene("world_0");
            if (auto* root = engine::App::Current()->Find("world_0"))
                if (auto* passage = root->FindChild("CashoutSceneLoader"))
                    passage->GetComponent<SceneLoaderWithTransition>()->scene = GlobalEnums::Scenes::HapticsDemo;
        });
    }
    GameplayScreen* Screen() const {
        return dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
    }
    bool Contains(S state) const {
        auto trace = Trace();
        return std::find(trace.begin(), trace.end(), state) != trace.end();
    }
    // The visit as the homepage's Play begins it, with the gameplay screen queued.
    void Enter() {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
        EnterWorld();
    }
    // A player's tap on the roll button: the press hides the controls, the release throws.
    void PressRoll() {
        Screen()->rollButton->OnPress({0, 0});
        Session()->DoDiceRollTap();
    }

    // The visit goes on in the world after a skipped hand-off.
    void ExpectPlayGoesOn() {
        EXPECT_FALSE(Contains(S::TriggerCashoutMinigame));
        EXPECT_TRUE(LogHas("hand-off to HapticsDemo skipped"));
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_0");
        EXPECT_EQ(ui->CurrentScreenId(), GlobalEnums::UIScreenId::Gameplay);
        EXPECT_TRUE(ui->nextScreenIds.empty());
        ASSERT_NE(Screen(), nullptr);
        EXPECT_TRUE(Screen()->rollButton->gameObject()->activeSelf()) << "the player can throw";
    }
};

// The cash-out's scene cannot be loaded: a full energy meter skips the hand-off (logged) and the player
// throws on in the same world, whether the meter was full at entry or filled by a roll.
TEST_F(SessionLeavingTest, AHandOffAtEntryToASceneThatCannotLoadIsSkipped) {
    server.atmEnergy = 10;
    Enter();
    RunInput({AtState(S::RollReady, [] {}, "ready")});
    ExpectPlayGoesOn();
}

TEST_F(SessionLeavingTest, AHandOffAfterARollToASceneThatCannotLoadIsSkipped) {
    server.endExtras.push_back([](json& reply) { reply["balance"]["atmEnergy"] = 10; });
    Enter();
    RunInput({Tap(), AtState(S::GetRollEnd, [] {}), AtState(S::RollReady, [] {}, "ready after the roll")});
    ExpectPlayGoesOn();
    EXPECT_EQ(server.gamesStarted, 2);
}

// Home leaves as the HUD's exit does: not while the dice fly, and again once the roll is over.
TEST_F(SessionLeavingTest, HomeIsOutOfReachWhileAThrowIsUnderWay) {
    Enter();
    RunInput({AtState(S::RollReady, [] {}, "ready")});
    auto* home = Screen()->homeButton.Get();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->gameObject()->activeInHierarchy());
    EXPECT_TRUE(home->interactable);
    PressRoll();
    bool homeReachable = false;
    while (State() == S::Rolling || State() == S::WatchIAAd || State() == S::WatchAnAd || State() == S::GetRollEnd) {
        homeReachable = homeReachable || (home->gameObject()->activeInHierarchy() && home->interactable);
        RunSeconds(kFrame);
    }
    EXPECT_FALSE(homeReachable);
    RunInput({AtState(S::RollReady, [] {}, "ready after the roll")});
    EXPECT_TRUE(home->gameObject()->activeInHierarchy());
    EXPECT_TRUE(home->interactable);
}

// A visit that ends while its throw is replayed still reports the throw: the roll is paid, and the
// next visit asks for a new game only after the report.
TEST_F(SessionLeavingTest, AVisitLeftWithAThrowInFlightStillReportsIt) {
    Enter();
    const int32_t rollsBefore = server.rolls;
    RunInput({Tap(), AtState(S::Rolling, [] { engine::SceneManager::LoadScene("GameMenu"); }, "leave mid-throw")});
    ASSERT_TRUE(RunUntil([this] { return server.gamesEnded == 1; }, 5));
    RunSeconds(0.2);  // its answer arrives
    EXPECT_TRUE(LogHas("left with a throw in flight"));
    EXPECT_EQ(server.rolls, rollsBefore - 1) << "the roll is paid";
    EXPECT_EQ(player->playerData.balance.rolls, server.rolls);
    EXPECT_EQ(CountRequests("/dicegame/end"), 1u);
}

}  // namespace
