#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localize.h"
#include "engine/ui/scroll_rect.h"
#include "game/competitions/tournament_entries.h"
#include "game/competitions/tournament_standings_page.h"
#include "game/competitions/winners_button.h"
#include "game/core/global_enums.h"
#include "game/ui/widgets/offset_to_target.h"

// The running period's standings of a tier the player is enrolled in, fetched each time the page is
// shown, with the jackpot, the countdown, how crowns are won and the tier's winners button once
// the list has arrived. The twins differ in the tier; the crown page also serves the tutorial.
template <class Row, class Data>
class TournamentLeaderboardPage : public TournamentStandingsPage<Row, Data> {
public:
    using TournamentType = GlobalEnums::TournamentType;

    engine::Ref<engine::Localize> remainingTimeText;  // "{CRW_TIMER}"
    engine::Ref<OffsetToTarget> tooltip;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Canvas> jackpotTitleCanvasOverrideSorting;
    engine::Ref<engine::Canvas> jackpotValueCanvasOverrideSorting;
    engine::Ref<WinnersButton> winnersButton;

    virtual TournamentType Tier() const = 0;
    virtual void UpdateUI() = 0;

    // The list arrived (or the stored one is to be shown).
    void OnLeaderboardSuccess();

    void OnUpdateTimerText(std::string& translation);
    void OnUpdateGoal1Text(std::string& translation);
    void OnUpdateGoal2Text(std::string& translation);
    void OnOpenTooltipButton();
    void OnCloseTooltipButton();

    // The tutorial's raises; an index outside the rows does nothing.
    void ActivateEntryObjCanvasOverrideSorting(bool activate, int entryIndex, int sortOrder);
    void ActivateEntryPrizeCanvasOverrideSorting(bool activate, int entryIndex, int sortOrder);
    void ActivateJackpotCanvasOverrideSorting(bool activate, int sortOrder);
    void DisableHighlights() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Sends the tier's fetch, or shows the stored list; true when it subscribed to the answer.
    virtual bool Fetch() = 0;
    virtual engine::Event<>* Completion() const = 0;
    virtual const char* Source() const = 0;
    Row* EntryAt(int index) const;
    void Subscribe(engine::Event<>& completion) { completion.Add(this, &TournamentLeaderboardPage::OnLeaderboardSuccess); }

private:
    bool subscribed_ = false;
};

class CrownTournamentLeaderboardPopup
    : public TournamentLeaderboardPage<CrownTournamentEntry, CrownTournamentLeaderboardEntryData> {
public:
    TournamentType Tier() const override { return TournamentType::CROWN; }
    void UpdateUI() override;

protected:
    bool Fetch() override;
    engine::Event<>* Completion() const override;
    const char* Source() const override { return "Crown Tournament Pop Up"; }
};

class RoyaleTournamentLeaderboardPopup
    : public TournamentLeaderboardPage<RoyaleTournamentEntry, CrownRoyaleLeaderboardEntryData> {
public:
    engine::Ref<engine::GameObject> lockWidget;  // shown to players not eligible for the Royale

    TournamentType Tier() const override { return TournamentType::ROYALE; }
    void UpdateUI() override;

protected:
    bool Fetch() override;
    engine::Event<>* Completion() const override;
    const char* Source() const override { return "Crown Royale Pop Up"; }
    // The player's own record from the server is pinned, also for a place beyond the list.
    bool MissingRowCountsOutOfView() const override { return true; }
    bool PinAllowed() const override;
};
