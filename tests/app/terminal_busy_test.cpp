// The terminal front end's busy check over a tutorial tip: a command waits while the game moves on
// by itself, not while a tip holds the game for the player's tap.
#include <gtest/gtest.h>

#include "app/terminal_mode.h"
#include "game/onboarding/breakables_onboard_hint.h"
#include "game/onboarding/tournament_onboarding_steps.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using StepId = GlobalEnums::OnboardingStepId;

class TerminalBusyTest : public hints_test::HintsFixture {};

TEST_F(TerminalBusyTest, ATipHoldingTheRollLoopIsSettledOnlyWhileItTakesATap) {
    player->userAppStatus->onBoardingStep = "CROWN_STEP";
    onboarding->ResetOnboarding();
    auto step = std::dynamic_pointer_cast<TournamentRollDoubleOnboardingStep>(onboarding->FindStep(StepId::CROWN_STEP));
    ASSERT_NE(step, nullptr);
    session->SetState(GameplayState::RollReady);
    screen->ShowInteractiveEnabledUI();
    EXPECT_FALSE(client::ClientBusy()) << "the roll button waits for the player";

    // A roll's collect: the game moves on by itself.
    Enter(GameplayState::RollCollectAnim);
    ASSERT_EQ(session->state(), GameplayState::RollCollectAnim);
    EXPECT_TRUE(client::ClientBusy());

    // The roll-win screen's crowns tip holds the roll loop; its intro takes no tap yet.
    ASSERT_TRUE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards));
    auto* tip = step->screen1.Get();
    ASSERT_TRUE(Shown(tip));
    EXPECT_TRUE(client::ClientBusy()) << "a tip in its intro takes no tap yet";
    AfterIntro();
    ASSERT_TRUE(tip->allowTap);
    const auto held = session->state();
    ASSERT_TRUE(held != GameplayState::RollReady && held != GameplayState::OutOfRolls && held != GameplayState::None)
        << "the roll loop is between two rolls";
    EXPECT_FALSE(client::ClientBusy()) << "the tip waits for the player's tap";

    // Tapped: the roll loop goes on, busy again until the next roll.
    tip->OnTap();
    EXPECT_FALSE(Shown(tip));
    EXPECT_TRUE(client::ClientBusy()) << "state " << static_cast<int>(session->state());
}

TEST_F(TerminalBusyTest, ATipThatHoldsNothingLeavesTheRollBusy) {
    // The same tip shown while no step holds the roll loop: the game goes on beneath it.
    player->userAppStatus->onBoardingStep = "CROWN_STEP";
    onboarding->ResetOnboarding();
    auto step = std::dynamic_pointer_cast<TournamentRollDoubleOnboardingStep>(onboarding->FindStep(StepId::CROWN_STEP));
    ASSERT_NE(step, nullptr);
    Enter(GameplayState::RollCollectAnim);
    ASSERT_TRUE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards));
    AfterIntro();
    ASSERT_FALSE(client::ClientBusy());
    onboarding->OnStepDone();
    ASSERT_TRUE(Shown(step->screen1.Get()));
    EXPECT_TRUE(client::ClientBusy()) << "released, the roll goes on beneath the tip";
}

TEST_F(TerminalBusyTest, AHintsTipLeavesAThrowUnderItBusy) {
    // The board's breakables hint shows at the roll button, which still takes the throw beneath it.
    Enter(GameplayState::RollReady);
    ASSERT_NE(onboarding->currentHint(), nullptr);
    AfterIntro();
    Enter(GameplayState::Rolling);
    ASSERT_EQ(session->state(), GameplayState::Rolling);
    auto hint = Hint<BreakablesOnboardHint>();
    ASSERT_TRUE(hint && Shown(hint->screen.Get()) && hint->screen->allowTap) << "the tip stays up and takes a tap";
    EXPECT_TRUE(client::ClientBusy()) << "the dice are still rolling under the tip";
}

}  // namespace
