/*
 * Keeps a tournament popup on its crown or Royale page and moves the player between the entry and
 * leaderboard popups. A tab number is cast to a tier, the enrolled flag for that tier is looked
 * up, and the popup either changes its own page or opens the other popup on that tier. SetPage is
 * where all these paths end.
 */
#include "game/competitions/tournament_popup.h"

#include "engine/core/game_object.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

void TournamentPopup::SetPage(TournamentType page) {
    page_ = page == TournamentType::CROWN || page == TournamentType::ROYALE ? page : TournamentType::NONE;
    // Tests page_, not the argument: a cast tab number such as 7 is NONE by now, so both pages
    // hide.
    if (auto* crown = crownTournament.Get()) crown->gameObject()->SetActive(page_ == TournamentType::CROWN);
    if (auto* royale = royaleTournament.Get())
        royale->gameObject()->SetActive(page_ == TournamentType::ROYALE);
    if (auto* crown = crownTournament.Get()) crown->popupId = popupId;
    if (auto* royale = royaleTournament.Get()) royale->popupId = popupId;
}

void TournamentPopup::DisableHighlights() {
    UIPopup::DisableHighlights();
    if (auto* crown = crownTournament.Get()) crown->DisableHighlights();
    if (auto* royale = royaleTournament.Get()) royale->DisableHighlights();
}

TournamentPopup* TournamentPopup::ShowOnPage(UIPopupId id, TournamentType page, bool hideCurrent) {
    auto* ui = UIManager::Instance();
    auto* container = ui ? dynamic_cast<TournamentPopup*>(ui->ShowPopup(id, hideCurrent)) : nullptr;
    // Has to come after the show, because OnEnable puts the page back to NONE.
    if (container) container->SetPage(page);
    return container;
}

std::optional<bool> TournamentPopup::Enrolled(TournamentType tier) {
    auto* player = PlayerManager::Instance();
    if (!player) return std::nullopt;
    if (tier == TournamentType::CROWN && player->crownTournamentStatusData)
        return player->crownTournamentStatusData->enrolled;
    if (tier == TournamentType::ROYALE && player->crownRoyaleStatusData)
        return player->crownRoyaleStatusData->enrolled;
    return std::nullopt;
}

void TournamentEntryPopup::SwitchPage(int page) {
    const auto tier = static_cast<TournamentType>(page);
    // An unknown status counts as not enrolled here but as enrolled in the leaderboard popup, so
    // each stays put and they cannot bounce between each other.
    if (Enrolled(tier).value_or(false) && UIManager::Instance()) {
        ShowOnPage(UIPopupId::TournamentLeaderboardPopup, tier, true);
        return;
    }
    SetPage(tier);
}

void TournamentLeaderboardPopup::SwitchPage(int page) {
    const auto tier = static_cast<TournamentType>(page);
    if (!Enrolled(tier).value_or(true) && UIManager::Instance()) {
        ShowOnPage(UIPopupId::TournamentEntryPopup, tier, true);
        return;
    }
    SetPage(tier);
}
