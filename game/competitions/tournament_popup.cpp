#include "game/competitions/tournament_popup.h"

#include "engine/core/game_object.h"

void TournamentPopup::SetPage(GlobalEnums::TournamentType page) {
    using TournamentType = GlobalEnums::TournamentType;
    page_ = page == TournamentType::CROWN || page == TournamentType::ROYALE ? page : TournamentType::NONE;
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
