#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"

class IronSourcePlugin;
class PlayerManager;

// The one way the game asks for a rewarded ad, the delayed loads the ad-mediation wrapper asks for,
// and the post-roll offers of the roll loop. A request ends in exactly one of its two callbacks:
// the on-shown one when the ad closed after being watched, or the no-ad one, at once when no ad is
// ready and later when the ad failed to play or was closed before its end.
class AdsManager : public Singleton<AdsManager> {
public:
    using CurrencyType = GlobalEnums::CurrencyType;
    using Rewards = std::map<CurrencyType, int>;

    // The offers a roll earned, as a set of flags.
    enum ADOPORTUNITY : int32_t {
        NONE = 0,
        BREAKABLES = 1,
        CASH = 2,
        DOUBLEROLLS = 4,
        DOUBLE = 8,
        SNAKEEYE = 16,
        ZINDLESTRIKE = 32,
        ROLLSDELIVERY = 64,
    };
    // The flags the early offers read; the early reset keeps the others.
    static constexpr int32_t kEarlyOffersMask = CASH | DOUBLEROLLS | DOUBLE | SNAKEEYE | ZINDLESTRIKE;
    static constexpr int32_t kKeptByEarlyResetMask = BREAKABLES | ROLLSDELIVERY;

    // The kind of an offer, as its opt-out is reported.
    enum class AdDeliveryType {
        DOUBLE_BOARD_CASH_AD = 0,
        DOUBLE_BOARD_ROLLS_AD = 1,
        ROLLS_DELIVERY_AD = 2,
        DOUBLE_TOKENS_AFTER_ROLLING_DOUBLE_AD = 3,
        DOUBLE_TOKENS_AFTER_ROLLING_HIGH_8_AD = 4,
        SNAKE_EYES_AD = 5,
    };
    static const char* AdSourceName(AdDeliveryType type);

    // ------------------------------------------------------------------ rewarded ads
    // The mediation wrapper; looked up again on every use while it is missing.
    IronSourcePlugin* ironSourcePlugin = nullptr;
    // The ad last started is a rewarded video (else an interstitial).
    bool watchRVAd = false;
    // From an ad's start until its end has been handled.
    bool adPlaying = false;
    // The on-shown callback of the last request; run once when its ad was watched, then cleared.
    std::function<void()> OnAdPlacementShownCallback;

    // Plays a rewarded video for the source, or an interstitial when only that is ready. Without a
    // ready ad: the no-ad popup unless overridden, then onNoAds. Without the wrapper: nothing.
    void ShowRewardedVideo(const std::string& adSource, std::function<void()> onAdPlacementShown,
                           std::function<void()> onNoAdsAvailable = nullptr,
                           bool overrideOnNoAdsAvailableDefault = false);
    // The wrapper's viewed report of the ad this manager started.
    void OnAdPlacementShownDefault();
    // The no-ad error popup for a source.
    void OnNoAdsAvailableDefault(const std::string& adSource);

    // After that many seconds, the wrapper's LoadNextIAAd.
    void LoadNextInterstitialVideoAd(float seconds);
    // After that many seconds, the wrapper's LoadNextRVAd (which loads nothing: the kit loads videos itself).
    void LoadNextRewardedVideoAd(float seconds);
    void LoadNextIAAd();
    void LoadNextRVAd();

    // ------------------------------------------------------------------ post-roll offers
    // The amounts an accepted offer paid; the player declined (and the prompt counter was reset);
    // no ad could be shown for an accepted offer (also right after the zindle-streak ad).
    engine::Event<const Rewards&> OnPostRollAdOpportunityAcceptedAndCompleted;
    engine::Event<> OnPostRollAdOpportunityRejected;
    engine::Event<> OnPostRollAdOpportunityFailed;

    // The offers earned by the current roll; starts empty.
    int32_t adsOportunity = NONE;
    // The zindle-streak ad was watched; its reward is claimed by the next early offer.
    bool watchedAdZindleStrike = false;
    // From this roll multiplier on, the early offers are not made.
    int minMultiplierForHideRV = 100;

    void AddAdOportunity(ADOPORTUNITY adOp) { adsOportunity |= adOp; }
    int32_t GetAdOportunities() const { return adsOportunity; }
    void SetAdOportunities(int32_t adOp) { adsOportunity = adOp; }
    // True when an offer popup is up or a claim was started: one of the three events follows.
    bool TryShowPostRollAdOpportunity();
    bool TryShowPostRollResultsAdOpportunity();
    void ResetEarlyAdOpportunities() { adsOportunity &= kKeptByEarlyResetMask; }
    void ResetAllAdOpportunities() { adsOportunity = NONE; }
    bool CanShowAdOpportunityForMultiplier() const;

    // An offer's buttons.
    void OnRewardAccepted(ADOPORTUNITY offer);
    void OnRewardRejected(AdDeliveryType type);

    // The result maps of the claims.
    static Rewards CreateRewardsDictionary(const PlayerManager& player, CurrencyType claimed);
    static Rewards CreateZindleStrikeRewardsDictionary(const PlayerManager& player);

protected:
    void Awake() override { AwakePersistent(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    IronSourcePlugin* Plugin();
    void ListenTo(IronSourcePlugin& plugin, bool rewarded);
    void StopListening();
    void OnAdPlacementFailed();
    void OnAdPlacementSkipped();
    // The ad started will not be viewed: nobody's on-shown callback may run for it any more.
    void EndWithoutView(bool showNoAdPopup);
    engine::Coroutine After(float seconds, void (AdsManager::*load)());

    void ShowOffer(ADOPORTUNITY offer);
    void ShowRollsDeliveryOffer();
    void OnClaimAdWatchCashComplete(bool) { RaiseCompleted(CurrencyType::ATM_CASH); }
    void OnClaimWatchAdDoubleRollsComplete(bool) { RaiseCompleted(CurrencyType::ROLLS); }
    void OnClaimWatchAdDoubleTokensComplete(bool) { RaiseCompleted(CurrencyType::TOKENS); }
    void OnClaimWatchAdSnakeEyesComplete(bool) { RaiseCompleted(CurrencyType::TOKENS); }
    void OnClaimAdWatchRollDeliveryComplete(bool) { RaiseCompleted(CurrencyType::ROLLS); }
    void OnClaimWatchAdZindleStrikeComplete(bool);
    void RaiseCompleted(CurrencyType claimed);

    // What the request being played asked for, kept for an end without a view.
    std::string requestSource_;
    std::function<void()> noAdsCallback_;
    bool overrideNoAdsDefault_ = false;
    // The wrapper and the kind whose events this manager listens to while its ad plays.
    IronSourcePlugin* listened_ = nullptr;
    bool listenedRewarded_ = false;
    engine::Ref<PlayerManager> subscribedPlayer_;
};
