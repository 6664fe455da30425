// The prize flows of the player manager against the real local backend: after each step the
// balance on the client is the backend's, and a claim sent twice credits once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/net/curl_http_transport.h"
#include "tests/support/backend_process.h"
#include "tests/support/game_fixture.h"

using nlohmann::json;

namespace {

// Each test gets its own backend process and a player who has signed in to it over real HTTP. The
// player manager is driven as the game drives it, while Admin reads and changes the backend's
// records through its /__ paths, so the balance comparison has a source that does not pass through
// the client.
class EconomyAgainstBackend : public testsupport::GameFixture {
protected:
    void SetUp() override {
        testsupport::BackendOptions options;
        options.args = {"--pass-phrase", kPassPhrase, "--quiet", "--seed", "7"};
        // The process has to be up first, because its address goes into the settings below. A
        // failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a backend
        // that did not start.
        backend_ = std::make_unique<testsupport::BackendProcess>(std::move(options));
        ASSERT_TRUE(backend_->Started()) << backend_->Describe();
        GameFixture::SetUp();
        // The pass phrase must be the one given on the backend's command line above.
        engine::Settings::Reset({{"serverAddress", backend_->Address()},
                                 {"passPhrase", kPassPhrase},
                                 {"dataDir", dataDir.string()}});
        // Set before Login, so that the sign-in and every request after it use the curl transport.
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        bool loaded = false;
        // Subscribed before Login, so the event cannot be missed. The handler writes to a local of
        // SetUp, so it is removed before the ASSERT can leave the function.
        auto token = player->OnGetGameDataComplete.Add([&loaded] { loaded = true; });
        player->Login(PlayerManager::SocialType::None);
        const bool signedIn = WaitFor([&] { return loaded; });
        player->OnGetGameDataComplete.Remove(token);
        ASSERT_TRUE(signedIn) << backend_->Describe();
        uid_ = player->GetPlayerId();
        ASSERT_FALSE(uid_.empty());
        ExpectBalanceAsOnTheBackend("after the game data");
    }

    // Runs frames until the condition holds, while the backend answers in real time.
    bool WaitFor(const std::function<bool()>& done) {
        // The limit is 20 seconds of real time. The condition is tested first, so one that already
        // holds runs no frame, and a timeout returns false without failing the test; the caller
        // has to check the result.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A pass steps the game by a sixtieth of a second but sleeps for about a millisecond,
            // so game time can run well ahead of the wall clock while the backend works.
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Sends an operation and waits for its completion event.
    void Await(engine::Event<>& completion, const std::function<void()>& send, const std::string& step) {
        // The handler is added before send, so a completion raised within the call itself counts
        // too. A timeout is an EXPECT, not an ASSERT, so the function goes on to remove the
        // handler, which refers to this local.
        int raised = 0;
        auto token = completion.Add([&raised] { ++raised; });
        send();
        EXPECT_TRUE(WaitFor([&] { return raised > 0; })) << step << "\n" << backend_->Describe();
        completion.Remove(token);
    }
    // With a body this is a POST, without one a GET; an empty json object still counts as a body.
    // The call blocks and runs no frames. A failed connection gives null and an unreadable answer
    // gives a discarded value, neither of them an exception from the parser.
    json Admin(const std::string& path, const std::optional<json>& body = std::nullopt) {
        httplib::Client client("127.0.0.1", backend_->Port());
        auto result =
            body ? client.Post(path.c_str(), body->dump(), "application/json") : client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    void ExpectBalanceAsOnTheBackend(const std::string& step) {
        // Taken by value, since the json returned by Admin is gone at the end of the statement.
        const auto stored = Admin("/__players/" + uid_)["balance"];
        const auto& mine = player->playerData.balance;
        // The default of -1 keeps a field that is absent from the backend's record from matching a
        // client balance of 0.
        EXPECT_EQ(mine.rolls, stored.value("rolls", -1)) << step;
        EXPECT_EQ(mine.tokens, stored.value("tokens", -1)) << step;
        EXPECT_EQ(mine.atmCash, stored.value("atmCash", -1)) << step;
    }

    // Owned by the fixture, and as a member of the derived class destroyed before the members of
    // GameFixture.
    std::unique_ptr<testsupport::BackendProcess> backend_;
    std::string uid_;
};

// The paid entry costs 10 rolls: the balance falls to 40 and one refund brings it to 50, where a
// second credit would make 60. The free entry is then played, ended and claimed in the same
// manner.
TEST_F(EconomyAgainstBackend, ATourneyPrizeIsClaimedOnceAndAnUnplayedEntryRefunded) {
    Await(
        player->OnGetAvailableTourneysComplete, [&] { player->GetAvailableTourneys(); }, "templates");
    ASSERT_EQ(player->availableTourneys->size(), 3u);
    EXPECT_EQ((*player->availableTourneys)[0].templateId, "tourney-free") << "sorted by sortIndex";

    Await(
        player->OnJoinTourneyComplete, [&] { player->JoinTourney("tourney-rolls", false); }, "paid join");
    ExpectBalanceAsOnTheBackend("after the entry fee");
    EXPECT_EQ(player->playerData.balance.rolls, 40);
    // No throw is sent between the join and this end, which is what makes the entry refundable.
    Await(
        player->OnEndPlayerTourneySessionComplete, [&] { player->EndPlayerTourneySession(); },
        "unplayed end");
    Await(
        player->OnGetTourneyHistory, [&] { player->GetTourneyHistory(); }, "history");
    // Read after the history has been fetched. The refund call takes no argument, so the entry has
    // to be selected before it.
    auto refundable = player->GetRefundableTourneys();
    ASSERT_EQ(refundable.size(), 1u);
    player->selectedRefundableTourneyHistoryData = refundable[0];
    // The second request goes out after the first has completed, and it must raise the completion
    // as well: a repeat is answered normally but changes no balance.
    for (int i = 0; i < 2; ++i)
        Await(
            player->OnRefundPlayerTourneyEntryFeeComplete, [&] { player->RefundPlayerTourneyEntryFee(); },
            "refund");
    ExpectBalanceAsOnTheBackend("after the refund sent twice");
    EXPECT_EQ(player->playerData.balance.rolls, 50);

    Await(
        player->OnJoinTourneyComplete, [&] { player->JoinTourney("tourney-free", true); }, "free join");
    // Kept before the session ends, to find this entry in the history and to claim by it.
    const auto eventId = player->playerTourneySessionData->instanceId.value_or("");
    // Each update reads the hits set just before it. They add up to 1 + 2 + 0 = 3, hence the lower
    // bound on the score, and the throw without a hit is sent as well.
    for (int hits : {1, 2, 0}) {
        player->tourneyCrownHits = hits;
        Await(
            player->OnUpdatePlayerTourneySessionComplete, [&] { player->UpdatePlayerTourneySession(); },
            "throw");
    }
    EXPECT_GE(player->playerTourneySessionData->score, 3);
    Await(
        player->OnEndPlayerTourneySessionComplete, [&] { player->EndPlayerTourneySession(); }, "end");
    EXPECT_EQ(player->playerTourneyEndSessionData->sessionState, "COMPLETE");
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "");

    // Ends the unlock countdown, so that the red dot checks here turn on whether the prize has
    // been collected.
    player->rollsRemainingToUnlockTourney = 0;
    Await(
        player->OnGetTourneyHistory, [&] { player->GetTourneyHistory(); }, "history");
    EXPECT_TRUE(player->ShouldShowRedDot(GlobalEnums::RedDotSource::TourneyButton)) << "a prize waits";
    // This refers into the history list, so its last use comes before the history is fetched
    // again.
    const auto& won = (*player->tourneyHistory)[0];
    ASSERT_EQ(won.eventId, eventId) << "newest first";
    ASSERT_TRUE(won.prize);
    const int rollsBefore = player->playerData.balance.rolls;
    for (int i = 0; i < 2; ++i)
        Await(
            player->OnClaimTourneyPrizeComplete, [&] { player->ClaimTourneyPrize(eventId); }, "claim");
    ExpectBalanceAsOnTheBackend("after the claim sent twice");
    EXPECT_EQ(player->playerData.balance.rolls, rollsBefore + won.prize->amount) << "credited once";
    Await(
        player->OnGetTourneyHistory, [&] { player->GetTourneyHistory(); }, "history");
    EXPECT_FALSE(player->ShouldShowRedDot(GlobalEnums::RedDotSource::TourneyButton)) << "collected";
}

// Crowns are given and the period is ended on the backend, then the client finds the ended period,
// runs the reset flow, hands the prize to the redeem popup and claims it twice. The crowns must
// come before the end, so that they count for the rank in that period.
TEST_F(EconomyAgainstBackend, AnEndedCrownPeriodsCashPrizeMakesOnePayPalOrder) {
    Admin("/__players/" + uid_ + "/crowns", json{{"crowns", 40}});
    Admin("/__tournaments/end", json::object());
    Await(
        player->OnGetUserTournamentDataComplete, [&] { player->GetUserTournamentData(); }, "tournament data");
    EXPECT_EQ(player->getTournamentDataLastRequestTime, 0) << "the ended period waits to be shown";
    Await(
        player->OnTournamentResetApiFlowComplete, [&] { player->StartTournamentResetApiFlow(); },
        "period end");
    // The reset flow leaves the ended period's reward and rank on the player manager, and the
    // claim below starts from them.
    EXPECT_EQ(player->GetAmountFromCrownTournamentRewards("ATM_CASH"), 10000);
    EXPECT_EQ(player->previousCrownTournamentLeaderboardCurrentUserRank, 1);
    EXPECT_FALSE(player->crownTournamentStatusData->reset);

    // No frame runs between this call and the check, so the reward data must be filled in before
    // the call returns. The payout itself is asked for later, by ClaimCrownTournamentPrize.
    player->ClaimTournamentRewards(GlobalEnums::TournamentType::CROWN);
    ASSERT_TRUE(player->cashoutRewardData);
    EXPECT_EQ(player->cashoutRewardData->extraInfo, "CROWN_JACKPOT_WINNER") << "handed to the redeem popup";
    // The claim takes no argument, so the payout account has to be in the credentials first.
    player->playerCredentials.paypalInfo = "winner@example.test";
    for (int i = 0; i < 2; ++i)
        Await(
            player->OnClaimCrownTournamentPrizeComplete, [&] { player->ClaimCrownTournamentPrize(); },
            "claim");
    ASSERT_TRUE(player->selectedCashOrderItemData);
    EXPECT_EQ(player->selectedCashOrderItemData->amount, 10000);
    Await(
        player->OnGetOrderHistoryComplete, [&] { player->GetOrderHistory(); }, "orders");
    ASSERT_EQ(player->cashOrderHistoryList->size(), 1u) << "one payout for the claim sent twice";
    // Equal creation times tie the one order in the history to the one the repeated claim left
    // selected.
    EXPECT_EQ((*player->cashOrderHistoryList)[0].createdAt, player->selectedCashOrderItemData->createdAt);
    ExpectBalanceAsOnTheBackend("after the crown claim");
}

TEST_F(EconomyAgainstBackend, AGiftCardIsBoughtWithTokensAndClaimedOnce) {
    // The order screens come with the rewards screens; plain ones stand in for them here.
    AddBareScreen(GlobalEnums::UIScreenId::OrderHistory);
    AddBareScreen(GlobalEnums::UIScreenId::OrderDetail);
    // Tokens and card are changed on the backend alone. The client still holds its old card until
    // RollbackMembershipCard, so the test waits for the complete card before it goes to the store.
    Admin("/__players/" + uid_, json{{"balance", {{"tokens", 1200}}}});
    Admin("/__players/" + uid_ + "/card",
          json{{"cardHolderStatus", 2}, {"collectedPiecesSet", {1, 2, 3, 4, 5, 6}}});
    player->RollbackMembershipCard();
    ASSERT_TRUE(WaitFor([&] { return player->HasValidMembershipCardComplete(); }));
    Await(
        player->OnGetRewardsListComplete, [&] { player->GetRewardsList(); }, "catalogue");
    ASSERT_TRUE(player->StoreOpen);
    // A copy, so that the price stays at hand for the balance check whatever happens to the list.
    const auto cheapest = (*player->rewardsList)[0];
    player->playerCredentials.playerRedeemEmail = "gift@example.test";
    player->RedeemReward(cheapest.rewardId.value_or(""));
    // The redemption is followed to its last visible step, the order history screen, which is why
    // that screen was added above.
    ASSERT_TRUE(WaitFor([&] { return ui->CurrentScreenId() == GlobalEnums::UIScreenId::OrderHistory; }));
    ExpectBalanceAsOnTheBackend("after the redemption");
    EXPECT_EQ(player->playerData.balance.tokens, 1200 - cheapest.prizeAmount);

    Await(
        player->OnGetOrderHistoryComplete, [&] { player->GetOrderHistory(); }, "orders");
    // The reference of the order just made; both claims use it, so they concern the same order.
    const auto ref = (*player->giftCardOrderHistoryList)[0].externalRefId.value_or("");
    EXPECT_FALSE((*player->giftCardOrderHistoryList)[0].credentials.empty());
    for (int i = 0; i < 2; ++i)
        Await(
            player->OnGetOrderHistoryComplete, [&] { player->ClaimReward(ref); }, "claim");
    EXPECT_EQ((*player->giftCardOrderHistoryList)[0].status, GlobalEnums::RewardStatus::Claimed);
    EXPECT_EQ(player->giftCardOrderHistoryList->size(), 1u);
    ExpectBalanceAsOnTheBackend("after the claim sent twice");
}

}  // namespace
