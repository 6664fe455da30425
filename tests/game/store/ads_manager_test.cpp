// The one way to a rewarded ad: what each request ends in, and the reloads the plug-in asks for.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/store/ads_fixture.h"

namespace {

using adstest::AdsFixture;
using adstest::CurrencyType;
using adstest::UIPopupId;
using adstest::Video;

enum class Next { Shown, NoAds };

struct OutcomeCase {
    const char* name;
    const char* source;
    bool rewardedReady;
    bool interstitialReady;
    bool overrideNoAds;
    Video video;
    // What the caller does next, whether it hears so inside the call, and the popup it meets.
    Next next;
    bool atOnce;
    std::optional<ErrorType> popup;
};

class AdOutcome : public AdsFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcome, EndsInExactlyOneCallback) {
    const auto& c = GetParam();
    kit().script.rewardedVideoAvailable = c.rewardedReady;
    kit().script.video = c.video;
    if (!c.interstitialReady) kit().script.unavailablePlacements.insert(c.source);
    if (!c.rewardedReady && c.interstitialReady) {
        ASSERT_TRUE(kit().IsInterstitialReady());
    }
    int shown = 0, noAds = 0;
    ads->ShowRewardedVideo(c.source, [&] { ++shown; }, [&] { ++noAds; }, c.overrideNoAds);
    EXPECT_EQ(shown + noAds, c.atOnce ? 1 : 0) << "inside the call";
    RunSeconds(5);
    EXPECT_EQ(shown, c.next == Next::Shown ? 1 : 0);
    EXPECT_EQ(noAds, c.next == Next::NoAds ? 1 : 0);
    EXPECT_EQ(ShownError(), c.popup);
    EXPECT_FALSE(ads->adPlaying);
    EXPECT_FALSE(ads->OnAdPlacementShownCallback);
    EXPECT_FALSE(kit().AdScreenShown());
}

const ErrorType kContinue = ErrorType::NoAdAvailableContinue;
const ErrorType kMoreRolls = ErrorType::NoAdAvailableMoreRolls;

INSTANTIATE_TEST_SUITE_P(
    , AdOutcome,
    ::testing::Values(
        OutcomeCase{"RewardedReady", "Gameplay: Double", true, true, false, Video::Watched, Next::Shown, false, {}},
        OutcomeCase{"InterstitialOnly", "Gameplay: Double", false, true, false, Video::Watched, Next::Shown, false, {}},
        OutcomeCase{"InterstitialOnlyClosedEarly", "Gameplay: Double", false, true, false, Video::Skipped, Next::Shown,
                    false, {}},
        OutcomeCase{"NoneReady", "Gameplay: Double", false, false, false, Video::Watched, Next::NoAds, true, kContinue},
        OutcomeCase{"NoneReadyHomepage", "Homepage", false, false, false, Video::Watched, Next::NoAds, true, kMoreRolls},
        OutcomeCase{"NoneReadyOverride", "Homepage FBR Icon", false, false, true, Video::Watched, Next::NoAds, true, {}},
        OutcomeCase{"PlayFailure", "Gameplay: Double", true, true, false, Video::Fails, Next::NoAds, false, kContinue},
        OutcomeCase{"PlayFailureOverride", "Homepage FBR Icon", true, true, true, Video::Fails, Next::NoAds, false, {}},
        OutcomeCase{"VideoClosedBeforeItsEnd", "Gameplay: Double", true, true, false, Video::Skipped, Next::NoAds,
                    false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, WithNoAdAndNoCallbackTheRequestEndsWithThePopupAlone) {
    kit().script.rewardedVideoAvailable = false;
    kit().script.unavailablePlacements.insert("Gameplay: Low on Rolls");
    int shown = 0;
    ads->ShowRewardedVideo("Gameplay: Low on Rolls", [&] { ++shown; });
    EXPECT_EQ(ShownError(), ErrorType::NoAdAvailableContinue);
    RunSeconds(5);
    EXPECT_EQ(shown, 0);
}

// The ad shown is the caller's, under its source; the interstitial stands in under the same one.
TEST_F(AdsFixture, TheAdIsShownUnderTheCallersSource) {
    ads->ShowRewardedVideo("More Rolls Popup", [] {});
    EXPECT_EQ(plugin->mRVSource, "More Rolls Popup");
    RunSeconds(5);
    kit().script.rewardedVideoAvailable = false;
    ads->ShowRewardedVideo("More Rolls Page", [] {});
    EXPECT_EQ(plugin->mIASource, "More Rolls Page");
    EXPECT_EQ(KitCalls("ShowInterstitial More Rolls Page"), 1u);
}

// A video that failed to play leaves nothing behind: an interstitial shown directly by someone else
// closes later and the failed request's caller is not paid for it.
TEST_F(AdsFixture, AFailedVideoNeverPaysOnALaterInterstitialClose) {
    kit().script.video = Video::Fails;
    int shown = 0, noAds = 0;
    ads->ShowRewardedVideo("Gameplay: 2X Rolls", [&] { ++shown; }, [&] { ++noAds; });
    RunSeconds(1);
    ASSERT_EQ(noAds, 1);

    kit().script.video = Video::Watched;
    int breakClosed = 0;
    auto token = plugin->OnInterstitialVideoViewed.Add([&] { ++breakClosed; });
    ASSERT_TRUE(plugin->GetNextInterstitialAd("Dice Roll Break"));
    plugin->ShowInterstitialAd("Dice Roll Break");
    RunSeconds(5);
    plugin->OnInterstitialVideoViewed.Remove(token);
    EXPECT_EQ(breakClosed, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(noAds, 1);
}

// The viewed report runs the callback once, however often it arrives.
TEST_F(AdsFixture, TheShownCallbackRunsAtMostOncePerAd) {
    kit().script.video = Video::Screen;
    int shown = 0;
    ads->ShowRewardedVideo("Homepage", [&] { ++shown; });
    ads->OnAdPlacementShownDefault();
    ads->OnAdPlacementShownDefault();
    plugin->AdRVDismissed();
    EXPECT_EQ(shown, 1);
}

// On the ad screen, "Watch to the end" earns the reward and "Close" earns nothing.
TEST_F(AdsFixture, TheAdScreenAsksThePlayer) {
    kit().script.video = Video::Screen;
    for (bool toTheEnd : {true, false}) {
        SCOPED_TRACE(toTheEnd ? "watched" : "closed");
        int shown = 0, noAds = 0;
        ads->ShowRewardedVideo("Homepage FBR Icon", [&] { ++shown; }, [&] { ++noAds; }, true);
        RunSeconds(10);
        ASSERT_TRUE(kit().AdScreenShown()) << "it waits for the player";
        toTheEnd ? kit().WatchToTheEnd() : kit().CloseAd();
        RunSeconds(0.5);
        EXPECT_FALSE(kit().AdScreenShown());
        EXPECT_EQ(shown, toTheEnd ? 1 : 0);
        EXPECT_EQ(noAds, toTheEnd ? 0 : 1);
    }
}

// A second request before the first ad closed takes over: the first caller hears nothing.
TEST_F(AdsFixture, ASecondRequestTakesOverTheFirstCallersCallback) {
    int first = 0, second = 0;
    ads->ShowRewardedVideo("Alerts Revenge", [&] { ++first; }, [&] { ++first; });
    ads->ShowRewardedVideo("Alerts Revenge", [&] { ++second; });
    RunSeconds(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Reloads run after the asked delay on the game clock and are never cancelled.
TEST_F(AdsFixture, ReloadsRunAfterTheirDelayEachOfThem) {
    kit().script.interstitialLoads = false;
    plugin->ShowInterstitialAd("Level Exit");  // uses up the loaded one
    RunSeconds(5);
    const int loads = kit().InterstitialLoads();
    ads->LoadNextInterstitialVideoAd(15);
    ads->LoadNextInterstitialVideoAd(20);
    for (int i = 0; i < 149; ++i) app.RunFrame(0.1);
    EXPECT_EQ(kit().InterstitialLoads(), loads) << "not before 15 s";
    RunSeconds(0.3);
    EXPECT_EQ(kit().InterstitialLoads(), loads + 1);
    RunSeconds(5);
    EXPECT_EQ(kit().InterstitialLoads(), loads + 2);
}

// Without the plug-in nothing happens at all.
TEST_F(AdsFixture, WithoutThePluginARequestIsDroppedWithoutCallback) {
    plugins->ironSourcePluginInstance.reset();
    ads->ironSourcePlugin = nullptr;
    int calls = 0;
    ads->ShowRewardedVideo("Homepage", [&] { ++calls; }, [&] { ++calls; });
    RunSeconds(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ShownError());
}

}  // namespace
