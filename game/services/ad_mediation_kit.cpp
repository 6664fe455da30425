#include "game/services/ad_mediation_kit.h"

#include "engine/core/settings.h"
#include "game/services/service_timers.h"

AdMediationKit::AdMediationKit() {
    script.rewardedVideoAvailable = engine::Settings::GetBool("ads.rewardedVideoAvailable", true);
    script.interstitialLoads = engine::Settings::GetBool("ads.interstitialLoads", true);
    script.loadSeconds = engine::Settings::GetFloat("ads.loadSeconds", 1);
    script.playSeconds = engine::Settings::GetFloat("ads.playSeconds", 3);
    script.showFails = engine::Settings::GetBool("ads.showFails", false);
    script.errorCode = static_cast<int>(engine::Settings::GetInt("ads.errorCode", 509));
}

void AdMediationKit::Later(double seconds, std::function<void()> report) {
    ServiceTimers::After(seconds, weak_from_this(), std::move(report));
}

void AdMediationKit::SetClientSideRewards(bool enabled) {
    calls_.push_back(enabled ? "SetClientSideRewards true" : "SetClientSideRewards false");
}

void AdMediationKit::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    std::string call = std::string("Init ") + (appKey.empty() ? "without key" : "with key");
    for (auto& unit : adUnits) call += " " + unit;
    calls_.push_back(std::move(call));
    initialized_ = true;
}

void AdMediationKit::ShouldTrackNetworkState(bool track) {
    calls_.push_back(track ? "ShouldTrackNetworkState true" : "ShouldTrackNetworkState false");
}

void AdMediationKit::LoadInterstitial() {
    calls_.push_back("LoadInterstitial");
    ++interstitialLoads_;
    if (interstitialLoading_) return;
    interstitialLoading_ = true;
    Later(script.loadSeconds, [this] {
        interstitialLoading_ = false;
        if (script.interstitialLoads) {
            interstitialReady_ = true;
            OnInterstitialAdReady.Raise();
        } else {
            OnInterstitialAdLoadFailed.Raise(script.errorCode);
        }
    });
}

void AdMediationKit::ShowInterstitial() {
    calls_.push_back("ShowInterstitial");
    if (!interstitialReady_) {
        Later(0, [this] { OnInterstitialAdShowFailed.Raise(script.errorCode); });
        return;
    }
    interstitialReady_ = false;
    if (script.showFails) {
        Later(0, [this] { OnInterstitialAdShowFailed.Raise(script.errorCode); });
        return;
    }
    Later(0, [this] {
        OnInterstitialAdOpened.Raise();
        OnInterstitialAdShowSucceeded.Raise();
    });
    Later(script.playSeconds, [this] { OnInterstitialAdClosed.Raise(); });
}

void AdMediationKit::ShowRewardedVideo() {
    calls_.push_back("ShowRewardedVideo");
    if (!IsRewardedVideoAvailable() || script.showFails) {
        Later(0, [this] { OnRewardedVideoAdShowFailed.Raise(script.errorCode); });
        return;
    }
    Later(0, [this] {
        OnRewardedVideoAdOpened.Raise();
        OnRewardedVideoAdStarted.Raise();
        OnRewardedVideoAvailabilityChanged.Raise(false);
    });
    Later(script.playSeconds, [this] {
        OnRewardedVideoAdEnded.Raise();
        OnRewardedVideoAdClosed.Raise();
        OnRewardedVideoAvailabilityChanged.Raise(IsRewardedVideoAvailable());
    });
}
