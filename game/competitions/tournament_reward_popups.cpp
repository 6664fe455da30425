/*
 * Shows the prizes of an ended tournament period and sends the claim for them. TournamentPrizePage
 * holds the shared course: enabling subscribes to the tier's claim event and unlocks the button, a
 * press locks it and sends the claim, and the answer closes the page. The derived pages read their
 * amounts through Amount and fill in their own texts, pictures and animation. They must call the
 * base OnEnable and OnDisable, or the answer would not arrive or the handler would stay
 * subscribed.
 */
#include "game/competitions/tournament_reward_popups.h"

#include "game/competitions/competition_texts.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"

namespace {

// The group a value text sits in: its parent, or the parent's parent.
engine::GameObject* GroupOf(engine::Text* text, int levels) {
    if (!text) return nullptr;
    engine::Transform* at = text->transform();
    // Climbs one parent per level; a hierarchy that ends early gives null, which SetShown ignores.
    for (int i = 0; i < levels && at; ++i) at = at->parent();
    return at ? at->gameObject() : nullptr;
}

void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// A currency's group shows when its amount is not 0, with the amount in its text.
void ShowAmount(engine::Text* text, int32_t amount) {
    // An amount of 0 hides the group and leaves the old number in the text, unseen until a later
    // amount replaces it.
    SetShown(GroupOf(text, 2), amount != 0);
    if (text && amount != 0) text->SetText(std::to_string(amount));
}

void PlayClip(engine::Animator* animator, const std::vector<std::string>& clips, size_t index) {
    // An index past the end plays nothing, for example index 1 when just one clip is set.
    if (animator && index < clips.size()) animator->Play(clips[index]);
}

}  // namespace

// ------------------------------------------------------------------ every prize page

void TournamentPrizePage::OnEnable() {
    // The page can be shown again after a claim, which left the button disabled, so both locks are
    // reset on every show.
    claimInFlight_ = false;
    SetCollectEnabled(true);
    auto* player = PlayerManager::Instance();
    if (!player) return;
    auto& completion = Tier() == TournamentType::ROYALE ? player->OnClaimCrownRoyalePrizeComplete
                                                        : player->OnClaimCrownTournamentPrizeComplete;
    completion.Add(this, &TournamentPrizePage::OnClaimTournamentPrizeComplete);
    subscribed_ = true;
}

void TournamentPrizePage::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance()) {
        // Tier() has to give the same answer here as in OnEnable, otherwise the handler would be
        // removed from the wrong event.
        auto& completion = Tier() == TournamentType::ROYALE ? player->OnClaimCrownRoyalePrizeComplete
                                                            : player->OnClaimCrownTournamentPrizeComplete;
        completion.Remove(this, &TournamentPrizePage::OnClaimTournamentPrizeComplete);
    }
}

int32_t TournamentPrizePage::Amount(const char* currencyCode) const {
    auto* player = PlayerManager::Instance();
    // Without a player manager each amount reads as 0, which the pages treat as no prize of that
    // currency.
    return player ? player->GetAmountFromTournamentEventRewards(currencyCode, Tier()) : 0;
}

void TournamentPrizePage::SetCollectEnabled(bool enabled) {
    if (auto* button = collectButton.Get()) button->interactable = enabled;
}

void TournamentPrizePage::OnClaimBtn() {
    auto* player = PlayerManager::Instance();
    if (!player || claimInFlight_) return;
    // Both locks are set before the claim goes out. If the answer were raised inside the call,
    // setting the flag afterwards would leave it true with no answer left to clear it.
    claimInFlight_ = true;
    SetCollectEnabled(false);
    BeforeClaim();
    player->ClaimTournamentRewards(Tier());
}

void TournamentPrizePage::OnClaimTournamentPrizeComplete() {
    // The button is not enabled again here, because the page is about to close; the next OnEnable
    // does that.
    claimInFlight_ = false;
    // Any missing link from the UI manager to the currency bar just skips the count-up; the page
    // still closes.
    if (CountsUpCurrencyBar())
        if (auto* ui = UIManager::Instance())
            if (auto* gameplay = ui->GetScreen(GlobalEnums::UIScreenId::Gameplay))
                if (auto* hud = gameplay->hud.Get())
                    if (auto* bar = hud->currenciesHud.Get()) bar->UpdateCurrencyWithCollected(collectDuration);
    // Dropped for both tiers, whether or not the bar counted up.
    if (auto* player = PlayerManager::Instance()) player->cashoutRewardData.reset();
    OnCloseButton();
}

// ------------------------------------------------------------------ crown places 1 to 3

std::optional<CrownTournamentRewardPopup::AnimType> CrownTournamentRewardPopup::AnimTypeOf(int rank) {
    switch (rank) {
        case 1:
            return AnimType::firstPlace;
        case 2:
            return AnimType::secondPlace;
        case 3:
            return AnimType::thirdPlace;
        default:
            return std::nullopt;
    }
}

void CrownTournamentRewardPopup::OnEnable() {
    TournamentPrizePage::OnEnable();
    auto* player = PlayerManager::Instance();
    // Rank 0 stands for no player manager and leads to neither a prize picture nor a clip below.
    const int rank = player ? player->previousCrownTournamentLeaderboardCurrentUserRank : 0;
    if (auto* a = animator.Get()) a->SetEnabled(true);

    const int32_t cash = Amount("ATM_CASH");
    const int32_t gift = Amount("GIFT_CARD");
    const int32_t tokens = Amount("TOKENS");
    const int32_t rolls = Amount("ROLLS");
    const int32_t energy = Amount("ATM_ENERGY");
    // A prize with cash is collected as cash even when it also names a gift card: the page shows
    // the prize the collect will claim.
    const bool cashPrize = cash != 0;
    // Cash wins over a gift card: cash 500 with gift 2500 gives a cash prize and hides the gift
    // card image, while cash 0 with gift 2500 gives a gift-card prize.
    const bool giftPrize = !cashPrize && gift > 0;

    // The safe picture and the value group serve both kinds of prize, so they test the sum; the
    // two images between them depend on cash alone.
    SetShown(safeCashRewardImage.Get(), cash + gift > 0);
    SetShown(paypalSafeImage.Get(), cash > 0);
    SetShown(paypalImage.Get(), cash > 0);
    SetShown(giftCardImage.Get(), giftPrize);
    SetShown(GroupOf(cashValueText.Get(), 1), cash + gift > 0);

    if (auto* image = rewardImage.Get(); image && player && player->previousCrownTournamentLeaderboard) {
        const auto& list = *player->previousCrownTournamentLeaderboard;
        // The list is indexed by place, so rank 2 reads list[1]; a rank of 0 or one beyond the
        // list leaves the picture as it is.
        if (rank >= 1 && static_cast<size_t>(rank) <= list.size()) {
            const std::string url = list[static_cast<size_t>(rank) - 1].rewardImageUrl.value_or("");
            // An absent or empty address keeps the sprite the image already has.
            if (!url.empty()) prizePicture_.Show(image, url, image->sprite);
        }
    }

    if (auto* text = cashValueText.Get())
        text->SetText(giftPrize ? CompetitionTexts::GiftCardText(gift) : CompetitionTexts::CashText(cash));

    // The layout around the three groups shows when at least one has an amount. With 100 tokens
    // and nothing else, it shows while the rolls and energy groups are hidden.
    SetShown(currenciesLayout.Get(), tokens + rolls + energy > 0);
    ShowAmount(tokensValueText.Get(), tokens);
    ShowAmount(tollsValueText.Get(), rolls);
    ShowAmount(energyValueText.Get(), energy);

    // Rank 3 gives thirdPlace and so plays clip 1; rank 5 gives no place and plays nothing.
    if (auto place = AnimTypeOf(rank))
        PlayClip(animator.Get(), clipName, *place == AnimType::firstPlace ? 0 : 1);
}

void CrownTournamentRewardPopup::OnDisable() {
    if (auto* a = animator.Get()) a->SetEnabled(false);
    // The base call removes the claim handler that the base OnEnable added.
    TournamentPrizePage::OnDisable();
}

// ------------------------------------------------------------------ Royale

void RoyaleTournamentRewardPopup::OnEnable() {
    TournamentPrizePage::OnEnable();
    if (auto* a = animator.Get()) a->SetEnabled(true);
    // The amount is written even when it is 0; unlike the crown pages, this one hides nothing.
    if (auto* text = winnerCashValueText.Get()) text->SetText(CompetitionTexts::CashText(Amount("ATM_CASH")));
    PlayClip(animator.Get(), clipName, 0);
}

void RoyaleTournamentRewardPopup::OnDisable() {
    if (auto* a = animator.Get()) a->SetEnabled(false);
    TournamentPrizePage::OnDisable();
}

// ------------------------------------------------------------------ crown places from 4

void CrownTournamentConsolationPopup::OnEnable() {
    TournamentPrizePage::OnEnable();
    // Each currency is judged by itself, so a prize of rolls alone shows one group.
    ShowAmount(rankedTextTokens.Get(), Amount("TOKENS"));
    ShowAmount(rankedTextRolls.Get(), Amount("ROLLS"));
    ShowAmount(rankedTextEnergy.Get(), Amount("ATM_ENERGY"));
}

void CrownTournamentConsolationPopup::BeforeClaim() {
    // OnClaimBtn calls this after locking and before sending the claim, so the event goes out once
    // per claim and reports the amounts as they stand before it.
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Crown Tournament Rewards Collect",
                           PropertyTable{{"Rolls", int64_t{Amount("ROLLS")}},
                                         {"Tokens", int64_t{Amount("TOKENS")}},
                                         {"ATM Energy", int64_t{Amount("ATM_ENERGY")}}});
}
