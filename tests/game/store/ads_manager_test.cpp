#include <gtest/gtest.h>

#include <string>

#include "game/services/iron_source_plugin.h"
#include "game/store/ads_manager.h"
#include "game/ui/error_popup.h"
#include "tests/game/services/services_fixture.h"

namespace {

class RewardedVideo : public servicestest::ServicesFixture {
protected:
    void Start(bool video, bool interstitial) {
        plugin = plugins->ironSourcePluginInstance.get();
        plugin->Kit().script.rewardedVideoAvailable = video;
        plugin->Kit().script.interstitialLoads = interstitial;
        plugin->Kit().script.playSeconds = 1;
        plugin->Init();
        app.RunFrames(90);  // an interstitial loads when it can
        ads = AdsManager::Instance();
    }
    void Ask(const std::string& source, bool override) {
        ads->ShowRewardedVideo(
            source, [this] { ++shown; }, [this] { ++noAds; }, override);
    }
    ErrorPopup* Error() const { return ShownErrorPopup(); }

    IronSourcePlugin* plugin = nullptr;
    AdsManager* ads = nullptr;
    int shown = 0;
    int noAds = 0;
};

struct OutcomeCase {
    const char* name;
    bool video;
    bool interstitial;
};

class RewardedVideoOutcome : public RewardedVideo, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardedVideoOutcome, AReadyAdRunsTheShownCallbackOnceWhenItCloses) {
    Start(GetParam().video, GetParam().interstitial);
    Ask("Alerts Revenge", false);
    EXPECT_EQ(shown, 0) << "only when the ad has closed";
    app.RunFrames(120);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(noAds, 0);
    EXPECT_FALSE(Error());
    // A viewed event of a later ad that nobody asked for reaches no one.
    plugin->OnRewardedVideoViewed.Raise();
    plugin->OnInterstitialVideoViewed.Raise();
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoOutcome,
                         ::testing::Values(OutcomeCase{"AVideo", true, true}, OutcomeCase{"OnlyAnInterstitial", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoAdCase {
    const char* source;
    bool override;
    std::optional<ErrorType> error;
};

class RewardedVideoNone : public RewardedVideo, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(RewardedVideoNone, WithoutAnAdTheNoAdPathRunsInsideTheCall) {
    const NoAdCase& c = GetParam();
    Start(false, false);
    Ask(c.source, c.override);
    EXPECT_EQ(noAds, 1);
    EXPECT_EQ(shown, 0);
    if (c.error) {
        ASSERT_TRUE(Error());
        EXPECT_EQ(Error()->activeType, *c.error);
    } else {
        EXPECT_FALSE(Error());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoNone,
                         ::testing::Values(NoAdCase{"Homepage", false, ErrorType::NoAdAvailableMoreRolls},
                                           NoAdCase{"Alerts Revenge", false, ErrorType::NoAdAvailableContinue},
                                           NoAdCase{"Free Rolls Available", true, std::nullopt}));

TEST_F(RewardedVideo, ASecondRequestTakesOverTheFirstCallersCallback) {
    Start(true, false);
    int first = 0;
    AdsManager::Instance()->ShowRewardedVideo("Alerts Revenge", [&] { ++first; }, nullptr, false);
    Ask("Alerts Revenge", false);
    app.RunFrames(180);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(shown, 1);
}

}  // namespace
