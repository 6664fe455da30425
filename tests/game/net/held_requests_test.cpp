/*
 * Checks the requests that the recovery code keeps back after a failure: when they are let go, in
 * what order, and how often each is sent. The shared fixture starts calls, waits for a popup,
 * presses its button and counts answers, so a test reads as a sequence of failures followed by one
 * press. Held requests wait for a new token, for the player or for a verified network, and several
 * tests mix these to see that one popup answers for all of them. The later tests cover dropping
 * them, on an account reset and when too many pile up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/requests/account_requests.h"
#include "tests/support/game_fixture.h"
#include "tests/support/net/replies.h"

using engine::FakeHttpTransport;
using engine::NetworkStatus;
using testsupport::AuthReply;

namespace {

// The two success bodies differ: for the balance call a code of 12000 counts as a success, as the
// balance tests below show by counting its answer.
const char* kOk = R"({"code":200})";
const char* kBalanceOk = R"({"code":12000})";

// Requests that wait for something before they go out again: a new token, the player's answer to
// an error popup, a verified network. None is lost, none goes out twice, none waits unseen.
class HeldRequestsTest : public testsupport::GameFixture {
protected:
    // A logged-in player whose token is recognisable, so that SentWithToken can tell first sends
    // from those made after a new authentication.
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "old-token";
    }
    // Both senders add to the same callerErrors, while their successes are counted apart.
    void SendGameData() {
        network->GetGameData([this](const auto&) { ++gameDataAnswers; },
                             [this](const auto&) { ++callerErrors; });
    }
    void SendBalance() {
        network->GetBalance([this](const auto&) { ++balanceAnswers; },
                            [this](const auto&) { ++callerErrors; });
    }
    // Runs frames until the error popup of that type shows; false when it does not within the time.
    bool WaitForPopup(ErrorType type, double seconds = 10) {
        // The popup is looked up afresh in each frame, since one popup can replace another while
        // waiting. The default ten seconds cover the three-second pause before the automatic
        // re-send.
        return app.RunUntil([&] { return ShownErrorPopup() && ShownErrorPopup()->activeType == type; },
                            seconds);
    }
    // The error popup's button, and for a lost connection the two seconds of its check.
    void AnswerPopup() {
        // A failed ASSERT leaves just this helper, not the test that called it; the test then goes
        // on to its own checks.
        auto* popup = ShownErrorPopup();
        ASSERT_NE(popup, nullptr);
        popup->OnActionButton();
        // 150 frames are 2.5 seconds, half a second more than the check takes. A request lost to
        // the connection pauses after that, so tests that hold one run further frames themselves.
        app.RunFrames(150);
    }
    // Counts the sent requests whose URL contains urlPart and whose bearer token is exactly this
    // one. An empty urlPart is found in every URL and so counts them all.
    size_t SentWithToken(const std::string& urlPart, const std::string& token) const {
        size_t count = 0;
        for (auto& r : fake->Requests()) {
            if (r.url.find(urlPart) == std::string::npos) continue;
            for (auto& [key, value] : r.headers)
                if (key == "Authorization" && value == "Bearer " + token) ++count;
        }
        return count;
    }

    int gameDataAnswers = 0;
    int balanceAnswers = 0;
    int callerErrors = 0;
};

// An authentication that gives nothing to go on ends in the server-error popup, whose button
// authenticates again and then sends what waited for the token.
struct AuthAnswerCase {
    // Also becomes the last part of the test's name, so it has to be made of letters, digits or
    // underscores and be unique within its suite.
    const char* name;
    std::string reply;
};

// Found by GoogleTest through argument-dependent lookup; without it a failure would print the raw
// bytes of the case.
void PrintTo(const AuthAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AuthWithoutEffect : public HeldRequestsTest, public ::testing::WithParamInterface<AuthAnswerCase> {};

TEST_P(AuthWithoutEffect, EndsInTheServerErrorWhoseButtonAuthenticatesAgainAndResendsEveryHeldCall) {
    // The second 401 is for the call sent later, while the popup is already up.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(401)).For("/gamedata/").Times(2));
    fake->Enqueue(FakeHttpTransport::Reply(200, GetParam().reply), "/auth");
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);

    // A later rejection waits with the first; the popup answers for both.
    SendGameData();
    // Five seconds with the popup open: the new rejection must neither start an authentication of
    // its own nor be sent again.
    app.RunFrames(300);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    ASSERT_NE(ShownErrorPopup(), nullptr);

    // Queued only now, after the checks above, so that an authentication made too early could not
    // have used it.
    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "new-token")), "/auth");
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kOk)).For("/gamedata/").Times(2));
    AnswerPopup();
    EXPECT_EQ(fake->CountRequests("/auth"), 2u);
    // Two rejected sends and two re-sends. The next line shows that both re-sends carry the new
    // token.
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 4u);
    EXPECT_EQ(SentWithToken("/gamedata/", "new-token"), 2u);
    EXPECT_EQ(gameDataAnswers, 2);
    // Being held is not reported as an error: the callers hear nothing until the success arrives.
    EXPECT_EQ(callerErrors, 0);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_FALSE(network->Recovery().AwaitsPlayer());
}

// All five replies have HTTP status 200, so the failure has to be recognised from the body: no
// body, no user, no status, a status that is not known, or no token to replace the rejected one.
INSTANTIATE_TEST_SUITE_P(, AuthWithoutEffect,
                         ::testing::Values(AuthAnswerCase{"emptyBody", ""},
                                           AuthAnswerCase{"noUser", R"({"code":200,"token":"t"})"},
                                           AuthAnswerCase{"userWithoutStatus",
                                                          R"({"code":200,"token":"t","user":{"uid":"p-1"}})"},
                                           AuthAnswerCase{"unknownStatus", AuthReply("FROZEN", "t")},
                                           AuthAnswerCase{"activeWithoutToken", AuthReply("ACTIVE", "")}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no token at all nothing that needs one goes out, so nothing can loop on being rejected.
TEST_F(HeldRequestsTest, NoTokenAnywhereSendsNothingThatNeedsOne) {
    player->playerCredentials.jwtToken.clear();
    // A handler answers however many requests come, so a loop would show up as a growing count
    // instead of stopping when queued replies run out.
    fake->SetHandler([](const engine::HttpRequest& r) {
        if (r.url.find("/auth") != std::string::npos)
            return FakeHttpTransport::Reply(200, AuthReply("ACTIVE", ""));
        return FakeHttpTransport::Reply(401);
    });
    SendGameData();
    app.RunFrames(600);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 0u);
    // The missing token does not start an authentication either; the call just stays back.
    EXPECT_EQ(fake->CountRequests("/auth"), 0u);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    // Neither callback has run; counts cannot go below zero, so a sum of 0 means both are 0.
    EXPECT_EQ(gameDataAnswers + callerErrors, 0);
}

// A re-send after re-authentication is bounded even when the new answer carries a token the
// server keeps rejecting.
TEST_F(HeldRequestsTest, CallRejectedAgainAfterReauthenticationWaitsForThePlayer) {
    fake->SetHandler([](const engine::HttpRequest& r) {
        if (r.url.find("/auth") != std::string::npos)
            return FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "t2"));
        return FakeHttpTransport::Reply(401);
    });
    SendGameData();
    // Ten seconds, several times the three-second pause, so a repeating cycle would have gone
    // round more than once.
    app.RunFrames(600);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u);
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 2u);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    // The call is not dropped after its second rejection but kept for the popup's button.
    EXPECT_EQ(network->Recovery().AwaitingPlayer().Size(), 1u);
}

TEST_F(HeldRequestsTest, TwoServerErrorsAtOnceAreBothResentOnceByThePopup) {
    // Each call fails twice, on its first send and on its automatic re-send, before it is left to
    // the player.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/").Times(2));
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/balance/").Times(2));
    SendGameData();
    SendBalance();
    // The balance call was started second, so its second send being answered marks the end of both
    // automatic re-sends.
    ASSERT_TRUE(
        app.RunUntil([&] { return fake->CountRequests("/balance/") == 2 && fake->Pending() == 0; }, 5));
    app.RunFrames(5);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);

    // From here the list holds just what the button sends.
    fake->ClearRequests();
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(200, kBalanceOk), "/balance/");
    AnswerPopup();
    // Compares the whole list, which checks three things at once: both calls go out, neither goes
    // out twice, and they keep the order in which they were first made.
    EXPECT_EQ(UrlsSent(), (std::vector<std::string>{std::string(kServer) + "/v6/gamedata/p-1",
                                                    std::string(kServer) + "/v1/balance/public/p-1"}));
    EXPECT_EQ(gameDataAnswers, 1);
    EXPECT_EQ(balanceAnswers, 1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
}

// Whichever network error shows last answers for everything the earlier one held.
struct ReplacementCase {
    const char* name;
    // Picks which of the two failures comes first; the other one's popup is then on top when the
    // button is pressed.
    bool serverErrorFirst;
};

void PrintTo(const ReplacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupReplacement : public HeldRequestsTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(PopupReplacement, ThePopupShownLastResendsWhatBothHeld) {
    // Each step waits for its own popup before returning, so the second failure is certain to meet
    // a popup that is already open.
    auto serverError = [&] {
        fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/").Times(2));
        SendGameData();
        ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    };
    auto lostConnection = [&] {
        // One drop is enough, as a lost connection shows its popup without an automatic re-send;
        // the 500 above needs two.
        fake->Enqueue(FakeHttpTransport::Dropped(), "/balance/");
        SendBalance();
        ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));
    };
    if (GetParam().serverErrorFirst) {
        serverError();
        lostConnection();
    } else {
        lostConnection();
        serverError();
    }
    // Clears the failed sends, so the counts of 1 below mean one re-send each.
    fake->ClearRequests();
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(200, kBalanceOk), "/balance/");
    AnswerPopup();
    app.RunFrames(300);  // the lost one goes out after its 3-second pause
    EXPECT_EQ(fake->CountRequests("/gamedata/"), 1u);
    EXPECT_EQ(fake->CountRequests("/balance/"), 1u);
    EXPECT_EQ(gameDataAnswers, 1);
    EXPECT_EQ(balanceAnswers, 1);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_FALSE(network->Recovery().AwaitsPlayer());
}

INSTANTIATE_TEST_SUITE_P(, PopupReplacement,
                         ::testing::Values(ReplacementCase{"connectionOverServerError", true},
                                           ReplacementCase{"serverErrorOverConnection", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeldRequestsTest, AFailedAuthenticationSurvivesItsPopupBeingReplaced) {
    // The game data call is rejected and then waits for a token that the failed authentication did
    // not bring.
    fake->Enqueue(FakeHttpTransport::Reply(401), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(401), "/auth");
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    // The connection popup takes the place of the server error, whose button was the one to
    // authenticate again.
    fake->Enqueue(FakeHttpTransport::Dropped(), "/balance/");
    SendBalance();
    ASSERT_TRUE(WaitForPopup(ErrorType::InternetConnection));

    fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply("ACTIVE", "new-token")), "/auth");
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/gamedata/");
    fake->Enqueue(FakeHttpTransport::Reply(200, kBalanceOk), "/balance/");
    AnswerPopup();
    app.RunFrames(300);
    // The first authentication failed and the second was started by the connection popup's button,
    // so the need for a new token has outlived the popup that announced it.
    EXPECT_EQ(fake->CountRequests("/auth"), 2u);
    EXPECT_EQ(SentWithToken("/gamedata/", "new-token"), 1u);
    EXPECT_EQ(gameDataAnswers, 1);
    EXPECT_EQ(balanceAnswers, 1);
}

TEST_F(HeldRequestsTest, AnotherPopupOverTheServerErrorHandsItBackWhenClosed) {
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/gamedata/").Times(2));
    SendGameData();
    ASSERT_TRUE(WaitForPopup(ErrorType::ServerError));
    // Shown directly, with no request behind it, so its own button has nothing to re-send.
    ErrorPopup::ShowError(ErrorType::NoAdAvailableContinue);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    ASSERT_EQ(ShownErrorPopup()->activeType, ErrorType::NoAdAvailableContinue);
    // Closing this popup must bring the server error back at once: the next line looks for it
    // without running a frame.
    ShownErrorPopup()->OnActionButton();
    ASSERT_NE(ShownErrorPopup(), nullptr) << "the held request still needs its popup";
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    fake->Enqueue(FakeHttpTransport::Reply(200, kOk), "/gamedata/");
    AnswerPopup();
    EXPECT_EQ(gameDataAnswers, 1);
}

// After the device forgets the account nothing of it goes out again: not the automatic re-send
// already waiting, not what the popups held, not a failure of a call still in flight.
struct ResetCase {
    const char* name;
    // Otherwise the status that the authentication answers with, which makes the login itself
    // reset the account.
    const char* authStatus;  // empty: the reset is asked for directly (log out)
};

void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << c.name;
}

class ForgottenAccount : public HeldRequestsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ForgottenAccount, SendsNothingOfTheOldAccountAgain) {
    // A: its automatic re-send waits 3 s. B: lost to the connection. C: still in flight.
    fake->Enqueue(FakeHttpTransport::Reply(500), "/gamedata/");
    SendGameData();
    fake->Enqueue(FakeHttpTransport::Dropped(), "/balance/");
    SendBalance();
    // The reply is kept back until Release, so this call's failure arrives after the account has
    // gone.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/userappstatus/").Held());
    network->GetUserAppStatus(nullptr, nullptr);
    // Long enough for the lost call's popup, far too short for the three-second pause, so the
    // first call is still waiting when the reset comes.
    app.RunFrames(5);
    ASSERT_NE(ShownErrorPopup(), nullptr);

    std::string status = GetParam().authStatus;
    if (status.empty()) {
        player->ResetUser(false);
    } else {
        fake->Enqueue(FakeHttpTransport::Reply(200, AuthReply(status, "x")), "/auth");
        player->Login("");
        app.RunFrames(5);
        // Makes sure the reset has happened; otherwise the checks below would be about an account
        // that still exists.
        ASSERT_TRUE(player->GetPlayerId().empty());
    }
    // The late failure comes in now and must not be queued for a re-send.
    fake->Release("/userappstatus/");
    // With the network verified, an offline status cannot be the reason that nothing goes out.
    reach->SetStatus(NetworkStatus::NetVerified);
    // The reset may have closed this popup or put another in its place, so the button is pressed
    // just when the connection error is still there.
    if (auto* popup = ShownErrorPopup(); popup && popup->activeType == ErrorType::InternetConnection)
        popup->OnActionButton();
    app.RunFrames(600);
    // The empty URL part counts all URLs: game data, balance and user app status, once each. The
    // login's authentication carries no bearer token and is not counted.
    EXPECT_EQ(SentWithToken("", "old-token"), 3u) << "only the first sends";
    EXPECT_EQ(gameDataAnswers + balanceAnswers, 0);
    EXPECT_FALSE(network->Recovery().AwaitsPlayer());
    // The last request is let go as well, so nothing of the old account can be repeated from it.
    EXPECT_EQ(network->lastRequest, nullptr);
}

INSTANTIATE_TEST_SUITE_P(, ForgottenAccount,
                         ::testing::Values(ResetCase{"logOut", ""}, ResetCase{"deleted", "DELETED"},
                                           ResetCase{"blocked", "BLOCKED"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeldRequestsTest, RequestsLostToTheConnectionAreBoundedOldestFirstOut) {
    // Twenty more than the list may hold, so exactly twenty have to give way.
    const size_t sent = HeldRequests::Limit + 20;
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Dropped(); });
    for (size_t i = 0; i < sent; ++i) SendGameData();
    Settle();
    // The list stays at its limit however many requests fail.
    EXPECT_EQ(network->Recovery().AwaitingConnection().Size(), HeldRequests::Limit);
    EXPECT_EQ(callerErrors, 20) << "each dropped one tells its caller";
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
        return l.find("Too many requests") != std::string::npos;
    }));

    // The same URL now succeeds, so the requests still held can go out and be answered.
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Reply(200, kOk); });
    fake->ClearRequests();
    AnswerPopup();
    app.RunFrames(300);
    // One re-send for each request still held; the twenty dropped ones are gone for good, their
    // callers having been told.
    EXPECT_EQ(fake->CountRequests("/gamedata/"), HeldRequests::Limit);
    EXPECT_EQ(gameDataAnswers, static_cast<int>(HeldRequests::Limit));
}

}  // namespace
