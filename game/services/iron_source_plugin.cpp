/*
 * Wraps the ad-mediation kit for callers that name the source of each ad. A caller asks whether an
 * ad is ready and then shows it; showing remembers the source and extra properties, so that the
 * later outcome can be tracked under them. Closing or failing raises the matching events, if there
 * are any for that case, and asks the ads manager for the next load after a delay that depends on
 * the outcome.
 */
#include "game/services/iron_source_plugin.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/store/ads_manager.h"

void IronSourcePlugin::Init() {
    kit_->SetClientSideRewards(true);
    kit_->Init(engine::Settings::GetString("adMediationAppKey"), {"REWARDED_VIDEO", "INTERSTITIAL"});
    kit_->ShouldTrackNetworkState(true);
    LowOnRollsTimesAdShown = 0;
    HomepageTimesAdShown = 0;
    InterstitialEntryShow = 0;
    InterstitialExitShow = 0;
    LoadNextIAAd();
    // Comes last, so subscribers to the completion event find the counts at zero and the
    // interstitial load already dealt with.
    OnInitCompleteInternal();
}

void IronSourcePlugin::TrackViewedAd(const char* status, const char* type, const std::string& source,
                                     const std::optional<PropertyTable>& extra) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    PropertyTable base{{"Status", std::string(status)}, {"Type", std::string(type)}, {"Source", source}};
    player->TrackEvent("Viewed Ad", Utils::CombineDicionaries(base, extra));
}

bool IronSourcePlugin::GetNextInterstitialAd(const std::string& source,
                                             const std::optional<PropertyTable>& extra) {
    if (kit_->IsInterstitialReady(source)) return true;
    // An empty source asks about readiness without leaving a "None" entry in the tracking.
    if (!source.empty()) TrackViewedAd("None", kInterstitial, source, extra);
    return false;
}

void IronSourcePlugin::ShowInterstitialAd(const std::string& source,
                                          const std::optional<PropertyTable>& extra) {
    // Returns before the source is stored, so a refused show leaves an earlier one's details
    // alone. No event tells the caller, who should ask for readiness first.
    if (!kit_->IsInterstitialReady(source)) return;
    mIASource = source;
    // Both ad kinds share this one slot, so the latest show decides the extra properties.
    mAdditionalParameters = extra;
    kit_->ShowInterstitial(source);
}

bool IronSourcePlugin::GetNextRewardedVideoAd(const std::string& source,
                                              const std::optional<PropertyTable>& extra) {
    if (kit_->IsRewardedVideoAvailable(source)) return true;
    if (!source.empty()) TrackViewedAd("None", kRewardedVideo, source, extra);
    return false;
}

void IronSourcePlugin::ShowRewardedVideoAd(const std::string& source,
                                           const std::optional<PropertyTable>& extra) {
    if (!kit_->IsRewardedVideoAvailable(source)) return;
    mRVSource = source;
    mAdditionalParameters = extra;
    kit_->ShowRewardedVideo(source);
}

void IronSourcePlugin::LoadNextIAAd() {
    // Skips the request while a loaded interstitial is still waiting to be shown.
    if (!kit_->IsInterstitialReady()) kit_->LoadInterstitial();
}

void IronSourcePlugin::ReportShown(const char* status, const char* type, std::string& source) {
    // An empty source means no show is waiting for its outcome. As the source is cleared below, a
    // second report for the same show ends here.
    if (source.empty()) return;
    TrackViewedAd(status, type, source, mAdditionalParameters);
    source.clear();
    mAdditionalParameters.reset();
}

void IronSourcePlugin::AdIADismissed() {
    // Without a subscriber the remembered source stays for the next close.
    if (OnInterstitialVideoViewed.HasSubscribers()) {
        OnInterstitialVideoViewed.Raise();
        ReportShown("Successful", kInterstitial, mIASource);
    }
    // The default waits are 1 after a close, 15 after a failed show and 60 after a failed load.
    if (auto* ads = AdsManager::Instance()) ads->LoadNextInterstitialVideoAd(WAIT_TIME);
}

void IronSourcePlugin::AdRVDismissed() {
    if (OnRewardedVideoViewed.HasSubscribers()) {
        OnRewardedVideoViewed.Raise();
        ReportShown("Successful", kRewardedVideo, mRVSource);
    }
    if (auto* ads = AdsManager::Instance()) ads->LoadNextRewardedVideoAd(WAIT_TIME);
}

void IronSourcePlugin::AdRVSkipped() {
    // Nothing was watched: no "Successful" report and no reward.
    mRVSource.clear();
    mAdditionalParameters.reset();
    OnRewardedVideoSkipped.Raise();
    if (auto* ads = AdsManager::Instance()) ads->LoadNextRewardedVideoAd(WAIT_TIME);
}

// Nothing was on screen when a load fails, so there is no tracking and no event, only the longer
// wait.
void IronSourcePlugin::AdIAFailed(const std::string& code) {
    DebugLogs::Log("Interstitial failed to load, code " + code);
    if (auto* ads = AdsManager::Instance()) ads->LoadNextInterstitialVideoAd(FAILED_WAIT_TIME);
}

void IronSourcePlugin::AdIAFailedToPlay(const std::string& code) {
    DebugLogs::Log("Interstitial failed to show, code " + code);
    // Tracked whether or not the failure event has subscribers, unlike a normal close.
    ReportShown("Failed", kInterstitial, mIASource);
    OnInterstitialVideoFailed.Raise();
    if (auto* ads = AdsManager::Instance()) ads->LoadNextInterstitialVideoAd(FAILED_PLAY_WAIT_TIME);
}

void IronSourcePlugin::AdRVFailedToPlay(const std::string& code) {
    DebugLogs::Log("Rewarded video failed to show, code " + code);
    ReportShown("Failed", kRewardedVideo, mRVSource);
    OnRewardedVideoFailed.Raise();
    if (auto* ads = AdsManager::Instance()) ads->LoadNextRewardedVideoAd(FAILED_PLAY_WAIT_TIME);
}
