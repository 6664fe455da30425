// The competition records read the local backend's answers exactly: every member an answer carries
// lands in a field of the record the client reads it into, with the same value, and nothing is
// refused for its type.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/data/record.h"
#include "engine/net/curl_http_transport.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/competition_requests.h"
#include "game/net/requests/roll_requests.h"
#include "tests/support/backend_process.h"
#include "tests/support/game_fixture.h"

namespace {

using nlohmann::json;

// Runs each test against a real backend process with a logged-in player. Call fetches an answer as
// raw JSON, and ExpectReadExactly reads that answer into a record, writes the record back to JSON
// and lets Covers compare the two. A member that the record lacks or changes is therefore reported
// with its path, such as "history.userHistory[0].name".
class CompetitionRepliesFromBackend : public testsupport::GameFixture {
protected:
    void SetUp() override {
        testsupport::BackendOptions options;
        options.args = {"--pass-phrase", kPassPhrase, "--quiet", "--seed", "5"};
        // The backend starts before the game fixture, because its address is needed for the
        // settings below. Client and backend are given the same pass phrase.
        backend_ = std::make_unique<testsupport::BackendProcess>(std::move(options));
        ASSERT_TRUE(backend_->Started()) << backend_->Describe();
        GameFixture::SetUp();
        // Settings and transport are replaced after the base fixture's setup and before the login,
        // so that the login already goes over HTTP to this backend.
        engine::Settings::Reset(
            {{"serverAddress", backend_->Address()}, {"passPhrase", kPassPhrase}, {"dataDir", dataDir.string()}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        bool loaded = false;
        auto token = player->OnGetGameDataComplete.Add([&loaded] { loaded = true; });
        player->Login(PlayerManager::SocialType::None);
        // The limit is real time, since the answers come from another process. Each pass advances
        // the game by a sixtieth of a second but sleeps for only a millisecond, so game time can
        // run well ahead of the clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!loaded && std::chrono::steady_clock::now() < deadline) {
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The handler refers to a local variable of this method, so it has to be removed before
        // SetUp returns. It also comes before the assertion, which would leave the method early on
        // failure.
        player->OnGetGameDataComplete.Remove(token);
        ASSERT_TRUE(loaded) << backend_->Describe();
        // Both values exist only once the login is complete; Call needs the token for its header,
        // and the tests put the id into paths and bodies.
        uid_ = player->GetPlayerId();
        token_ = player->playerCredentials.jwtToken;
        logStart_ = logLines.size();
    }

    json Call(const std::string& method, const std::string& path, const json& body = nullptr) {
        httplib::Client client("127.0.0.1", backend_->Port());
        httplib::Headers headers;
        // Matches paths that start with "/__": "/__dice" is sent without the token,
        // "/v1/tourney/join" with it.
        if (path.rfind("/__", 0) != 0) headers = {{"Authorization", "Bearer " + token_}};
        auto result = method == "GET" ? client.Get(path.c_str(), headers)
                                      : client.Post(path.c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(result && result->status == 200) << method << " " << path << ": "
                                                     << (result ? result->body : std::string("no answer"));
        // Parsing does not throw here. Malformed text gives a discarded value and a missing answer
        // gives null; neither is an object, so ExpectReadExactly stops on both.
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    // Every member of the answer is in what the record holds, with the same value; a null member
    // is an unset field.
    static ::testing::AssertionResult Covers(const json& answer, const json& held, const std::string& at) {
        // The check runs in one direction: members that only the record has are not reported, so a
        // record may hold more than the answer carries.
        if (answer.is_null()) return held.is_null() ? ::testing::AssertionSuccess()
                                                    : ::testing::AssertionFailure() << at << " is null but held";
        if (answer.is_object()) {
            if (!held.is_object()) return ::testing::AssertionFailure() << at << " is not held as a record";
            for (const auto& [key, value] : answer.items()) {
                // A missing member is treated as null. An answer of {"a": null} is thus covered by
                // an empty record, while {"a": 1} fails with "a has no field".
                const json inner = held.contains(key) ? held[key] : json();
                if (!value.is_null() && !held.contains(key))
                    return ::testing::AssertionFailure() << at << "." << key << " has no field";
                if (auto result = Covers(value, inner, at + "." + key); !result) return result;
            }
            return ::testing::AssertionSuccess();
        }
        if (answer.is_array()) {
            // The lengths are compared first, so the loop can index both lists with the same
            // counter.
            if (!held.is_array() || held.size() != answer.size())
                return ::testing::AssertionFailure() << at << " is not held as a list of " << answer.size();
            for (size_t i = 0; i < answer.size(); ++i)
                if (auto result = Covers(answer[i], held[i], at + "[" + std::to_string(i) + "]"); !result)
                    return result;
            return ::testing::AssertionSuccess();
        }
        // Numbers compare by value, so 2 equals 2.0, but the text "2" does not equal the number 2.
        if (answer != held) return ::testing::AssertionFailure() << at << " is " << answer << " but held as " << held;
        return ::testing::AssertionSuccess();
    }

    // An assertion that fails in here ends only this helper, so the calling test goes on to its
    // next answer. The trace names the answer in each failure.
    template <class Record>
    void ExpectReadExactly(const json& answer, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(answer.is_object()) << answer;
        // Remembers the log's length so that only lines written while this answer is read count as
        // failures, not those from the login or earlier calls.
        const size_t before = logLines.size();
        Record record{};
        ASSERT_TRUE(engine::ReadInto(record, answer));
        EXPECT_TRUE(Covers(answer, json(engine::ToJson(record, engine::WriteMode::Body)), what));
        for (size_t i = before; i < logLines.size(); ++i) ADD_FAILURE() << "read with a warning: " << logLines[i];
    }

    std::unique_ptr<testsupport::BackendProcess> backend_;
    std::string uid_, token_;
    size_t logStart_ = 0;
};

TEST_F(CompetitionRepliesFromBackend, CrownTournamentAnswersFitTheirRecords) {
    ExpectReadExactly<GetUserTournamentDataRequest::ResponseHelper>(Call("GET", "/v1/tournament/common/" + uid_),
                                                                    "tournament data");
    // A roll with a double wins a crown: the end answer's tournament part.
    Call("POST", "/__dice", {{"dice", {{4, 4}}}});
    // The forced double is set before the game starts, and the end call must name the gameId
    // returned here.
    const json start = Call("POST", "/v8/dicegame/start", {{"uid", uid_}, {"worldId", "world_0"}});
    const json end = Call("POST", "/v9/dicegame/end",
                          {{"uid", uid_}, {"worldId", "world_0"}, {"gameId", start["gameId"]}, {"nextDiceGame", false},
                           {"rollMultiplier", 1}, {"breakablesCount", 0}, {"unBreakablesCount", 0}, {"crownHits", 0}});
    ASSERT_TRUE(end.contains("tournament")) << end;
    // Confirms that the forced pair of fours was counted as a double. Without it the record check
    // could pass on an answer in which no crown was won.
    EXPECT_EQ(end["tournament"]["crownsDoubleWin"], 1) << end;
    ExpectReadExactly<CrownTournamentDiceGameEndApiData>(end["tournament"], "dice game end");

    // A period ends with the player ranked: results, prizes and winners.
    Call("POST", "/__players/" + uid_ + "/crowns", {{"crowns", 11}});
    // The crowns are added before the period ends, so the player is ranked in it. The empty object
    // is passed on purpose: Call's default body would be sent as the text null.
    Call("POST", "/__tournaments/end", json::object());
    const json unclaimed = Call("GET", "/v1/tournament/common/unclaimed/" + uid_);
    // An empty list would pass the comparison without a single prize being read, so the answer
    // must hold at least one. The winners below are checked for the same reason.
    ASSERT_FALSE(unclaimed["basicRewards"].empty()) << unclaimed;
    ExpectReadExactly<UnclaimedTournamentPrizeRequest::ResponseHelper>(unclaimed, "unclaimed prizes");
    for (const char* path : {"/v1/tournament/basic/leaderboard", "/v1/tournament/basic/leaderboard/previous"})
        ExpectReadExactly<CrownTournamentLeaderboardResponse>(Call("GET", path), path);
    for (const char* path : {"/v1/tournament/royale/leaderboard", "/v1/tournament/royale/leaderboard/previous"})
        ExpectReadExactly<CrownRoyaleLeaderboardResponse>(Call("GET", path), path);
    for (const char* path : {"/v1/tournament/basic/winners", "/v1/tournament/royale/winners"}) {
        const json winners = Call("GET", path);
        EXPECT_FALSE(winners["winners"].empty()) << path;
        ExpectReadExactly<TournamentWinnersResponse>(winners, path);
    }
    // Claimed last, after the unclaimed prizes have been read.
    ExpectReadExactly<PrizeClaimResponse>(Call("POST", "/v1/tournament/basic/claim", {{"uid", uid_}, {"email", ""}}),
                                          "crown prize claim");
}

TEST_F(CompetitionRepliesFromBackend, CashTourneyAnswersFitTheirRecords) {
    ExpectReadExactly<GetTourneyTypesRequest::ResponseHelper>(Call("GET", "/v1/tourney/templates/" + uid_),
                                                              "templates");
    const json joined = Call("POST", "/v1/tourney/join", {{"uid", uid_}, {"tourneyId", "tourney-free"}, {"freeEntry", true}});
    ExpectReadExactly<JoinTourneyRequest::ResponseHelper>(joined, "join");
    // The instanceId from the join answer is what the later calls send as tourneySessionId. They
    // follow the life of an entry: update, end, leaderboard, claim.
    const std::string eventId = joined["userSession"]["instanceId"];
    ExpectReadExactly<UpdatePlayerTourneySessionRequest::ResponseHelper>(
        Call("POST", "/v1/tourney/session/update", {{"uid", uid_}, {"tourneySessionId", eventId}, {"crownHits", 2}}),
        "session update");
    ExpectReadExactly<EndPlayerTourneySessionRequest::ResponseHelper>(
        Call("POST", "/v1/tourney/session/end", {{"uid", uid_}, {"tourneySessionId", eventId}}), "session end");
    ExpectReadExactly<GetTourneyLeaderboardRequest::ResponseHelper>(
        Call("GET", "/v1/tourney/" + uid_ + "/leaderboard/" + eventId), "event leaderboard");
    ExpectReadExactly<PrizeClaimResponse>(
        Call("POST", "/v1/tourney/claim", {{"uid", uid_}, {"tourneySessionId", eventId}, {"email", ""}}), "prize claim");

    // An entry ended without a throw is refunded.
    const json paid = Call("POST", "/v1/tourney/join", {{"uid", uid_}, {"tourneyId", "tourney-rolls"}, {"freeEntry", false}});
    // This entry gets no session update between joining and ending, unlike the first one, which
    // reported two crown hits. That is what leaves it unplayed.
    const std::string unplayed = paid["userSession"]["instanceId"];
    Call("POST", "/v1/tourney/session/end", {{"uid", uid_}, {"tourneySessionId", unplayed}});
    const json history = Call("GET", "/v1/tourney/" + uid_);
    // One entry is the finished free event, the other the unplayed paid one. The history is read
    // before the refund, so it shows the paid entry still unrefunded.
    ASSERT_EQ(history["userHistory"].size(), 2u) << history;
    ExpectReadExactly<GetTourneyHistoryRequest::ResponseHelper>(history, "history");
    ExpectReadExactly<RefundPlayerTourneyEntryFeeRequest::ResponseHelper>(
        Call("POST", "/v1/tourney/session/refund", {{"uid", uid_}, {"tourneySessionId", unplayed}}), "refund");
}

}  // namespace
