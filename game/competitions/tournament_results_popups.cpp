/*
 * Fills the results pages of both tiers from the previous-period data held by the player manager.
 * On enable a page subscribes to its tier's winners event, measures the list and draws; a
 * coroutine then decides whether the pinned row shows. The winner row is filled separately, when
 * the winners event fires. The shared template does the subscribing and the pin check, while each
 * tier supplies its event, its drawing and its Continue handling.
 */
#include "game/competitions/tournament_results_popups.h"

#include "game/competitions/competition_texts.h"
#include "game/competitions/tournament_tier.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using TournamentType = GlobalEnums::TournamentType;

// ------------------------------------------------------------------ both tiers

template <class Row, class Data>
void TournamentResultsPage<Row, Data>::OnEnable() {
    if (auto* completion = WinnersCompletion()) {
        // The event belongs to the player manager, which may be missing; subscribed_ records that
        // the handler was really added, so OnDisable removes only what was added.
        completion->Add(this, &TournamentResultsPage::OnGetTournamentWinnersComplete);
        subscribed_ = true;
    }
    // Measures before drawing, since the later pin check relies on the pinned row's transform and
    // the list height stored here.
    this->MeasureOnShow();
    UpdateUI();
}

template <class Row, class Data>
void TournamentResultsPage<Row, Data>::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* completion = WinnersCompletion())
        completion->Remove(this, &TournamentResultsPage::OnGetTournamentWinnersComplete);
}

template <class Row, class Data>
void TournamentResultsPage<Row, Data>::DoOnScrollUpdatedCO() {
    this->StartCoroutine(DelayedPinCheck());
}

template <class Row, class Data>
engine::Coroutine TournamentResultsPage<Row, Data>::DelayedPinCheck() {
    // Waits out two frames so that the new rows have been laid out before their positions are
    // compared with the visible area.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // A vertical position of 0 is below kListStepFrom, so this call only shows or hides the pinned
    // row and leaves the list's height alone.
    this->OnScrollUpdated({0, 0});
}

template <class Row, class Data>
void TournamentResultsPage<Row, Data>::OnGetTournamentWinnersComplete() {
    auto* row = winnerEntry.Get();
    auto* player = PlayerManager::Instance();
    if (!row || !player) return;
    const auto& winners = WinnersType() == WinnerEntry::WinnerType::CrownRoyale ? player->crownRoyaleWinners
                                                                                 : player->crownTournamentWinners;
    // Without winners the row keeps what it showed before; front() must not be reached on an empty
    // list.
    if (!winners || winners->empty()) return;
    row->SetData(WinnerEntry::WinnerEntryData(winners->front().ToWinnerData(), WinnersType()));
}

// The member definitions live in this source file, so each Row and Data pair in use needs its own
// instantiation here; a new tier without one would fail to link.
template class TournamentResultsPage<CrownTournamentEntry, CrownTournamentLeaderboardEntryData>;
template class TournamentResultsPage<RoyaleTournamentEntry, CrownRoyaleLeaderboardEntryData>;

// ------------------------------------------------------------------ crown

engine::Event<>* CrownTournamentResultsPopup::WinnersCompletion() const {
    // Null without a player manager, which makes OnEnable and OnDisable skip the event.
    auto* player = PlayerManager::Instance();
    return player ? &player->OnGetCrownTournamentWinnersComplete : nullptr;
}

void CrownTournamentResultsPopup::UpdateUI() {
    // Rows are reused from an earlier period's showing: none of them stands until drawn again.
    HideRows();
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const int rank = player->previousCrownTournamentLeaderboardCurrentUserRank;
    // An unranked player gets no rows at all; the jackpot text is not touched either.
    if (rank <= 0) return;
    if (const auto* settings = TournamentTier::Settings(TournamentType::CROWN))
        if (auto* jackpot = jackpotCashAmountText.Get())
            jackpot->SetText(CompetitionTexts::CashText(settings->cashJackpotAmount));
    // Checked after the jackpot, so the amount shows even when the standings are absent.
    if (!player->previousCrownTournamentLeaderboard) return;
    const auto& list = *player->previousCrownTournamentLeaderboard;
    const size_t drawn = DrawRows(list, rank);
    // Rows are found by position, so the list must be in rank order from 1: rank 3 is entries[2]
    // and list[2]. With only 2 rows drawn there is no own row, playerEntryTrans stays null from
    // HideRows, and the pin check leaves the pinned row hidden.
    if (auto* own = RowOfRank(rank, drawn)) {
        // Only fills the pinned row; it stays hidden until the pin check finds the player's own
        // row out of view.
        if (auto* pinned = playerOverlayEntry.Get()) pinned->Init(list[static_cast<size_t>(rank) - 1], rank);
        playerEntryTrans = engine::RectTransform::Of(own->transform());
    }
    DoOnScrollUpdatedCO();
}

void CrownTournamentResultsPopup::OnContinueBtn() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent(
            "Clicked Continue",
            PropertyTable{{"Rank", int64_t{player->previousCrownTournamentLeaderboardCurrentUserRank}},
                          {"Source", std::string("Crown Tournament Results")}});
    OnCloseButton();
}

// ------------------------------------------------------------------ Royale

engine::Event<>* RoyaleTournamentResultsPopup::WinnersCompletion() const {
    auto* player = PlayerManager::Instance();
    return player ? &player->OnGetCrownRoyaleWinnersComplete : nullptr;
}

void RoyaleTournamentResultsPopup::UpdateUI() {
    HideRows();
    auto* player = PlayerManager::Instance();
    // The rank comes from the player's own record here, so without that record the page stays
    // without rows.
    if (!player || !player->previousCrownRoyaleLeaderboardCurrentUser) return;
    const int rank = player->previousCrownRoyaleLeaderboardCurrentUser->rank;
    if (rank <= 0) return;
    // The empty case is ruled out before list.front() is read for the jackpot.
    if (!player->previousCrownRoyaleLeaderboard || player->previousCrownRoyaleLeaderboard->empty()) return;
    const auto& list = *player->previousCrownRoyaleLeaderboard;
    // The first place's cash prize, not the settings' jackpot.
    if (auto* jackpot = jackpotCashAmountText.Get())
        jackpot->SetText(CompetitionTexts::CashText(list.front().rewardAmount));
    const size_t drawn = DrawRows(list, rank);
    // The rank is at most the number of rows drawn, which never exceeds the list's size, so the
    // index rank - 1 stays within the list.
    if (auto* own = RowOfRank(rank, drawn)) {
        if (auto* pinned = playerOverlayEntry.Get()) pinned->Init(list[static_cast<size_t>(rank) - 1], rank);
        playerEntryTrans = engine::RectTransform::Of(own->transform());
    }
    DoOnScrollUpdatedCO();
}

void RoyaleTournamentResultsPopup::OnContinueBtn() {
    auto* player = PlayerManager::Instance();
    if (player && player->previousCrownRoyaleLeaderboardCurrentUser)
        player->TrackEvent("Clicked Continue",
                           PropertyTable{{"Rank", int64_t{player->previousCrownRoyaleLeaderboardCurrentUser->rank}},
                                         {"Source", std::string("Crown Royale Results")}});
    // Only closing depends on the UI manager; unlike on the crown page, the event above is sent
    // without it too.
    if (UIManager::Instance()) OnCloseButton();
}
