#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "game/core/property_table.h"
#include "game/services/ad_mediation_kit.h"
#include "game/services/framework_plugin.h"

// The ad-mediation service: readiness, showing on behalf of a caller, the "Viewed Ad" reports and
// the next interstitial load after each close or failure. The ad-mediation application key is the
// setting "adMediationAppKey".
class IronSourcePlugin : public IFrameworkPlugin {
public:
    engine::Event<> OnInterstitialVideoViewed;
    engine::Event<> OnRewardedVideoViewed;
    // An ad shown through this wrapper that will not be viewed: it failed to play, or (a rewarded
    // video) it was closed before its end, which earns nothing.
    engine::Event<> OnInterstitialVideoFailed;
    engine::Event<> OnRewardedVideoFailed;
    engine::Event<> OnRewardedVideoSkipped;

    float WAIT_TIME = 1;
    float FAILED_WAIT_TIME = 60;
    float FAILED_PLAY_WAIT_TIME = 15;

    std::string mRVSource;
    std::string mIASource;
    std::optional<PropertyTable> mAdditionalParameters;

    // Shown counts of this app run; the ad flows read and raise them.
    int LowOnRollsTimesAdShown = 0;
    int HomepageTimesAdShown = 0;
    int InterstitialEntryShow = 0;
    int InterstitialExitShow = 0;

    void Init() override;
    void OnInitCompleteInternal() override { OnPluginInitComplete.Raise(); }
    void RunUnitTest() override {}

    bool GetNextInterstitialAd(const std::string& source,
                               const std::optional<PropertyTable>& extra = std::nullopt);
    void ShowInterstitialAd(const std::string& source,
                            const std::optional<PropertyTable>& extra = std::nullopt);
    bool GetNextRewardedVideoAd(const std::string& source,
                                const std::optional<PropertyTable>& extra = std::nullopt);
    void ShowRewardedVideoAd(const std::string& source,
                             const std::optional<PropertyTable>& extra = std::nullopt);
    void LoadNextIAAd();
    void LoadNextRVAd() {}

    // The kit's reports, forwarded by the event listener; codes are the kit's, as decimal text.
    void AdIADismissed();
    void AdRVDismissed();
    // A rewarded video closed before its end.
    void AdRVSkipped();
    void AdIAFailed(const std::string& code);
    void AdIAFailedToPlay(const std::string& code);
    void AdRVFailedToPlay(const std::string& code);

    AdMediationKit& Kit() { return *kit_; }

    static constexpr const char* kInterstitial = "Interstitial";
    static constexpr const char* kRewardedVideo = "Rewarded Video";

private:
    static void TrackViewedAd(const char* status, const char* type, const std::string& source,
                              const std::optional<PropertyTable>& extra);
    // Tracks how the ad shown for `source` ended, then forgets the source and the extra properties.
    void ReportShown(const char* status, const char* type, std::string& source);
    std::shared_ptr<AdMediationKit> kit_ = std::make_shared<AdMediationKit>();
};
