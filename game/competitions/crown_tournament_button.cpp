/*
 * Keeps the button in step with the player's crown and Royale data. UpdateUI first settles which
 * tier is current, then the other steps fill that tier's visuals from it. It runs when the button
 * is enabled and on three player events, while Update refreshes the remaining time alone. Data
 * that has not arrived is no error: it gives no tier, not enrolled, a hidden rank and a time of
 * zero.
 */
#include "game/competitions/crown_tournament_button.h"

#include <algorithm>
#include <string>

#include "game/competitions/tournament_popup.h"
#include "game/core/server_time.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// Switches the part's whole game object, not just the component; a missing part is skipped.
void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

}  // namespace

CrownTournamentButton::TournamentType CrownTournamentButton::GetTournamentType() const {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData)
        return TournamentType::NONE;
    const auto& royale = *player->crownRoyaleStatusData;
    // All three conditions must hold: a player ranked 2 gets CROWN even when eligible for and
    // enrolled in the Royale.
    if (player->crownTournamentStatusData->userLeaderboardRank == 1 && royale.eligible && royale.enrolled)
        return TournamentType::ROYALE;
    return TournamentType::CROWN;
}

// NONE falls to the crown set as well, so callers get a valid reference in every case.
const CrownObjects& CrownTournamentButton::GetCurrentCrownObjects() const {
    return currentTournamentType == TournamentType::ROYALE ? royaleCrownObjects : tournamentCrownObjects;
}

// Answers for the stored tier, not a freshly computed one, so it is as current as the last
// SetCurrentTournamentType.
bool CrownTournamentButton::GetEnrolled() const {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData) return false;
    switch (currentTournamentType) {
        case TournamentType::ROYALE:
            return player->crownRoyaleStatusData->enrolled;
        case TournamentType::CROWN:
            return player->crownTournamentStatusData->enrolled;
        case TournamentType::NONE:
            break;
    }
    return false;
}

void CrownTournamentButton::UpdateUI() {
    // Must come first: the steps below read currentTournamentType and would otherwise fill the
    // visuals of the previous tier.
    SetCurrentTournamentType();
    UpdateCurrentTournamentTypeUI();
    UpdateRank();
    UpdateLocked();
    UpdateRemainingTimeText();
}

// With NONE neither comparison holds, so both contents are hidden.
void CrownTournamentButton::UpdateCurrentTournamentTypeUI() {
    if (auto* royale = royaleCrownObjects.contentBase.Get())
        royale->SetActive(currentTournamentType == TournamentType::ROYALE);
    if (auto* crown = tournamentCrownObjects.contentBase.Get())
        crown->SetActive(currentTournamentType == TournamentType::CROWN);
}

void CrownTournamentButton::UpdateRank() {
    // Stays -1 without a tier or data, which hides the text below.
    int rank = -1;
    PlayerManager* player = PlayerManager::Instance();
    if (player && player->crownTournamentStatusData && player->crownRoyaleStatusData) {
        if (currentTournamentType == TournamentType::CROWN)
            rank = player->crownTournamentStatusData->userLeaderboardRank;
        else if (currentTournamentType == TournamentType::ROYALE)
            rank = player->crownRoyaleStatusData->userLeaderboardRank;
    }
    auto* text = GetCurrentCrownObjects().rankText.Get();
    if (!text) return;
    text->SetText(std::to_string(rank));
    // A rank of 0 or less is no place: nothing is shown rather than a "0".
    SetShown(text, rank > 0);
}

void CrownTournamentButton::UpdateLocked() {
    SetShown(GetCurrentCrownObjects().lockedText.Get(), !GetEnrolled());
}

void CrownTournamentButton::UpdateRemainingTimeText() {
    int64_t seconds = 0;
    PlayerManager* player = PlayerManager::Instance();
    // Both settings must be present, though just one of them is read.
    if (player && player->crownTournamentSettingsData && player->crownRoyaleSettingsData) {
        const TournamentSettingsData* settings = nullptr;
        if (currentTournamentType == TournamentType::CROWN)
            settings = &*player->crownTournamentSettingsData;
        else if (currentTournamentType == TournamentType::ROYALE)
            settings = &*player->crownRoyaleSettingsData;
        // A period that is over reads as zero: an end of 1000 at server time 1010 gives -10,
        // raised to 0.
        if (settings) seconds = std::max<int64_t>(0, settings->endTime - ServerTime::Current());
    }
    if (auto* text = GetCurrentCrownObjects().remainingTimeText.Get())
        text->SetText(ServerTime::GetTimeAsString(seconds));
}

void CrownTournamentButton::OnButton() {
    if (!UIManager::Instance()) return;
    TournamentPopup::ShowOnPage(GetEnrolled() ? GlobalEnums::UIPopupId::TournamentLeaderboardPopup
                                              : GlobalEnums::UIPopupId::TournamentEntryPopup,
                                currentTournamentType, true);
}

void CrownTournamentButton::Start() {
    animator = GetComponent<engine::Animator>();
    // Hidden, the switch animation drops its state, so it plays from its start when shown again.
    if (auto* a = animator.Get()) a->keepAnimatorStateOnDisable = false;
}

void CrownTournamentButton::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollEndComplete.Add(this, &CrownTournamentButton::UpdateUI);
        player->OnGetCurrentCrownRoyaleLeaderboardComplete.Add(this, &CrownTournamentButton::UpdateUI);
        player->OnClaimWatchAdZindleStrikeComplete.Add(
            this, &CrownTournamentButton::OnClaimWatchAdZindleStrikeComplete);
        // Set only when the handlers were really added, so OnDisable knows whether there is
        // anything to remove.
        subscribed_ = true;
    }
    // Runs even without a player, and catches up on events missed while the button was disabled.
    UpdateUI();
}

void CrownTournamentButton::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // If the player manager is gone by now, there is nothing to unsubscribe from, and the flag is
    // already cleared.
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollEndComplete.Remove(this, &CrownTournamentButton::UpdateUI);
        player->OnGetCurrentCrownRoyaleLeaderboardComplete.Remove(this, &CrownTournamentButton::UpdateUI);
        player->OnClaimWatchAdZindleStrikeComplete.Remove(
            this, &CrownTournamentButton::OnClaimWatchAdZindleStrikeComplete);
    }
}
