// The social connect's answer codes, from the links the server holds, against the server in-process.
#include "backend_server.h"
#include "client_token.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using nlohmann::json;

// The server's options and the client tokens in NewPlayer both take this value, so the two sides
// agree.
constexpr const char* kPassPhrase = "TESTPASSPHRASE01";

// What a test needs to act as one account: the uid goes into request bodies, the token into the
// Authorization header.
struct Player {
    std::string uid;
    std::string token;
};

// Runs a real server on a loopback port for each test and talks to it over HTTP, so accounts and
// links made by one test are not seen by the next.
class SocialConnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend::ServerOptions options;
        options.host = "127.0.0.1";
        // Port 0 lets the system pick a free port, so runs side by side do not collide; Bind
        // returns the one it got.
        options.port = 0;
        options.logRequests = false;
        options.game.passPhrase = kPassPhrase;
        options.game.seed = 7;
        server_ = std::make_unique<backend::BackendServer>(options);
        // Binding comes before the thread and the client, because both need the port to be open
        // and known. If it fails, the assertion leaves SetUp with no thread started, and TearDown
        // still runs.
        const int port = server_->Bind();
        ASSERT_GT(port, 0);
        thread_ = std::thread([this] { server_->Listen(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    void TearDown() override
    {
        // Stop has to come first: the join waits for Listen to return. The thread must be joined
        // before the fixture is destroyed, since destroying a joinable std::thread ends the
        // program.
        server_->Stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Sends "GET" without the body and any other method as a POST. The HTTP status is left in
    // status_ for the test to check, 0 when no answer came, and an empty body gives a null json.
    json Send(const std::string& method, const std::string& path, const json& body = {}, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = method == "GET" ? client_->Get(path.c_str(), headers)
                                      : client_->Post(path.c_str(), headers, body.dump(), "application/json");
        // EXPECT is used because the ASSERT macros work only in functions that return void.
        EXPECT_TRUE(result);
        status_ = result ? result->status : 0;
        return result && !result->body.empty() ? json::parse(result->body) : json();
    }

    // Registers an account and then signs it in with the uid that came back. No name is sent,
    // which leaves the names for the connect to fill.
    Player NewPlayer()
    {
        const auto registered = Send("POST", "/v1/register", {{"clientToken", backend::MakeClientToken(kPassPhrase)}});
        const std::string uid = registered.value("uid", "");
        const auto auth = Send("POST", "/v1/auth",
                               {{"uid", uid}, {"clientToken", backend::MakeClientToken(kPassPhrase)}, {"countryCode", "DE"}});
        return {uid, auth.value("token", "")};
    }

    // Connects with a fixed display name, which the test of the codes later looks for as first
    // name "Ann" and last name "Lee". Refusals are read from status_, not from the returned body.
    json Connect(const Player& player, const std::string& socialType, const std::string& providerToken)
    {
        return Send("POST", "/v1/social/connect",
                    {{"uid", player.uid},
                     {"socialType", socialType},
                     {"userAccessToken", providerToken},
                     {"userDisplayName", "Ann Lee"}},
                    player.token);
    }

    // Prepares server state through the "/__" routes, without a player's token. A failed assertion
    // here leaves only this method; the calling test goes on.
    void Admin(const std::string& path, const json& body)
    {
        Send("POST", path, body);
        ASSERT_EQ(status_, 200) << path;
    }

    std::unique_ptr<backend::BackendServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::thread thread_;
    int status_ = 0;
};

// What the asking player and the sign-in's holder are before the connect.
enum class Holder { Nobody, Asker, Other, DeletedOther };

// One row of the table: the state to build before the connect and the code expected from it.
struct CodeCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Holder holder;
    bool askerPlayed;
    bool askerLinked;  // to another sign-in
    int code;
};

// GoogleTest finds this overload by its name and prints the row's name in messages instead of its
// raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class SocialConnectCodes : public SocialConnect, public ::testing::WithParamInterface<CodeCase> {};

// Builds the row's state first, then makes a single connect and checks the reply, the stored links
// and the account's names.
TEST_P(SocialConnectCodes, TheLinksDecideTheAnswer)
{
    const auto& c = GetParam();
    const Player asker = NewPlayer();
    const Player other = NewPlayer();
    Admin("/__players/" + other.uid,
          {{"email", "olga@example.test"}, {"firstName", "Olga"}, {"lastName", "Owen"}, {"balance", {{"rolls", 120}, {"tokens", 900}}}});
    // This alone separates the first two rows: a new link answers 105 without played games and 103
    // with them.
    if (c.askerPlayed) {
        Admin("/__players/" + asker.uid, {{"gamesPlayed", 3}});
    }
    if (c.askerLinked) {
        // The link is to another provider, so the GOOGLE sign-in under test stays free. With that
        // sign-in held by the other player, it turns 102 into 104.
        Admin("/__social", {{"uid", asker.uid}, {"socialType", "FACEBOOK"}, {"token", "fb-asker"}});
    }
    if (c.holder == Holder::Asker) {
        Admin("/__social", {{"uid", asker.uid}, {"socialType", "GOOGLE"}, {"token", "g-1"}});
    }
    if (c.holder == Holder::Other || c.holder == Holder::DeletedOther) {
        Admin("/__social", {{"uid", other.uid}, {"socialType", "GOOGLE"}, {"token", "g-1"}});
    }
    // The link is made while the account still stands, so the sign-in has a holder that is then
    // deleted. The row expects 105, as if nobody held it.
    if (c.holder == Holder::DeletedOther) {
        Admin("/__players/" + other.uid, {{"status", "DELETED"}});
    }

    const auto reply = Connect(asker, "GOOGLE", "g-1");
    // Every outcome in the table comes with HTTP 200; the difference is in the body's code.
    ASSERT_EQ(status_, 200);
    EXPECT_EQ(reply["code"], c.code);
    EXPECT_EQ(reply["uidRequested"], asker.uid);
    EXPECT_EQ(reply["socialType"], "GOOGLE");
    // With 102 and 104 the sign-in belongs to another standing account. The reply describes that
    // account and the link stays where it was.
    const bool found = c.code == 102 || c.code == 104;
    EXPECT_EQ(reply["uidConnected"], found ? other.uid : asker.uid);
    if (found) {
        EXPECT_EQ(reply["email"], "olga@example.test");
        EXPECT_EQ(reply["firstName"], "Olga");
        ASSERT_EQ(reply["balanceList"].size(), 2u);
        EXPECT_EQ(reply["balanceList"][0]["uid"], asker.uid);
        EXPECT_EQ(reply["balanceList"][1]["rolls"], 120) << "the holder's balance second";
        EXPECT_EQ(reply["balanceList"][1]["tokens"], 900);
    } else {
        EXPECT_TRUE(reply["balanceList"].empty());
    }

    // The sign-in now belongs to the asker exactly when a link was made or was there.
    const auto links = Send("GET", "/__social");
    // Stays empty when no GOOGLE link is listed, which then fails the comparison below.
    std::string holder;
    for (const auto& link : links["links"]) {
        EXPECT_FALSE(link.contains("token")) << "the token is not kept";
        if (link["socialType"] == "GOOGLE") {
            holder = link["uid"];
        }
    }
    EXPECT_EQ(holder, found ? other.uid : asker.uid);
    // Only these two codes mean that this connect made the link; with 106 it was there before.
    if (c.code == 103 || c.code == 105) {
        const auto account = Send("GET", "/__players/" + asker.uid);
        EXPECT_EQ(account["user"]["firstName"], "Ann") << "the display name fills empty names";
        EXPECT_EQ(account["user"]["lastName"], "Lee");
    }
}

INSTANTIATE_TEST_SUITE_P(, SocialConnectCodes,
                         ::testing::Values(CodeCase{"newLinkOfANewPlayer", Holder::Nobody, false, false, 105},
                                           CodeCase{"newLinkOfAPlayer", Holder::Nobody, true, false, 103},
                                           CodeCase{"aSecondProvider", Holder::Nobody, true, true, 103},
                                           CodeCase{"alreadyTheAskers", Holder::Asker, true, false, 106},
                                           CodeCase{"accountFound", Holder::Other, true, false, 102},
                                           CodeCase{"accountMismatch", Holder::Other, true, true, 104},
                                           CodeCase{"heldByADeletedAccount", Holder::DeletedOther, false, false, 105}),
                         [](const auto& info) { return std::string(info.param.name); });

// The claim before the link pays nothing and does not use up the reward: the balance goes from 50
// to 70 after the link and stays at 70 on the second claim.
TEST_F(SocialConnect, ALinkEarnsTheConnectRollsOnce)
{
    const Player player = NewPlayer();
    EXPECT_EQ(Send("POST", "/v1/userappstatus/connectRolls", {{"uid", player.uid}}, player.token)["balance"]["rolls"], 50)
        << "nothing before a link";
    Connect(player, "APPLE", "a-1");
    EXPECT_EQ(Send("POST", "/v1/userappstatus/connectRolls", {{"uid", player.uid}}, player.token)["balance"]["rolls"], 70);
    EXPECT_EQ(Send("POST", "/v1/userappstatus/connectRolls", {{"uid", player.uid}}, player.token)["balance"]["rolls"], 70);
}

// Goes through an empty provider token, an unknown provider, an unknown uid and a missing token,
// and ends by checking that none of them left a link. Send is used for the "/__social" calls
// because Admin insists on status 200.
TEST_F(SocialConnect, RefusesWhatCannotBeLinked)
{
    const Player player = NewPlayer();
    Connect(player, "GOOGLE", "");
    EXPECT_EQ(status_, 403) << "no provider token";
    Connect(player, "TWITTER", "t-1");
    EXPECT_EQ(status_, 400);
    Send("POST", "/__social", {{"uid", "nobody"}, {"socialType", "GOOGLE"}, {"token", "g-1"}});
    EXPECT_EQ(status_, 404);
    Send("POST", "/__social", {{"uid", player.uid}, {"socialType", "GOOGLE"}});
    EXPECT_EQ(status_, 400);
    EXPECT_TRUE(Send("GET", "/__social")["links"].empty());
}

TEST_F(SocialConnect, AResetForgetsTheLinks)
{
    const Player player = NewPlayer();
    Connect(player, "GOOGLE", "g-1");
    // An explicit empty object sends "{}"; the default body would go out as "null".
    Send("POST", "/__reset", json::object());
    EXPECT_TRUE(Send("GET", "/__social")["links"].empty());
}

} // namespace
