/*
 * Opens the tournament entry popup under an overlay when a TournamentResetComplete event finds an
 * eligible player who has not been shown it. The manager asks CheckUpdateStep first and calls
 * OnStart on a yes; OnStart listens for popup closes, opens the popup, then makes the overlay. A
 * tap merely hides the overlay, while closing the popup reports the hint's end to
 * OnboardingManager. The overlay lifts the popup's Royale page when enabled and lowers it on an
 * allowed tap.
 */
#include "game/onboarding/crown_royale_unlocked_hint.h"

#include "game/competitions/tournament_entry_popups.h"
#include "game/competitions/tournament_popup.h"
#include "game/ui/ui_popup.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using UIPopupId = GlobalEnums::UIPopupId;

CrownRoyaleUnlockedHit::~CrownRoyaleUnlockedHit() { Unsubscribe(); }

bool CrownRoyaleUnlockedHit::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    if (eventType != GlobalEnums::OnboardingEventType::TournamentResetComplete || ending_) return false;
    auto* player = PlayerManager::Instance();
    if (!player || !player->crownRoyaleStatusData || !player->crownRoyaleStatusData->eligible) return false;
    if (player->playerLocalData.didShowCrownRoyaleUnlockedHint) return false;
    // The roll loop waits for this hint's end: without an overlay to show it is declined at once.
    return CanMakeOnboardingOverlay(screenTemplate);
}

void CrownRoyaleUnlockedHit::OnStart() {
    auto* ui = UIManager::Instance();
    if (!CanMakeOnboardingOverlay(screenTemplate)) {
        // OnHintEnd offers the same event to the hints again before it returns; this flag makes
        // CheckUpdateStep decline, so the hint is not restarted inside its own end.
        ending_ = true;
        if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
        ending_ = false;
        return;
    }
    Unsubscribe();
    // The handler holds the hint weakly: the subscription neither keeps it alive nor calls into it
    // once it is gone.
    std::weak_ptr<OnboardingStep> self = weak_from_this();
    closeToken_ = ui->OnClosePopup.Add([self](UIPopupId id, bool forced) {
        if (auto hint = std::static_pointer_cast<CrownRoyaleUnlockedHit>(self.lock())) hint->OnClosePopup(id, forced);
    });
    // Opened before the overlay is made, as the overlay's OnEnable looks for its page in this
    // popup.
    TournamentPopup::ShowOnPage(UIPopupId::TournamentEntryPopup, GlobalEnums::TournamentType::ROYALE, true);
    screen = MakeOnboardingOverlay(screenTemplate, *this);
    // With no overlay the flag stays unset, so the hint can be offered again later; closing the
    // popup still ends this run.
    if (!screen) return;
    if (auto* player = PlayerManager::Instance()) {
        player->playerLocalData.didShowCrownRoyaleUnlockedHint = true;
        player->SavePlayerLocalData();
    }
}

void CrownRoyaleUnlockedHit::OnScreenTap(OnboardingScreen& overlay) {
    // The entry popup stays up: its close ends the hint.
    if (&overlay == screen.Get()) HideOnboardingOverlay(&overlay);
}

void CrownRoyaleUnlockedHit::OnClosePopup(UIPopupId popupId, bool) {
    if (popupId != UIPopupId::TournamentEntryPopup) return;
    // Kept alive through the re-offer, which may drop the manager's hold on it.
    auto keep = shared_from_this();
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
    Unsubscribe();
}

void CrownRoyaleUnlockedHit::Unsubscribe() {
    // Token 0 means not subscribed, so a repeated call, as from the destructor, does nothing.
    if (!closeToken_) return;
    if (auto* ui = UIManager::Instance()) ui->OnClosePopup.Remove(closeToken_);
    closeToken_ = 0;
}

RoyaleTournamentEntryPopup* CrownRoyaleUnlockedHitScreen::royaleTournamentEntryPopup() {
    if (_royaleTournamentEntryPopup) return _royaleTournamentEntryPopup.Get();
    auto* ui = UIManager::Instance();
    auto* container = ui ? dynamic_cast<TournamentPopup*>(ui->GetPopup(UIPopupId::TournamentEntryPopup)) : nullptr;
    auto* page = container ? container->royaleTournament.Get() : nullptr;
    // A failed lookup leaves the reference empty, and the next call searches again.
    _royaleTournamentEntryPopup = dynamic_cast<RoyaleTournamentEntryPopup*>(page);
    return _royaleTournamentEntryPopup.Get();
}

void CrownRoyaleUnlockedHitScreen::HighlightObjects(bool on) {
    if (auto* page = royaleTournamentEntryPopup()) page->ActivateOnboardingHitCanvasOverrideSorting(on, kSortOrder);
}

void CrownRoyaleUnlockedHitScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    HighlightObjects(true);
}

void CrownRoyaleUnlockedHitScreen::OnTap() {
    OnboardingScreen::OnTap();
    if (!parentOnboardingStep.expired() && allowTap) HighlightObjects(false);
}
