/*
 * Checks how the gameplay screen answers events of the session and the player: which widgets show
 * and accept input, how a roll's rewards are collected before control is handed back, and how
 * crowns, cash-out rewards and rolls earned from an ad fly to their counters. The tests fill in
 * the player's data first, then raise an event or call the screen, and run frames where the result
 * is animated. The player's roll-start event separates one roll from the next, both for spotting a
 * new jackpot number and for the limit of one hit crown per roll. Tables of cases cover the
 * interactive modes, the cash-out types and the roll balances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/board/board_object.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "tests/game/gameplay/gameplay_screens_fixture.h"

namespace {

using rollui_test::GameplayScreensFixture;
using CurrencyType = GlobalEnums::CurrencyType;

class GameplayScreenTest : public GameplayScreensFixture {
protected:
    // Reads the counter's own active flag, so the ROLLS counter still counts as shown while the
    // whole HUD object is off. A currency without a counter reads as not shown.
    bool CounterShown(CurrencyType type) const {
        auto* counter = screen->gameplayHud()->currenciesHud->GetCurrencyWidget(type);
        return counter && counter->gameObject()->activeSelf();
    }
    bool ExitShown() const { return screen->gameplayHud()->exitButton->gameObject()->activeSelf(); }
    bool JackpotShown() const { return screen->jackpotButton->gameObject()->activeSelf(); }
};

// ---------------------------------------------------------------- interactive modes

enum class Mode { Hidden, Disabled, Enabled };

struct ModeCase {
    std::string name;
    std::string step;
    Mode mode;
    // The visibility expected after the event; buttons stands for the exit and the jackpot button
    // together.
    bool tokens, crowns, buttons, rollButton;
};

class GameplayScreenModeTest : public GameplayScreenTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(GameplayScreenModeTest, TheWidgetsFollowTheModeAndTheTutorialStep) {
    const ModeCase& c = GetParam();
    SetTutorialStep(c.step);
    // Hides the roll button first, so that finding it active afterwards is the work of the mode
    // and not a leftover.
    screen->rollButton->ShowButton(false, true);
    switch (c.mode) {
        case Mode::Hidden: session->OnHideInteractiveUI.Raise(); break;
        case Mode::Disabled: session->OnShowInteractiveDisabledUI.Raise(); break;
        case Mode::Enabled: session->OnShowInteractiveEnabledUI.Raise(); break;
    }
    EXPECT_EQ(screen->gameplayHud()->gameObject()->activeSelf(), c.mode != Mode::Hidden);
    EXPECT_EQ(CounterShown(CurrencyType::TOKENS), c.tokens);
    EXPECT_EQ(CounterShown(CurrencyType::CROWNS), c.crowns);
    EXPECT_TRUE(CounterShown(CurrencyType::ROLLS));  // never touched
    EXPECT_EQ(ExitShown(), c.buttons);
    EXPECT_EQ(JackpotShown(), c.buttons);
    EXPECT_EQ(screen->rollButton->gameObject()->activeSelf(), c.rollButton);
    if (c.mode != Mode::Hidden) {
        const bool enabled = c.mode == Mode::Enabled;
        EXPECT_EQ(screen->gameplayHud()->exitButton->interactable, enabled);
        EXPECT_EQ(screen->jackpotButton->button->interactable, enabled);
        EXPECT_EQ(screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::TOKENS)->button->interactable,
                  enabled);
        // Unlike the tokens counter, the rolls counter stays clickable in the disabled mode too.
        EXPECT_TRUE(screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::ROLLS)->button->interactable);
    }
}

// In these cases tokens are missing only at ROLL_1_STEP and in the hidden mode, crowns show at
// TOURNAMENT_CROWN_HIT_STEP and in the normal flow, and the exit and jackpot buttons need the
// normal flow. The roll button needs the enabled mode whatever the step, so DoneDisabled shows
// everything but that button.
INSTANTIATE_TEST_SUITE_P(
    Table, GameplayScreenModeTest,
    ::testing::Values(ModeCase{"FirstRollEnabled", "ROLL_1_STEP", Mode::Enabled, false, false, false, true},
                      ModeCase{"SecondRollShowsTokens", "ROLL_2_STEP", Mode::Enabled, true, false, false, true},
                      ModeCase{"CrownStepHidesCrowns", "CROWN_STEP", Mode::Disabled, true, false, false, false},
                      ModeCase{"CrownHitStepShowsCrowns", "TOURNAMENT_CROWN_HIT_STEP", Mode::Enabled, true, true, false, true},
                      ModeCase{"UnknownStepReadsAsTheNormalFlow", "NO_SUCH_STEP", Mode::Enabled, true, true, true, true},
                      ModeCase{"DoneEnabled", "NORMAL_FLOW", Mode::Enabled, true, true, true, true},
                      ModeCase{"DoneDisabled", "NORMAL_FLOW", Mode::Disabled, true, true, true, false},
                      ModeCase{"DoneHidden", "NORMAL_FLOW", Mode::Hidden, false, false, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameplayScreenTest, TheEnabledModeIsNotRedoneWhileItHolds) {
    session->OnShowInteractiveEnabledUI.Raise();
    // Hiding the button by hand exposes a second pass: if the repeated event applied the mode
    // again, the button would be back.
    screen->rollButton->ShowButton(false, true);
    session->OnShowInteractiveEnabledUI.Raise();
    EXPECT_FALSE(screen->rollButton->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- after the roll

TEST_F(GameplayScreenTest, ARollOfOnlyTokensIsCountedOnTheBarAndHandedBackAfterHalfASecond) {
    // A NO_WIN entry of amount 0 does not count as a further reward, so the roll is still one of
    // only tokens and skips the win screen.
    SetRoll({2, 3}, {Reward("TOKENS", 10), Reward("NO_WIN", 0)}, {Reward("TOKENS", 10), Reward("NO_WIN", 0)});
    auto* tokens = screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::TOKENS);
    // The counter is forced to 100 while the balance below says 115, which leaves 15 to count up.
    tokens->ForceUpdateCurrencyUI(100);
    player->playerData.balance.tokens = 115;
    session->OnRollCollectAnimStart.Raise();
    EXPECT_FALSE(screen->didShowRollWinScreen);
    // The checks at 0.4 and 0.6 seconds bracket the half second after which control is handed
    // back.
    Wait(0.4);
    EXPECT_FALSE(HandedBack());
    EXPECT_GT(tokens->currencyAmount, 100);  // counting up
    Wait(0.2);
    EXPECT_TRUE(HandedBack());
    EXPECT_FALSE(WinScreenShown());
    EXPECT_EQ(tokens->currencyAmount, 115);
}

TEST_F(GameplayScreenTest, ANewJackpotDoubleDelaysTheRollWinScreenByASecond) {
    Jackpot jackpot;
    jackpot.values = {1};
    jackpot.status = "IN_PROGRESS";
    PlayerWorldProgressData world;
    world.worldId = "world_0";
    world.jackpot = jackpot;
    player->playerData.worldDefinitionDTOs = {world};
    screen->jackpotButton->SetData("world_0");
    // The order matters: the roll starts while the jackpot holds only 1, and the 4 is added
    // afterwards, so the double four counts as new in this roll.
    player->OnDiceRollStartComplete.Raise();
    player->playerData.worldDefinitionDTOs[0].jackpot->values = {1, 4};
    SetRoll({4, 4}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    session->OnRollCollectAnimStart.Raise();
    EXPECT_TRUE(screen->didShowRollWinScreen);
    // Checks at 0.95 and 1.05 seconds bracket the one-second delay.
    Wait(0.95);
    EXPECT_FALSE(WinScreenShown());
    Wait(0.1);
    EXPECT_TRUE(WinScreenShown());
}

TEST_F(GameplayScreenTest, ACrownHitAddsHalfASecondBeforeTheCrownsFly) {
    SetRoll({1, 2}, {Reward("ROLLS", 2)}, {Reward("ROLLS", 2)});
    player->diceGameEndData->crownsWonHit = 1;
    auto* crowns = screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::CROWNS);
    // Switched off by hand, so that seeing it active later proves the collect effect has started.
    crowns->gameObject()->SetActive(false);
    session->OnRollCollectAnimStart.Raise();
    // Checks at 0.45 and 0.55 seconds bracket the half second that the crown hit adds.
    Wait(0.45);
    EXPECT_FALSE(crowns->gameObject()->activeSelf());
    EXPECT_FALSE(WinScreenShown());
    Wait(0.1);
    EXPECT_TRUE(crowns->gameObject()->activeSelf());  // its collect effect shows it
    EXPECT_TRUE(WinScreenShown());
}

// ---------------------------------------------------------------- super crown

TEST_F(GameplayScreenTest, ARollFliesOneCrownForItsHitsAndThePrizeForTheDestruction) {
    SuperCrownData crown;
    crown.totalLifePoints = 10;
    crown.remainingLifePoints = 5;
    // Above 0, so the crown survives the hit and the hit flies a crown of its own.
    crown.simulatedRemainingLifePoints = 4;
    crown.destroyCrownPrize = 25;
    player->superCrown = crown;
    auto* object = engine::GameObject::Create("SuperCrown")->AddComponent<BoardObject>();
    session->OnSuperCrownHit.Raise(object);
    auto* effect = screen->crownFloatingObjectsEffect.Get();
    ASSERT_NE(effect, nullptr);
    auto* flying = effect->floatingObject->gameObject();
    EXPECT_TRUE(flying->activeSelf());
    EXPECT_FALSE(effect->amountText->gameObject()->activeSelf());  // a hit's crown carries no amount
    // The object is switched off by hand so that a second flight would show by switching it on
    // again.
    flying->SetActive(false);
    session->OnSuperCrownHit.Raise(object);
    EXPECT_FALSE(flying->activeSelf()) << "one hit crown per roll";
    // The limit of one hit crown does not hold back the prize: the destruction flies in the same
    // roll and shows destroyCrownPrize as its amount.
    session->OnSuperCrownDestroyed.Raise(object);
    EXPECT_TRUE(flying->activeSelf());
    EXPECT_EQ(effect->amountText->text(), "25");

    // The next roll: a hit that leaves the crown without health flies nothing.
    player->OnDiceRollStartComplete.Raise();
    flying->SetActive(false);
    // The roll start above has lifted the limit of one hit crown, so it is the health of 0 that
    // keeps the object still here.
    player->superCrown->simulatedRemainingLifePoints = 0;
    session->OnSuperCrownHit.Raise(object);
    EXPECT_FALSE(flying->activeSelf());
}

// ---------------------------------------------------------------- cash-out reward

struct CashoutCase {
    std::string type;
    int amount;
    bool flies;
};

class GameplayScreenCashoutTest : public GameplayScreenTest, public ::testing::WithParamInterface<CashoutCase> {};

TEST_P(GameplayScreenCashoutTest, TheRewardFliesOrControlGoesBackAtOnce) {
    const CashoutCase& c = GetParam();
    CashoutRewardData reward;
    reward.type = c.type;
    reward.amount = c.amount;
    player->cashoutRewardData = reward;
    player->reEnterWorldFromCashoutMinigame = true;
    session->OnCollectCashoutMinigameReward.Raise();
    // Without a flight, control is back before the event call returns. With one it must not be
    // back yet, and the loop below allows 600 frames, ten seconds, for it.
    EXPECT_EQ(HandedBack(), !c.flies);
    if (!c.flies) return;
    for (int i = 0; i < 600 && !HandedBack(); ++i) app.RunFrame(1.0 / 60);
    EXPECT_TRUE(HandedBack());
}

// Only tokens and rolls fly in these cases, and an amount of 0 does not fly even for tokens. The
// test name joins type and amount because TOKENS occurs twice and names within a suite must be
// unique: TOKENS35 and TOKENS0.
INSTANTIATE_TEST_SUITE_P(Types, GameplayScreenCashoutTest,
                         ::testing::Values(CashoutCase{"TOKENS", 35, true}, CashoutCase{"ROLLS", 3, true},
                                           CashoutCase{"GIFT_CARD", 500, false}, CashoutCase{"ATM_CASH_PCT", 5, false},
                                           CashoutCase{"TOKENS", 0, false}),
                         [](const auto& info) { return info.param.type + std::to_string(info.param.amount); });

TEST_F(GameplayScreenTest, WithoutTheCashoutReturnControlGoesBackAtOnce) {
    player->reEnterWorldFromCashoutMinigame = false;
    session->OnCollectCashoutMinigameReward.Raise();
    EXPECT_TRUE(HandedBack());
}

// ---------------------------------------------------------------- low on rolls

struct LowOnRollsCase {
    int rolls;
    bool shown;
    // Compared only when shown is true; for the hidden cases the value is a filler.
    GameplayScreen::LowOnRollsMessage message;
};

class GameplayScreenLowOnRollsTest : public GameplayScreenTest, public ::testing::WithParamInterface<LowOnRollsCase> {
protected:
    void SetUp() override {
        // The base fixture has to run first, since its screen is the parent of the button created
        // here.
        GameplayScreenTest::SetUp();
        auto* go = engine::GameObject::Create("LowOnRolls", screen->gameObject());
        go->AddComponent<engine::RectTransform>();
        screen->mrZindleButton = go->AddComponent<AdViewButton>();
    }
};

TEST_P(GameplayScreenLowOnRollsTest, TheAdButtonShowsForZeroToFiveRolls) {
    const LowOnRollsCase& c = GetParam();
    player->playerData.balance.rolls = c.rolls;
    screen->SetupMrZindle();
    EXPECT_EQ(screen->mrZindleButton->gameObject()->activeSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(screen->mrZindleMessage, c.message);
    }
}

using Message = GameplayScreen::LowOnRollsMessage;
// Both ends of the range are shown, 0 and 5, while 6 and a negative balance hide the button. An
// empty balance shows the button without a message, 1 gives LowOnRolls and 5 gives MoreRolls.
INSTANTIATE_TEST_SUITE_P(Balances, GameplayScreenLowOnRollsTest,
                         ::testing::Values(LowOnRollsCase{0, true, Message::None}, LowOnRollsCase{1, true, Message::LowOnRolls},
                                           LowOnRollsCase{5, true, Message::MoreRolls}, LowOnRollsCase{6, false, Message::None},
                                           LowOnRollsCase{-1, false, Message::None}));

TEST_F(GameplayScreenTest, TheAdButtonHidesOnceItWasShownAsOftenAsAllowed) {
    auto* go = engine::GameObject::Create("LowOnRolls", screen->gameObject());
    go->AddComponent<engine::RectTransform>();
    screen->mrZindleButton = go->AddComponent<AdViewButton>();
    // A balance of 2 would show the button by itself, so hiding it is down to the number of times
    // the ad was shown.
    player->playerData.balance.rolls = 2;
    auto* plugin = PluginsManager::Instance()->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
    ASSERT_NE(plugin, nullptr);
    // Reaching the configured frequency is enough to hide the button; it need not be exceeded.
    plugin->LowOnRollsTimesAdShown = screen->remoteConfigPromptUserLowOnRolls->frequency;
    screen->SetupMrZindle();
    EXPECT_FALSE(go->activeSelf());
    screen->OnClaimAdWatchRollsComplete();  // an answer this screen did not ask for
    EXPECT_FALSE(screen->calledClaimAdWatchRolls);
}

// The claim's answer already holds the rolls: the counter starts below the balance and the flight
// counts up to it, never past it.
TEST_F(GameplayScreenTest, TheAdRollsFlyUpToTheBalanceNeverPastIt) {
    auto* rolls = screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::ROLLS);
    ASSERT_NE(rolls, nullptr);
    player->playerData.balance.rolls = 12;  // 2 and the ad's 10
    rolls->ForceUpdateCurrencyUI(12);
    RewardResultData reward;
    reward.currencyCode = "ROLLS";
    reward.amount = 10;
    player->claimAdWatchRollsReward = reward;
    // Marks the claim as one this screen made, the opposite of the test above.
    screen->calledClaimAdWatchRolls = true;
    screen->OnClaimAdWatchRollsComplete();
    // The balance of 12 less the ad's 10, so the flight has exactly the reward left to count.
    EXPECT_EQ(rolls->currencyAmount, 2);
    // The highest value is tracked over every frame because an overshoot that settles back to 12
    // would escape the final check.
    int highest = rolls->currencyAmount;
    for (int i = 0; i < 60 * 5; ++i) {
        app.RunFrame(1.0 / 60);
        highest = std::max(highest, rolls->currencyAmount);
    }
    EXPECT_LE(highest, 12);
    EXPECT_EQ(rolls->currencyAmount, 12);
}

}  // namespace
