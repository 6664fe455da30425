/*
 * Shows a homepage reminder when the main menu's popup event arrives and the first world still has
 * breakables. CheckUpdateStep makes the overlay itself, whose OnEnable raises the widgets; an
 * allowed tap lowers them, and OnScreenTap hides the overlay and ends the hint.
 */
#include "game/onboarding/breakables_hint.h"

#include "game/homepage/homepage_screen.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"

bool BreakablesHint::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    if (eventType != GlobalEnums::OnboardingEventType::MainMenuPopups) return false;
    // An overlay that is already set blocks a second one when the event repeats.
    if (screen || !CanMakeOnboardingOverlay(screenTemplate)) return false;
    if (!dynamic_cast<HomepageScreen*>(UIManager::Instance()->GetScreen(GlobalEnums::UIScreenId::MainMenu)))
        return false;
    auto* player = PlayerManager::Instance();
    // A count of 0 gives no hint, while 1 is enough, provided the player has entered the board
    // game.
    if (!player || !player->enteredBoardGame || player->GetWorldBreakablesCount(PlayerManager::firstWorldId) <= 0)
        return false;
    screen = MakeOnboardingOverlay(screenTemplate, *this);
    return static_cast<bool>(screen);
}

void BreakablesHint::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay != screen.Get()) return;
    HideOnboardingOverlay(&overlay);
    TrackOnboardingTap("Tool Tip Tap", "Smash More Breakables");
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
}

void BreakablesHintScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    Lift(true);
}

void BreakablesHintScreen::OnTap() {
    OnboardingScreen::OnTap();
    if (!parentOnboardingStep.expired() && allowTap) Lift(false);
}

// Sets an absolute state, so repeating a call is harmless. The breakables status exists only on
// the homepage, but the rolls counter is reached through the hud of whichever screen is current.
void BreakablesHintScreen::Lift(bool on) {
    auto* ui = UIManager::Instance();
    auto* current = ui ? ui->GetCurrentScreen() : nullptr;
    if (!current) return;
    if (auto* homepage = dynamic_cast<HomepageScreen*>(current))
        if (auto* status = homepage->worldBreakablesStatusWidget.Get()) status->ActivateCanvasOverrideSorting(on);
    if (auto* hud = current->hud.Get())
        if (auto* bar = hud->currenciesHud.Get())
            bar->ActivateObjCanvasOverrideSorting(GlobalEnums::CurrencyType::ROLLS, on, 1);
}
