/*
 * Steps the player through the crown tutorial: each step reacts to roll loop events by making its
 * next overlay, and to taps by hiding that overlay and reporting progress to the manager. The
 * overlay slots double as the progress record, since a filled slot stops its overlay from being
 * made again and lets the following stage begin. In the destroy step the later overlays are
 * chained from tap to tap instead of waiting for events.
 */
#include "game/onboarding/tournament_onboarding_steps.h"

#include "game/competitions/tournament_popup.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using Type = GlobalEnums::OnboardingEventType;
using UIPopupId = GlobalEnums::UIPopupId;

namespace {

constexpr const char* kTapEvent = "Super Crown Onboarding Tip Tap";

// The roll loop's state when it offers the step event; none without the roll loop or for another event.
std::optional<GameplayState> SessionState(Type eventType) {
    auto* session = GameplayManager::Instance();
    if (eventType != Type::GameplayManagerSetState || !session) return std::nullopt;
    return session->state();
}

void StepDone() {
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepDone();
}

void StepEnd(const OnboardingStep* step) {
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(step);
}

// Makes the overlay into `slot` unless it is there; true when it was made now.
bool Make(engine::Ref<OnboardingScreen>& slot, const engine::ObjectTemplate& screenTemplate, OnboardingStep& owner) {
    // False covers both a filled slot and a failed creation; after a failure the slot stays empty,
    // so a later call tries again.
    if (slot) return false;
    slot = MakeOnboardingOverlay(screenTemplate, owner);
    return static_cast<bool>(slot);
}

}  // namespace

// ------------------------------------------------------------------ CROWN_STEP

bool TournamentRollDoubleOnboardingStep::CheckUpdateStep(Type eventType) {
    auto* session = GameplayManager::Instance();
    if (eventType == Type::GameplayRollWinScreenAfterShowRewards && session &&
        session->state() == GameplayState::RollCollectAnim) {
        if (!canShowCrownWidget) {
            // Set before ShowWidgets, so a counter that asks CrownsCounterAllowed during that call
            // already gets the new answer. The flag also keeps later rolls from calling
            // ShowWidgets again.
            canShowCrownWidget = true;
            // The gameplay screen's crowns counter has waited for this.
            auto* ui = UIManager::Instance();
            if (auto* gameplay = ui ? dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay)) : nullptr)
                gameplay->ShowWidgets();
        }
        return Make(screen1, screen1Template, *this);
    }
    // SessionState is empty for other events, and an empty optional equals no state, so this fails
    // without a check of its own.
    if (SessionState(eventType) == GameplayState::OnboardingAfterRollCollectAnim && screen1)
        return Make(screen2, screen2Template, *this);
    return false;
}

void TournamentRollDoubleOnboardingStep::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay == screen1.Get()) {
        HideOnboardingOverlay(&overlay);
        StepDone();
        TrackOnboardingTap(kTapEvent, "First Crown Doubles");
    } else if (&overlay == screen2.Get()) {
        HideOnboardingOverlay(&overlay);
        StepEnd(this);
        TrackOnboardingTap(kTapEvent, "Win More Crowns");
    }
}

bool TournamentRollDoubleOnboardingStep::CrownsCounterAllowed() {
    auto* onboarding = OnboardingManager::Instance();
    auto* step = onboarding ? dynamic_cast<TournamentRollDoubleOnboardingStep*>(onboarding->currentStep()) : nullptr;
    return step && step->canShowCrownWidget;
}

// ------------------------------------------------------------------ TOURNAMENT_CROWN_HIT_STEP and _SPAWN_STEP

bool TournamentCrownHitOnboardingStep::CheckUpdateStep(Type eventType) {
    const auto state = SessionState(eventType);
    if (state == GameplayState::RollReady) {
        // Armed at each RollReady, even if the overlay exists already; the end state counts only
        // after that.
        firstTimeInRollEnd = true;
        return Make(screen1, screen1Template, *this);
    }
    if (state == endState_ && screen1 && firstTimeInRollEnd) {
        // Cleared before StepEnd, so a repeated end state cannot end the step twice for one roll.
        // True is returned here though no overlay was made.
        firstTimeInRollEnd = false;
        StepEnd(this);
        return true;
    }
    return false;
}

void TournamentCrownHitOnboardingStep::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay != screen1.Get()) return;
    HideOnboardingOverlay(&overlay);
    StepDone();
    if (tapSource_) TrackOnboardingTap(kTapEvent, tapSource_);
}

// ------------------------------------------------------------------ TOURNAMENT_CROWN_DESTROY_STEP

bool TournamentCrownDestroyOnboardingStep::CheckUpdateStep(Type eventType) {
    const auto state = SessionState(eventType);
    if (state == GameplayState::RollReady) return Make(screen1, screen1Template, *this);
    if (state != GameplayState::OnboardingAfterRollCollectAnim || !screen1 || screen2) return false;
    auto* player = PlayerManager::Instance();
    // A roll that leaves the super crown standing keeps screen2 empty, so the check runs again
    // after the next roll.
    if (!player || !player->diceGameEndData || !player->diceGameEndData->hasDestroyedSuperCrown) return false;
    // The result is kept so that the leaderboard request below goes out even when the overlay
    // could not be made.
    const bool made = Make(screen2, screen2Template, *this);
    // The leaderboard page does not fetch its rows during this step: the step asks for them.
    player->GetCrownTournamentCurrentLeaderboard();
    return made;
}

void TournamentCrownDestroyOnboardingStep::OnScreenTap(OnboardingScreen& overlay) {
    if (&overlay == screen1.Get()) {
        HideOnboardingOverlay(&overlay);
        StepDone();
    } else if (&overlay == screen2.Get()) {
        HideOnboardingOverlay(&overlay);
        auto* player = PlayerManager::Instance();
        // With no tournament status or no enrolment the step ends here: no popup, no further
        // overlays and no tap event.
        if (!player || !player->crownTournamentStatusData || !player->crownTournamentStatusData->enrolled) {
            StepEnd(this);
            return;
        }
        TournamentPopup::ShowOnPage(UIPopupId::TournamentLeaderboardPopup, GlobalEnums::TournamentType::CROWN, true);
        // While the chain goes on, StepDone is not called; it is only the answer when the next
        // overlay was not made.
        if (!Make(screen3, screen3Template, *this)) StepDone();
        TrackOnboardingTap(kTapEvent, "Tournament Unlocked");
    } else if (&overlay == screen3.Get()) {
        HideOnboardingOverlay(&overlay);
        if (!Make(screen4, screen4Template, *this)) StepDone();
        TrackOnboardingTap(kTapEvent, "Open the Safe");
    } else if (&overlay == screen4.Get()) {
        HideOnboardingOverlay(&overlay);
        // The popup opened by the tap on the second overlay is closed before the step ends.
        if (auto* ui = UIManager::Instance()) ui->HidePopup(UIPopupId::TournamentLeaderboardPopup, false);
        StepEnd(this);
        TrackOnboardingTap(kTapEvent, "Keep Rolling");
    }
}
