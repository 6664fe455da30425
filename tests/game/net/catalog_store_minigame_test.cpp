/*
 * Checks the store and minigame calls of GameNetworkManager against a table of expected requests,
 * using a fake HTTP transport. SetUp signs in a player and fills the cached state that the calls
 * read; each row of kCalls then names a call, the exact request it must produce, the code it
 * accepts and what happens when it fails. The parameterised tests run every row through sending,
 * success codes, failure handling and the two signed-out cases. A test that needs a particular
 * answer queues it before making the call, then runs the game on until the callbacks have been
 * counted in the fixture. Refusals, late-read paths and the parsing of order history have tests of
 * their own after the table.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/server_time.h"
#include "game/net/requests/minigame_requests.h"
#include "game/net/requests/store_requests.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using Callback = GameNetworkManager::Callback;

namespace {

enum class Guard { None, Manager, Login };

// One store or minigame call as catalogued: what it sends for player "p-1" with token "tok".
struct CallRow {
    // Used as the last part of the test's name, so two rows for one call need different endings,
    // as with _Hit and _Miss.
    const char* name;
    void (*call)(GameNetworkManager&, Callback, Callback);
    const char* method;
    // The full URL is compared, so details such as the slash at the end of
    // "/v1/cashout/winnersTop/" count.
    const char* path;  // after the server address
    const char* body;  // exact text; empty: no body; kExpiry stands for the rollback's expiry
    Guard guard;
    bool idInPath;  // the player id ends the path: an empty one is not sent
    // The code in the reply's body that means success. It is 200 except for IapValidatePurchase,
    // which accepts 1000 and treats a plain 200 as a failure.
    int successCode;
    bool retried;  // a failure is re-sent rather than handed to the caller
};

// The rollback row spells this text out inside its raw string, so the two must be changed
// together. It stands there without quotes because the value that replaces it is a JSON number.
constexpr const char* kExpiry = "@EXPIRY@";

// clang-format off
const CallRow kCalls[] = {
    {"GetUnclaimedOffers",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetUnclaimedOffers(s, e); },
     "GET", "/v1/offer/getUnclaimed/p-1", "", Guard::Manager, true, 200, true},
    {"ClaimOfferWallRewards",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimOfferWallRewards(s, e); },
     "PUT", "/v1/offer/claim", R"({"uid":"p-1","transactions":["tx-1","tx-2"]})", Guard::Manager, false, 200, true},
    {"IapGetProducts_ForAView",
     [](GameNetworkManager& n, Callback s, Callback e) { n.IapGetProducts(s, e, "STARTER_PACK"); },
     "POST", "/v1/iap/products", R"({"uid":"p-1","marketplace":"GOOGLE","gameView":"STARTER_PACK"})",
     Guard::Manager, false, 200, true},
    {"IapGetProducts_WithoutAView",
     [](GameNetworkManager& n, Callback s, Callback e) { n.IapGetProducts(s, e); },
     "POST", "/v1/iap/products", R"({"uid":"p-1","marketplace":"GOOGLE"})", Guard::Manager, false, 200, true},
    {"IapValidatePurchase",
     [](GameNetworkManager& n, Callback s, Callback e) { n.IapValidatePurchase(s, e, "prod.small", "rcpt-1"); },
     "POST", "/v1/iap/purchase/validate",
     R"({"uid":"p-1","marketplace":"GOOGLE","productId":"prod.small","receipt":"rcpt-1"})",
     Guard::Manager, false, 1000, false},
    {"GetRewardsList",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetRewardsList(s, e); },
     "GET", "/v1/reward/available", "", Guard::Login, false, 200, true},
    {"RedeemReward",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RedeemReward(s, e, "r-9"); },
     "POST", "/v1/reward/order", R"({"uid":"p-1","email":"gift@example.test","rewardId":"r-9"})",
     Guard::None, false, 200, true},
    {"ClaimReward",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimReward(s, e, "ext-1"); },
     "POST", "/v1/reward/order/claim", R"({"uid":"p-1","externalRefId":"ext-1"})", Guard::None, false, 200, true},
    {"RefundReward",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RefundReward(s, e, "ext-2"); },
     "POST", "/v1/reward/order/refund", R"({"uid":"p-1","externalRefId":"ext-2"})", Guard::None, false, 200, true},
    {"GetOrderHistory",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetOrderHistory(s, e); },
     "GET", "/v1/reward/order/p-1", "", Guard::Login, true, 200, true},
    {"GetMembershipCard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetMembershipCard(s, e); },
     "GET", "/v2/puzzle/p-1", "", Guard::Login, true, 200, true},
    {"RollbackMembershipCard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RollbackMembershipCard(s, e); },
     "POST", "/v1/card/rollback", R"({"uid":"p-1","expirationDate":@EXPIRY@})", Guard::Manager, false, 200, true},
    {"PayPalClaim",
     [](GameNetworkManager& n, Callback s, Callback e) { n.PayPalClaim(s, e, 1700000000); },
     "POST", "/v1/cashout/claim", R"({"uid":"p-1","createdAt":1700000000})", Guard::None, false, 200, true},
    {"PayPalRetry",
     [](GameNetworkManager& n, Callback s, Callback e) { n.PayPalRetry(s, e, 1700000100); },
     "POST", "/v1/cashout/retry", R"({"uid":"p-1","createdAt":1700000100})", Guard::None, false, 200, true},
    {"CollectCashoutMinigameReward",
     [](GameNetworkManager& n, Callback s, Callback e) { n.CollectCashoutMinigameReward(s, e); },
     "POST", "/v1/cashout", R"({"uid":"p-1"})", Guard::Login, false, 200, true},
    {"CollectCashoutMinigameRedeem",
     [](GameNetworkManager& n, Callback s, Callback e) { n.CollectCashoutMinigameRedeem("cash@example.test", s, e); },
     "POST", "/v1/cashout/redemption", R"({"uid":"p-1","miniGameId":"mg-7","email":"cash@example.test"})",
     Guard::Login, false, 200, true},
    {"GetCashoutWinners",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetCashoutWinners(s, e); },
     "GET", "/v1/cashout/winnersTop/", "", Guard::Login, false, 200, true},
    {"GetAttacksList",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetAttacksList(s, e); },
     "GET", "/v1/revenge/p-1", "", Guard::Login, true, 200, true},
    {"StartRevenge",
     [](GameNetworkManager& n, Callback s, Callback e) { n.StartRevenge("att-3", s, e); },
     "POST", "/v1/revenge", R"({"uid":"p-1","revengeUserUid":"att-3"})", Guard::Login, false, 200, true},
    {"RetrieveVarnel",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RetrieveVarnel(s, e); },
     "GET", "/v1/uservarnel/p-1", "", Guard::Login, true, 200, true},
    {"UpdateATMAttackMinigame_Hit",
     [](GameNetworkManager& n, Callback s, Callback e) { n.UpdateATMAttackMinigame(true, s, e); },
     "PATCH", "/v1/minigame/attack/abc", R"({"targetHit":true})", Guard::Login, false, 200, true},
    {"UpdateATMAttackMinigame_Miss",
     [](GameNetworkManager& n, Callback s, Callback e) { n.UpdateATMAttackMinigame(false, s, e); },
     "PATCH", "/v1/minigame/attack/abc", R"({"targetHit":false})", Guard::Login, false, 200, true},
};
// clang-format on

const engine::HttpHeaders kHeaders = {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok"}};

std::string CodeReply(int code) { return R"({"code":)" + std::to_string(code) + "}"; }

// Works on its own copy of the text, so the row stays as it is. With expiry 1700082800 the
// rollback body ends in "expirationDate":1700082800}; a body without the marker comes back
// unchanged, which lets all rows pass through here.
std::string WithExpiry(std::string text, int64_t expiry) {
    auto at = text.find(kExpiry);
    if (at != std::string::npos) text.replace(at, std::string(kExpiry).size(), std::to_string(expiry));
    return text;
}

bool Logged(const std::vector<std::string>& lines, const std::string& part) {
    for (auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A signed-in player with the cached state that the bodies and paths read.
class StoreMinigameFixture : public testsupport::GameFixture {
protected:
    // Each value turns up in some row: the transaction ids in ClaimOfferWallRewards, "mg-7" in the
    // cashout redemption, the e-mail in RedeemReward and "abc" in the attack path. Changing one
    // here means changing the row as well.
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "tok";
        player->playerCredentials.playerRedeemEmail = "gift@example.test";
        player->miniGameId = "mg-7";
        OfferWallResultData first, second;
        first.transactionId = "tx-1";
        second.transactionId = "tx-2";
        // The order matters, since the claim's body is compared as text and lists "tx-1" before
        // "tx-2".
        player->offerWallRewards = std::vector<OfferWallResultData>{first, second};
        SetAttackSession("abc");
    }
    void SetAttackSession(const char* id) {
        // Replaces any earlier record, so a test can call this again halfway through to switch to
        // another session.
        player->atmAttackMinigameSessionUpdateData.emplace();
        player->atmAttackMinigameSessionUpdateData->attackMinigameId = id;
    }
    // Captures the fixture, not a local variable, so the callback can still count when a reply
    // arrives many frames after the call returned.
    Callback CountSuccess() {
        return [this](const auto&) { ++successes; };
    }
    Callback CountError() {
        return [this](const auto&) { ++errors; };
    }
    // Add up over the whole test; a test that makes several calls and wants separate results has
    // to reset them.
    int successes = 0;
    int errors = 0;
};

class CatalogStoreMinigame : public StoreMinigameFixture, public ::testing::WithParamInterface<CallRow> {
protected:
    // Queues no reply of its own: a test that needs a certain answer must enqueue it first.
    void Call() { GetParam().call(*network, CountSuccess(), CountError()); }
};

TEST_P(CatalogStoreMinigame, SendsAsCatalogued) {
    const auto& row = GetParam();
    // Server time is read on both sides of the call because it may tick over in between. If it
    // goes from 1000 to 1001, an expiry of 83800 or 83801 is accepted.
    int64_t before = ServerTime::Current();
    Call();
    int64_t after = ServerTime::Current();
    // Checked without letting any frames run, so the request must already be recorded when the
    // call returns.
    ASSERT_EQ(fake->Requests().size(), 1u);
    const auto& sent = fake->Requests().front();
    EXPECT_EQ(sent.method, row.method);
    EXPECT_EQ(sent.url, std::string(kServer) + row.path);
    // The same two headers are expected for all rows, in this order.
    EXPECT_EQ(sent.headers, kHeaders);
    // The rollback's expiry is 23 hours after the server time of the call.
    EXPECT_TRUE(sent.body == WithExpiry(row.body, before + 82800) || sent.body == WithExpiry(row.body, after + 82800))
        << sent.body;
}

// Tries one code that no row accepts, 201, and the two that some row does, so each row meets one
// success and two failures.
TEST_P(CatalogStoreMinigame, AcceptsOnlyItsSuccessCode) {
    const auto& row = GetParam();
    for (int code : {200, 201, 1000}) {
        SCOPED_TRACE(code);
        // Cleared for each code, or a success from one pass would be counted again in the next.
        successes = errors = 0;
        fake->Enqueue(FakeHttpTransport::Reply(200, CodeReply(code)));
        Call();
        Settle(5);
        bool success = code == row.successCode;
        EXPECT_EQ(successes, success ? 1 : 0);
        // For code 201, IapValidatePurchase gives one error, while GetRewardsList gives neither a
        // success nor an error because it is waiting to be sent again.
        EXPECT_EQ(errors, !success && !row.retried ? 1 : 0) << "only a call that is not re-sent reports its failure";
    }
}

TEST_P(CatalogStoreMinigame, FailureIsResentOrHandedToTheCaller) {
    const auto& row = GetParam();
    // One above the row's own code, so 201 for most rows and 1001 for the purchase validation,
    // neither of which any row accepts.
    fake->Enqueue(FakeHttpTransport::Reply(200, CodeReply(row.successCode + 1)));
    Call();
    app.RunFrames(300);  // past the automatic re-send's wait
    // The second request is the automatic re-send. A call that is not retried stays at one request
    // and reports one error instead.
    EXPECT_EQ(fake->Requests().size(), row.retried ? 2u : 1u);
    EXPECT_EQ(errors, row.retried ? 0 : 1);
    // No error popup is shown in either case, also when the failure goes to the caller.
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

TEST_P(CatalogStoreMinigame, GuardWithoutLogin) {
    // Only the id is emptied; the token and the rest of the cached state remain, so the missing id
    // alone must stop the call.
    player->playerCredentials.playerId.clear();
    Call();
    Settle();
    // Every one of these calls needs a signed-in player: none goes out without one.
    EXPECT_EQ(fake->Requests().size(), 0u);
    // The counters cannot go below zero, so a sum of 0 means that neither callback ran: the caller
    // gets no notice that the call was dropped.
    EXPECT_EQ(successes + errors, 0);
}

TEST_P(CatalogStoreMinigame, GuardWithoutPlayerManager) {
    engine::DestroyImmediate(player->gameObject());
    // The object is gone, so the fixture's pointer is cleared and later code cannot follow it into
    // destroyed memory.
    player = nullptr;
    Call();
    Settle();
    // No one is signed in.
    EXPECT_EQ(fake->Requests().size(), 0u);
    EXPECT_EQ(successes + errors, 0);
}

INSTANTIATE_TEST_SUITE_P(, CatalogStoreMinigame, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<CallRow>& info) { return std::string(info.param.name); });

class CatalogStoreMinigameMends : public StoreMinigameFixture {};

// Goes beyond the signed-out test above by also requiring a log line that names the call.
TEST_F(CatalogStoreMinigameMends, UnclaimedOffersWithoutAPlayerIdAreNotSent) {
    player->playerCredentials.playerId.clear();
    network->GetUnclaimedOffers(CountSuccess(), CountError());
    Settle();
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_EQ(successes + errors, 0);
    EXPECT_TRUE(Logged(logLines, "GetUnclaimedOffers"));
}

// Covers both ways of having no id: no session record at all, and a record whose id is empty.
TEST_F(CatalogStoreMinigameMends, AttackThrowWithoutASessionIdIsNotSent) {
    for (bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord);
        // Without this the second pass could succeed on the line logged by the first.
        logLines.clear();
        // Removes the "abc" session that SetUp stored, which would otherwise let the call go out.
        player->atmAttackMinigameSessionUpdateData.reset();
        if (withRecord) SetAttackSession("");
        network->UpdateATMAttackMinigame(true, CountSuccess(), CountError());
        Settle();
        EXPECT_TRUE(fake->Requests().empty());
        EXPECT_EQ(successes + errors, 0);
        EXPECT_TRUE(Logged(logLines, "UpdateATMAttackMinigame"));
    }
}

// The first attempt gets a 500 and is due to be sent again. The session changes from "abc" to
// "def" in between, and the re-send must use the new id, so the path is not fixed when the call is
// made.
TEST_F(CatalogStoreMinigameMends, AttackPathIsReadWhenTheTransferIsBuilt) {
    fake->Enqueue(FakeHttpTransport::Reply(500), "/minigame/attack/");
    network->UpdateATMAttackMinigame(true, CountSuccess(), CountError());
    // Has to end before the re-send goes out, or the second request would still carry "abc".
    Settle(5);
    SetAttackSession("def");
    app.RunUntil([&] { return fake->Requests().size() == 2; }, 5);
    EXPECT_EQ(UrlsSent(), (std::vector<std::string>{std::string(kServer) + "/v1/minigame/attack/abc",
                                                    std::string(kServer) + "/v1/minigame/attack/def"}));
}

// The reply is there while the success callback runs.
void ReadHistory(GameNetworkManager& network, std::optional<OrderHistoryRequest::ResponseHelper>& full,
                 std::optional<OrderHistoryRequest::ResponseHelper>& plain) {
    // Returns before the reply is in. Both results are written later, from the callback, so the
    // caller must keep them alive and let the game run before reading them.
    network.GetOrderHistory(
        [&](const auto& request) {
            // The callback receives the request through a more general pointer type, and the two
            // read methods need the concrete one.
            auto history = std::dynamic_pointer_cast<OrderHistoryRequest>(request);
            // A failure here leaves only the callback, not the test. The results then stay empty,
            // and the caller's own assertions stop it from reading them.
            ASSERT_NE(history, nullptr);
            full = history->ReadHistoryWithCredentials();
            plain = history->ReadHistoryWithoutCredentials();
        },
        nullptr);
}

// Reads one reply in two ways. The version without credentials empties only that map: the order
// itself, its reference id and the cash orders are still there.
TEST_F(CatalogStoreMinigameMends, OrderHistoryReadsWithAndWithoutCredentials) {
    fake->Enqueue(FakeHttpTransport::Reply(
        200, R"({"code":200,"orders":[{"externalRefId":"ext-1","credentials":{"PIN":"1234"},"status":2}],
                 "cashOrders":[{"createdAt":1700000100,"amount":500,"status":"CLAIMED"}]})"));
    std::optional<OrderHistoryRequest::ResponseHelper> full, plain;
    ReadHistory(*network, full, plain);
    Settle();

    // Tests the result before the lists inside it, and both before the lines below dereference
    // them.
    ASSERT_TRUE(full && full->orders && full->cashOrders);
    ASSERT_EQ(full->orders->size(), 1u);
    EXPECT_EQ(full->orders->front().credentials, (std::map<std::string, std::string>{{"PIN", "1234"}}));
    EXPECT_EQ(full->cashOrders->size(), 1u);

    ASSERT_TRUE(plain && plain->orders && plain->cashOrders);
    ASSERT_EQ(plain->orders->size(), 1u);
    EXPECT_EQ(plain->orders->front().externalRefId, "ext-1");
    EXPECT_TRUE(plain->orders->front().credentials.empty());
    EXPECT_EQ(plain->cashOrders->size(), 1u);
}

// Separates an empty list from an absent one: "cashOrders":[] is present with no entries, while
// "orders":null is read as no list at all. Both ways of reading must agree on this.
TEST_F(CatalogStoreMinigameMends, OrderHistoryWithOnlyCashOrdersHasNoGiftCardList) {
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"cashOrders":[],"orders":null})"));
    std::optional<OrderHistoryRequest::ResponseHelper> full, plain;
    ReadHistory(*network, full, plain);
    Settle();
    // Goes over pointers to the two results, so the same checks apply to each without copying it.
    for (const auto* reply : {&full, &plain}) {
        ASSERT_TRUE(*reply);
        EXPECT_FALSE((*reply)->orders) << "an absent list keeps the cached one";
        EXPECT_TRUE((*reply)->cashOrders);
    }
}

}  // namespace
