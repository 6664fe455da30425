#pragma once
#include <optional>

#include "engine/core/object.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_popup.h"

// A tournament popup with a crown page and a Royale page; whoever shows it picks the page right
// after, and the page stays readable after the popup closed.
class TournamentPopup : public UIPopup {
public:
    using TournamentType = GlobalEnums::TournamentType;
    using UIPopupId = GlobalEnums::UIPopupId;

    engine::Ref<UIPopup> crownTournament;
    engine::Ref<UIPopup> royaleTournament;

    TournamentType Page() const { return page_; }
    // Shows the page of the tier (none for any other value) and hands the popup's id to both pages,
    // so that their close buttons close this popup.
    void SetPage(TournamentType page);

    void DisableHighlights() override;

    // Shows the container (hiding the current popup when asked) and sets its page; none, and no
    // page set, when the UI manager is missing or hands back no container (it is the current one).
    static TournamentPopup* ShowOnPage(UIPopupId id, TournamentType page, bool hideCurrent);

protected:
    // Every show starts with both pages hidden.
    void OnEnable() override { SetPage(TournamentType::NONE); }

    // The enrolled flag of the tier's status; none for another tier or without the status.
    static std::optional<bool> Enrolled(TournamentType tier);

private:
    TournamentType page_ = TournamentType::NONE;
};

// Entry (54): a tab for a tier the player is enrolled in opens that tier's leaderboard instead.
class TournamentEntryPopup : public TournamentPopup {
public:
    // 1 the crown tab, 2 the Royale tab.
    void SwitchPage(int page);
};

// Winners (55): no tabs; the winners buttons open it on their tier.
class TournamentWinnersPopup : public TournamentPopup {};

// Results (56).
class TournamentResultsPopup : public TournamentPopup {
public:
    void SwitchPage(int page) { SetPage(static_cast<TournamentType>(page)); }
};

// Rewards (57).
class TournamentRewardsPopup : public TournamentPopup {
public:
    void SwitchPage(int page) { SetPage(static_cast<TournamentType>(page)); }
};

// Leaderboard (58): a tab for a tier the player is not enrolled in opens that tier's entry instead.
class TournamentLeaderboardPopup : public TournamentPopup {
public:
    void SwitchPage(int page);
};

// Consolation (60): a crown page only.
class TournamentConsolationPopup : public TournamentPopup {};
