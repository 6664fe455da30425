// What recovery does after a failure: the connection check and the requests held for it, the calls
// that pay and are not sent again blindly, refusals, calls that need a signed-in player, and the
// world template's one re-send.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/net/requests/ad_requests.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using engine::NetworkStatus;
using nlohmann::json;

namespace {

// Plain success for calls whose rule is code 200; the balance needs 12000 and has its own answer
// below. Refusal sends this same body with a 403, 404 or 409, so there the HTTP status alone makes
// it a failure.
const char* kOk = R"({"code":200})";

class Recovery : public testsupport::GameFixture {
protected:
    // Both the id and the token are needed: with either one empty, the calls that pay never reach
    // the transport. The id is also part of the read paths that the tests match on.
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "tok";
    }
    void SendGameData() {
        network->GetGameData([this](const auto&) { ++answers; }, [this](const auto&) { ++callerErrors; });
    }
    // Returns false when the seconds pass first; a popup of another type does not end the wait.
    bool WaitForPopup(ErrorType type, double seconds = 10) {
        return app.RunUntil([&] { return ShownErrorPopup() && ShownErrorPopup()->activeType == type; },
                            seconds);
    }
    // The button and, for a lost connection, the two seconds of its check.
    void Press() {
        // ASSERT_NE leaves only this helper when no popup is shown. The calling test goes on, so
        // one missing popup can bring further failures after the first.
        auto* popup = ShownErrorPopup();
        ASSERT_NE(popup, nullptr);
        popup->OnActionButton();
        app.RunFrames(150);
    }
    bool Logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    RequestRecovery& Unit() { return network->Recovery(); }

    int answers = 0;
    int callerErrors = 0;
};

// ------------------------------------------------------------------ the connection

TEST_F(Recovery, ALostAnswerMarksTheNetworkUnverifiedAndEveryPressChecksForReal) {
    fake->Enqueue(FakeHttpTransport::Dropped(), "/gamedata/");
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    EXPECT_EQ(reach->UnverifiedCount(), 1);
    // Still "verified" in the checker's eyes: the press checks all the same.
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/gamedata/");
    Press();
    EXPECT_EQ(reach->VerifyCount(), 1);
    EXPECT_EQ(answers, 1);
    // A check that is still running is waited for, not started again.
    fake->Enqueue(FakeHttpTransport::Dropped(), "/gamedata/");
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    // The status is set by hand to a check under way, and the button is called without Press so
    // that no frames run. The count stays at the 1 of the first press; a second check would make
    // it 2.
    reach->SetStatus(NetworkStatus::PendingVerification);
    ShownErrorPopup()->OnActionButton();
    EXPECT_EQ(reach->VerifyCount(), 1);
}

TEST_F(Recovery, RequestsHeldForTheConnectionGoOutOnceWhenItIsBackAndCountAsNoServerFailure) {
    // Two drops cover the first send and the first re-send. The sends then count up as 1 dropped,
    // 2 dropped, 3 answered with 500 and 4 answered with 200, while the offline press adds none.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Dropped()).For("/gamedata/").Times(2));
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    // Pressed while the server is still away: nothing goes out, the popup stays.
    reach->SetNextStatus(NetworkStatus::Offline);
    Press();
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 1u);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    // Back: sent once, lost again; back again: sent once more.
    reach->SetNextStatus(NetworkStatus::NetVerified);
    Press();
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/"));
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kOk)).For("/gamedata/"));
    Press();
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 3u);
    // Its first server failure: the automatic re-send, not the server error.
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return answers == 1; }, 5));
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 4u);
    EXPECT_FALSE(Unit().AwaitsPlayer());
}

// ------------------------------------------------------------------ calls that pay

struct PayingCall {
    // Becomes the first part of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<void(PlayerManager&)> send;
    // Searched for inside request URLs, both to answer the call and to count its sends. It must
    // not match the read's URL as well, or the two counts would mix.
    const char* url;
    // The state read and what it answers, before and after the server acted.
    const char* readUrl;
    std::function<std::string(bool acted)> readAnswer;
    // The reply to a second send, so it comes into play only where the server did not act.
    std::function<std::string()> callAnswer;
    std::function<void(PlayerManager&)> checkTaken;  // the state the player sees once it acted
};

// GoogleTest finds this by overload and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const PayingCall& c, std::ostream* os) {
    *os << c.name;
}

std::string BalanceAnswer(int rolls) {
    return json{{"code", 12000}, {"uid", "p-1"}, {"balance", {{"rolls", rolls}, {"tokens", 7}}}}.dump();
}

// createdAt is 77 to match PayPalClaim(77), so the status given here is that of the order being
// claimed.
std::string CashOrders(const char* status) {
    return json{{"code", 200},
                {"orders", json::array()},
                {"cashOrders", json::array({{{"createdAt", 77}, {"amount", 500}, {"status", status}}})}}
        .dump();
}

// Only the exact word refunded gives status 5, which the client reads as Refunded; any other
// argument gives 6. The id matches the one RefundReward is called with.
std::string GiftOrders(const char* refundedOrFailed) {
    return json{{"code", 200},
                {"orders", json::array({{{"externalRefId", "ref-1"},
                                         {"tokenPrice", 500},
                                         {"status", std::string(refundedOrFailed) == "refunded" ? 5 : 6}}})}}
        .dump();
}

// Each row pairs a call with a read that can prove it went through. The ad claims are judged by
// the balance, 40 rolls against the 30 held before; the claim and the refund by the status of
// their order in the history. A new row needs a read whose answer differs between the two
// outcomes.
const std::vector<PayingCall> kPaying = {
    {"watchAdRolls", [](PlayerManager& p) { p.ClaimAdWatchRolls(); }, "/watchAdRolls", "/balance/public/p-1",
     [](bool acted) { return BalanceAnswer(acted ? 40 : 30); },
     [] {
         return json{{"code", 12000}, {"balance", {{"rolls", 40}}}}.dump();
     },
     [](PlayerManager& p) { EXPECT_EQ(p.playerData.balance.rolls, 40); }},
    {"adDeliveryRoll", [](PlayerManager& p) { p.ClaimAdWatchRollsDelivery(); }, "/adDelivery/roll",
     "/balance/public/p-1", [](bool acted) { return BalanceAnswer(acted ? 40 : 30); },
     [] {
         return json{{"code", 200}, {"adCount", 2}, {"balance", {{"rolls", 40}}}}.dump();
     },
     [](PlayerManager& p) {
         EXPECT_EQ(p.playerData.balance.rolls, 40);
         ASSERT_TRUE(p.adDeliveryData);
         // The call's own answer with adCount 2 never arrives when the server acted, and the
         // balance read carries no ad count. The 2 has to come from the client lowering the 3 of
         // SetUp by one.
         EXPECT_EQ(p.adDeliveryData->rollsDeliveryAdCounter, 2) << "one offer of its kind spent";
     }},
    {"payPalClaim", [](PlayerManager& p) { p.PayPalClaim(77); }, "/cashout/claim", "/reward/order/p-1",
     [](bool acted) { return CashOrders(acted ? "CLAIMED" : "REDEEMED"); }, [] { return std::string(kOk); },
     [](PlayerManager& p) {
         ASSERT_TRUE(p.cashOrderHistoryList);
         EXPECT_EQ(p.cashOrderHistoryList->at(0).status, "CLAIMED");
     }},
    // The tokens come back with a refund: the balance is read once the history shows it.
    {"refund", [](PlayerManager& p) { p.RefundReward("ref-1"); }, "/reward/order/refund", "/reward/order/p-1",
     [](bool acted) { return GiftOrders(acted ? "refunded" : "failed"); },
     [] {
         return json{{"code", 200},
                     {"order", {{"externalRefId", "ref-1"}, {"status", 5}}},
                     {"balance", {{"tokens", 507}}}}
             .dump();
     },
     [](PlayerManager& p) {
         // The 507 is the 7 tokens held before plus the order's price of 500.
         EXPECT_EQ(p.playerData.balance.tokens, 507) << "the tokens back, as the balance read showed";
         ASSERT_TRUE(p.giftCardOrderHistoryList);
         EXPECT_EQ(p.giftCardOrderHistoryList->at(0).status, GlobalEnums::RewardStatus::Refunded);
     }},
};

class PayingCallLost : public Recovery, public ::testing::WithParamInterface<std::tuple<PayingCall, bool>> {
protected:
    void SetUp() override {
        Recovery::SetUp();
        // With 30 rolls held and 10 per video, a balance of 40 shows that the claim was paid, and
        // one of 30 that it was not.
        player->playerData.balance.rolls = 30;
        player->rollsPerRewardedVideo = 10;
        AdDeliveryData counters;
        counters.rollsDeliveryAdCounter = 3;
        counters.rollsDeliveryItemsCount = 10;
        player->adDeliveryData = counters;
    }
};

TEST_P(PayingCallLost, IsSentAgainOnlyWhenTheStateShowsTheServerDidNotAct) {
    const auto& [call, acted] = GetParam();
    // Only the first send is dropped. The handler is set once the popup is up, so it answers what
    // the press sets off.
    fake->Enqueue(FakeHttpTransport::Dropped(), call.url);
    call.send(*player);
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    // The history the PayPal claim answers with is read afterwards; its answer stays as the read's.
    fake->SetHandler([&](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
        // The read is matched first. For the ad calls it is the balance URL itself, so the branch
        // after it matters only to the calls that read the history, such as the refund with its
        // 507 tokens.
        if (r.url.find(call.readUrl) != std::string::npos)
            return FakeHttpTransport::Reply(200, call.readAnswer(acted));
        if (r.url.find("/balance/public/p-1") != std::string::npos)
            return FakeHttpTransport::Reply(
                200, json{{"code", 12000}, {"balance", {{"rolls", 30}, {"tokens", acted ? 507 : 7}}}}.dump());
        if (r.url.find(call.url) != std::string::npos)
            return FakeHttpTransport::Reply(200, call.callAnswer());
        return FakeHttpTransport::Reply(200, kOk);
    });
    Press();
    app.RunFrames(30);
    EXPECT_GE(fake->CountRequests(call.readUrl), 1u) << "the state is read first";
    // One send means the read showed the payment and the lost call was not repeated; two means the
    // read showed no change and it went out again. Repeating it in the first case could pay twice.
    EXPECT_EQ(fake->CountRequests(call.url), acted ? 1u : 2u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    if (acted) call.checkTaken(*player);
}

// Four calls by two outcomes make eight tests, with names ending such as refundServerActed.
INSTANTIATE_TEST_SUITE_P(, PayingCallLost,
                         ::testing::Combine(::testing::ValuesIn(kPaying), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ServerActed" : "ServerDidNotAct");
                         });

TEST_F(Recovery, APayingCallAnsweredWithAServerErrorIsResentWithoutAStateRead) {
    // A 500 is an answer, so the claim takes the ordinary automatic re-send, with no press and no
    // balance read. The read is for a lost answer, which leaves open whether the server acted.
    fake->Enqueue(FakeHttpTransport::Reply(500), "/watchAdRolls");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":12000})"), "/watchAdRolls");
    player->ClaimAdWatchRolls();
    app.RunFrames(300);
    EXPECT_EQ(fake->CountRequests("/watchAdRolls"), 2u);
    EXPECT_EQ(fake->CountRequests("/balance/public/p-1"), 0u);
}

TEST_F(Recovery, ACallThatPaysIsStillSentAgainAsItWasWhenItsReadTellsNothing) {
    fake->Enqueue(FakeHttpTransport::Dropped(), "/watchAdRolls");
    player->ClaimAdWatchRolls();
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    // The read answers with nothing: the call waits for the player, who has the state read again.
    fake->Enqueue(FakeHttpTransport::Reply(200, ""), "/balance/public/p-1");
    Press();
    ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    EXPECT_EQ(fake->CountRequests("/watchAdRolls"), 1u);
    // This read gives the rolls the player already has, which shows that nothing was paid. The
    // press therefore brings the second read and then the second send.
    fake->Enqueue(FakeHttpTransport::Reply(200, BalanceAnswer(player->playerData.balance.rolls)),
                  "/balance/public/p-1");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":12000})"), "/watchAdRolls");
    Press();
    EXPECT_EQ(fake->CountRequests("/balance/public/p-1"), 2u);
    EXPECT_EQ(fake->CountRequests("/watchAdRolls"), 2u);
}

// ------------------------------------------------------------------ refusals

class Refusal : public Recovery, public ::testing::WithParamInterface<int> {};

TEST_P(Refusal, IsNeverSentAgainAndItsCallerHearsOfIt) {
    const int status = GetParam();
    fake->SetHandler([status](const engine::HttpRequest&) { return FakeHttpTransport::Reply(status, kOk); });
    std::vector<int64_t> heard;
    network->GetGameData(
        nullptr, [&](const std::shared_ptr<NetworkRequest>& r) { heard.push_back(r->GetResponseCode()); });
    // The long run leaves room for an automatic re-send, which must not come. The caller must also
    // hear the status exactly once.
    app.RunFrames(400);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 1u);
    EXPECT_EQ(heard, std::vector<int64_t>{status});
    EXPECT_EQ(ShownErrorPopup(), nullptr);

    // Without a callback of its own: the server error, whose button sends nothing.
    network->GetBalance(nullptr, nullptr);
    ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    Press();
    app.RunFrames(400);
    EXPECT_EQ(fake->CountRequests("/balance/public/p-1"), 1u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    // A second way to send again besides the popup's button; it too must leave a refused request
    // alone.
    network->RetryLastRequest();
    app.RunFrames(10);
    EXPECT_EQ(fake->CountRequests("/balance/public/p-1"), 1u) << "the last request was a refusal";
}

INSTANTIATE_TEST_SUITE_P(, Refusal, ::testing::Values(403, 404, 409));

// ------------------------------------------------------------------ a signed-in player

struct SignInCase {
    const char* name;
    const char* playerId;
    const char* token;
};

void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}

class WithoutSignedInPlayer : public Recovery, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(WithoutSignedInPlayer, CallsThatNeedOneAreNotSentAndNothingFollows) {
    player->playerCredentials.playerId = GetParam().playerId;
    player->playerCredentials.jwtToken = GetParam().token;
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Reply(200, kOk); });
    player->ClaimAdWatchRolls();
    // Sent to the network directly with an error callback, to show that a call held back is not
    // reported to its caller as a failure either.
    network->ClaimAdWatchRollsDelivery(nullptr, [this](const auto&) { ++callerErrors; });
    app.RunFrames(300);
    EXPECT_EQ(fake->Requests().size(), 0u);
    EXPECT_EQ(callerErrors, 0);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_TRUE(Logged("Not sent, no player is signed in"));
    // Registration and authentication need none.
    network->Register(nullptr, nullptr);
    app.RunFrames(3);
    EXPECT_EQ(fake->CountRequests("/register"), 1u);
}

// Each case empties one of the two values and keeps the other, so each is shown to be needed by
// itself.
INSTANTIATE_TEST_SUITE_P(, WithoutSignedInPlayer,
                         ::testing::Values(SignInCase{"noPlayerId", "", "tok"},
                                           SignInCase{"noToken", "p-1", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the world template

TEST_F(Recovery, AWorldTemplateIsResentOnceAndAFailureAgainIsItsCallersToAnswer) {
    int failures = 0;
    // The first 500 brings the automatic re-send and the second ends it, so two failed sends give
    // one error callback and no popup.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/worlds/").Times(2));
    network->LoadWorldMapTemplate("world_0", nullptr, [&](const auto&) { ++failures; });
    app.RunFrames(400);
    EXPECT_EQ(fake->CountRequests("/worlds/"), 2u);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);

    fake->Enqueue(FakeHttpTransport::Reply(500), "/worlds/");
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/worlds/");
    int answered = 0;
    network->LoadWorldMapTemplate(
        "world_1", [&](const auto&) { ++answered; }, [&](const auto&) { ++failures; });
    app.RunFrames(400);
    EXPECT_EQ(answered, 1);
    // The counter still holds the 1 from world_0. A callback for the first 500 of world_1 would
    // have made it 2.
    EXPECT_EQ(failures, 1);
}

}  // namespace
