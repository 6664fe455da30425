#pragma once
#include "engine/core/coroutine.h"
#include "game/core/singleton.h"

// The game's ad flows. So far only the delayed loads that the ad-mediation wrapper asks for after an
// ad was closed or failed.
class AdsManager : public Singleton<AdsManager> {
public:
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
