/*
 * Runs the first cash-out as a chain of three overlays, each made when an event reaches
 * CheckUpdateStep and hidden when its tap reaches OnScreenTap. Two cash-out state events bring the
 * prize table and then the guided throw, and a roll releases the throw's direction restriction.
 * The second tap sets showInterstitial, which admits the tokens tip on a later gameplay event; the
 * third tap ends the step. The first two overlays also change the game around them, such as dice
 * visibility, sorting and the tutorial camera, and undo this on their tap or when disabled.
 */
#include "game/onboarding/atm_cashout_onboarding_step.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"
#include "game/core/money_text.h"
#include "game/core/string_constants.h"
#include "game/gameplay/dice.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/atm_screen.h"
#include "game/onboarding/attack_minigame2_onboarding_step.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

using EventType = GlobalEnums::OnboardingEventType;
using CurrencyType = GlobalEnums::CurrencyType;

namespace {

// The cast gives null for a missing screen and for one of another class, so callers need a single
// check.
ATMScreen* CashoutScreen() {
    auto* ui = UIManager::Instance();
    return ui ? dynamic_cast<ATMScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATM)) : nullptr;
}

// Any missing link, from the UI manager down to the hud, gives null and the caller leaves the bar
// alone.
CurrenciesHud* CurrentCurrencyBar() {
    auto* ui = UIManager::Instance();
    auto* screen = ui ? ui->GetCurrentScreen() : nullptr;
    auto* hud = screen ? screen->hud.Get() : nullptr;
    return hud ? hud->currenciesHud.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the step

void ATMCashoutOnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] ATMCashoutOnboardingStep.OnStart()");
    // Cleared so that a restarted step cannot show the tokens tip before its own guided throw.
    showInterstitial = false;
}

EmptyDiceControllerWidget* ATMCashoutOnboardingStep::diceController() {
    auto* screen = CashoutScreen();
    return screen ? screen->diceController.Get() : nullptr;
}

// Returns true only when an overlay has just been made, because only then is there a tap that will
// call OnStepDone or OnStepEnd.
bool ATMCashoutOnboardingStep::CheckUpdateStep(EventType eventType) {
    switch (eventType) {
        case EventType::CashoutManagerSetState:
            if (!ATMMinigameManger::Instance()) return false;
            // The references record the progress: the first state event finds screen1 empty and
            // makes the prize table, the next makes the throw overlay, and a third finds both set
            // and returns false.
            if (!screen1) {
                screen1 = MakeOnboardingOverlay(screen1Template, shared_from_this());
                return static_cast<bool>(screen1);
            }
            if (!screen2) {
                auto* controller = diceController();
                if (controller) controller->RestrictInputDirection(true);
                screen2 = MakeOnboardingOverlay(screen2Template, shared_from_this());
                // Without the overlay the throw is the player's own.
                if (!screen2 && controller) controller->RestrictInputDirection(false);
                return static_cast<bool>(screen2);
            }
            return false;
        case EventType::CashoutManagerOnRoll:
            // The restriction covers a single throw, so it goes with the roll itself and does not
            // depend on the overlay's tap.
            if (auto* controller = diceController()) controller->RestrictInputDirection(false);
            return false;
        case EventType::GameplayManagerSetState: {
            auto* gameplay = GameplayManager::Instance();
            if (!showInterstitial || !gameplay || gameplay->state() != GameplayState::OnboardingBeforeGetRollStart ||
                screen3)
                return false;
            // From here on CanShowInterstitial answers false, which keeps the interstitial from
            // coming up over the tip.
            showInterstitial = false;
            screen3 = MakeOnboardingOverlay(screen3Template, shared_from_this());
            return static_cast<bool>(screen3);
        }
        default:
            return false;
    }
}

// The overlay is recognised by its address, so a tap from another screen matches no branch and
// changes nothing. The first two taps release one wait with OnStepDone; only the tokens tip ends
// the whole step.
void ATMCashoutOnboardingStep::OnScreenTap(OnboardingScreen& tapped) {
    auto* onboarding = OnboardingManager::Instance();
    auto* player = PlayerManager::Instance();
    if (&tapped == screen1.Get()) {
        tapped.gameObject()->SetActive(false);
        if (player)
            player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string("ATM Cashout Prize Table")}});
        if (onboarding) onboarding->OnStepDone();
    } else if (&tapped == screen2.Get()) {
        tapped.gameObject()->SetActive(false);
        // Set before OnStepDone, so whatever that call sets off at once already sees the throw as
        // made.
        showInterstitial = true;
        if (onboarding) onboarding->OnStepDone();
    } else if (&tapped == screen3.Get()) {
        tapped.gameObject()->SetActive(false);
        if (player) player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string("Tokens to Redeem")}});
        if (onboarding) onboarding->OnStepEnd(this);
    }
}

bool ATMCashoutOnboardingStep::CanShowInterstitial() {
    return showInterstitial && RemoteConfig::GetBool(StringConstants::RemoteConfigOnboardingInterstitial);
}

// ---------------------------------------------------------------- the prize table

void ATMCashoutOnboardingStepScreen1::OnEnable() {
    OnboardingScreen::OnEnable();
    Present(true);
    if (auto* text = cashoutValueText.Get(); text && PlayerManager::Instance())
        text->SetText("<sprite name=cash_icon> " +
                      MoneyFormat::CentsDecimal(PlayerManager::Instance()->playerData.balance.atmCash));
}

void ATMCashoutOnboardingStepScreen1::OnTap() {
    OnboardingScreen::OnTap();
    // A tap that is not yet allowed, or one without a living step, leaves the table presented;
    // OnDisable then restores the screen.
    if (!parentOnboardingStep.expired() && allowTap) Present(false);
}

void ATMCashoutOnboardingStepScreen1::OnDisable() { Present(false); }

void ATMCashoutOnboardingStepScreen1::OnDiceInstantiated(Dice* dice) {
    if (dice) dice->gameObject()->SetActive(false);
}

// The guard makes repeated calls harmless: a tap and the disable that follows both pass false, and
// only the first does the work.
void ATMCashoutOnboardingStepScreen1::Present(bool present) {
    if (present == presented_) return;
    presented_ = present;
    if (present) {
        if (auto* manager = ATMMinigameManger::Instance()) {
            // Subscribed before the dice are hidden: ShowDices deals with those the manager has,
            // OnDiceInstantiated with each one completed later.
            manager->OnDiceInstantiateCompletedAction.Add(this, &ATMCashoutOnboardingStepScreen1::OnDiceInstantiated);
            subscribedManager_ = manager;
            manager->ShowDices(false);
        }
    } else if (auto* manager = dynamic_cast<ATMMinigameManger*>(subscribedManager_.Get())) {
        // Uses the manager remembered at subscription instead of Instance(), so the handler is
        // removed from the same object it was added to.
        manager->OnDiceInstantiateCompletedAction.Remove(this, &ATMCashoutOnboardingStepScreen1::OnDiceInstantiated);
        manager->ShowDices(true);
    }
    if (!present) subscribedManager_.Reset();
    auto* ui = UIManager::Instance();
    if (auto* screen = ui ? dynamic_cast<ATMScreen*>(ui->GetCurrentScreen()) : nullptr) screen->ShowCashWidget(present);
    if (auto* bar = CurrentCurrencyBar()) bar->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_CASH, present, 1);
}

// ---------------------------------------------------------------- the guided throw

void ATMCashoutOnboardingStepScreen2::Awake() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // The attack's screen comes first when both exist.
    if (auto* screen = ui->GetScreen(GlobalEnums::UIScreenId::ATMAttackMinigame)) {
        // Once an attack screen is found the search stops, even if the cast fails; the cash-out
        // screen is consulted only when there is none.
        if (auto* attack = dynamic_cast<ATMAttackScreen*>(screen)) diceController = attack->diceController;
        return;
    }
    if (auto* cashout = CashoutScreen()) diceController = cashout->diceController;
}

void ATMCashoutOnboardingStepScreen2::OnEnable() {
    OnboardingScreen::OnEnable();
    if (auto* controller = diceController.Get()) {
        controller->OnRollInput.Add(this, &ATMCashoutOnboardingStepScreen2::OnRollInput);
        // Kept apart from the public diceController, which could be rebound while the overlay
        // shows; OnDisable must remove the handler from the controller that received it.
        subscribedController_ = controller;
    }
    Lift(true);
}

void ATMCashoutOnboardingStepScreen2::OnDisable() {
    if (auto* controller = subscribedController_.Get())
        controller->OnRollInput.Remove(this, &ATMCashoutOnboardingStepScreen2::OnRollInput);
    subscribedController_.Reset();
    // Hidden before the press: the swipe area takes throws again and nothing stays lifted.
    Lift(false);
}

void ATMCashoutOnboardingStepScreen2::AllowTap(bool allow) {
    allowTap = allow;
    // Passing false only records the flag. Lift reads the same flag, so input ends up on whether
    // permission comes before or after the lift.
    if (auto* controller = diceController.Get(); allow && controller) controller->EnableInput(true);
}

void ATMCashoutOnboardingStepScreen2::OnRollInput() {
    Lift(false);
    // Calls the base tap directly, because this class's own OnTap is empty and would swallow the
    // press.
    OnboardingScreen::OnTap();
}

void ATMCashoutOnboardingStepScreen2::OnDiceInstantiateCompletedAction(Dice* dice) {
    auto* onboarding = OnboardingManager::Instance();
    if (enableOnboardingRenderingDice && dice && onboarding)
        onboarding->EnableOnboardingRendering(dice->gameObject(), true);
}

void ATMCashoutOnboardingStepScreen2::Lift(bool lift) {
    if (lift == lifted_) return;
    lifted_ = lift;
    if (auto* controller = diceController.Get()) {
        controller->ActivateCanvasOverrideSorting(lift);
        // Off until the intro allows the press; on again whenever the overlay goes.
        controller->EnableInput(!lift || allowTap);
    }
    auto* onboarding = OnboardingManager::Instance();
    if (onboarding) onboarding->EnableOnboardingCamera(lift);
    // Reset ahead of the manager check below, so the flag is cleared even when no manager was
    // subscribed.
    if (!lift) enableOnboardingRenderingDice = false;
    auto* manager = lift ? ATMMinigameManger::Instance() : dynamic_cast<ATMMinigameManger*>(subscribedManager_.Get());
    if (!manager) return;
    if (lift) {
        manager->OnDiceInstantiateCompletedAction.Add(this,
                                                      &ATMCashoutOnboardingStepScreen2::OnDiceInstantiateCompletedAction);
        subscribedManager_ = manager;
        // With no dice yet, the loop below has nothing to do and the flag lets the callback treat
        // each die as it is completed. With two dice already listed, the flag is not set here and
        // the loop handles both.
        if (manager->DiceList().empty()) enableOnboardingRenderingDice = true;
    } else {
        manager->OnDiceInstantiateCompletedAction.Remove(
            this, &ATMCashoutOnboardingStepScreen2::OnDiceInstantiateCompletedAction);
        subscribedManager_.Reset();
    }
    // Tested only after the subscription is settled, so a missing OnboardingManager cannot leave
    // the handler attached.
    if (!onboarding) return;
    for (const auto& ref : manager->DiceList())
        if (Dice* die = ref.Get()) onboarding->EnableOnboardingRendering(die->gameObject(), lift);
    for (const auto& object : manager->onboardingRenderedObjects)
        if (auto* part = object.Get()) onboarding->EnableOnboardingRendering(part, lift);
}

// ---------------------------------------------------------------- the tokens tip

void ATMCashoutOnboardingStepScreen3::OnEnable() {
    OnboardingScreen::OnEnable();
    auto* player = PlayerManager::Instance();
    // The balance is read once on showing; a change while the tip is visible does not alter the
    // text.
    if (auto* text = tokensText.Get(); text && player)
        text->SetText(std::to_string(player->playerData.balance.tokens) + " <sprite name=coin>");
}
