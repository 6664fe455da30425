#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/event.h"
#include "game/core/global_enums.h"

#include "engine/core/coroutine.h"
#include "game/core/singleton.h"

// The game's ad flows. So far the delayed loads that the ad-mediation wrapper asks for after an ad
// was closed or failed, and the set of post-roll offers the roll loop records after each roll (the
// offers themselves come with the post-roll ad screens).
class AdsManager : public Singleton<AdsManager> {
public:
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

    // The offers earned by the current roll; starts empty.
    int32_t adsOportunity = NONE;
    void AddAdOportunity(ADOPORTUNITY adOp) { adsOportunity |= adOp; }
    int32_t GetAdOportunities() const { return adsOportunity; }

    // --- post-roll offers. Which offer applies, and its screen, come with the post-roll ad screens;
    // until then no offer is shown and the roll goes on at once.
    bool TryShowPostRollAdOpportunity() { return false; }
    bool TryShowPostRollResultsAdOpportunity() { return false; }
    void ResetEarlyAdOpportunities() { adsOportunity = NONE; }
    void ResetAllAdOpportunities() { adsOportunity = NONE; }
    // The amounts an accepted offer paid; the player declined; no ad could be shown.
    engine::Event<const std::map<GlobalEnums::CurrencyType, int>&> OnPostRollAdOpportunityAcceptedAndCompleted;
    engine::Event<> OnPostRollAdOpportunityRejected;
    engine::Event<> OnPostRollAdOpportunityFailed;

    // --- rewarded videos, the one way to ask for one. Exactly one outcome: onShown runs later, once,
    // when the ad closes (an interstitial stands in when no video is ready); or, inside the call, the
    // no-ad popup (unless overridden) and then onNoAds; or, without the ad plug-in, nothing at all.
    // A second request before the first ad closed replaces the first caller's onShown.
    void ShowRewardedVideo(const std::string& adSource, std::function<void()> onShown,
                           std::function<void()> onNoAds, bool overrideOnNoAdsAvailableDefault);
    void OnAdPlacementShownDefault();
    static void OnNoAdsAvailableDefault(const std::string& adSource);
    std::function<void()> OnAdPlacementShownCallback;
    bool watchRVAd = false;
    bool adPlaying = false;

    // After that many seconds, the wrapper's LoadNextIAAd.
    void LoadNextInterstitialVideoAd(float seconds);
    // After that many seconds, the wrapper's LoadNextRVAd (which loads nothing: the kit loads videos itself).
    void LoadNextRewardedVideoAd(float seconds);
    void LoadNextIAAd();
    void LoadNextRVAd();

protected:
    void Awake() override { AwakePersistent(); }

private:
    engine::Coroutine After(float seconds, void (AdsManager::*load)());
};
