/*
 * Carries the attack fixture's player into the cash-out scene and gives tests canned server
 * answers and short ways to the objects there. LoadCashoutScene queues the ATM screen, loads the
 * scene and runs the app until the manager is rolling with a die on the board, so a test may throw
 * as soon as it returns. The screen and popup getters look their object up on each call and may
 * yield null.
 */
#pragma once
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_cashout_redeem_popups.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/atm_screen.h"
#include "game/minigames/cashout_animations.h"
#include "game/minigames/cashout_win_screen.h"
#include "game/scenes/cashout_templates.h"
#include "tests/game/minigames/attack_fixture.h"

namespace cashouttest {

using CashoutState = ATMMinigameManger::ATMState;
using RewardType = GlobalEnums::CashoutRewardType;
using nlohmann::json;

inline json CashoutAnswer(const std::string& type, int amount, const std::string& extra, int before = 1000) {
    return {{"code", 200},
            {"reward", {{"type", type}, {"amount", amount}, {"extraInfo", extra}}},
            {"balance", json{{"uid", "p-1"}, {"rolls", 10}, {"tokens", 0}, {"atmCash", 0}}},
            {"atmCashBeforeCashOut", before},
            {"miniGameId", "m-1"}};
}

// The attack fixture's player, entering the cash-out as the world session hands over.
class CashoutFixture : public attacktest::AttackFixture {
protected:
    void LoadCashoutScene() {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATM);
        app.LoadScene(CashoutTemplates::kSceneName);
        // A fatal assertion leaves just this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(app.RunUntil(
            [this] {
                auto* m = Manager();
                return m && m->state() == CashoutState::Rolling && !m->DiceList().empty();
            },
            5))
            << "the cash-out never became ready";
    }
    // A swipe straight ahead; the die is in the air.
    void Throw() { Manager()->DoDiceRollJoystick(0, 1); }
    ATMMinigameManger* Manager() const { return ATMMinigameManger::Instance(); }
    ATMScreen* Screen() const { return dynamic_cast<ATMScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATM)); }
    CashoutWinScreen* WinScreen() const {
        return dynamic_cast<CashoutWinScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::CashoutWin));
    }
    ATMCashoutRedeemPopups* Redeem() const {
        return dynamic_cast<ATMCashoutRedeemPopups*>(ui->GetPopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup));
    }
    // The first count also takes in longer paths below the cash-out, so those are subtracted and
    // the plain cash-out request remains.
    size_t CashoutRequests() const { return fake->CountRequests("/v1/cashout") - fake->CountRequests("/cashout/"); }
    bool ControllerShown() const {
        auto* screen = Screen();
        return screen && screen->diceController && screen->diceController->gameObject()->activeInHierarchy();
    }
};

}  // namespace cashouttest
