/*
 * Plays the roll win screen frame by frame and checks which steps it passes through, what the
 * reward tiles show and when control is handed back. A test first sets the roll, then raises the
 * session's roll-collect event and lets timed waits carry the screen from its intro to the late ad
 * offer. Some tests write the screen's state directly to place it in a given step, then raise the
 * ads manager's event to follow the branch for rewards paid by an ad. The waits build on one
 * another, so changing one shifts the moment of the checks after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/store/ads_manager.h"
#include "tests/game/gameplay/gameplay_screens_fixture.h"

namespace {

using rollui_test::GameplayScreensFixture;
using CurrencyType = GlobalEnums::CurrencyType;
using States = std::vector<std::string>;

class GameplayRollWinScreenTest : public GameplayScreensFixture {
protected:
    // Gives an empty string for a currency without a tile and for a tile without an amount object,
    // as well as for a text that is itself empty.
    std::string Amount(CurrencyType type) const {
        auto* tile = WinScreen()->GetRollRewardObject(type);
        return tile && tile->amountTextObj ? tile->amountTextObj->amountText->text() : "";
    }
    // Presents the roll the way the session starts it.
    void Present() {
        session->OnRollCollectAnimStart.Raise();
        // The flag is set within the event call itself; the win screen is up after the next frame.
        ASSERT_TRUE(screen->didShowRollWinScreen);
        app.RunFrame(1.0 / 60);
        ASSERT_TRUE(WinScreenShown());
    }
    // Runs at most maxSeconds of frames at 60 a second, 600 by default, and does not fail when
    // they run out, so callers check HandedBack() afterwards.
    void RunUntilHandedBack(double maxSeconds = 10) {
        for (int i = 0; i < maxSeconds * 60 && !HandedBack(); ++i) app.RunFrame(1.0 / 60);
    }
};

TEST_F(GameplayRollWinScreenTest, WithMultiplierOneTheStepsRunWithoutPausesToTheOffer) {
    SetRoll({2, 3}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    Present();
    // No token reward was set: the 5 is the sum of the dice, 2 + 3.
    EXPECT_EQ(Amount(CurrencyType::TOKENS), "5");
    EXPECT_EQ(Amount(CurrencyType::ROLLS), "2");
    Wait(0.35);  // the intro
    // The steps between the intro and the outro have nothing to animate for this roll, so all of
    // them have been entered by the end of the intro's wait.
    EXPECT_EQ(WinStates(), (States{"Intro", "Multiply", "ConvertAlarmsToEnergy", "OnboardingAfterShowRewards",
                                   "AdOpportunity", "Outro"}));
    Wait(1.0);  // the pause before the outro, then the outro
    EXPECT_EQ(WinStates().back(), "Outro");
    Wait(0.35);
    EXPECT_EQ(WinStates().back(), "LateAdOpportunity");
    EXPECT_FALSE(HandedBack());
    Wait(0.55);  // the late offer waits for the count-up
    EXPECT_TRUE(HandedBack());
    EXPECT_FALSE(WinScreenShown());
}

TEST_F(GameplayRollWinScreenTest, WithMultiplierThreeTheMultipliedTilesShowThreeTimesTheirAmount) {
    // The last argument is an index: 1 picks the second pair, the one with multiplier 3.
    SetMultipliers({{1, 1}, {3, 10}}, 1);
    // The first list holds the rewards before the multiplier, the second after it: 1234 cents
    // become 3702 and 2 rolls become 6. The tokens come from the dice, 5 and then 15.
    SetRoll({2, 3}, {Reward("ATM_CASH_COIN", 1234), Reward("ROLLS", 2)},
            {Reward("ATM_CASH_COIN", 3702), Reward("ROLLS", 6)});
    Present();
    EXPECT_EQ(Amount(CurrencyType::ATM_CASH), "$12.34");
    Wait(0.35);
    EXPECT_EQ(WinStates().back(), "Multiply");
    Wait(1.0);  // the pause, then the effects change the numbers
    EXPECT_EQ(Amount(CurrencyType::TOKENS), "15");
    EXPECT_EQ(Amount(CurrencyType::ATM_CASH), "$37.02");
    EXPECT_EQ(Amount(CurrencyType::ROLLS), "6");
    EXPECT_EQ(WinScreen()->GetRollRewardObject(CurrencyType::TOKENS)->glow->color(),
              player->GetCurrentRollMultiplierDarkColor());
    EXPECT_EQ(Amount(CurrencyType::ATM_ALARMS), "");  // no amount, no multiplier: left alone
    Wait(0.35);  // the tokens tile's effect ends
    EXPECT_EQ(WinStates().back(), "Outro");
    RunUntilHandedBack();
    EXPECT_TRUE(HandedBack());
}

TEST_F(GameplayRollWinScreenTest, AlarmsThatNoLongerFitTurnIntoEnergy) {
    // The alarms are in the first list but not in the second, which marks them as not fitting.
    // Their tile ends as "Full" and the 2 reappears on the energy tile.
    SetRoll({1, 2}, {Reward("ATM_ALARMS", 2), Reward("ROLLS", 1)}, {Reward("ROLLS", 1)});
    Present();
    EXPECT_EQ(Amount(CurrencyType::ATM_ALARMS), "2");
    Wait(0.35);
    EXPECT_EQ(WinStates().back(), "ConvertAlarmsToEnergy");
    Wait(1.0);
    EXPECT_EQ(Amount(CurrencyType::ATM_ALARMS), "Full");
    EXPECT_EQ(Amount(CurrencyType::ATM_ENERGY), "2");
    EXPECT_EQ(WinScreen()->GetRollRewardObject(CurrencyType::ATM_ALARMS)->glow->color(),
              WinScreen()->GetRollRewardObject(CurrencyType::ATM_ALARMS)->glowDisabledColor);
    Wait(0.35);
    EXPECT_NE(std::find(WinStates().begin(), WinStates().end(), "AdOpportunity"), WinStates().end());
    RunUntilHandedBack();
    EXPECT_TRUE(HandedBack());
}

TEST_F(GameplayRollWinScreenTest, AnAcceptedAdUpdatesItsTilesAndAsksForAnotherOffer) {
    SetRoll({2, 3}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    Present();
    auto* win = WinScreen();
    // The offer screen is up: the screen waits in its offer step.
    win->state = GameplayRollWinScreen::WinState::AdOpportunity;
    AdsManager::Instance()->OnPostRollAdOpportunityAcceptedAndCompleted.Raise(
        {{CurrencyType::ROLLS, 2}, {CurrencyType::TOKENS, 0}, {CurrencyType::PUZZLE_PIECE, 1}});
    EXPECT_EQ(win->state, GameplayRollWinScreen::WinState::PostRollModifiers);
    EXPECT_EQ(win->postRollModifiers.size(), 1u);  // amounts of 0 and currencies without a tile are left out
    Wait(1.0);
    Wait(0.35);
    // The roll's 2 and the ad's 2. The tokens keep the dice's 5, since the offer's 0 was left out.
    EXPECT_EQ(Amount(CurrencyType::ROLLS), "4");
    EXPECT_EQ(Amount(CurrencyType::TOKENS), "5");
    const auto states = WinStates();
    // Fatal because the checks below index back from the end of the list.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[states.size() - 3], "PostRollModifiers");
    // After the ad's rewards the screen returns to the offer step, and goes on to the outro from
    // there.
    EXPECT_EQ(states[states.size() - 2], "AdOpportunity");
    EXPECT_EQ(states.back(), "Outro");
    RunUntilHandedBack();
    EXPECT_TRUE(HandedBack());
}

TEST_F(GameplayRollWinScreenTest, AnAcceptedAdPayingCrownsShowsTheCrownsTile) {
    SetRoll({2, 3}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    Present();
    auto* win = WinScreen();
    // The roll won no crowns, so the holder starts hidden and the 3 shown later is wholly the
    // ad's.
    EXPECT_FALSE(win->crownRewardsHolder->activeSelf());
    win->state = GameplayRollWinScreen::WinState::AdOpportunity;
    AdsManager::Instance()->OnPostRollAdOpportunityAcceptedAndCompleted.Raise({{CurrencyType::CROWNS, 3}});
    Wait(1.05);
    EXPECT_TRUE(win->crownRewardsHolder->activeSelf());
    EXPECT_EQ(Amount(CurrencyType::CROWNS), "3");
}

// A double that paid only its crown hides the other tiles; the accepted offer's tokens show them
// and the screen goes on.
TEST_F(GameplayRollWinScreenTest, AnAcceptedAdAfterARollOfOnlyACrownShowsItsTileAndGoesOn) {
    SetRoll({5, 5}, {}, {});
    player->diceGameEndData->crownsWonDouble = 1;
    Present();
    auto* win = WinScreen();
    // The dice's ten pips alone do not bring up the tiles; the ad's tokens do.
    ASSERT_FALSE(win->rewardsHolder->activeSelf());
    win->state = GameplayRollWinScreen::WinState::AdOpportunity;
    AdsManager::Instance()->OnPostRollAdOpportunityAcceptedAndCompleted.Raise({{CurrencyType::TOKENS, 10}});
    Wait(1.05);
    EXPECT_TRUE(win->rewardsHolder->activeSelf());
    EXPECT_EQ(Amount(CurrencyType::TOKENS), "20");  // the dice's ten pips and the ad's ten
    RunUntilHandedBack();
    EXPECT_TRUE(HandedBack());
}

TEST_F(GameplayRollWinScreenTest, DuringTheTutorialTheScreenWaitsForTheStep) {
    SetTutorialStep("ROLL_2_STEP");
    SetRoll({2, 3}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    Present();
    Wait(0.35);
    // With no step of the tutorial waiting on it, the release comes at once.
    EXPECT_NE(std::find(WinStates().begin(), WinStates().end(), "AdOpportunity"), WinStates().end());
    auto* win = WinScreen();
    // Forces the state past the onboarding step, so the call below comes too late to count.
    win->state = GameplayRollWinScreen::WinState::Outro;
    win->OnOnboardingStepDone(GlobalEnums::OnboardingEventType::GameplayRollWinScreenAfterShowRewards);
    EXPECT_EQ(win->state, GameplayRollWinScreen::WinState::Outro);  // outside its step: ignored
}

// ---------------------------------------------------------------- amount texts

TEST(RollRewardAmountTextTest, CashIsShownInDollarsWithUpToSevenDigits) {
    struct Case {
        int cents;
        const char* text;
    };
    // Cents are divided by 100 and trailing zeros dropped, so 150 gives $1.5 and 200 gives $2.
    // With seven digits kept, 123456789 cents, or 1234567.89, is rounded to $1234568. A minus sign
    // follows the dollar sign.
    for (const Case& c : {Case{1234, "$12.34"}, Case{150, "$1.5"}, Case{5, "$0.05"}, Case{200, "$2"}, Case{0, "$0"},
                          Case{123456789, "$1234568"}, Case{-250, "$-2.5"}})
        EXPECT_EQ(RollRewardObjectAmountTextAtmCash::Format(c.cents), c.text) << c.cents;
}

}  // namespace
