/*
 * Shows the running standings of a tier. OnEnable clears the page and calls the tier's Fetch,
 * which subscribes to the player manager's completion event and sends the request, or draws the
 * stored list at once. Either way OnLeaderboardSuccess leads to the tier's UpdateUI, which draws
 * the rows and pins the player's own entry. OnDisable undoes the subscription, guided by the flag
 * that Fetch returned.
 */
#include "game/competitions/tournament_leaderboard_popups.h"

#include "game/competitions/competition_texts.h"
#include "game/competitions/tournament_tier.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

// ------------------------------------------------------------------ both tiers

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnEnable() {
    // Hidden before Fetch, which on the crown page may show the stored list within the call and
    // bring the button back; hiding it afterwards would undo that.
    if (auto* button = winnersButton.Get()) button->gameObject()->SetActive(false);
    // The base class depends on the template parameters, so its members are found only through
    // this->.
    this->SetPinnedShown(false);
    this->DestroyRows();
    this->MeasureOnShow();
    auto* player = PlayerManager::Instance();
    // Without a player manager the page stays empty and nothing is subscribed. The Fetch overrides
    // rely on this check and use the manager without testing it again.
    if (!player) return;
    subscribed_ = Fetch();
    player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string(Source())}});
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnDisable() {
    // The crown page may have drawn the stored list without subscribing, and then there is nothing
    // to remove.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* completion = Completion()) completion->Remove(this, &TournamentLeaderboardPage::OnLeaderboardSuccess);
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::Update() {
    if (auto* timer = remainingTimeText.Get()) timer->OnLocalize();
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnLeaderboardSuccess() {
    // Only the page on show draws: a hidden page's tier is not under the title the player sees.
    if (!this->gameObject()->activeInHierarchy()) return;
    // Shown before UpdateUI, so a player without a rank gets the winners button too, although no
    // rows are drawn.
    if (auto* button = winnersButton.Get()) button->gameObject()->SetActive(true);
    UpdateUI();
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnUpdateTimerText(std::string& translation) {
    TournamentTier::FillTimer(translation, Tier());
}
template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnUpdateGoal1Text(std::string& translation) {
    TournamentTier::FillGoal1(translation);
}
template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnUpdateGoal2Text(std::string& translation) {
    TournamentTier::FillGoal2(translation);
}
template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnOpenTooltipButton() {
    if (auto* bubble = tooltip.Get()) bubble->ShowTooltip(true);
}
template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::OnCloseTooltipButton() {
    if (auto* bubble = tooltip.Get()) bubble->ShowTooltip(false);
}

template <class Row, class Data>
Row* TournamentLeaderboardPage<Row, Data>::EntryAt(int index) const {
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= this->entries.size()) return nullptr;
    return this->entries[static_cast<size_t>(index)].Get();
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::ActivateEntryObjCanvasOverrideSorting(bool activate, int entryIndex,
                                                                                 int sortOrder) {
    if (auto* row = EntryAt(entryIndex)) row->ActivateObjCanvasOverrideSorting(activate, sortOrder);
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::ActivateEntryPrizeCanvasOverrideSorting(bool activate, int entryIndex,
                                                                                   int sortOrder) {
    if (auto* row = EntryAt(entryIndex)) row->ActivatePrizeCanvasOverrideSorting(activate, sortOrder);
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::ActivateJackpotCanvasOverrideSorting(bool activate, int sortOrder) {
    // Title and value share one order, so neither covers the other by its sorting order; dropping
    // the raise sets both to 0.
    const int order = activate ? sortOrder : 0;
    for (auto* canvas : {jackpotTitleCanvasOverrideSorting.Get(), jackpotValueCanvasOverrideSorting.Get()})
        if (canvas) {
            canvas->overrideSorting = activate;
            canvas->sortingOrder = order;
        }
}

template <class Row, class Data>
void TournamentLeaderboardPage<Row, Data>::DisableHighlights() {
    UIPopup::DisableHighlights();
    for (int i = 0; i < static_cast<int>(this->entries.size()); ++i) {
        // The order is ignored when a raise is dropped, so the 1 is only a filler here and in the
        // calls below.
        ActivateEntryObjCanvasOverrideSorting(false, i, 1);
        ActivateEntryPrizeCanvasOverrideSorting(false, i, 1);
    }
    ActivateJackpotCanvasOverrideSorting(false, 1);
}

// The member definitions live in this source file, so other files can link only against the pairs
// instantiated here. A page with another row or data type needs its own line, after the
// definitions above.
template class TournamentLeaderboardPage<CrownTournamentEntry, CrownTournamentLeaderboardEntryData>;
template class TournamentLeaderboardPage<RoyaleTournamentEntry, CrownRoyaleLeaderboardEntryData>;

// ------------------------------------------------------------------ crown

engine::Event<>* CrownTournamentLeaderboardPopup::Completion() const {
    auto* player = PlayerManager::Instance();
    return player ? &player->OnGetCurrentCrownTournamentLeaderboardComplete : nullptr;
}

bool CrownTournamentLeaderboardPopup::Fetch() {
    auto* onboarding = OnboardingManager::Instance();
    // During the tutorial's crown steps the step fetched the list itself before it opened the page.
    if (!onboarding || !onboarding->CanResetTournament()) {
        // A missing onboarding manager leads here as well. The false result tells OnDisable that
        // no handler was added.
        OnLeaderboardSuccess();
        return false;
    }
    auto* player = PlayerManager::Instance();
    // Subscribed before the request is sent, so an answer that comes within the call is not
    // missed. The event pointer is null only without a player manager, which OnEnable has ruled
    // out.
    Subscribe(*Completion());
    player->GetCrownTournamentCurrentLeaderboard();
    return true;
}

void CrownTournamentLeaderboardPopup::UpdateUI() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The rank comes from the manager separately from the list, and zero or less means the player
    // has no place.
    const int rank = player->currentCrownTournamentLeaderboardCurrentUserRank;
    if (rank <= 0) {
        // Not ranked in this answer: nothing of an earlier one stays under it.
        HideRows();
        return;
    }
    // Missing settings leave the jackpot text as it was but do not stop the rows from being drawn.
    if (const auto* settings = TournamentTier::Settings(TournamentType::CROWN))
        if (auto* jackpot = jackpotCashAmountText.Get())
            jackpot->SetText(CompetitionTexts::CashText(settings->cashJackpotAmount));
    if (!player->currentCrownTournamentLeaderboard) return HideRows();
    const auto& list = *player->currentCrownTournamentLeaderboard;
    // The previous answer's rows are put away before the new ones are drawn, so a shorter list
    // leaves none of them behind.
    HideRows();
    const size_t drawn = DrawRows(list, rank);
    // The pin depends on a row having been drawn for the rank. The pinned copy reads the same
    // list, counted from zero: rank 5 takes element 4.
    if (auto* own = RowOfRank(rank, drawn)) {
        SetPinnedShown(true);
        if (auto* pinned = playerOverlayEntry.Get()) pinned->Init(list[static_cast<size_t>(rank) - 1], rank);
        playerEntryTrans = engine::RectTransform::Of(own->transform());
    }
    // Called by hand because a new list arrives without a scroll event. It comes last so that it
    // runs with this draw's pin and playerEntryTrans in place.
    OnScrollUpdated({0, 0});
}

// ------------------------------------------------------------------ Royale

engine::Event<>* RoyaleTournamentLeaderboardPopup::Completion() const {
    auto* player = PlayerManager::Instance();
    return player ? &player->OnGetCurrentCrownRoyaleLeaderboardComplete : nullptr;
}

bool RoyaleTournamentLeaderboardPopup::Fetch() {
    auto* player = PlayerManager::Instance();
    // The same order as on the crown page, subscription first and request second, but with no
    // branch for a stored list.
    Subscribe(*Completion());
    player->GetCrownRoyaleCurrentLeaderboard();
    return true;
}

// Uses the same condition as the pin in UpdateUI: the player's record must exist and hold a rank
// above zero.
bool RoyaleTournamentLeaderboardPopup::PinAllowed() const {
    auto* player = PlayerManager::Instance();
    return player && player->currentCrownRoyaleLeaderboardCurrentUser &&
           player->currentCrownRoyaleLeaderboardCurrentUser->rank > 0;
}

void RoyaleTournamentLeaderboardPopup::UpdateUI() {
    // Set before the early returns, so the lock is up to date even when no standings have arrived.
    if (auto* lock = lockWidget.Get()) lock->SetActive(!TournamentTier::RoyaleEligible());
    auto* player = PlayerManager::Instance();
    if (!player || !player->currentCrownRoyaleLeaderboardCurrentUser) return HideRows();
    const auto& me = *player->currentCrownRoyaleLeaderboardCurrentUser;
    const int rank = me.rank;
    if (const auto* settings = TournamentTier::Settings(TournamentType::ROYALE))
        if (auto* jackpot = jackpotCashAmountText.Get())
            jackpot->SetText(CompetitionTexts::CashText(settings->cashJackpotAmount));
    if (!player->currentCrownRoyaleLeaderboard) return HideRows();
    HideRows();
    const size_t drawn = DrawRows(*player->currentCrownRoyaleLeaderboard, rank);
    // Unlike the crown page, the pin needs only a rank, because its content comes from the
    // player's own record and not from the list. When no row was drawn for that rank, the entry is
    // still pinned and only playerEntryTrans is left unassigned here.
    if (rank > 0) {
        SetPinnedShown(true);
        if (auto* pinned = playerOverlayEntry.Get()) pinned->Init(me, rank);
        if (auto* own = RowOfRank(rank, drawn)) playerEntryTrans = engine::RectTransform::Of(own->transform());
    }
    OnScrollUpdated({0, 0});
}
