/*
 * Drives the network layer through failing replies and checks what is sent again, which callbacks
 * run and which error popup shows. A test queues its replies on the fake transport, starts one or
 * more calls, then runs frames so that answers and timers take effect. A 401 leads to an
 * authentication and a re-send with the new token, a 500 to one automatic re-send and then a
 * popup, a lost connection to a popup whose button first checks the network. Replies have to be
 * queued before the frames that use them, since the same URL is answered differently from one send
 * to the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/net/requests/account_requests.h"
#include "tests/support/game_fixture.h"
#include "tests/support/net/replies.h"

using engine::FakeHttpTransport;
using engine::NetworkStatus;
using nlohmann::json;

namespace {

std::string AuthReply(const std::string& status, const std::string& token = "tok-1") {
    return testsupport::AuthReply(status, token);
}

class ErrorPath : public testsupport::GameFixture {
protected:
    // The player id ends up in the game data URL, and the stored token differs from the
    // "new-token" of the replies, so a test can tell which of the two a request carried.
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "old-token";
    }
    // A logged-in call with the default rule; its success callback counts.
    void SendGameData() {
        network->GetGameData([this](const auto&) { ++successes; }, [this](const auto&) { ++specificErrors; });
    }
    int successes = 0;
    int specificErrors = 0;
};

TEST_F(ErrorPath, UnauthorisedCallReauthenticatesAndResendsWithNewTokenLast) {
    // The two game data replies are used in the order they were queued: the first send gets the
    // 401, the re-send the 200. The authentication reply is tied to its own URL and so can sit
    // between them.
    fake->Enqueue(FakeHttpTransport::Reply(401), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "new-token")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    SendGameData();
    Settle();
    ASSERT_EQ(UrlsSent(), (std::vector<std::string>{std::string(kServer) + "/v6/gamedata/p-1",
                                                    std::string(kServer) + "/v1/auth",
                                                    std::string(kServer) + "/v6/gamedata/p-1"}));
    // The last request is the re-send. Its headers are compared at the back of the list because
    // the bearer token has to be the last header, as well as the new one.
    auto& resent = fake->Requests().back().headers;
    ASSERT_FALSE(resent.empty());
    EXPECT_EQ(resent.back(), (std::pair<std::string, std::string>{"Authorization", "Bearer new-token"}));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u) << "the game data is not loaded again by the login";
}

TEST_F(ErrorPath, ServerErrorIsResentOnceAfterThreeSecondsThenShowsThePopup) {
    // Two failures are needed to reach the popup: one for the first send and one for the automatic
    // re-send.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/").Times(2));
    SendGameData();
    // Three frames are a twentieth of a second at 60 frames a second: enough for the first failure
    // to arrive, far short of the three-second pause.
    app.RunFrames(3);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 1u);
    EXPECT_TRUE(ui->IsConnectingWidgetShown()) << "the re-send waits with the spinner shown";
    // Half a second of slack on top of the three seconds; a longer pause would leave the count at
    // 1 and fail the next line.
    app.RunUntil([&] { return fake->CountRequests("/gamedata/") == 2; }, 3.5);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    Settle();
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activeType, ErrorType::ServerError);
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    popup->OnActionButton();
    Settle();
    // The third send comes from the button: first call, automatic re-send, button.
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 3u);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

TEST_F(ErrorPath, ServerErrorButtonResendsTheFailedCallNotTheLastStarted) {
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/").Times(2));
    SendGameData();
    app.RunFrames(2);
    // B starts while A waits for its automatic re-send.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/register");
    // This makes the registration the most recently started call, so a button that repeated the
    // latest call would send the wrong one.
    network->Register(nullptr, nullptr);
    app.RunUntil([&] { return ShownErrorPopup() != nullptr; }, 5);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    // Taken after the popup shows and before its button is pressed, so that the comparison at the
    // end covers just what the button sends.
    size_t registers = fake->CountRequests("/register");
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200})"), "/gamedata/");
    ShownErrorPopup()->OnActionButton();
    Settle();
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 3u);
    EXPECT_EQ(fake->CountRequests("/register"), registers);
}

TEST_F(ErrorPath, LostConnectionParksEveryRequestAndResendsEachOnceVerified) {
    // One drop for each of the two calls. Unlike a 500, a lost connection is not re-sent on a
    // timer first: the count is still 2 after the button is pressed and a second has passed.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Dropped()).For("/gamedata/").Times(2));
    SendGameData();
    SendGameData();
    Settle();
    auto* popup = ShownErrorPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activeType, ErrorType::InternetConnection);
    // The network is offline when the button is pressed and turns verified as the outcome of the
    // check, so the re-sends depend on the check and not on the status before it.
    reach->SetStatus(NetworkStatus::Offline);
    reach->SetNextStatus(NetworkStatus::NetVerified);
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, R"({"code":200})")).For("/gamedata/").Times(2));
    popup->OnActionButton();
    EXPECT_EQ(reach->VerifyCount(), 1);
    app.RunFrames(60);  // one real second: the check waits two
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    // The limit leaves room for the two-second check and the pause that follows it before the
    // calls go out.
    app.RunUntil([&] { return fake->CountRequests("/gamedata/") == 4; }, 10);
    Settle();
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 4u) << "both lost requests go out again, once each";
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_FALSE(network->Recovery().AwaitsPlayer());
}

TEST_F(ErrorPath, UnverifiedNetworkShowsConnectionErrorWhateverTheStatus) {
    // With the network in error, even a 500 that came from the server is put down to the
    // connection: the request is held for a verified network and gets no server-error popup.
    reach->SetStatus(NetworkStatus::Error);
    fake->Enqueue(FakeHttpTransport::Reply(500), "/gamedata/");
    SendGameData();
    Settle();
    ASSERT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::InternetConnection);
    EXPECT_EQ(network->Recovery().AwaitingConnection().Size(), 1u);
}

// A call that does not ask to be re-sent, as the purchase validation.
class NoRetryRequest : public GameNetworkRequest {
public:
    // The suffix gives the call a URL of its own, so the queued reply and the request count cannot
    // match another call.
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/noretry"; }
    bool retryRequestOnError() const override { return false; }
};

TEST_F(ErrorPath, CallThatIsNotRetriedRunsItsOwnErrorCallback) {
    // The HTTP status is 200; the failure lies in the body's code, 5.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":5})"), "/noretry");
    network->Send(NetworkRequest::Create<NoRetryRequest>(), nullptr, [this](const auto&) { ++specificErrors; });
    // Five seconds, longer than the three-second pause, so an automatic re-send would show up in
    // the count.
    app.RunFrames(300);
    EXPECT_EQ(specificErrors, 1);
    EXPECT_EQ(fake->CountRequests("/noretry"), 1u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

TEST_F(ErrorPath, ReauthenticationIsBounded) {
    // The authentication rejected: the server error, not another authentication.
    fake->Enqueue(FakeHttpTransport::Reply(401), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(401), "/auth");
    SendGameData();
    // 200 frames are about 3.3 seconds, enough for a delayed second authentication to be seen if
    // one were started.
    app.RunFrames(200);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    // A stored token exists here, yet the authentication call must not carry it.
    for (auto& r : fake->Requests()) {
        if (r.url.find("/auth") == std::string::npos) continue;
        for (auto& [k, v] : r.headers) EXPECT_NE(k, "Authorization");
    }
}

TEST_F(ErrorPath, CallRejectedAgainWithAFreshTokenShowsServerError) {
    // The second 401 answers the re-send that already carries the new token. It must end in the
    // popup, or the call would go round between authentication and rejection.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(401)).For("/gamedata/").Times(2));
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "new-token")), "/auth");
    SendGameData();
    app.RunFrames(200);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
}

TEST_F(ErrorPath, SeveralRejectedCallsShareOneAuthenticationAndAreResentInOrder) {
    // Both first sends are rejected; the two 200 replies queued below answer the re-sends, which
    // makes four game data requests for one authentication.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(401)).For("/gamedata/").Times(2));
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "new-token")), "/auth");
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, R"({"code":200})")).For("/gamedata/").Times(2));
    // Each callback notes its own number, so this records the order of the answers as well as
    // their count.
    std::vector<int> order;
    network->GetGameData([&](const auto&) { order.push_back(1); }, nullptr);
    network->GetGameData([&](const auto&) { order.push_back(2); }, nullptr);
    Settle(20);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 4u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ErrorPath, ConnectionEventsFollowTheBusyFlag) {
    int starts = 0, ends = 0;
    network->OnConnectionStart.Add([&] { ++starts; });
    network->OnConnectionEnd.Add([&] { ++ends; });
    // Not tied to a URL, so the two replies serve whichever requests come, here the quiet one and
    // the normal one.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200)).Times(2));
    auto quiet = NetworkRequest::Create<GameDataRequest>();
    quiet->SetCallbacks(nullptr, nullptr);
    // Built and started by hand to pass false as the busy flag. That suppresses the start event
    // but not the end event: two calls give one start and two ends, so listeners cannot rely on
    // the events coming in pairs.
    network->ProcessRequest(quiet, false);
    SendGameData();
    Settle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 2);
}

}  // namespace
