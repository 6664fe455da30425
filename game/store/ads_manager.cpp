#include "game/store/ads_manager.h"

#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"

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
