/*
 * Guides the player through a throw on the board, the attack item it can win, the attack itself
 * and the return to the world. The manager offers events to the step, which picks an overlay from
 * the game's state and from the overlays made so far; a tap comes back through OnScreenTap, which
 * hides the overlay and releases the caller, opens the next overlay or ends the step. World
 * overlays pause their caller, while attack overlays restrict the dice controller instead. The
 * overlays that lift something keep a flag, so repeated calls to raise or lower it have no further
 * effect.
 */
#include "game/onboarding/roll2_onboarding_step.h"

#include "game/core/debug_logs.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/homepage/varnel_board_widget.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_overlays.h"
#include "game/onboarding/roll_button_onboarding_screen.h"
#include "game/player/player_manager.h"
#include "game/ui/hud_base.h"
#include "game/ui/ui_manager.h"

using EventType = GlobalEnums::OnboardingEventType;
using CurrencyType = GlobalEnums::CurrencyType;
using AttackState = ATMAttackMinigameManager::ATMAttackState;

namespace {

// Null when there is no UI manager, when the attack screen does not exist or when it has another
// type, so the restriction below is then skipped.
EmptyDiceControllerWidget* AttackController() {
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<ATMAttackScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATMAttackMinigame))
                      : nullptr;
    return screen ? screen->diceController.Get() : nullptr;
}

void RestrictAttackController(bool restrict) {
    if (auto* controller = AttackController()) controller->RestrictInputDirection(restrict);
}

}  // namespace

// ------------------------------------------------------------------ the attack item

void Roll2OnboardingStepScreen2::Awake() {
    gameplayScreen = OnboardingOverlays::CreatedGameplayScreen();
}

void Roll2OnboardingStepScreen2::OnEnable() {
    OnboardingScreen::OnEnable();
    Lift(true);
}

void Roll2OnboardingStepScreen2::OnDisable() {
    Lift(false);
}

void Roll2OnboardingStepScreen2::OnTap() {
    // Dropped before the tap goes on: the next overlay lifts the item again.
    if (allowTap) Lift(false);
    OnboardingScreen::OnTap();
}

// Acts on a change alone: after a tap has lowered the item, the call from OnDisable finds on and
// lifted_ both false and returns.
void Roll2OnboardingStepScreen2::Lift(bool on) {
    auto* screen = gameplayScreen.Get();
    if (!screen || on == lifted_) return;
    lifted_ = on;
    screen->ActivateAttackItemCanvasOverrideSorting(on, 1);
}

// ------------------------------------------------------------------ the Varnel

void Roll2OnboardingStepScreen2_2::OnEnable() {
    OnboardingScreen::OnEnable();
    LightVarnel(true);
    Lift(true);
}

void Roll2OnboardingStepScreen2_2::OnDisable() {
    LightVarnel(false);
    Lift(false);
}

// The step hears the tap first and may hide this overlay, which can already lower everything
// through OnDisable; the two calls below then find their flags cleared and do nothing.
void Roll2OnboardingStepScreen2_2::OnTap() {
    OnboardingScreen::OnTap();
    if (!allowTap) return;
    LightVarnel(false);
    Lift(false);
}

// The flag and the camera change before the widget is looked up, so the camera is switched off
// again even if the widget is missing. Lighting and the canvas lift have separate flags because
// either can be impossible while the other works.
void Roll2OnboardingStepScreen2_2::LightVarnel(bool on) {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || on == varnelLit_) return;
    varnelLit_ = on;
    onboarding->EnableOnboardingCamera(on);
    auto* gameplay = GameplayManager::Instance();
    auto* widget = gameplay ? gameplay->varnelBoardWidget.Get() : nullptr;
    if (!widget) return;
    // The widget stays available once introduced.
    if (on) widget->ShowAvailable(true);
    onboarding->EnableOnboardingRendering(widget->gameObject(), on);
}

// ------------------------------------------------------------------ the energy counter

void Roll2OnboardingStepScreen6::Awake() {
    // Takes the HUD of the screen that is current when the overlay wakes; without one, Lift has
    // nothing to raise.
    auto* ui = UIManager::Instance();
    UIScreen* current = ui ? ui->GetCurrentScreen() : nullptr;
    HudBase* hud = current ? current->hud.Get() : nullptr;
    if (hud) currenciesHud = hud->currenciesHud;
}

void Roll2OnboardingStepScreen6::OnEnable() {
    OnboardingScreen::OnEnable();
    Lift(true);
}

void Roll2OnboardingStepScreen6::OnDisable() {
    Lift(false);
}

void Roll2OnboardingStepScreen6::OnTap() {
    OnboardingScreen::OnTap();
    if (allowTap) Lift(false);
}

void Roll2OnboardingStepScreen6::Lift(bool on) {
    auto* hud = currenciesHud.Get();
    if (!hud || on == lifted_) return;
    lifted_ = on;
    // The energy widget is switched on when lifted but not switched off when lowered, so the
    // counter stays visible after its introduction.
    if (on)
        if (auto* widget = hud->GetCurrencyWidget(CurrencyType::ATM_ENERGY)) widget->gameObject()->SetActive(true);
    hud->ActivateObjCanvasOverrideSorting(CurrencyType::ATM_ENERGY, on, 1);
}

// ------------------------------------------------------------------ the step

void Roll2OnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] Roll2OnboardingStep.OnStart()");
}

void Roll2OnboardingStep::OnEnd() {
    RemoveThrowListeners();
}

// The slot is written on success alone. Filled slots tell the checks below which overlays have
// been made, so a failed attempt leaves the slot as it was and a later hook can try again.
bool Roll2OnboardingStep::Make(const engine::ObjectTemplate& overlayTemplate, engine::Ref<OnboardingScreen>& slot) {
    auto* made = OnboardingOverlays::Make(overlayTemplate, shared_from_this());
    if (!made) return false;
    slot = made;
    return true;
}

bool Roll2OnboardingStep::CheckUpdateStep(EventType eventType) {
    switch (eventType) {
        case EventType::AttackManagerSetState:
            return CheckAttackState();
        case EventType::GameplayManagerOnStartRolling:
            // The throw has begun, so the button gets an empty target list in place of the board's
            // objects. False lets the roll go on without a pause.
            if (GameplayManager::Instance())
                if (auto* button = OnboardingOverlays::GameplayRollButton()) button->RestrictInputDirection({});
            return false;
        case EventType::GameplayManagerSetState:
            return CheckWorldState();
        default:
            return false;
    }
}

bool Roll2OnboardingStep::CheckAttackState() {
    // The attack never waits on this step: its overlays only hold the player's input back.
    auto* attack = ATMAttackMinigameManager::Instance();
    if (!attack) return false;
    if (attack->state() == AttackState::RollReady) {
        // At most one overlay is made per RollReady, in a fixed order. The first makes screen3, a
        // later one in phase 1 makes screen4, and one in phase 2 makes screen5, provided screen4
        // was made. If phase 1 has a single RollReady, it goes to screen3, and neither of the
        // others follows in phase 2.
        if (!screen3) {
            RestrictAttackController(true);
            Make(screen3Template, screen3);
        } else if (!screen4 && ATMAttackMinigameManager::IsPhase1()) {
            RestrictAttackController(true);
            Make(screen4Template, screen4);
        } else if (screen4 && !screen5 && ATMAttackMinigameManager::IsPhase2()) {
            RestrictAttackController(true);
            Make(screen5Template, screen5);
        }
    } else if (attack->state() == AttackState::Rolling) {
        // Every roll lifts the restriction, whichever overlay set it.
        RestrictAttackController(false);
    }
    return false;
}

bool Roll2OnboardingStep::CheckWorldState() {
    auto* gameplay = GameplayManager::Instance();
    if (!gameplay) return false;
    switch (gameplay->state()) {
        case GameplayState::RollReady: {
            // Set even when no overlay is made, because the energy overlay after the world is
            // created depends on it.
            stepStarted = true;
            OnboardingOverlays::RestrictRollButtonToBoard();
            // The aim is restricted at each RollReady, but the overlay is made once; if it already
            // exists or cannot be made, the game goes on without waiting.
            if (screen1 || !Make(screen1Template, screen1)) return false;
            if (auto* guided = dynamic_cast<RollButtonOnboardingScreen*>(screen1.Get())) guided->AddListeners();
            return true;
        }
        case GameplayState::OnboardingBeforeTriggerAttackMinigame: {
            // Worked out afresh for each throw, so an earlier award does not carry over. One
            // matching entry is enough: a list of two rewards whose second is "ATM_ATTACK" gives
            // true.
            attackItemAwarded = false;
            auto* player = PlayerManager::Instance();
            if (player && player->diceGameEndData && player->diceGameEndData->awardedBreakableRewards)
                for (const auto& reward : *player->diceGameEndData->awardedBreakableRewards)
                    if (reward.type && !reward.type->empty() && *reward.type == "ATM_ATTACK") attackItemAwarded = true;
            // The checks run from left to right, so the overlay is made only after the roll
            // overlay has been made and this throw has won the item.
            return screen1 && attackItemAwarded && Make(screen2Template, screen2);
        }
        case GameplayState::OnboardingAfterCreateWorld:
            return stepStarted && !screen6 && Make(screen6Template, screen6);
        default:
            return false;
    }
}

void Roll2OnboardingStep::OnScreenTap(OnboardingScreen& screen) {
    DebugLogs::Log("[Onboarding] Roll2OnboardingStep.OnScreenTap()");
    auto* onboarding = OnboardingManager::Instance();
    // Releases the paused caller while the step stays current; the last overlay ends the step
    // instead.
    const auto done = [onboarding] {
        if (onboarding) onboarding->OnStepDone();
    };
    OnboardingScreen* tapped = &screen;
    if (tapped == screen1.Get()) {
        OnboardingOverlays::Hide(screen1);
        done();
    } else if (tapped == screen2.Get()) {
        RemoveThrowListeners();
        OnboardingOverlays::Hide(screen2);
        // The Varnel overlay continues the same pause, so the caller is not released until that
        // one is tapped. If it cannot be made, the code falls through and releases the caller now.
        if (attackItemAwarded && Make(screen2_2Template, screen2_2)) {
            varnelShown = true;
            return;
        }
        done();
    } else if (tapped == screen2_2.Get() || tapped == screen3.Get() || tapped == screen4.Get() ||
               tapped == screen5.Get()) {
        tapped->gameObject()->SetActive(false);
        done();
    } else if (tapped == screen6.Get()) {
        OnboardingOverlays::Hide(screen6);
        if (onboarding) {
            if (auto* player = PlayerManager::Instance())
                player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string("ATM Energy Meter Intro")}});
            // This is the last overlay, so the step as a whole is reported finished and the next
            // one can be fetched.
            onboarding->OnStepEnd(this);
        }
    }
}

// Does nothing when the first overlay is gone or is not a roll button overlay, matching the cast
// made before AddListeners.
void Roll2OnboardingStep::RemoveThrowListeners() {
    if (auto* guided = dynamic_cast<RollButtonOnboardingScreen*>(screen1.Get())) guided->RemoveListeners();
}
