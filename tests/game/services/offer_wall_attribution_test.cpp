/*
 * Tests that an offer wall opens when its kit reports an ad, and that the ad quality and
 * attribution plugins receive their ids and report to the log. The fixture initializes the wall
 * with a player id and creates it, which subscribes its callbacks. Requests and kit reports take
 * effect after frames have run, so tests call Settle before counting openings.
 */
#include <gtest/gtest.h>

#include "tests/game/services/services_fixture.h"

namespace {

class OfferWall : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        wall = plugins->fyberPluginInstance.get();
        wall->InitializeOfferWall("p-42");
        wall->CreateOfferWall();
    }
    int Opened() const {
        int opened = 0;
        // Counts over the whole test, so an unchanged number later on means that nothing new
        // opened.
        for (auto& call : wall->Kit().Calls()) opened += call.rfind("StartAd", 0) == 0;
        return opened;
    }
    FyberOfferWallPlugin* wall = nullptr;
};

TEST_F(OfferWall, ARequestOpensTheWallAsSoonAsTheKitHasIt) {
    EXPECT_EQ(wall->Kit().UserId(), "p-42");
    wall->RequestOfferWallWithId("free_rolls");
    // The request alone opens nothing. The wall has to wait for the kit's answer.
    EXPECT_EQ(Opened(), 0);
    Settle(1);
    EXPECT_EQ(Opened(), 1);
    EXPECT_FALSE(wall->ofwAd) << "the ad is used once";
    // The fixed index also checks that exactly two calls came before the request, so an added
    // setup call would break it.
    EXPECT_EQ(wall->Kit().Calls()[2], "Request free_rolls") << "closing on redirect stays off";
}

TEST_F(OfferWall, OnlyTheOfferWallFormatOpensAnything) {
    wall->Kit().ReportAvailable({OfferWallKit::AdFormat::Interstitial, "other"});
    Settle(1);
    EXPECT_EQ(Opened(), 0);
    // No request was made here: the report of an available offer wall is enough to open it.
    wall->Kit().ReportAvailable({OfferWallKit::AdFormat::OfferWall, "wall"});
    Settle(1);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(OfferWall, ARecreatedWallListensOnceAndADestroyedOneNotAtAll) {
    // The fixture has already created the wall once. Callbacks left subscribed from then could
    // answer the same report twice.
    wall->CreateOfferWall();
    wall->RequestOfferWallWithId("free_rolls");
    Settle(1);
    EXPECT_EQ(Opened(), 1) << "the earlier callbacks were unsubscribed";
    wall->DestroyOfferWall();
    wall->RequestOfferWallWithId("free_rolls");
    Settle(1);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(OfferWall, AnUnavailableOrFailedRequestOpensNothing) {
    wall->Kit().script.available = false;
    wall->RequestOfferWallWithId("a");
    wall->Kit().script.requestFails = true;
    wall->RequestOfferWallWithId("b");
    Settle(2);
    EXPECT_EQ(Opened(), 0);
}

TEST_F(OfferWall, AdQualityFollowsThePlayerIdAndAttributionReachesOnlyTheLog) {
    auto& soomla = *plugins->soomlaPluginInstance;
    player->playerCredentials.playerGUID = "guid-7";
    soomla.Init();
    EXPECT_EQ(soomla.Kit().UserId(), "guid-7") << "before the first registration, the device GUID";
    EXPECT_EQ(soomla.Kit().CurrentConfiguration().logLevel, "info");
    EXPECT_FALSE(soomla.Kit().CurrentConfiguration().testMode);
    // The player id replaces the device GUID that Init had set.
    soomla.SetUserProperties("p-42");
    EXPECT_EQ(soomla.Kit().UserId(), "p-42");

    auto& attribution = *plugins->appsflyerPluginInstance;
    attribution.Init();
    EXPECT_TRUE(attribution.Kit().Started());
    Settle(1);
    EXPECT_TRUE(LogContains("AppsFlyer request response 200"));
    EXPECT_TRUE(LogContains("AppsFlyer conversion data"));
}

}  // namespace
