// Loopback tests of the stand-in backend: the server runs in-process on a free port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "client_token.h"
#include "faults.h"
#include "sqlite_db.h"
#include "tests/backend_fixture.h"

namespace {

using backendtest::BackendTest;
using backendtest::kPassPhrase;
using nlohmann::json;

// Follows a client's first calls in their order: register gives the player id, auth turns that id
// into a bearer token, and the game data call needs both.
TEST_F(BackendTest, RegisterAuthAndGameDataWithARealClientToken)
{
    const auto registered = Post("/v1/register", {{"clientToken", backend::MakeClientToken(kPassPhrase)}});
    ASSERT_EQ(lastStatus_, 200);
    // The body carries a code of its own beside the HTTP status. The two need not agree: the
    // balance call in a later test answers with code 12000.
    EXPECT_EQ(registered["code"], 200);
    const std::string uid = registered["uid"];

    const auto auth = Post("/v1/auth", {{"uid", uid},
                                        {"clientToken", backend::MakeClientToken(kPassPhrase)},
                                        {"countryCode", "DE"}});
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(auth["code"], 200);
    EXPECT_EQ(auth["user"]["status"], "ACTIVE");
    EXPECT_EQ(auth["user"]["uid"], uid);
    const std::string token = auth["token"];
    ASSERT_FALSE(token.empty());

    const auto data = Get("/v6/gamedata/" + uid, token);
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(data["code"], 200);
    // The dice game test counts on these starting values when it works out the balance it expects.
    EXPECT_EQ(data["balance"]["rolls"], 50);
    EXPECT_EQ(data["balance"]["tokens"], 0);
    ASSERT_EQ(data["worldGameDataList"].size(), 3u);
    EXPECT_EQ(data["worldGameDataList"][0]["worldId"], "world_0");
    EXPECT_EQ(data["worldGameDataList"][0]["worldStatus"], 0);
    EXPECT_EQ(data["worldGameDataList"][1]["worldStatus"], 1);
    EXPECT_EQ(data["userAppStatus"]["onBoardingStep"], "NORMAL_FLOW");
}

TEST_F(BackendTest, RejectsAClientTokenOfAnotherPassPhrase)
{
    // The pass phrase has the right length but other letters, so only its content can be the
    // reason for the 403.
    Post("/v1/register", {{"clientToken", backend::MakeClientToken("OTHERPASSPHRASE1")}});
    EXPECT_EQ(lastStatus_, 403);
}

TEST_F(BackendTest, AuthOfAnUnknownPlayerAnswersAsForADeletedAccount)
{
    // As after the database was wiped: the client holds a player id this server never made.
    const auto auth = Post("/v1/auth", {{"uid", "a-player-from-before"},
                                        {"clientToken", backend::MakeClientToken(kPassPhrase)},
                                        {"countryCode", "DE"}});
    // The HTTP status and the code both report success; only the DELETED status and the empty
    // token tell the client that the account is gone.
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(auth["code"], 200);
    EXPECT_EQ(auth["uid"], "a-player-from-before");
    EXPECT_EQ(auth["token"], "");
    EXPECT_EQ(auth["user"]["status"], "DELETED");

    // The client token is good here, so the 400 can come only from the missing player id.
    Post("/v1/auth", {{"clientToken", backend::MakeClientToken(kPassPhrase)}});
    EXPECT_EQ(lastStatus_, 400) << "no player id at all is a malformed call";
    // With a good client token this player id was answered with 200 above, so a 403 shows that the
    // token is checked before the player is looked up.
    Post("/v1/auth", {{"uid", "a-player-from-before"}, {"clientToken", backend::MakeClientToken("OTHERPASSPHRASE1")}});
    EXPECT_EQ(lastStatus_, 403) << "the client token is checked first";
}

TEST_F(BackendTest, CallsWithoutAValidBearerTokenAreUnauthorized)
{
    const auto [uid, token] = SignIn();
    // This call sends no Authorization header at all, the next one a header with an unknown token;
    // both have to end in 401.
    Get("/v6/gamedata/" + uid);
    EXPECT_EQ(lastStatus_, 401);
    Get("/v6/gamedata/" + uid, "not-a-token");
    EXPECT_EQ(lastStatus_, 401);
    // The token is valid here, so the 404 comes from the path alone.
    Get("/v1/gamedata/" + uid, token); // wrong version prefix
    EXPECT_EQ(lastStatus_, 404);
}

TEST_F(BackendTest, ExpiredTokensAnswer401UntilThePlayerAuthenticatesAgain)
{
    // Two players are needed to show that expiring works on one player's tokens and not on all of
    // them.
    const auto [uid, token] = SignIn();
    const auto [otherUid, otherToken] = SignIn();
    Post("/__players/" + uid + "/tokens/expire", json::object());
    ASSERT_EQ(lastStatus_, 200);
    Get("/v6/gamedata/" + uid, token);
    EXPECT_EQ(lastStatus_, 401);
    Get("/v6/gamedata/" + otherUid, otherToken);
    EXPECT_EQ(lastStatus_, 200) << "another player's token still holds";
    const auto auth = Post("/v1/auth", {{"uid", uid},
                                        {"clientToken", backend::MakeClientToken(kPassPhrase)},
                                        {"countryCode", "DE"}});
    // Only the new token is used here; the test makes no claim about the expired one after the
    // second auth.
    Get("/v6/gamedata/" + uid, auth.value("token", std::string()));
    EXPECT_EQ(lastStatus_, 200);
    // An unknown player answers 404, so a mistyped id cannot pass for a successful expiry.
    Post("/__players/nobody/tokens/expire", json::object());
    EXPECT_EQ(lastStatus_, 404);
}

TEST_F(BackendTest, DiceGameCostsOneRollAndPaysTheReportedHits)
{
    const auto [uid, token] = SignIn();
    const auto start = Post("/v8/dicegame/start", {{"uid", uid}, {"worldId", "world_0"}, {"onboarding", false}}, token);
    ASSERT_EQ(lastStatus_, 200);
    ASSERT_EQ(start["diceRoll"].size(), 2u);
    // The rewards differ from roll to roll, so the expected sums are built from the start answer
    // and not written down as fixed numbers.
    int tokens = 0;
    int rolls = 0;
    // Both rewards count because the report below claims two breakables. A reward of another type
    // changes neither of the two sums.
    for (int i = 0; i < 2; ++i) {
        const auto& reward = start["breakableRewards"][i];
        if (reward["type"] == "TOKENS") {
            tokens += reward["amount"].get<int>();
        } else if (reward["type"] == "ROLLS") {
            rolls += reward["amount"].get<int>();
        }
    }
    // nextDiceGame asks for the following game in the same answer, which is why the last check
    // finds a gameId there without a second start call.
    const auto end = Post("/v9/dicegame/end",
                          {{"uid", uid}, {"worldId", "world_0"}, {"gameId", start["gameId"]}, {"previousGameId", ""},
                           {"nextDiceGame", true}, {"rollMultiplier", 1}, {"breakablesCount", 2},
                           {"unBreakablesCount", 0}, {"onboarding", false}, {"crownHits", 0}},
                          token);
    ASSERT_EQ(lastStatus_, 200);
    // 50 rolls at the start, one spent, and the won ones added: a single reward of 5 ROLLS would
    // give 50 - 1 + 5 = 54.
    EXPECT_EQ(end["balance"]["rolls"], 50 - 1 + rolls);
    EXPECT_EQ(end["balance"]["tokens"], tokens);
    EXPECT_EQ(end["userProgress"]["collectedTokens"], tokens);
    EXPECT_EQ(end["awardedBoardReward"]["breakableRewards"].size(), 2u);
    EXPECT_FALSE(end["nextDiceGame"]["gameId"].get<std::string>().empty());
}

TEST_F(BackendTest, FaultRuleAppliesExactlyTheGivenNumberOfTimes)
{
    const auto [uid, token] = SignIn();
    // The rule names only the beginning of the path and still catches the call that has the player
    // id behind it.
    Post("/__faults", {{"path", "/v6/gamedata"}, {"status", 500}, {"times", 2}});
    ASSERT_EQ(lastStatus_, 200);
    Get("/v6/gamedata/" + uid, token);
    EXPECT_EQ(lastStatus_, 500);
    // This call must not use up one of the rule's two times either: the next game data call still
    // gets its 500, and only the third one gets through.
    Get("/v1/balance/public/" + uid, token); // another path is untouched
    EXPECT_EQ(lastStatus_, 200);
    Get("/v6/gamedata/" + uid, token);
    EXPECT_EQ(lastStatus_, 500);
    Get("/v6/gamedata/" + uid, token);
    EXPECT_EQ(lastStatus_, 200);

    const auto log = Get("/__requests");
    // The newest entry is the last game data call, since requests to the /__ control paths are not
    // logged.
    const auto& last = log["requests"].back();
    EXPECT_EQ(last["path"], "/v6/gamedata/" + uid);
    EXPECT_EQ(last["status"], 200);
    // Header names are logged, but the token's own text must not turn up anywhere in the log, so
    // the whole of it is searched.
    EXPECT_NE(std::find(last["headers"].begin(), last["headers"].end(), "Authorization"), last["headers"].end());
    EXPECT_EQ(log.dump().find(token), std::string::npos);
}

TEST_F(BackendTest, DroppedConnectionGivesNoAnswer)
{
    const auto [uid, token] = SignIn();
    // A rule without "times" applies once: the same path answers again further down.
    Post("/__faults", {{"path", "/v1/balance"}, {"drop", true}});
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    // Sent through client_ because the Get helper would fail the test when no answer comes.
    auto result = client_->Get(("/v1/balance/public/" + uid).c_str(), headers);
    EXPECT_FALSE(result);
    const auto balance = Get("/v1/balance/public/" + uid, token);
    EXPECT_EQ(balance["code"], 12000);
}

// A drop before the call leaves the balance, a drop after it has paid; neither answers.
TEST_F(BackendTest, DropAfterCarriesTheCallOutAndDropBeforeDoesNot) {
    const auto [uid, token] = SignIn();
    // Reads the rolls through a path that the fault rule below does not cover, so the readings
    // themselves are never dropped.
    const auto rolls = [&] { return Get("/v1/balance/public/" + uid, token)["balance"]["rolls"].get<int>(); };
    const int before = rolls();
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    // The same paying call is made once under each fault. Starting from 50 rolls, the first leaves
    // 50 and the second gives 60; a total of 50 or 70 would mean that one of the faults acts at
    // the wrong moment.
    for (const char* fault : {"drop", "dropAfter"}) {
        Post("/__faults", {{"path", "/v1/balance/public/watchAdRolls"}, {fault, true}});
        auto result = client_->Post("/v1/balance/public/watchAdRolls", headers, json{{"uid", uid}}.dump(),
                                    "application/json");
        EXPECT_FALSE(result) << fault;
        // The log names the fault even though the client got no answer, which is how a test can
        // tell which rule took effect.
        EXPECT_EQ(Get("/__requests")["requests"].back()["fault"], fault);
    }
    EXPECT_EQ(rolls(), before + 10) << "paid once, by the call dropped after it acted";
}

// A long session keeps the log bounded, yet a request still waiting for its answer stays in it.
TEST(BackendRequestLog, KeepsTheNewestSettledRequestsAndEveryWaitingOne) {
    // The limit counts settled requests only, so the list may hold more than three entries while
    // some are still waiting.
    backend::RequestLog log(3);
    const auto request = [](const std::string& path) {
        backend::RecordedRequest r;
        r.method = "GET";
        r.path = path;
        return r;
    };
    // Recorded first and given no outcome yet, so it is the oldest entry and would be the first to
    // go if age alone decided.
    const auto waiting = log.Record(request("/v1/dicegame/end"));
    for (int i = 0; i < 10; ++i) {
        const auto seq = log.Record(request("/v6/gamedata/" + std::to_string(i)));
        // The third one is dropped by a fault: settled, with no status.
        log.SetOutcome(seq, i == 8 ? 0 : 200, i == 8 ? "drop" : "");
    }
    const auto list = log.List();
    // One waiting request and the three newest of ten settled ones; entries 0 to 6 have made room.
    ASSERT_EQ(list.size(), 4u) << list.dump();
    EXPECT_EQ(list[0]["seq"], waiting);
    EXPECT_EQ(list[0]["status"], 0);
    EXPECT_FALSE(list[0].contains("fault"));
    std::vector<std::string> paths;
    // Starts at 1 to leave out the waiting request at the front.
    for (std::size_t i = 1; i < list.size(); ++i) paths.push_back(list[i]["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"/v6/gamedata/7", "/v6/gamedata/8", "/v6/gamedata/9"}));
    EXPECT_EQ(list[2]["fault"], "drop");

    // Once answered, the old request is the oldest settled one and makes room.
    log.SetOutcome(waiting, 200, "");
    const auto after = log.List();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]["path"], "/v6/gamedata/7");
}

TEST(BackendDatabase, IsMadeOrNarrowedToItsOwnerAlone) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("varnels-db-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fresh = dir / "fresh.db";
    const auto old = dir / "old.db";
    { std::ofstream touch(old); }
    // Set explicitly, because the mode of a file made by ofstream depends on the umask the test
    // was started with.
    std::filesystem::permissions(old, std::filesystem::perms(0644));
    // Under this umask a file created with the usual mode ends up as 0644, so finding 0600 shows
    // that Database narrows it itself. The umask belongs to the whole process, so the old one is
    // put back after the loop.
    const auto previous = ::umask(022);
    for (const auto& path : {fresh, old}) {
        backend::Database db(path.string());
        // Makes the database write something, so that the file surely exists when its permissions
        // are read.
        db.ExecScript("CREATE TABLE IF NOT EXISTS t (x INTEGER)");
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << path;
    }
    ::umask(previous);
    std::filesystem::remove_all(dir);
}

TEST_F(BackendTest, HugeBodyFaultStreamsThatManyBytes)
{
    const auto [uid, token] = SignIn();
    // 3 * 1024 * 1024 + 5 = 3145733 bytes; the extra 5 leave a short last piece if the body is
    // sent in blocks of a round size.
    Post("/__faults", {{"path", "/v6/gamedata"}, {"hugeBody", 3 * 1024 * 1024 + 5}});
    ASSERT_EQ(lastStatus_, 200);
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    // Only the size of the raw body matters here, while the Get helper would try to parse it as
    // JSON.
    auto result = client_->Get(("/v6/gamedata/" + uid).c_str(), headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body.size(), 3u * 1024u * 1024u + 5u);
    EXPECT_EQ(Get("/__requests")["requests"].back()["fault"], "hugeBody");
}

// What came back for a request written as is over a fresh connection.
std::string RawExchange(int port, const std::string& text)
{
    // A plain socket sends the text exactly as given, where an HTTP client would add headers of
    // its own. If connecting or sending fails, the answer stays empty and the caller's check on it
    // fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // MSG_NOSIGNAL turns a connection closed by the server into a failed send; without it, SIGPIPE
    // could end the whole test program.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size())) {
        char buffer[4096];
        // Reads until the server closes the connection, since one recv may return only a part of
        // the answer. The request should therefore ask for "Connection: close", or the loop waits
        // for as long as the server keeps the connection open.
        for (ssize_t n; (n = recv(fd, buffer, sizeof(buffer), 0)) > 0;) {
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return answer;
}

// curl -X POST sends no Content-Length at all, which the HTTP library refuses for other routes.
TEST_F(BackendTest, ResetTakesAPostWithoutAnyBody)
{
    // The two texts differ only in the Content-Length line: one leaves it out, the other gives a
    // length of zero.
    for (const char* text : {"POST /__reset HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                             "POST /__reset HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"}) {
        // Each round first makes a player, logged requests and a fault rule, so that the reset has
        // something to clear the second time too.
        SignIn();
        Post("/__faults", {{"path", "/v6/gamedata"}, {"status", 500}});
        const auto answer = RawExchange(port_, text);
        // rfind with position 0 looks at the very start only, so this checks that the answer
        // begins with the status line.
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        EXPECT_TRUE(Get("/__faults")["faults"].empty());
        // Holds although /__faults was asked just before, because control calls leave no entry in
        // the log.
        EXPECT_TRUE(Get("/__requests")["requests"].empty());
    }
}

} // namespace
