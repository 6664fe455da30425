/*
 * Exercises the player manager's welcome bonus, offer wall, rate-us, breakables hint and
 * plugin-flag rules over a scripted server. A server test queues a reply by URL part, calls the
 * player method, lets Settle() finish the exchange, and then reads the player's fields and the
 * recorded event names. The rate-us and hint tests instead write the session flags and the locally
 * stored data directly, so one test can act out several app runs.
 */
#include <gtest/gtest.h>

#include "game/core/server_time.h"
#include "tests/game/player/player_ops_fixture.h"

namespace {

class OffersRateUsTest : public testsupport::PlayerOpsFixture {
protected:
    void SetUp() override {
        PlayerOpsFixture::SetUp();
        // A rate-us popup to show: a plain generic popup under the UI manager.
        ui->popupsData.push_back({GlobalEnums::UIPopupId::RateUsPopup,
                                  engine::ObjectTemplate{"RateUsPopup", [](engine::GameObject& root) {
                                                             root.AddComponent<GenericPopup>();
                                                         }}});
    }
    // Gives null when the popup is missing, has another type or is inactive, so a non-null result
    // means it is on show.
    GenericPopup* ShownRateUs() const {
        auto* popup = dynamic_cast<GenericPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::RateUsPopup));
        return popup && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    void GrantDailyRolls(int rolls) {
        // The roll count reaches the player only through the server's reply. It is spliced into
        // the raw JSON, and the two braces after it close the reward and then the reply: 7 ends
        // the body with "amount":7}}.
        Answer("/freedailyrolls/public/update",
               R"({"code":200,"reward":{"currencyCode":"ROLLS","amount":)" + std::to_string(rolls) + "}}");
        player->UpdateFreeDailyRolls();
        Settle();
    }
};

TEST_F(OffersRateUsTest, WelcomeBonusStoresTheRollsWhenThereAreAny) {
    Record(player->OnUpdatePlayerInventory, "inventory");
    Record(player->OnClaimWelcomeBonusComplete, "welcome");
    Answer("/userappstatus/welcomeBonus", R"({"code":13000,"reward":{"currencyCode":"ROLLS","amount":25},
        "balance":{"rolls":75}})");
    player->ClaimWelcomeBonus();
    Settle();
    EXPECT_EQ(player->welcomeBonusRewardRolls, 25);
    // This reply has a balance but no reward, so the balance moves from 75 to 76 while the stored
    // bonus stays at 25.
    Answer("/userappstatus/welcomeBonus", R"({"code":13000,"balance":{"rolls":76}})");
    player->ClaimWelcomeBonus();
    Settle();
    EXPECT_EQ(player->welcomeBonusRewardRolls, 25) << "no reward leaves the earlier one";
    EXPECT_EQ(player->GetRollsBalance(), 76);
    // The order counts as well as the number: inventory comes before welcome in both claims, also
    // in the one without a reward.
    EXPECT_EQ(events, (std::vector<std::string>{"inventory", "welcome", "inventory", "welcome"}));
}

TEST_F(OffersRateUsTest, OfferWallFetchAndClaim) {
    Record(player->OnUnclaimedOffersRetrievedComplete, "offers");
    Record(player->OnClaimOfferWallRewardsComplete, "claimed");
    Answer("/offer/getUnclaimed/p-1",
           R"({"code":200,"offers":[{"transactionId":"t-1","amount":5,"currencyId":"ROLLS"},
        {"transactionId":"t-2","amount":7,"currencyId":"ROLLS"}]})");
    player->OfferWallGetUnclaimed();
    Settle();
    ASSERT_TRUE(player->ShouldShowOfferWallClaim());
    EXPECT_EQ(player->GetPlayerOfferWallRewards(), (std::vector<std::string>{"t-1", "t-2"}));

    // An empty answer to the claim confirms nothing: nothing shown as won, the offers still held.
    Answer("/offer/claim", "");
    player->ClaimOfferWallRewards();
    Settle();
    EXPECT_EQ(
        PlayerManager::GetRewardAmount(player->offerWallClaimedReward, GlobalEnums::CurrencyType::ROLLS), 0);
    EXPECT_TRUE(player->ShouldShowOfferWallClaim());
    EXPECT_EQ(Text(LastTracked("Clicked Claim"), "Source"), "Offer Wall");

    Answer("/offer/claim",
           R"({"code":200,"balance":{"rolls":62},"rollsReward":{"currencyCode":"ROLLS","amount":12}})");
    player->ClaimOfferWallRewards();
    Settle();
    // The claim sends the ids from the fetch, in the same order. They were still held after the
    // empty answer, so this second claim needed no new fetch.
    EXPECT_EQ(fake->Requests().back().body, R"({"uid":"p-1","transactions":["t-1","t-2"]})");
    EXPECT_EQ(
        PlayerManager::GetRewardAmount(player->offerWallClaimedReward, GlobalEnums::CurrencyType::ROLLS), 12);
    EXPECT_FALSE(player->ShouldShowOfferWallClaim());
    EXPECT_EQ(player->GetRollsBalance(), 62);

    // A later fetch with no offers leaves nothing to claim.
    Answer("/offer/getUnclaimed/p-1", R"({"code":200,"offers":[]})");
    player->OfferWallGetUnclaimed();
    Settle();
    EXPECT_FALSE(player->ShouldShowOfferWallClaim());
    // The two "claimed" entries show that the claim event is raised for the empty answer too, so a
    // listener cannot read it as a win.
    EXPECT_EQ(events, (std::vector<std::string>{"offers", "claimed", "claimed", "offers"}));
}

TEST_F(OffersRateUsTest, RateUsAfterSevenDailyRollsOnceForGood) {
    // Six is the last count below the threshold and seven the first that meets it.
    GrantDailyRolls(6);
    EXPECT_FALSE(player->ShouldShowRateUsAfterFreeDailyRoll());
    GrantDailyRolls(7);
    ASSERT_TRUE(player->ShouldShowRateUsAfterFreeDailyRoll());
    int closed = 0;
    player->ShowRateUsAfterFreeDailyRoll([&] { ++closed; });
    auto* popup = ShownRateUs();
    ASSERT_NE(popup, nullptr);
    // Both levels must exist, because the next line reaches the callback through them.
    ASSERT_TRUE(popup->popupProperties && popup->popupProperties->closeProperties);
    // Runs the popup's close callback by hand; it must lead to the function passed to
    // ShowRateUsAfterFreeDailyRoll, exactly once.
    popup->popupProperties->closeProperties->callback();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(player->CanShowRateUs()) << "one rate-us popup per app run";
    player->didShowRateUsThisSession = false;  // as in the next app run
    GrantDailyRolls(10);
    EXPECT_FALSE(player->ShouldShowRateUsAfterFreeDailyRoll())
        << "the daily-roll rule is used up on the device";
    // Reads the flag back from the saved file and not from the player, which proves that the
    // used-up rule outlives the process.
    auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->rateUsAfterFreeDailyRollShown);
}

TEST_F(OffersRateUsTest, RateUsOncePerSessionFromTheThirdAppStart) {
    player->enteredBoardGame = true;
    // Sessions 1 and 2 are refused even with a board entered, so the count alone decides here.
    for (int64_t sessions : {1, 2}) {
        player->playerLocalData.sessions = sessions;
        EXPECT_FALSE(player->ShouldShowRateUsOncePerSession()) << sessions;
    }
    player->playerLocalData.sessions = 3;
    // With the count now at 3, the board flag is the one condition left to fail.
    player->enteredBoardGame = false;
    EXPECT_FALSE(player->ShouldShowRateUsOncePerSession()) << "no board entered yet";
    player->enteredBoardGame = true;
    ASSERT_TRUE(player->ShouldShowRateUsOncePerSession());
    player->ShowRateUsOncePerSession(nullptr);
    EXPECT_NE(ShownRateUs(), nullptr);
    // Clearing the run's flag does not bring the offer back while sessions is still 3: this rule
    // keeps its own record of having been used.
    player->didShowRateUsThisSession = false;
    EXPECT_FALSE(player->ShouldShowRateUsOncePerSession());
    // The flag from the earlier popup was cleared above, so that popup is not what makes
    // CanShowRateUs() false after rating.
    player->RateUs();
    EXPECT_TRUE(player->WasGameRated());
    EXPECT_FALSE(player->CanShowRateUs());
}

TEST_F(OffersRateUsTest, BreakablesHintRule) {
    player->enteredBoardGame = true;
    // The wait is inclusive: 599 since the last showing is too short, 600 is enough.
    player->playerLocalData.breakablesToolTipLastShowTime = ServerTime::Current() - 599;
    EXPECT_FALSE(player->ShouldShowBreakablesHint());
    player->playerLocalData.breakablesToolTipLastShowTime = ServerTime::Current() - 600;
    EXPECT_TRUE(player->ShouldShowBreakablesHint());
    // The wait is already over, so the tutorial step alone turns the hint off. The normal step is
    // put back for the checks below.
    SetTutorialStep("ROLL_1_STEP");
    EXPECT_FALSE(player->ShouldShowBreakablesHint());
    SetTutorialStep("NORMAL_FLOW");

    // No hint takes the main-menu event: the hint is not marked shown.
    player->ShowMainMenuHint();
    EXPECT_FALSE(player->breakablesHintPerSessionShown);

    // Accepts just the main-menu event. With it registered, ShowMainMenuHint() finds a taker and
    // marks the hint as shown, which it did not do a moment ago.
    struct MainMenuHint : OnboardingStep {
        bool CheckUpdateStep(GlobalEnums::OnboardingEventType type) override {
            return type == GlobalEnums::OnboardingEventType::MainMenuPopups;
        }
    };
    OnboardingManager::Instance()->hints.push_back(std::make_shared<MainMenuHint>());
    player->ShowMainMenuHint();
    EXPECT_TRUE(player->breakablesHintPerSessionShown);
    EXPECT_FALSE(player->ShouldShowBreakablesHint()) << "once per app run";
}

TEST_F(OffersRateUsTest, BreakablesLeftGoToTheEngagementService) {
    player->SetUserBreakablesRemaining(4);
    const auto& calls = Engagement().Calls();
    // back() on an empty list is undefined, so the test stops here if nothing was sent. Only the
    // last call is examined, as set-up may have made others.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, "attribute");
    EXPECT_EQ(calls.back().name, "Breakables Remaining");
}

TEST_F(OffersRateUsTest, PluginsReadyFlag) {
    EXPECT_FALSE(player->plugingsInitComplete());
    player->OnPluginsInitComplete();
    EXPECT_TRUE(player->plugingsInitComplete());
}

}  // namespace
