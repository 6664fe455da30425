/*
 * Plays an ad on request and, on top of that, makes the offers that follow a roll. An offer goes
 * from a set flag and a positive counter to a popup, then to an ad, then to a claim on the player
 * manager, whose answer becomes a dictionary of rewards for the subscribers. The roll waits for
 * one of this manager's events meanwhile, so paths that end early raise the failed or rejected
 * one. One ad request is held at a time, in shared members that are cleared before its callback
 * runs.
 */
#include "game/store/ads_manager.h"

#include <memory>
#include <utility>

#include "engine/core/localization.h"
#include "engine/data/enum_names.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

using PopupId = GlobalEnums::UIPopupId;
using CurrencyType = GlobalEnums::CurrencyType;

// One early offer: the flag that earns it, the counter that allows it, its popup and buttons, and
// the kind its decline reports.
struct EarlyOffer {
    AdsManager::ADOPORTUNITY flag;
    int32_t AdDeliveryData::*counter;
    PopupId popup;
    const char* title;
    const char* message;
    const char* accept;
    const char* decline;
    AdsManager::AdDeliveryType kind;
};

// In the order they are looked at; the first one that applies is made.
constexpr EarlyOffer kEarlyOffers[] = {
    {AdsManager::CASH, &AdDeliveryData::doubleBoardCashAdCounter, PopupId::WatchAd2xCashAfterDoublePopup, "", "",
     "Double", "Not now", AdsManager::AdDeliveryType::DOUBLE_BOARD_CASH_AD},
    {AdsManager::DOUBLEROLLS, &AdDeliveryData::doubleBoardRollsAdCounter, PopupId::WatchAd2xRolls, "", "", "Double",
     "Not now", AdsManager::AdDeliveryType::DOUBLE_BOARD_ROLLS_AD},
    {AdsManager::DOUBLE, &AdDeliveryData::doubleTokensAfterRollingDoubleAdCounter, PopupId::WatchAd2xAfterDoublePopup,
     "", "", "Double", "Not now", AdsManager::AdDeliveryType::DOUBLE_TOKENS_AFTER_ROLLING_DOUBLE_AD},
    {AdsManager::SNAKEEYE, &AdDeliveryData::snakeEyesAdCounter, PopupId::RollSnakeEyesPopup, "", "", "Roll Again",
     "Just give me 2 tokens", AdsManager::AdDeliveryType::SNAKE_EYES_AD},
    {AdsManager::ZINDLESTRIKE, &AdDeliveryData::doubleTokensAfterRollHigh8AdCounter, PopupId::WatchAd2xNextRollPopup,
     "Zindle Streak", "You are on a roll! Watch a short video to 2x your next Roll.", "Continue", "Not Now",
     AdsManager::AdDeliveryType::DOUBLE_TOKENS_AFTER_ROLLING_HIGH_8_AD},
};

// The ad source of an accepted offer.
const char* OfferSource(AdsManager::ADOPORTUNITY offer) {
    switch (offer) {
        case AdsManager::CASH:
            return "Gameplay: 2X ATM Cash";
        case AdsManager::DOUBLEROLLS:
            return "Gameplay: 2X Rolls";
        case AdsManager::DOUBLE:
            return "Gameplay: Double";
        case AdsManager::SNAKEEYE:
            return "Gameplay: Snake Eyes";
        case AdsManager::ZINDLESTRIKE:
            return "Gameplay: Zindle Streak";
        case AdsManager::ROLLSDELIVERY:
            return "Gameplay: Roll Delivery";
        default:
            return "";
    }
}

std::string Translation(const std::string& term) { return engine::Localization::GetTerm(term).value_or(term); }

}  // namespace

// Serves the decline's event, where the kind is known and not the flag. The strings repeat those
// of OfferSource, so an accepted and a declined offer carry the same source; change them together.
const char* AdsManager::AdSourceName(AdDeliveryType type) {
    switch (type) {
        case AdDeliveryType::DOUBLE_BOARD_CASH_AD:
            return "Gameplay: 2X ATM Cash";
        case AdDeliveryType::DOUBLE_BOARD_ROLLS_AD:
            return "Gameplay: 2X Rolls";
        case AdDeliveryType::ROLLS_DELIVERY_AD:
            return "Gameplay: Roll Delivery";
        case AdDeliveryType::DOUBLE_TOKENS_AFTER_ROLLING_DOUBLE_AD:
            return "Gameplay: Double";
        case AdDeliveryType::DOUBLE_TOKENS_AFTER_ROLLING_HIGH_8_AD:
            return "Gameplay: Zindle Streak";
        case AdDeliveryType::SNAKE_EYES_AD:
            return "Gameplay: Snake Eyes";
    }
    return "";
}

// ------------------------------------------------------------------ lifecycle

void AdsManager::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    player->OnClaimAdWatchCashComplete.Add(this, &AdsManager::OnClaimAdWatchCashComplete);
    player->OnClaimWatchAdDoubleRollsComplete.Add(this, &AdsManager::OnClaimWatchAdDoubleRollsComplete);
    player->OnClaimWatchAdDoubleTokensComplete.Add(this, &AdsManager::OnClaimWatchAdDoubleTokensComplete);
    player->OnClaimWatchAdSnakeEyesComplete.Add(this, &AdsManager::OnClaimWatchAdSnakeEyesComplete);
    player->OnClaimAdWatchRollDeliveryComplete.Add(this, &AdsManager::OnClaimAdWatchRollDeliveryComplete);
    player->OnClaimWatchAdZindleStrikeComplete.Add(this, &AdsManager::OnClaimWatchAdZindleStrikeComplete);
    // Remembered so that OnDisable removes the handlers from the manager that received them, even
    // if Instance() gives another one by then.
    subscribedPlayer_ = player;
}

void AdsManager::OnDisable() {
    StopListening();
    auto* player = subscribedPlayer_.Get();
    subscribedPlayer_ = nullptr;
    if (!player) return;
    player->OnClaimAdWatchCashComplete.Remove(this, &AdsManager::OnClaimAdWatchCashComplete);
    player->OnClaimWatchAdDoubleRollsComplete.Remove(this, &AdsManager::OnClaimWatchAdDoubleRollsComplete);
    player->OnClaimWatchAdDoubleTokensComplete.Remove(this, &AdsManager::OnClaimWatchAdDoubleTokensComplete);
    player->OnClaimWatchAdSnakeEyesComplete.Remove(this, &AdsManager::OnClaimWatchAdSnakeEyesComplete);
    player->OnClaimAdWatchRollDeliveryComplete.Remove(this, &AdsManager::OnClaimAdWatchRollDeliveryComplete);
    player->OnClaimWatchAdZindleStrikeComplete.Remove(this, &AdsManager::OnClaimWatchAdZindleStrikeComplete);
}

// ------------------------------------------------------------------ rewarded ads

IronSourcePlugin* AdsManager::Plugin() {
    if (!ironSourcePlugin)
        if (auto* plugins = PluginsManager::Instance())
            ironSourcePlugin = plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
    return ironSourcePlugin;
}

// Tries a rewarded video first and an interstitial second; either one pays through the same shown
// callback. Without the wrapper it returns before touching the stored request and calls neither
// callback, so a caller that waits for an answer has to check Plugin() itself, as OnRewardAccepted
// does.
void AdsManager::ShowRewardedVideo(const std::string& adSource, std::function<void()> onAdPlacementShown,
                                   std::function<void()> onNoAdsAvailable, bool overrideOnNoAdsAvailableDefault) {
    auto* plugin = Plugin();
    if (!plugin) return;
    // A request replaces an earlier one whose ad has not ended: that caller gets nothing.
    OnAdPlacementShownCallback = std::move(onAdPlacementShown);
    requestSource_ = adSource;
    // Copied, not moved: the path without an ad clears the member and still calls the parameter at
    // its end.
    noAdsCallback_ = onNoAdsAvailable;
    overrideNoAdsDefault_ = overrideOnNoAdsAvailableDefault;
    if (plugin->GetNextRewardedVideoAd(adSource)) {
        watchRVAd = adPlaying = true;
        // Subscribed before the ad is shown, so a report raised from within the show call is not
        // missed. adPlaying is set earlier still because the handlers ignore reports while it is
        // false.
        ListenTo(*plugin, true);
        plugin->ShowRewardedVideoAd(adSource);
        return;
    }
    if (plugin->GetNextInterstitialAd(adSource)) {
        watchRVAd = false;
        adPlaying = true;
        ListenTo(*plugin, false);
        plugin->ShowInterstitialAd(adSource);
        return;
    }
    // No ad: the callback stored above is not this request's to keep, and an ad still playing for
    // an earlier request keeps its own subscription.
    OnAdPlacementShownCallback = nullptr;
    noAdsCallback_ = nullptr;
    if (!adPlaying) StopListening();
    if (!overrideOnNoAdsAvailableDefault) OnNoAdsAvailableDefault(adSource);
    // Runs after the stored callbacks are cleared, so it may start a new request without that
    // request being wiped.
    if (onNoAdsAvailable) onNoAdsAvailable();
}

// Drops the previous subscription first, so that listened_ and listenedRewarded_ describe exactly
// what StopListening has to remove. An interstitial has no skipped handler here.
void AdsManager::ListenTo(IronSourcePlugin& plugin, bool rewarded) {
    StopListening();
    listened_ = &plugin;
    listenedRewarded_ = rewarded;
    if (rewarded) {
        plugin.OnRewardedVideoViewed.Add(this, &AdsManager::OnAdPlacementShownDefault);
        plugin.OnRewardedVideoFailed.Add(this, &AdsManager::OnAdPlacementFailed);
        plugin.OnRewardedVideoSkipped.Add(this, &AdsManager::OnAdPlacementSkipped);
    } else {
        plugin.OnInterstitialVideoViewed.Add(this, &AdsManager::OnAdPlacementShownDefault);
        plugin.OnInterstitialVideoFailed.Add(this, &AdsManager::OnAdPlacementFailed);
    }
}

void AdsManager::StopListening() {
    auto* plugin = std::exchange(listened_, nullptr);
    // The wrapper may have gone with its manager; a new one never heard of this manager.
    if (!plugin || plugin != Plugin()) return;
    if (listenedRewarded_) {
        plugin->OnRewardedVideoViewed.Remove(this, &AdsManager::OnAdPlacementShownDefault);
        plugin->OnRewardedVideoFailed.Remove(this, &AdsManager::OnAdPlacementFailed);
        plugin->OnRewardedVideoSkipped.Remove(this, &AdsManager::OnAdPlacementSkipped);
    } else {
        plugin->OnInterstitialVideoViewed.Remove(this, &AdsManager::OnAdPlacementShownDefault);
        plugin->OnInterstitialVideoFailed.Remove(this, &AdsManager::OnAdPlacementFailed);
    }
}

void AdsManager::OnAdPlacementShownDefault() {
    // Lets one ad pay once: a second report finds adPlaying false and returns.
    if (!adPlaying) return;
    adPlaying = false;
    StopListening();
    noAdsCallback_ = nullptr;
    // Taken out of the member before the call, since the callback may ask for another ad and store
    // its own callback there.
    if (auto shown = std::exchange(OnAdPlacementShownCallback, nullptr)) shown();
}

void AdsManager::OnAdPlacementFailed() { EndWithoutView(true); }

// Closed before its end by the player: nothing to apologise for, but nothing was earned either.
void AdsManager::OnAdPlacementSkipped() { EndWithoutView(false); }

// Shared end of a failed and a skipped ad. Both run the no-ads callback, which for an offer lets
// the roll continue. The flag decides just whether the popup may appear, and a request that
// overrides the default suppresses it too.
void AdsManager::EndWithoutView(bool showNoAdPopup) {
    if (!adPlaying) return;
    adPlaying = false;
    StopListening();
    // Cleared first: a later close of an ad shown by someone else must not pay for this one.
    OnAdPlacementShownCallback = nullptr;
    auto noAds = std::exchange(noAdsCallback_, nullptr);
    DebugLogs::Log("Ad for " + requestSource_ + (showNoAdPopup ? " failed to play" : " closed before its end"));
    if (showNoAdPopup && !overrideNoAdsDefault_) OnNoAdsAvailableDefault(requestSource_);
    if (noAds) noAds();
}

void AdsManager::OnNoAdsAvailableDefault(const std::string& adSource) {
    if (!UIManager::Instance()) return;
    ErrorPopup::ShowError(adSource == "Homepage" ? ErrorType::NoAdAvailableMoreRolls
                                                 : ErrorType::NoAdAvailableContinue);
}

// ------------------------------------------------------------------ reloads

void AdsManager::LoadNextInterstitialVideoAd(float seconds) {
    StartCoroutine(After(seconds, &AdsManager::LoadNextIAAd));
}

void AdsManager::LoadNextRewardedVideoAd(float seconds) {
    StartCoroutine(After(seconds, &AdsManager::LoadNextRVAd));
}

// The given member looks the wrapper up after the wait, so the delay may begin before the wrapper
// exists.
engine::Coroutine AdsManager::After(float seconds, void (AdsManager::*load)()) {
    co_await engine::WaitForSeconds(seconds);
    (this->*load)();
}

void AdsManager::LoadNextIAAd() {
    if (auto* plugin = Plugin()) plugin->LoadNextIAAd();
}

void AdsManager::LoadNextRVAd() {
    if (auto* plugin = Plugin()) plugin->LoadNextRVAd();
}

// ------------------------------------------------------------------ post-roll offers

bool AdsManager::CanShowAdOpportunityForMultiplier() const {
    // Holds offers back at a high multiplier: if minMultiplierForHideRV were 10, a multiplier of
    // 10 would give false while a flag in kEarlyOffersMask is set, and 9 would give true. Flags
    // outside the mask do not count, and without a player manager there is no multiplier to
    // compare.
    auto* player = PlayerManager::Instance();
    if (!player) return true;
    return !((adsOportunity & kEarlyOffersMask) != 0 &&
             player->GetCurrentRollMultiplierValue() >= minMultiplierForHideRV);
}

bool AdsManager::TryShowPostRollAdOpportunity() {
    auto* player = PlayerManager::Instance();
    if (player && player->GetRollsUntilNextOportunity() > 0) return false;
    if (!CanShowAdOpportunityForMultiplier()) return false;
    // Without a player manager no claim could answer: the roll goes on.
    if (!player) return false;
    // A Zindle Streak video watched earlier is claimed before a new offer is looked at. The flag
    // stays set while the gates above return false, so the claim waits for a later roll that
    // passes them. It needs neither the UI nor adDeliveryData, hence its place before that check.
    if (watchedAdZindleStrike) {
        watchedAdZindleStrike = false;
        // An answer without a body must not show the rewards of an earlier claim.
        player->adRewardsZindleStrike.clear();
        player->ClaimWatchAdZindleStrike();
        return true;
    }
    if (!UIManager::Instance() || !player->adDeliveryData) return false;
    for (const auto& offer : kEarlyOffers) {
        // Both the flag and the counter must agree. With CASH and SNAKEEYE set, a cash counter of
        // 0 and a snake eyes counter of 2, the CASH row is skipped for its counter, the next two
        // for their flags, and the snake eyes offer is made.
        if ((adsOportunity & offer.flag) == 0 || (*player->adDeliveryData).*offer.counter <= 0) continue;
        ShowOffer(offer.flag);
        return true;
    }
    return false;
}

bool AdsManager::TryShowPostRollResultsAdOpportunity() {
    // ROLLSDELIVERY has no row in kEarlyOffers, so TryShowPostRollAdOpportunity cannot make this
    // offer. The multiplier gate is shared, though: a set flag from kEarlyOffersMask can hold the
    // delivery back as well.
    auto* player = PlayerManager::Instance();
    if (player && player->GetRollsUntilNextOportunity() > 0) return false;
    if ((adsOportunity & ROLLSDELIVERY) == 0 || !CanShowAdOpportunityForMultiplier()) return false;
    if (!player || !UIManager::Instance() || !player->adDeliveryData ||
        player->adDeliveryData->rollsDeliveryAdCounter <= 0)
        return false;
    ShowRollsDeliveryOffer();
    return true;
}

// Builds the popup from the flag's row in kEarlyOffers; a flag without a row shows nothing.
void AdsManager::ShowOffer(ADOPORTUNITY flag) {
    const EarlyOffer* offer = nullptr;
    for (const auto& candidate : kEarlyOffers)
        if (candidate.flag == flag) offer = &candidate;
    auto* ui = UIManager::Instance();
    if (!offer || !ui) return;
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->title = offer->title;
    properties->message = offer->message;
    properties->hasCloseButton = false;
    // The popup may outlast this manager, so its callbacks hold a Ref and check it when pressed
    // instead of capturing this.
    engine::Ref<AdsManager> self(this);
    const auto kind = offer->kind;
    properties->button1Properties.text = offer->accept;
    properties->button1Properties.callback = [self, flag] {
        if (auto* ads = self.Get()) ads->OnRewardAccepted(flag);
    };
    properties->button2Properties = GenericButtonProperties{};
    properties->button2Properties->text = offer->decline;
    properties->button2Properties->callback = [self, kind] {
        if (auto* ads = self.Get()) ads->OnRewardRejected(kind);
    };
    ui->ShowGenericPopup(offer->popup, std::move(properties), true, false);
}

void AdsManager::ShowRollsDeliveryOffer() {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    if (!ui || !player) return;
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->hasCloseButton = false;
    std::string accept = Translation("TXT_ONBOARDING_AD_5_DICE");
    const int32_t items = player->adDeliveryData ? player->adDeliveryData->rollsDeliveryItemsCount : 0;
    // With rollsDeliveryItemsCount at 5, "{RL}" in the button's text becomes "5"; without
    // adDeliveryData the number is 0.
    TextPlaceholders::Fill(accept, "{RL}", std::to_string(items));
    engine::Ref<AdsManager> self(this);
    properties->button1Properties.text = std::move(accept);
    properties->button1Properties.callback = [self] {
        if (auto* ads = self.Get()) ads->OnRewardAccepted(ROLLSDELIVERY);
    };
    properties->button2Properties = GenericButtonProperties{};
    properties->button2Properties->text = Translation("TXT_NOT_NOW");
    properties->button2Properties->callback = [self] {
        if (auto* ads = self.Get()) ads->OnRewardRejected(AdDeliveryType::ROLLS_DELIVERY_AD);
    };
    ui->ShowGenericPopup(PopupId::AdDiceRollDeliveryPopup, std::move(properties), true, false);
}

// Sends the claim from onShown, so nothing is claimed for an ad that failed or was closed early.
// While this manager lives, an accepted offer leads to a claim or to the failed event, which keeps
// the roll from waiting forever on the ad.
void AdsManager::OnRewardAccepted(ADOPORTUNITY offer) {
    engine::Ref<AdsManager> self(this);
    auto onShown = [self, offer] {
        auto* ads = self.Get();
        auto* player = PlayerManager::Instance();
        if (!ads) return;
        if (offer == ZINDLESTRIKE) {
            // Claimed by the next early offer, which reports it.
            ads->watchedAdZindleStrike = true;
            // Raised although the video was watched: the reward belongs to a later roll, and this
            // lets the present one go on.
            ads->OnPostRollAdOpportunityFailed.Raise();
            return;
        }
        if (!player) {
            ads->OnPostRollAdOpportunityFailed.Raise();
            return;
        }
        // An answer without a body must not show the reward of an earlier claim.
        player->adRewards.clear();
        // A claim's result arrives later, through the player events subscribed in OnEnable; here
        // just an offer with no claim to send is reported.
        switch (offer) {
            case CASH:
                return player->ClaimAdWatchCash();
            case DOUBLEROLLS:
                return player->ClaimWatchAdDoubleRolls();
            case DOUBLE:
                return player->ClaimWatchAdDoubleTokens();
            case SNAKEEYE:
                return player->ClaimWatchAdSnakeEyes();
            case ROLLSDELIVERY:
                return player->ClaimAdWatchRollsDelivery();
            default:
                ads->OnPostRollAdOpportunityFailed.Raise();
        }
    };
    auto onNoAds = [self] {
        if (auto* ads = self.Get()) ads->OnPostRollAdOpportunityFailed.Raise();
    };
    ShowRewardedVideo(OfferSource(offer), std::move(onShown), std::move(onNoAds), false);
    // Without the wrapper no callback comes: the roll must not wait for one.
    if (!Plugin()) OnPostRollAdOpportunityFailed.Raise();
}

void AdsManager::OnRewardRejected(AdDeliveryType type) {
    // Tracks the refusal, then raises the rejected event from the callback of the counter reset,
    // so the roll continues after that request. Without a network manager there is no callback to
    // wait for and the event is raised at once.
    auto* player = PlayerManager::Instance();
    if (player) player->TrackEvent("Opted out", PropertyTable{{"Source", std::string(AdSourceName(type))}});
    auto* network = GameNetworkManager::Instance();
    if (!network) {
        OnPostRollAdOpportunityRejected.Raise();
        return;
    }
    engine::Ref<AdsManager> self(this);
    network->ResetAdPromptCounter(
        [self](const std::shared_ptr<NetworkRequest>&) {
            if (auto* ads = self.Get()) ads->OnPostRollAdOpportunityRejected.Raise();
        },
        nullptr);
}

// ------------------------------------------------------------------ claims answered

AdsManager::Rewards AdsManager::CreateRewardsDictionary(const PlayerManager& player, CurrencyType claimed) {
    // The claimed currency starts at 0, so subscribers find its entry even when the answer held no
    // rewards. Entries of one currency add up: 500 and 250 give 750.
    Rewards rewards{{claimed, 0}};
    for (const auto& reward : player.adRewards) {
        auto currency = reward.GetCurrency();
        // "GIFT_CARD" ends up here too, as GetCurrency gives none for it.
        if (!currency) {
            DebugLogs::LogWarning("Ad reward in an unknown currency skipped: " + reward.currencyCode.value_or(""));
            continue;
        }
        rewards[*currency] += reward.amount;
    }
    return rewards;
}

// Unlike CreateRewardsDictionary, no currency is entered beforehand, so the result is empty when
// the claim brought nothing usable.
AdsManager::Rewards AdsManager::CreateZindleStrikeRewardsDictionary(const PlayerManager& player) {
    Rewards rewards;
    for (const auto& reward : player.adRewardsZindleStrike) {
        auto currency = reward.GetCurrency();
        if (!currency) {
            DebugLogs::LogWarning("Ad reward in an unknown currency skipped: " + reward.currencyCode.value_or(""));
            continue;
        }
        // An ATM_ENERGY reward with itemCount 5 and amount 0 adds 5; reading amount for it would
        // lose the reward.
        rewards[*currency] += *currency == CurrencyType::ATM_ENERGY ? reward.itemCount : reward.amount;
    }
    return rewards;
}

void AdsManager::RaiseCompleted(CurrencyType claimed) {
    auto* player = PlayerManager::Instance();
    // Without subscribers the dictionary is not built at all.
    if (!player || !OnPostRollAdOpportunityAcceptedAndCompleted.HasSubscribers()) return;
    OnPostRollAdOpportunityAcceptedAndCompleted.Raise(CreateRewardsDictionary(*player, claimed));
}

// The bool is ignored, so the event carries whatever adRewardsZindleStrike holds. The list was
// cleared before the claim was sent, so an answer that fills in nothing yields an empty dictionary
// and the subscribers still hear that the claim has ended.
void AdsManager::OnClaimWatchAdZindleStrikeComplete(bool) {
    auto* player = PlayerManager::Instance();
    if (!player || !OnPostRollAdOpportunityAcceptedAndCompleted.HasSubscribers()) return;
    OnPostRollAdOpportunityAcceptedAndCompleted.Raise(CreateZindleStrikeRewardsDictionary(*player));
}
