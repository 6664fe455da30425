/*
 * Follows the sign-in from registration over authentication to the game data, and checks what is
 * sent, stored on disk and logged. A player without an id is registered first and the id from that
 * answer goes into the authentication; a player with an id starts at the authentication. Its
 * status then decides: an active account goes on to load the game data, a deleted or blocked one
 * has its local data removed. The last test runs a whole session with failures in it and searches
 * the log for the tokens and the pass phrase.
 */
#include <crypt.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/net/requests/account_requests.h"
#include "game/services/plugins_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/net/replies.h"

using engine::FakeHttpTransport;
using nlohmann::json;

namespace {

// Fixes the player id to the one that the registration replies below hand out, so the two answers
// agree.
std::string AuthReply(const std::string& status, const std::string& token) {
    return testsupport::AuthReply(status, token, "p-7");
}

// Parsing throws when the body is not JSON, which GoogleTest reports as a failure of the test.
json BodyOf(const engine::HttpRequest& r) { return json::parse(r.body); }

class Login : public testsupport::GameFixture {
protected:
    // False when the store gives no path for the name as well as when there is no file at that
    // path.
    bool HasFile(const char* name) const {
        auto* store = LoadSaveManager::Instance();
        auto path = store->PathOf(name);
        return path && std::filesystem::exists(*path);
    }
    int gameDataLoads = 0;
};

TEST_F(Login, FirstStartRegistersAuthenticatesStoresAndLoadsGameData) {
    // The uid in this answer is the id that the authentication body and the game data URL must
    // carry afterwards.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-7"})"), "/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "jwt-7")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"balance":{"rolls":50},"remainingRollsToUnlockTourney":0})"),
                  "/gamedata/");
    player->OnGetGameDataComplete.Add([this] { ++gameDataLoads; });
    player->Login(PlayerManager::SocialType::None);
    Settle();
    auto& sent = fake->Requests();
    // Has to stop the test on a wrong count, because the elements are accessed by index below.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].url, std::string(kServer) + "/v1/register");
    auto reg = BodyOf(sent[0]);
    // The registration body holds the client token and nothing else.
    EXPECT_EQ(reg.size(), 1u);
    EXPECT_TRUE(reg.contains("clientToken"));
    auto auth = BodyOf(sent[1]);
    EXPECT_EQ(auth["uid"], "p-7");
    EXPECT_TRUE(auth.contains("countryCode"));
    for (int i : {0, 1})
        for (auto& [k, v] : sent[i].headers) EXPECT_NE(k, "Authorization") << "sign-in calls carry no bearer token";
    EXPECT_EQ(sent[2].url, std::string(kServer) + "/v6/gamedata/p-7");
    EXPECT_EQ(sent[2].method, "GET");
    EXPECT_TRUE(sent[2].body.empty());

    EXPECT_EQ(player->GetJwtToken(), "jwt-7");
    EXPECT_EQ(player->playerCredentials.playerEmail, "ann@example.test");
    EXPECT_EQ(player->playerCredentials.playerFirstName, "Ann");
    EXPECT_EQ(player->playerCredentials.createdAt, "2026-01-02");
    EXPECT_EQ(player->playerLocalData.profilePicturePath, "https://img.test/ann.png");
    // The first file is the one written by SavePlayerCredentialsData, the second by
    // SavePlayerLocalData; the tests for deleted and blocked accounts look for them again.
    EXPECT_TRUE(HasFile("pcd.dat"));
    EXPECT_TRUE(HasFile("pld.dat"));
    EXPECT_EQ(gameDataLoads, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 50);
    // Follows from the 0 in the game data reply: no rolls remain before the tourney unlocks.
    EXPECT_TRUE(player->TourneyUnlocked());
    int signUps = 0;
    auto* braze = PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze);
    ASSERT_NE(braze, nullptr);
    // Goes through all events and not just the first match, so a sign-up reported twice is caught
    // by the count at the end.
    for (auto& e : braze->Kit().Events())
        if (e.name == "Clicked Sign Up") {
            ++signUps;
            ASSERT_TRUE(e.properties);
            auto* type = e.properties->Find("Type");
            ASSERT_NE(type, nullptr);
            // Login was called with SocialType::None, which is reported as a guest.
            EXPECT_EQ(std::get<std::string>(*type), "Guest");
        }
    EXPECT_EQ(signUps, 1);
}

TEST_F(Login, ReturningPlayerAuthenticatesWithoutRegistering) {
    // A known id is what makes Login skip the registration.
    player->playerCredentials.playerId = "p-7";
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, ""), "/gamedata/");
    player->playerCredentials.jwtToken = "kept";
    player->Login("");
    Settle();
    EXPECT_EQ(fake->CountRequests("/register"), 0u);
    EXPECT_EQ(player->GetJwtToken(), "kept") << "an empty token keeps the stored one";
}

TEST_F(Login, DeletedResetsTheLocalUser) {
    player->playerCredentials.playerId = "p-7";
    // Written first, so that the missing file at the end shows a deletion and not that nothing was
    // ever saved.
    player->SavePlayerCredentialsData();
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("DELETED", "x")), "/auth");
    player->Login("");
    Settle();
    EXPECT_TRUE(player->GetPlayerId().empty());
    EXPECT_FALSE(HasFile("pcd.dat"));
    // The login stops at the status; no game data is asked for on behalf of the deleted account.
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 0u);
}

TEST_F(Login, BlockedDeletesFilesAndShowsAccountLocked) {
    player->playerCredentials.playerId = "p-7";
    player->SavePlayerCredentialsData();
    player->SavePlayerLocalData();
    // Any callable will do: it makes the member non-empty, so that the check below can see it
    // being cleared.
    player->RetryActionAfterInternetConnectionLost = [] {};
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("BLOCKED", "x")), "/auth");
    player->Login("");
    Settle();
    EXPECT_FALSE(HasFile("pcd.dat"));
    EXPECT_FALSE(HasFile("pld.dat"));
    EXPECT_FALSE(player->RetryActionAfterInternetConnectionLost);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::AccountLocked);
}

TEST_F(Login, ClientTokenVerifiesAgainstThePassPhraseAndIsFreshEachTime) {
    std::string a = player->GetClientToken();
    std::string b = player->GetClientToken();
    // A bcrypt string: 7 characters of prefix, 22 of salt and 31 of hash make 60. The 10 in the
    // prefix is the cost, 2^10 = 1024 rounds.
    ASSERT_EQ(a.size(), 60u);
    EXPECT_EQ(a.rfind("$2y$10$", 0), 0u);
    // The pass phrase is the same both times, so the difference comes from a fresh salt.
    EXPECT_NE(a, b);
    struct crypt_data data {};
    // The whole token is passed as the setting: crypt_r reads method, cost and salt from its start
    // and hashes the phrase again, so the right phrase gives back the same string. The result is
    // copied into a string at once because it may lie in data, which the next call overwrites.
    EXPECT_EQ(std::string(crypt_r(kPassPhrase, a.c_str(), &data)), a);
    EXPECT_NE(std::string(crypt_r("WRONGPASSPHRASE0", a.c_str(), &data)), a);
}

TEST_F(Login, ScriptedSessionRunsItsCourseAndLogsNoSecret) {
    // Replies for the same URL are used in order: the first authentication brings a token that is
    // then rejected, the second one a token whose call fails with a 500.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"uid":"p-7"})"), "/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "secret-jwt-token")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(401), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "second-secret-jwt")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(500), "/gamedata/");
    player->OnGetGameDataComplete.Add([this] { ++gameDataLoads; });
    player->Login("");
    app.RunFrames(400);
    // Register, authenticate, rejected, authenticate again, re-sent and failed: its second failure
    // in a row, so the server error at once.
    const std::string gameData = std::string(kServer) + "/v6/gamedata/p-7";
    const std::string auth = std::string(kServer) + "/v1/auth";
    EXPECT_EQ(UrlsSent(),
              (std::vector<std::string>{std::string(kServer) + "/v1/register", auth, gameData, auth, gameData}));
    ASSERT_NE(ShownErrorPopup(), nullptr);
    ASSERT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    ShownErrorPopup()->OnActionButton();
    Settle();
    EXPECT_EQ(gameDataLoads, 1);

    // The second half of the session: a fresh load is lost to the connection and recovered through
    // the other popup.
    fake->Enqueue(FakeHttpTransport::Dropped(), "/gamedata/");
    player->GetGameData();
    Settle();
    ASSERT_NE(ShownErrorPopup(), nullptr);
    ASSERT_EQ(ShownErrorPopup()->activeType, ErrorType::InternetConnection);
    reach->SetStatus(engine::NetworkStatus::Offline);
    reach->SetNextStatus(engine::NetworkStatus::NetVerified);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    ShownErrorPopup()->OnActionButton();
    // 400 frames are about 6.7 seconds, which covers the two-second check and the three-second
    // pause.
    app.RunFrames(400);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_EQ(gameDataLoads, 2);
    // Rejected, failed, sent by the button, lost, and sent after the check.
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 5u);

    std::vector<std::string> secrets = {"secret-jwt-token", "second-secret-jwt", kPassPhrase};
    for (auto& r : fake->Requests()) {
        // The game data calls are GETs with an empty body, which the parser would refuse, so an
        // empty object stands in for it.
        auto body = r.body.empty() ? json::object() : json::parse(r.body);
        if (body.contains("clientToken")) secrets.push_back(body["clientToken"]);
    }
    // The three fixed strings plus one client token each from the registration and the two
    // authentications. A smaller count would mean that a token went unsearched.
    EXPECT_EQ(secrets.size(), 6u) << "three client tokens";
    // With an empty log the search below would pass without having looked at anything.
    ASSERT_FALSE(logLines.empty());
    for (auto& line : logLines)
        for (auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
