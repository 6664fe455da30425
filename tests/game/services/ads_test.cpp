/*
 * Runs the ad plugin against a kit whose script sets load time, play time and failures, with 60
 * frames standing for a second. An ad is asked for with a GetNext call, which itself reports
 * "None" when nothing is ready, and is then shown; a failed show reports "Failed" and a close
 * reports "Successful" if someone subscribed. The source and extra properties are kept in the
 * plugin between the request and that report. The later tests follow the reload schedule by
 * counting the kit's loads.
 */
#include <gtest/gtest.h>

#include "game/store/ads_manager.h"
#include "tests/game/services/services_fixture.h"

namespace {

using servicestest::TextOf;

class Ads : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ads = plugins->ironSourcePluginInstance.get();
        // The times are set before Init because the first load follows from it. The 90 frames
        // below are 1.5 s, enough for a load of 1 s.
        ads->Kit().script.loadSeconds = 1;
        ads->Kit().script.playSeconds = 3;
        ads->Init();
        app.RunFrames(90);  // the first interstitial loads
        ASSERT_TRUE(ads->Kit().IsInterstitialReady());
    }

    std::vector<EngagementKit::Call> ViewedAds() { return EventsNamed("Viewed Ad"); }

    // Borrowed from the plugins object, which owns it; null until SetUp has run.
    IronSourcePlugin* ads = nullptr;
};

// "Viewed Ad" as each outcome reports it, per kind and source, with the caller's extra properties.
struct ViewedCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    bool rewarded;
    bool ready;
    bool showFails;
    const char* status;
};

// Ads already derives from gtest's Test, so just the parameter interface is added. TestWithParam
// would bring in a second Test base.
class ViewedAd : public Ads, public ::testing::WithParamInterface<ViewedCase> {};

TEST_P(ViewedAd, CarriesStatusTypeSourceAndTheExtraProperties) {
    const auto& c = GetParam();
    const std::string source = c.rewarded ? "Alerts Revenge" : "Level Entry";
    const PropertyTable extra{{"Tournament Name", std::string("Spring Cup")}};
    auto& kit = ads->Kit();
    kit.script.rewardedVideoAvailable = c.ready;
    kit.script.showFails = c.showFails;
    // A rewarded video has a script flag for not being ready, but SetUp has already loaded an
    // interstitial, so that one must be spent first.
    if (!c.ready && !c.rewarded) {
        // Use up the loaded one; the load after its close fails.
        kit.script.interstitialLoads = false;
        kit.ShowInterstitial();
        // 6 s cover the 3 s of play, the 1 s pause after the close and the 1 s load that fails.
        app.RunFrames(60 * 6);
        ASSERT_FALSE(kit.IsInterstitialReady());
    }
    // Subscribing after the spent interstitial matters: its close found no subscriber, so it adds
    // neither an event nor a count here.
    int viewed = 0;
    (c.rewarded ? ads->OnRewardedVideoViewed : ads->OnInterstitialVideoViewed).Add([&] { ++viewed; });

    // The source and properties are passed here as well as to the show call, because an ad that is
    // not ready is reported from this call and is not shown.
    bool ready =
        c.rewarded ? ads->GetNextRewardedVideoAd(source, extra) : ads->GetNextInterstitialAd(source, extra);
    EXPECT_EQ(ready, c.ready);
    if (ready) {
        if (c.rewarded)
            ads->ShowRewardedVideoAd(source, extra);
        else
            ads->ShowInterstitialAd(source, extra);
    }
    app.RunFrames(60 * 4);

    auto events = ViewedAds();
    ASSERT_EQ(events.size(), 1u);
    auto& properties = events[0].properties;
    ASSERT_TRUE(properties);
    // Status, Type and Source plus the one extra property.
    EXPECT_EQ(properties->Entries().size(), 4u);
    EXPECT_EQ(properties->Entries()[0].first, "Status");
    EXPECT_EQ(TextOf(properties, "Status"), c.status);
    EXPECT_EQ(TextOf(properties, "Type"), c.rewarded ? "Rewarded Video" : "Interstitial");
    EXPECT_EQ(TextOf(properties, "Source"), source);
    EXPECT_EQ(TextOf(properties, "Tournament Name"), "Spring Cup");
    // The viewed event is raised for a completed ad alone; a failed show or a missing ad leaves
    // the counter at 0.
    EXPECT_EQ(viewed, std::string(c.status) == "Successful" ? 1 : 0);
    // Whatever the outcome, the pending source and properties are cleared, so the next ad cannot
    // report them as its own.
    EXPECT_TRUE(ads->mIASource.empty());
    EXPECT_TRUE(ads->mRVSource.empty());
    EXPECT_FALSE(ads->mAdditionalParameters);
}

INSTANTIATE_TEST_SUITE_P(, ViewedAd,
                         ::testing::Values(ViewedCase{"InterstitialShownAndClosed", false, true, false,
                                                      "Successful"},
                                           ViewedCase{"InterstitialNotReady", false, false, false, "None"},
                                           ViewedCase{"InterstitialFailsToShow", false, true, true, "Failed"},
                                           ViewedCase{"VideoShownAndClosed", true, true, false, "Successful"},
                                           ViewedCase{"VideoNotReady", true, false, false, "None"},
                                           ViewedCase{"VideoFailsToShow", true, true, true, "Failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a source, an unavailable video is tracked with the status "None"; without one there is no
// event.
TEST_F(Ads, AnAdAskedForWithoutASourceTracksNothing) {
    ads->Kit().script.rewardedVideoAvailable = false;
    EXPECT_FALSE(ads->GetNextRewardedVideoAd(""));
    EXPECT_TRUE(ViewedAds().empty());
}

TEST_F(Ads, ACloseWithoutSubscriberKeepsTheSourceForTheNextClose) {
    ads->ShowInterstitialAd("Level Exit");
    app.RunFrames(60 * 4);
    EXPECT_TRUE(ViewedAds().empty());
    EXPECT_EQ(ads->mIASource, "Level Exit");

    int viewed = 0;
    ads->OnInterstitialVideoViewed.Add([&] { ++viewed; });
    // Stands in for the next close. No new ad is shown, so the source in the event can come from
    // nowhere but the earlier show.
    ads->AdIADismissed();
    ASSERT_EQ(ViewedAds().size(), 1u);
    EXPECT_EQ(TextOf(ViewedAds()[0].properties, "Source"), "Level Exit");
    EXPECT_EQ(viewed, 1);
}

TEST_F(Ads, AfterACloseTheNextInterstitialLoadsASecondLater) {
    ads->OnInterstitialVideoViewed.Add([] {});
    ads->ShowInterstitialAd("Dice Roll Break");
    int loadsBefore = ads->Kit().InterstitialLoads();
    // 185 frames pass the close at about 180 but not the load due near 240. The 65 frames that
    // follow reach 250.
    app.RunFrames(60 * 3 + 5);  // played and closed
    EXPECT_EQ(ads->Kit().InterstitialLoads(), loadsBefore);
    app.RunFrames(65);
    EXPECT_EQ(ads->Kit().InterstitialLoads(), loadsBefore + 1);
}

TEST_F(Ads, FailedLoadsAreRetriedAMinuteApartAndSkippedOnceOneIsReady) {
    auto& kit = ads->Kit();
    kit.script.interstitialLoads = false;
    ads->ShowInterstitialAd("Level Entry");
    app.RunFrames(60 * 5 + 10);  // played for 3 s; a second after the close a load starts and fails
    int loads = kit.InterstitialLoads();
    // The failed load ended about 5 s in, so 58 s more stop short of the retry and the next 4 s
    // carry past it.
    app.RunFrames(60 * 58);
    EXPECT_EQ(kit.InterstitialLoads(), loads) << "nothing before the minute is up";
    app.RunFrames(60 * 4);
    EXPECT_EQ(kit.InterstitialLoads(), loads + 1) << "that load fails too";

    kit.script.interstitialLoads = true;
    app.RunFrames(60 * 62);
    EXPECT_EQ(kit.InterstitialLoads(), loads + 2);
    EXPECT_TRUE(kit.IsInterstitialReady());
    ads->LoadNextIAAd();
    EXPECT_EQ(kit.InterstitialLoads(), loads + 2) << "no load while one is ready";
}

TEST_F(Ads, StartResetsTheShownCounters) {
    ads->HomepageTimesAdShown = 2;
    ads->InterstitialExitShow = 1;
    ads->Init();
    EXPECT_EQ(ads->HomepageTimesAdShown, 0);
    EXPECT_EQ(ads->InterstitialExitShow, 0);
    // The first call the kit recorded dates from SetUp's Init, so this setting reaches the kit
    // ahead of the first load.
    EXPECT_EQ(ads->Kit().Calls().front(), "SetClientSideRewards true");
}

}  // namespace
