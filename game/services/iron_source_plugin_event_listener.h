#pragma once
#include <memory>

#include "engine/core/component.h"

class AdMediationKit;
class IronSourcePlugin;

// Receives the ad-mediation kit's twelve ad events and forwards the ones that matter to the
// wrapper; lives on the plugins manager's object.
class IronSourcePluginEventListener : public engine::Component {
public:
    // The kit's reports.
    void RewardedVideoAvailabilityChanged(bool available);
    void RewardedVideoAdOpened();
    void RewardedVideoAdStarted();
    void RewardedVideoAdEnded();
    void RewardedVideoAdClosed();
    void RewardedVideoAdShowFailed(int code);
    void InterstitialAdReady();
    void InterstitialAdLoadFailed(int code);
    void InterstitialAdShowSucceeded();
    void InterstitialAdOpened();
    void InterstitialAdClosed();
    void InterstitialAdShowFailed(int code);

protected:
    void Start() override;
    void OnDisable() override;

private:
    // The wrapper, looked up when a report first needs it and kept once found.
    IronSourcePlugin* Plugin();
    IronSourcePlugin* ironSourcePlugin = nullptr;
    // The rewarded video showing reached its end: its close is a view, not a skip.
    bool rewardedVideoEnded_ = false;
    std::weak_ptr<AdMediationKit> kit_;
};
