/*
 * Sends each competition call of GameNetworkManager through a fake HTTP transport and checks what
 * goes out, and which callback runs, against a table of expected rows. A row in kCalls pairs a
 * function that makes the call with an optional one that fills the player's cached state, and with
 * the method, path and body that must result. The parameterised tests run once per row: SetUp
 * signs the player in, the row's state is prepared where the test needs it, and CallAnswered then
 * queues a reply, makes the call and counts the results. Cases that a row cannot express, such as
 * refusals for a missing id or the re-send after a new login, are separate tests at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/net/requests/competition_requests.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;
using Callback = GameNetworkManager::Callback;

namespace {

enum class Guard { None, Login };

// One competition call as catalogued: what it sends for player "p-1" with token "tok".
struct CallRow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, or GoogleTest rejects it.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything: arguments
    // such as "t-1" are written into the lambda and repeated in the expected body.
    void (*call)(GameNetworkManager&, Callback, Callback);
    // Runs after SetUp and before the call; a null pointer means the state left by SetUp is
    // enough.
    void (*prepare)(PlayerManager&);  // the cached state the body reads; may be none
    const char* method;
    // Serves twice: it is the end of the expected URL, and CallAnswered passes it to the transport
    // along with the canned reply.
    const char* path;  // after the server address
    // When true, a "platform: android" pair is expected after the Authorization header.
    bool platformHeader;
    // Compared as text, not as parsed JSON, so a change in key order or spacing fails the test
    // even if the meaning stays the same.
    const char* body;  // exact text; empty: no body
    Guard guard;
    bool playerIdInPath;
    // When true, a 200 reply carrying code 114 reaches the success callback. Only the two
    // JoinTourney rows set it; for the others 114 is a failure.
    bool accepts114;
};

// The rows differ only in the currency code, which decides the e-mail that a claim sends. The
// amount shows up in no expected body.
RewardResultData Reward(const char* code) {
    RewardResultData reward;
    reward.currencyCode = code;
    reward.amount = 5;
    return reward;
}

// Gives the update and end calls a session to report. Both send "s-1", while the 3 hits appear
// only in the update body.
void RunningSession(PlayerManager& p) {
    p.playerTourneySessionData.emplace();
    p.playerTourneySessionData->instanceId = "s-1";
    p.tourneyCrownHits = 3;
}

// clang-format off
const CallRow kCalls[] = {
    {"GetUserTournamentData",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetUserTournamentData(s, e); }, nullptr,
     "GET", "/v1/tournament/common/p-1", false, "", Guard::None, true, false},
    {"GetPreviousTournamentUnclaimedPrize",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetPreviousTournamentUnclaimedPrize(s, e); }, nullptr,
     "GET", "/v1/tournament/common/unclaimed/p-1", false, "", Guard::None, true, false},
    {"GetCrownTournamentCurrentLeaderboard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetCrownTournamentCurrentLeaderboard(s, e); }, nullptr,
     "GET", "/v1/tournament/basic/leaderboard", false, "", Guard::Login, false, false},
    {"GetPreviousCrownTournamentLeaderboard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetPreviousCrownTournamentLeaderboard(s, e); }, nullptr,
     "GET", "/v1/tournament/basic/leaderboard/previous", false, "", Guard::Login, false, false},
    {"GetCrownRoyaleCurrentLeaderboard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetCrownRoyaleCurrentLeaderboard(s, e); }, nullptr,
     "GET", "/v1/tournament/royale/leaderboard", false, "", Guard::Login, false, false},
    {"GetPreviousCrownRoyaleLeaderboard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetPreviousCrownRoyaleLeaderboard(s, e); }, nullptr,
     "GET", "/v1/tournament/royale/leaderboard/previous", false, "", Guard::Login, false, false},
    {"GetCrownTournamentWinners",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetCrownTournamentWinners(s, e); }, nullptr,
     "GET", "/v1/tournament/basic/winners", false, "", Guard::Login, false, false},
    {"GetCrownRoyaleWinners",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetCrownRoyaleWinners(s, e); }, nullptr,
     "GET", "/v1/tournament/royale/winners", false, "", Guard::Login, false, false},
    // A tier offering a gift card and cash is paid to the PayPal address.
    {"ClaimCrownTournamentPrize_GiftCardAndCash",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimCrownTournamentPrize(s, e); },
     [](PlayerManager& p) { p.crownTournamentRewards = {Reward("GIFT_CARD"), Reward("ATM_CASH")}; },
     "POST", "/v1/tournament/basic/claim", false, R"({"uid":"p-1","email":"pay@example.test"})",
     Guard::None, false, false},
    {"ClaimCrownTournamentPrize_NeitherKind",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimCrownTournamentPrize(s, e); },
     [](PlayerManager& p) { p.crownTournamentRewards = {Reward("TOKENS")}; },
     "POST", "/v1/tournament/basic/claim", false, R"({"uid":"p-1","email":""})", Guard::None, false, false},
    // Only a gift card: the redeem e-mail; the other tier's rewards do not count.
    {"ClaimCrownRoyalePrize_GiftCardOnly",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimCrownRoyalePrize(s, e); },
     [](PlayerManager& p) {
         p.crownRoyaleRewards = {Reward("GIFT_CARD")};
         p.crownTournamentRewards = {Reward("ATM_CASH")};
     },
     "POST", "/v1/tournament/royale/claim", false, R"({"uid":"p-1","email":"gift@example.test"})",
     Guard::None, false, false},
    {"ClaimCrownRoyalePrize_CashOnly",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimCrownRoyalePrize(s, e); },
     [](PlayerManager& p) { p.crownRoyaleRewards = {Reward("ATM_CASH")}; },
     "POST", "/v1/tournament/royale/claim", false, R"({"uid":"p-1","email":"pay@example.test"})",
     Guard::None, false, false},
    {"GetTourneyTypes",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetTourneyTypes(s, e); }, nullptr,
     "GET", "/v1/tourney/templates/p-1", true, "", Guard::Login, true, false},
    {"JoinTourney",
     [](GameNetworkManager& n, Callback s, Callback e) { n.JoinTourney(s, e, "t-1", true); }, nullptr,
     "POST", "/v1/tourney/join", false, R"({"uid":"p-1","tourneyId":"t-1","freeEntry":true})",
     Guard::Login, false, true},
    {"JoinTourney_Paid",
     [](GameNetworkManager& n, Callback s, Callback e) { n.JoinTourney(s, e, "t-2", false); }, nullptr,
     "POST", "/v1/tourney/join", false, R"({"uid":"p-1","tourneyId":"t-2","freeEntry":false})",
     Guard::Login, false, true},
    {"UpdatePlayerTourneySession",
     [](GameNetworkManager& n, Callback s, Callback e) { n.UpdatePlayerTourneySession(s, e); }, RunningSession,
     "POST", "/v1/tourney/session/update", false, R"({"uid":"p-1","tourneySessionId":"s-1","crownHits":3})",
     Guard::Login, false, false},
    // No running session: the key stays, as empty text.
    {"UpdatePlayerTourneySession_NoSession",
     [](GameNetworkManager& n, Callback s, Callback e) { n.UpdatePlayerTourneySession(s, e); },
     [](PlayerManager& p) { p.tourneyCrownHits = 4; },
     "POST", "/v1/tourney/session/update", false, R"({"uid":"p-1","tourneySessionId":"","crownHits":4})",
     Guard::Login, false, false},
    {"EndPlayerTourneySession",
     [](GameNetworkManager& n, Callback s, Callback e) { n.EndPlayerTourneySession(s, e); }, RunningSession,
     "POST", "/v1/tourney/session/end", false, R"({"uid":"p-1","tourneySessionId":"s-1"})",
     Guard::Login, false, false},
    {"EndPlayerTourneySession_NoSession",
     [](GameNetworkManager& n, Callback s, Callback e) { n.EndPlayerTourneySession(s, e); }, nullptr,
     "POST", "/v1/tourney/session/end", false, R"({"uid":"p-1","tourneySessionId":""})",
     Guard::Login, false, false},
    {"GetTourneyHistory",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetTourneyHistory(s, e); }, nullptr,
     "GET", "/v1/tourney/p-1", false, "", Guard::Login, true, false},
    {"GetTourneyLeaderboard",
     [](GameNetworkManager& n, Callback s, Callback e) { n.GetTourneyLeaderboard("e1", s, e); }, nullptr,
     "GET", "/v1/tourney/p-1/leaderboard/e1", false, "", Guard::Login, true, false},
    {"RefundPlayerTourneyEntryFee",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RefundPlayerTourneyEntryFee(s, e); },
     [](PlayerManager& p) {
         p.selectedRefundableTourneyHistoryData.emplace();
         p.selectedRefundableTourneyHistoryData->eventId = "e-9";
         p.selectedTourneyHistoryData.emplace();
         // The other selection holds a different id on purpose, so a body with "e-other" would
         // show that the refund had read the wrong entry.
         p.selectedTourneyHistoryData->eventId = "e-other";
     },
     "POST", "/v1/tourney/session/refund", false, R"({"uid":"p-1","tourneySessionId":"e-9"})",
     Guard::Login, false, false},
    // A selected entry without an event id: the key is left out.
    {"RefundPlayerTourneyEntryFee_NoEventId",
     [](GameNetworkManager& n, Callback s, Callback e) { n.RefundPlayerTourneyEntryFee(s, e); },
     [](PlayerManager& p) { p.selectedRefundableTourneyHistoryData.emplace(); },
     "POST", "/v1/tourney/session/refund", false, R"({"uid":"p-1"})", Guard::Login, false, false},
    {"ClaimTourneyPrize",
     [](GameNetworkManager& n, Callback s, Callback e) { n.ClaimTourneyPrize(s, e, "e-3"); }, nullptr,
     "POST", "/v1/tourney/claim", false,
     R"({"uid":"p-1","tourneySessionId":"e-3","email":"pay@example.test"})", Guard::None, false, false},
};
// clang-format on

class CompetitionCalls : public testsupport::GameFixture {
protected:
    // The two e-mail addresses differ so that a claim's body reveals which one was picked. The id
    // and token set here are the "p-1" and "tok" that the expected paths, bodies and headers
    // contain.
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "tok";
        player->playerCredentials.paypalInfo = "pay@example.test";
        player->playerCredentials.playerRedeemEmail = "gift@example.test";
    }

    // Holds the counts of a single CallAnswered run rather than of the whole test, so one test can
    // make several calls and judge each on its own.
    struct Outcome {
        size_t sent = 0;
        int successes = 0;
        int errors = 0;
    };
    // Makes the call with a canned answer and lets it finish.
    Outcome CallAnswered(const CallRow& row, int64_t status, const std::string& reply) {
        Outcome outcome;
        // The transport keeps earlier requests, so the number sent by this call is the growth of
        // the list: with 2 before and 3 after, sent is 1.
        auto before = fake->Requests().size();
        // Queued before the call, so that the answer is already waiting when the request goes out.
        fake->Enqueue(FakeHttpTransport::Reply(status, reply), row.path);
        row.call(
            *network, [&outcome](const auto&) { ++outcome.successes; },
            [&outcome](const auto&) { ++outcome.errors; });
        Settle();
        outcome.sent = fake->Requests().size() - before;
        return outcome;
    }
    // Builds the result code inside the body, which is separate from the HTTP status:
    // CodeReply(114) gives {"code":114}, and a test may send it with status 200.
    static std::string CodeReply(int code) { return R"({"code":)" + std::to_string(code) + "}"; }
};

// The first base supplies the signed-in player and CallAnswered, the second supplies GetParam;
// TEST_P needs both in one class.
class CatalogCompetition : public CompetitionCalls, public ::testing::WithParamInterface<CallRow> {};

// Checks the whole request of a row, then that a plain success reaches the success callback once
// and the error callback not at all.
TEST_P(CatalogCompetition, SendsAsCatalogued) {
    const auto& row = GetParam();
    if (row.prepare) row.prepare(*player);
    auto outcome = CallAnswered(row, 200, CodeReply(200));
    // Stops the test unless exactly one request went out, since the next line indexes the list.
    ASSERT_EQ(fake->Requests().size(), 1u);
    const auto& sent = fake->Requests()[0];
    EXPECT_EQ(sent.method, row.method);
    EXPECT_EQ(sent.url, std::string(kServer) + row.path);
    // The list is ordered and compared in order. On a first send the token comes before the
    // platform pair; the re-send tested further down has them the other way round.
    engine::HttpHeaders headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok"}};
    if (row.platformHeader) headers.emplace_back("platform", "android");
    EXPECT_EQ(sent.headers, headers);
    EXPECT_EQ(sent.body, row.body);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.errors, 0);
    auto* request = dynamic_cast<GameNetworkRequest*>(network->lastRequest.get());
    // The cast gives null if the last request is of another type, and this check ends the test
    // before the pointer is used.
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->retryRequestOnError());
}

// Feeds four answers to the same call, one after another, to separate the code in the body from
// the HTTP status.
TEST_P(CatalogCompetition, AcceptsOnlyItsSuccessCodes) {
    const auto& row = GetParam();
    if (row.prepare) row.prepare(*player);
    struct Answer {
        int64_t status;
        std::string reply;
        int successes;
    };
    // Code 114 depends on the row and 115 fails for all of them. An empty body with status 200
    // counts as success, while status 500 fails even though its body says 200, so a good code does
    // not outweigh a bad status.
    const Answer answers[] = {{200, CodeReply(114), row.accepts114 ? 1 : 0},
                              {200, CodeReply(115), 0},
                              {200, "", 1},
                              {500, CodeReply(200), 0}};
    for (auto& answer : answers) {
        SCOPED_TRACE(std::to_string(answer.status) + " " + answer.reply);
        auto outcome = CallAnswered(row, answer.status, answer.reply);
        // Holds for the failures too: the automatic re-send has not gone out yet when CallAnswered
        // takes its count.
        EXPECT_EQ(outcome.sent, 1u);
        EXPECT_EQ(outcome.successes, answer.successes);
        EXPECT_EQ(outcome.errors, 0) << "a failure is re-sent, not handed to the caller";
    }
}

TEST_P(CatalogCompetition, GuardWithoutLogin) {
    const auto& row = GetParam();
    if (row.prepare) row.prepare(*player);
    // Cleared after prepare, and with the token left in place, so that the empty id is the one
    // thing that can hold the call back. A reply is queued as well, so a missing answer cannot
    // explain the zero.
    player->playerCredentials.playerId.clear();
    // Every competition call needs a signed-in player: none goes out without one.
    EXPECT_EQ(CallAnswered(row, 200, CodeReply(200)).sent, 0u);
}

// Skips the row's prepare because it would write into the player that is about to be destroyed.
TEST_P(CatalogCompetition, GuardWithoutPlayerManager) {
    const auto& row = GetParam();
    engine::DestroyImmediate(player->gameObject());
    // Confirms that destroying the object also cleared the shared instance; without this the test
    // could pass while a player manager was still reachable.
    ASSERT_EQ(PlayerManager::Instance(), nullptr);
    EXPECT_EQ(CallAnswered(row, 200, CodeReply(200)).sent, 0u);
}

// With the empty prefix, tests get names such as CatalogCompetition.SendsAsCatalogued/JoinTourney.
// A new row in kCalls is picked up by all the parameterised tests without further changes.
INSTANTIATE_TEST_SUITE_P(, CatalogCompetition, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<CallRow>& info) {
                             return std::string(info.param.name);
                         });

using CatalogCompetitionMends = CompetitionCalls;

// Looks for a part of a line, so the tests below depend on the call's name being logged and not on
// the wording around it.
bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// An empty id would leave the path ending in "/leaderboard/". The call is dropped instead: a log
// line names it, and neither callback runs, which the shared counter shows by staying at 0.
TEST_F(CatalogCompetitionMends, LeaderboardOfAnEmptyEventIdIsNotSent) {
    int callbacks = 0;
    network->GetTourneyLeaderboard(
        "", [&](const auto&) { ++callbacks; }, [&](const auto&) { ++callbacks; });
    Settle();
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Logged(logLines, "GetTourneyLeaderboard"));
}

// Only the ordinary selection is filled, so a refund that fell back on it would send "e-1". This
// differs from the NoEventId row, where a refundable entry is selected but has no id: that request
// does go out, without the key.
TEST_F(CatalogCompetitionMends, RefundWithoutASelectedEntryIsNotSent) {
    player->selectedTourneyHistoryData.emplace();
    player->selectedTourneyHistoryData->eventId = "e-1";
    int callbacks = 0;
    network->RefundPlayerTourneyEntryFee([&](const auto&) { ++callbacks; },
                                         [&](const auto&) { ++callbacks; });
    Settle();
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Logged(logLines, "RefundPlayerTourneyEntryFee"));
}

TEST_F(CatalogCompetitionMends, PathIdsAreReadWhenTheTransferIsBuilt) {
    network->GetTourneyLeaderboard("e1", {}, {});
    // Changed after the call was made but before the URL is read. The result has "p-2" with "e1":
    // the player id is looked up late, while the event id stays as it was passed in.
    player->playerCredentials.playerId = "p-2";
    ASSERT_NE(network->lastRequest, nullptr);
    EXPECT_EQ(network->lastRequest->GetUrl(), std::string(kServer) + "/v1/tourney/p-2/leaderboard/e1");
}

// Walks through an expired login: the first attempt gets 401, the login answers with "tok-2", and
// the second attempt succeeds. The caller sees just one success.
TEST_F(CatalogCompetitionMends, TemplatesResentAfterReauthenticationPutTheTokenLast) {
    fake->Enqueue(FakeHttpTransport::Reply(401), "/tourney/templates/");
    fake->Enqueue(
        FakeHttpTransport::Reply(
            200, R"({"code":200,"uid":"p-1","token":"tok-2","user":{"uid":"p-1","status":"ACTIVE"}})"),
        "/auth");
    // The second reply for the templates path, used by the re-send; the 401 queued first for the
    // same path goes to the first attempt.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/tourney/templates/");
    int successes = 0;
    network->GetTourneyTypes([&](const auto&) { ++successes; }, {});
    Settle();
    ASSERT_EQ(fake->CountRequests("/tourney/templates/"), 2u);
    // The platform pair now precedes the token, unlike in a first send, which matches the old
    // Authorization entry being taken out and the new one added at the end.
    engine::HttpHeaders resent = {
        {"Content-Type", "application/json"}, {"platform", "android"}, {"Authorization", "Bearer tok-2"}};
    EXPECT_EQ(fake->Requests().back().headers, resent);
    EXPECT_EQ(successes, 1);
}

}  // namespace
