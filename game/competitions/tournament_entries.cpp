/*
 * Fills a leaderboard row from one entry's data. A tier's Init stores the entry, runs InitCommon
 * for the parts both tiers share, then uses its result to choose which ranking label stays
 * visible, and ends with the prize. The numbers in localised labels are filled later by callbacks
 * registered in Awake, which read the stored entry and not the arguments of Init. Rows can be
 * filled again, so each Init sets both the shown and the hidden parts.
 */
#include "game/competitions/tournament_entries.h"

#include <algorithm>

#include "game/competitions/competition_texts.h"
#include "game/competitions/tournament_tier.h"
#include "game/ui/text/text_placeholders.h"

void TextGradient::Apply(engine::Text* text, std::shared_ptr<const TextColorGradient> preset) {
    if (!text) return;
    auto* holder = text->GetComponent<TextGradient>();
    if (!holder) holder = text->gameObject()->AddComponent<TextGradient>();
    // The holder is reused when the text already has one, so repeated calls do not pile up
    // components. A null preset clears the stored gradient but leaves the text's present colour.
    holder->preset = preset;
    if (preset) text->SetColor(preset->topLeft);
}

// ------------------------------------------------------------------ both tiers

void TournamentEntry::Awake() {
    if (auto* loc = rankingLoc.Get()) loc->onLocalize.Add(this, &TournamentEntry::OnUpdateRankingText);
    // This points at a virtual method, so the call reaches the override of the tier's own class
    // although it is registered here in the base.
    if (auto* loc = cashPrizeAmountLoc.Get())
        loc->onLocalize.Add(this, &TournamentEntry::OnUpdateCashPrizeAmountText);
    // The sprites the layout came with are kept as fallbacks, and have to be read before Init puts
    // downloaded pictures over them.
    if (auto* icon = cashPrizeIcon.Get()) cashPrizeSprite_ = icon->sprite;
    if (auto* icon = nonCashPrizeIcon.Get()) nonCashPrizeSprite_ = icon->sprite;
}

void TournamentEntry::SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

bool TournamentEntry::InitCommon(const TournamentLeaderboardEntryData& data, int playerRank) {
    SetShown(crownIcon.Get(), false);
    if (auto* name = firstName.Get()) name->SetText(data.firstName.value_or(""));
    if (auto* crowns = crownsAmount.Get()) crowns->SetText(std::to_string(data.crowns));

    const size_t placements = std::min(specialPlacementsSettings.size(), kMaxSpecialPlacements);
    // With three placements configured, rank 3 uses element 2 and rank 4 is an ordinary place. The
    // lower bound matters: rank 0 would pass the upper one and index before the first element.
    const bool special = data.rank >= 1 && static_cast<size_t>(data.rank) <= placements;
    if (special) {
        const auto& placement = specialPlacementsSettings[static_cast<size_t>(data.rank) - 1];
        // Only the special case is switched here. For an ordinary place the caller hides the
        // special text and shows the label its tier wants.
        SetShown(rankingLoc.Get(), false);
        TextGradient::Apply(specialRankingText.Get(), placement.gradient);
        SetShown(specialRankingText.Get(), true);
        if (auto* loc = specialRankingLoc.Get()) {
            loc->gameObject()->SetActive(true);
            loc->SetTerm(placement.localizationName);
        }
    }

    auto* back = background.Get();
    // First place is tested before the player's own row, so a player ranked first gets the
    // first-place background and the crown, not the player background.
    if (data.rank == 1) {
        if (back) back->SetSprite(firstBackground);
        SetShown(crownIcon.Get(), true);
    } else if (back) {
        back->SetSprite(data.rank == playerRank ? playerBackground : normalBackground);
    }

    const std::string picture = data.profileImageUrl.value_or("");
    if (picture.empty())
        playerPicture_.ShowFallback(playerIcon.Get(), defaultIconSprite);
    else
        playerPicture_.Show(playerIcon.Get(), picture, defaultIconSprite);
    return special;
}

// Without an address the whole holder is hidden; with one that is not https the holder stays and
// shows the fallback. The holder is not switched back on here, so callers activate it first.
void TournamentEntry::ShowPrizePicture(engine::GameObject* holder, engine::Image* icon, RowPicture& picture,
                                       const std::shared_ptr<engine::Sprite>& fallback,
                                       const std::optional<std::string>& url) {
    const std::string address = url.value_or("");
    if (address.empty()) {
        if (holder) holder->SetActive(false);
        return;
    }
    picture.Show(icon, address, fallback);
}

void TournamentEntry::OnUpdateRankingText(std::string& translation) {
    const auto* shown = Shown();
    // Before the first Init there is no entry, and the translation keeps its placeholder.
    if (translation.empty() || !shown) return;
    TextPlaceholders::Fill(translation, "#", std::to_string(shown->rank));
}

void TournamentEntry::ActivateObjCanvasOverrideSorting(bool activate, int sortOrder) {
    if (auto* canvas = objCanvasOverrideSorting.Get()) {
        canvas->overrideSorting = activate;
        canvas->sortingOrder = activate ? sortOrder : 0;
    }
}

void TournamentEntry::ActivatePrizeCanvasOverrideSorting(bool activate, int sortOrder) {
    if (auto* canvas = prizeCanvasOverrideSorting.Get()) {
        canvas->overrideSorting = activate;
        canvas->sortingOrder = activate ? sortOrder : 0;
    }
}

// ------------------------------------------------------------------ crown

void CrownTournamentEntry::Init(const CrownTournamentLeaderboardEntryData& data, int playerRank) {
    // Stored before any label is localised again, because OnUpdateRankingText takes the rank from
    // here.
    currentData = data;
    if (!InitCommon(data, playerRank)) {
        if (auto* loc = rankingLoc.Get()) {
            loc->gameObject()->SetActive(true);
            loc->OnLocalize(true);
        }
        SetShown(specialRankingText.Get(), false);
    }
    if (auto* cash = cashPrizeObject.Get()) cash->SetActive(false);
    // Has to come before ShowPrizePicture, which may hide this same object when the entry has no
    // picture; the other order would bring an empty prize back.
    if (auto* item = nonCashPrizeObject.Get()) item->SetActive(true);
    ShowPrizePicture(nonCashPrizeObject.Get(), nonCashPrizeIcon.Get(), nonCashPrizePicture_, nonCashPrizeSprite_,
                     data.rewardImageUrl);
}

// ------------------------------------------------------------------ Royale

void RoyaleTournamentEntry::Awake() {
    // The override replaces the base method, so without this call the rank and cash handlers would
    // not be registered and the fallback sprites would stay null.
    TournamentEntry::Awake();
    if (auto* loc = percentRankingLoc.Get())
        loc->onLocalize.Add(this, &RoyaleTournamentEntry::OnUpdatePercentageRankingText);
}

// One of three labels is left visible: the special text for a configured place, the percentage
// when it is above kPercentageFrom, or else the plain rank. An ordinary place at 26 percent reads
// as a percentage, while one at exactly 25 reads as its rank.
void RoyaleTournamentEntry::Init(const CrownRoyaleLeaderboardEntryData& data, int playerRank) {
    currentData = data;
    if (InitCommon(data, playerRank)) {
        SetShown(percentRankingLoc.Get(), false);
    } else if (data.percentage > kPercentageFrom) {
        SetShown(specialRankingText.Get(), false);
        SetShown(rankingLoc.Get(), false);
        if (auto* loc = percentRankingLoc.Get()) {
            loc->gameObject()->SetActive(true);
            loc->OnLocalize(true);
        }
    } else {
        SetShown(specialRankingText.Get(), false);
        SetShown(percentRankingLoc.Get(), false);
        if (auto* loc = rankingLoc.Get()) {
            loc->gameObject()->SetActive(true);
            loc->OnLocalize(true);
        }
    }

    // The two holders are exclusive, and both are set before ShowPrizePicture so that it can still
    // hide the active one.
    if (auto* cash = cashPrizeObject.Get()) cash->SetActive(data.isInCashPosition);
    if (auto* item = nonCashPrizeObject.Get()) item->SetActive(!data.isInCashPosition);
    if (data.isInCashPosition) {
        ShowPrizePicture(cashPrizeObject.Get(), cashPrizeIcon.Get(), cashPrizePicture_, cashPrizeSprite_,
                         data.rewardImageUrl);
        // With no address the cash holder has just been hidden, so its amount label needs no
        // refresh.
        if (!data.rewardImageUrl.value_or("").empty())
            if (auto* amount = cashPrizeAmountLoc.Get()) amount->OnLocalize(true);
    } else {
        ShowPrizePicture(nonCashPrizeObject.Get(), nonCashPrizeIcon.Get(), nonCashPrizePicture_,
                         nonCashPrizeSprite_, data.rewardImageUrl);
    }

    // Eligibility concerns the player looking at the list, not the entry in this row, so it gives
    // the same answer whichever entry is drawn.
    const bool eligible = TournamentTier::RoyaleEligible();
    for (auto& part : hideIfLocked)
        if (auto* go = part.Get()) go->SetActive(eligible);
}

void RoyaleTournamentEntry::OnUpdatePercentageRankingText(std::string& translation) {
    if (translation.empty() || !currentData) return;
    TextPlaceholders::Fill(translation, "{PLACEMENT}", std::to_string(currentData->percentage));
}

void RoyaleTournamentEntry::OnUpdateCashPrizeAmountText(std::string& translation) {
    if (translation.empty() || !currentData) return;
    TextPlaceholders::Fill(translation, "{amount}", CompetitionTexts::ShortestDollars(currentData->rewardAmount));
}
