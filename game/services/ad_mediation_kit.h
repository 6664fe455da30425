#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/services/call_tail.h"

// Stand-in for the ad-mediation kit. An ad plays on an ad screen of its own over the game ("Watch
// to the end", "Close"); if the player does nothing it ends as scripted: watched to the end or
// closed early after a while, or it waits for the player. An ad may also fail to play. Loads take a
// while and succeed or fail as scripted. Every report arrives on a later frame on the main thread.
// Script, from the settings (tests change `script`):
//   "ads.rewardedVideoAvailable"  a rewarded video is ready (default true)
//   "ads.unavailablePlacements"   placements with no ad of either kind ready, comma-separated
//   "ads.interstitialLoads"       an interstitial load succeeds (default true)
//   "ads.loadSeconds"             how long a load takes (default 1)
//   "ads.playSeconds"             how long an ad plays before it ends by itself (default 3)
//   "ads.video"                   how a shown ad ends: "watched" (default), "skipped" (closed before
//                                 its end), "fails" (fails to play) or "screen" (the player decides)
//   "ads.showFails"               the same as "ads.video" "fails" (default false)
//   "ads.errorCode"               the kit's code for failures (default 509)
class AdMediationKit : public std::enable_shared_from_this<AdMediationKit> {
public:
    enum class Video { Watched, Skipped, Fails, Screen };
    struct Script {
        bool rewardedVideoAvailable = true;
        std::set<std::string> unavailablePlacements;
        bool interstitialLoads = true;
        double loadSeconds = 1;
        double playSeconds = 3;
        Video video = Video::Watched;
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
    bool IsInterstitialReady(const std::string& placement) const {
        return interstitialReady_ && !IsPlacementCapped(placement);
    }
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement = "");
    bool IsRewardedVideoAvailable() const { return initialized_ && script.rewardedVideoAvailable; }
    bool IsRewardedVideoAvailable(const std::string& placement) const {
        return IsRewardedVideoAvailable() && !IsPlacementCapped(placement);
    }
    void ShowRewardedVideo(const std::string& placement = "");
    // No ad is served for the placement.
    bool IsPlacementCapped(const std::string& placement) const;

    // The ad screen: shown while an ad plays.
    bool AdScreenShown() const { return screen_.Get() != nullptr; }
    void WatchToTheEnd();
    void CloseAd();

    const CallTail<std::string>& Calls() const { return calls_; }
    int InterstitialLoads() const { return interstitialLoads_; }

private:
    struct Playing {
        bool rewarded = false;
        std::string placement;
        uint64_t id = 0;
    };

    void Later(double seconds, std::function<void()> report);
    bool Fails() const { return script.showFails || script.video == Video::Fails; }
    void Play(bool rewarded, const std::string& placement);
    // The ad on the screen ends: watched to its end, or closed before it.
    void End(uint64_t id, bool watched);
    void ShowScreen(bool rewarded);

    CallTail<std::string> calls_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    int interstitialLoads_ = 0;
    std::optional<Playing> playing_;
    uint64_t nextPlayId_ = 0;
    engine::Ref<engine::GameObject> screen_;
};
