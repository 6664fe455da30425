#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/call_tail.h"

// Stand-in for the ad-mediation kit. An ad "plays" by waiting a while and then reporting that it was
// closed, or fails as scripted; loads take a while and succeed or fail as scripted. Every report
// arrives on a later frame on the main thread. Script, from the settings (tests change `script`):
//   "ads.rewardedVideoAvailable"  a rewarded video is ready (default true)
//   "ads.interstitialLoads"       an interstitial load succeeds (default true)
//   "ads.loadSeconds"             how long a load takes (default 1)
//   "ads.playSeconds"             how long an ad plays before it is closed (default 3)
//   "ads.showFails"               showing an ad fails (default false)
//   "ads.errorCode"               the kit's code for failures (default 509)
class AdMediationKit : public std::enable_shared_from_this<AdMediationKit> {
public:
    struct Script {
        bool rewardedVideoAvailable = true;
        bool interstitialLoads = true;
        double loadSeconds = 1;
        double playSeconds = 3;
        bool showFails = false;
        int errorCode = 509;
    };
    Script script;

    // The kit's twelve ad events.
    engine::Event<bool> OnRewardedVideoAvailabilityChanged;
    engine::Event<> OnRewardedVideoAdOpened, OnRewardedVideoAdStarted, OnRewardedVideoAdEnded,
        OnRewardedVideoAdClosed;
    engine::Event<int> OnRewardedVideoAdShowFailed;
    engine::Event<> OnInterstitialAdReady;
    engine::Event<int> OnInterstitialAdLoadFailed;
    engine::Event<> OnInterstitialAdShowSucceeded, OnInterstitialAdOpened, OnInterstitialAdClosed;
    engine::Event<int> OnInterstitialAdShowFailed;

    AdMediationKit();

    void SetClientSideRewards(bool enabled);
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    void ShouldTrackNetworkState(bool track);

    bool IsInterstitialReady() const { return interstitialReady_; }
    void LoadInterstitial();
    void ShowInterstitial();
    bool IsRewardedVideoAvailable() const { return initialized_ && script.rewardedVideoAvailable; }
    void ShowRewardedVideo();

    const CallTail<std::string>& Calls() const { return calls_; }
    int InterstitialLoads() const { return interstitialLoads_; }

private:
    void Later(double seconds, std::function<void()> report);

    CallTail<std::string> calls_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    int interstitialLoads_ = 0;
};
