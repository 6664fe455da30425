/*
 * Highlights the board's destroyable breakables once, when the game is ready for a roll.
 * CheckUpdateStep only decides whether the hint can run; OnStart makes the overlay and saves the
 * shown flag, and the tap ends the hint. The overlay's Highlight drives the tutorial camera and
 * the rendering of the objects together.
 */
#include "game/onboarding/breakables_onboard_hint.h"

#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

bool BreakablesOnboardHint::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    if (eventType != GlobalEnums::OnboardingEventType::GameplayManagerSetState) return false;
    auto* session = GameplayManager::Instance();
    if (!session || session->state() != GameplayState::RollReady) return false;
    auto* player = PlayerManager::Instance();
    if (!player || player->playerLocalData.didShowBreakablesHint) return false;
    // Without an overlay to show the hint would be current with nothing to end it.
    return CanMakeOnboardingOverlay(screenTemplate);
}

void BreakablesOnboardHint::OnStart() {
    screen = MakeOnboardingOverlay(screenTemplate, *this);
    if (!screen) {
        // Creation can fail even after the earlier check. The hint then ends itself, and since the
        // flag is not yet saved it can be offered again.
        if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
        return;
    }
    // Saved at once: the hint never comes again, even when the app stops before the tap.
    if (auto* player = PlayerManager::Instance()) {
        player->playerLocalData.didShowBreakablesHint = true;
        player->SavePlayerLocalData();
    }
}

void BreakablesOnboardHint::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay != screen.Get()) return;
    HideOnboardingOverlay(&overlay);
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
}

void BreakablesOnboardHintScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    Highlight(true);
}

void BreakablesOnboardHintScreen::OnTap() {
    OnboardingScreen::OnTap();
    // A tap that is not allowed yet keeps the highlight, matching the overlay that still waits.
    if (!parentOnboardingStep.expired() && allowTap) Highlight(false);
}

void BreakablesOnboardHintScreen::Highlight(bool on) {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) return;
    // Switched before the board is looked up, so the camera is turned off again even when the
    // board has gone.
    onboarding->EnableOnboardingCamera(on);
    auto* session = GameplayManager::Instance();
    auto* board = session ? session->board.Get() : nullptr;
    if (!board) return;
    // The type alone is not enough: an object without the destroyable behaviour keeps its normal
    // rendering.
    for (auto* object : board->GetActiveBoardObjects("BREAKABLE"))
        if (object && object->behaviourDestroyable) onboarding->EnableOnboardingRendering(object->gameObject(), on);
}
