#pragma once
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/competitions/tournament_entries.h"
#include "game/competitions/tournament_standings_page.h"
#include "game/competitions/winner_entry.h"
#include "game/core/global_enums.h"

// The final standings of the period that just ended, with the player's row pinned while out of
// view, the tier's jackpot and the tier's latest jackpot winner; Continue lets the period-end flow
// go on to the prizes.
template <class Row, class Data>
class TournamentResultsPage : public TournamentStandingsPage<Row, Data> {
public:
    engine::Ref<WinnerEntry> winnerEntry;

    virtual void UpdateUI() = 0;
    virtual void OnContinueBtn() = 0;
    void OnGetTournamentWinnersComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual engine::Event<>* WinnersCompletion() const = 0;
    virtual WinnerEntry::WinnerType WinnersType() const = 0;
    // The pin check two frames after a drawing, once the rows have their places.
    void DoOnScrollUpdatedCO();

private:
    engine::Coroutine DelayedPinCheck();
    bool subscribed_ = false;
};

class CrownTournamentResultsPopup
    : public TournamentResultsPage<CrownTournamentEntry, CrownTournamentLeaderboardEntryData> {
public:
    void UpdateUI() override;
    void OnContinueBtn() override;

protected:
    engine::Event<>* WinnersCompletion() const override;
    WinnerEntry::WinnerType WinnersType() const override { return WinnerEntry::WinnerType::CrownTournament; }
};

class RoyaleTournamentResultsPopup
    : public TournamentResultsPage<RoyaleTournamentEntry, CrownRoyaleLeaderboardEntryData> {
public:
    void UpdateUI() override;
    void OnContinueBtn() override;

protected:
    engine::Event<>* WinnersCompletion() const override;
    WinnerEntry::WinnerType WinnersType() const override { return WinnerEntry::WinnerType::CrownRoyale; }
};
