#include "game/store/ads_manager.h"

#include <utility>

#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/error_popup.h"

namespace {
IronSourcePlugin* AdPlugin() {
    auto* plugins = PluginsManager::Instance();
    return plugins ? plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource) : nullptr;
}
}  // namespace

void AdsManager::LoadNextInterstitialVideoAd(float seconds) {
    StartCoroutine(After(seconds, &AdsManager::LoadNextIAAd));
}

void AdsManager::LoadNextRewardedVideoAd(float seconds) {
    StartCoroutine(After(seconds, &AdsManager::LoadNextRVAd));
}

engine::Coroutine AdsManager::After(float seconds, void (AdsManager::*load)()) {
    co_await engine::WaitForSeconds(seconds);
    (this->*load)();
}

void AdsManager::LoadNextIAAd() {
    if (auto* plugin = AdPlugin()) plugin->LoadNextIAAd();
}

void AdsManager::LoadNextRVAd() {
    if (auto* plugin = AdPlugin()) plugin->LoadNextRVAd();
}

void AdsManager::ShowRewardedVideo(const std::string& adSource, std::function<void()> onShown,
                                   std::function<void()> onNoAds, bool overrideOnNoAdsAvailableDefault) {
    IronSourcePlugin* plugin = AdPlugin();
    if (!plugin) return;
    OnAdPlacementShownCallback = std::move(onShown);
    if (plugin->GetNextRewardedVideoAd(adSource)) {
        watchRVAd = adPlaying = true;
        plugin->OnRewardedVideoViewed.Add(this, &AdsManager::OnAdPlacementShownDefault);
        plugin->ShowRewardedVideoAd(adSource);
        return;
    }
    if (plugin->GetNextInterstitialAd(adSource)) {
        watchRVAd = false;
        adPlaying = true;
        plugin->OnInterstitialVideoViewed.Add(this, &AdsManager::OnAdPlacementShownDefault);
        plugin->ShowInterstitialAd(adSource);
        return;
    }
    // A subscription left from an earlier ad goes.
    (watchRVAd ? plugin->OnRewardedVideoViewed : plugin->OnInterstitialVideoViewed)
        .Remove(this, &AdsManager::OnAdPlacementShownDefault);
    if (!overrideOnNoAdsAvailableDefault) OnNoAdsAvailableDefault(adSource);
    if (onNoAds) onNoAds();
}

void AdsManager::OnAdPlacementShownDefault() {
    if (!adPlaying) return;
    adPlaying = false;
    if (IronSourcePlugin* plugin = AdPlugin())
        (watchRVAd ? plugin->OnRewardedVideoViewed : plugin->OnInterstitialVideoViewed)
            .Remove(this, &AdsManager::OnAdPlacementShownDefault);
    auto callback = std::exchange(OnAdPlacementShownCallback, nullptr);
    if (callback) callback();
}

void AdsManager::OnNoAdsAvailableDefault(const std::string& adSource) {
    ErrorPopup::ShowError(adSource == "Homepage" ? ErrorType::NoAdAvailableMoreRolls : ErrorType::NoAdAvailableContinue);
}
