#pragma once
#include <cstdint>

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
