/*
 * Checks how a network status follows from one HTTP request to a server. A server checker sends a
 * GET through the current transport when it is built or told to verify again, stays pending until
 * a poll delivers the answer, then takes an HTTP answer, even a 404 or 500, as verified and a
 * missing one as offline. The transport must therefore be installed before the checker is built.
 * The current transport, the current checker and the settings outlive a test, so the tests put
 * them back.
 */
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/settings.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/fake_http_transport.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/net/poll.h"

namespace {

using engine::FakeHttpTransport;
using engine::NetworkStatus;

TEST(ReachabilityStatus, NamesAndOrder) {
    // Two numeric values and two names are pinned here, so renumbering or renaming those statuses
    // shows up as a failure.
    EXPECT_EQ(static_cast<int>(NetworkStatus::Offline), 0);
    EXPECT_EQ(static_cast<int>(NetworkStatus::NetVerified), 4);
    EXPECT_EQ(engine::EnumToName(NetworkStatus::PendingVerification), "PendingVerification");
    EXPECT_EQ(engine::EnumFromName<NetworkStatus>("Mismatch"), NetworkStatus::Mismatch);
}

TEST(ReachabilitySettable, VerifyAgainAppliesTheScriptedStatusOnceElseKeeps) {
    engine::SettableReachability checker(NetworkStatus::Offline);
    checker.VerifyAgain();
    EXPECT_EQ(checker.Status(), NetworkStatus::Offline);
    // The scripted status is only stored here; Status() goes on reporting Offline until the next
    // VerifyAgain applies it.
    checker.SetNextStatus(NetworkStatus::NetVerified);
    EXPECT_EQ(checker.Status(), NetworkStatus::Offline);
    checker.VerifyAgain();
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
    checker.SetStatus(NetworkStatus::Error);
    // The previous call used up the scripted status, so this one keeps Error instead of going back
    // to NetVerified. It still counts, which makes three calls.
    checker.VerifyAgain();
    EXPECT_EQ(checker.Status(), NetworkStatus::Error);
    EXPECT_EQ(checker.VerifyCount(), 3);
}

TEST(ReachabilityCurrent, StandInIsOfflineUntilACheckerIsSet) {
    // Starts from an empty slot whatever ran before. Current() must still give an object that can
    // be asked for its status.
    engine::ReachabilityChecker::SetCurrent(nullptr);
    EXPECT_EQ(engine::ReachabilityChecker::Current()->Status(), NetworkStatus::Offline);
    auto settable = std::make_shared<engine::SettableReachability>(NetworkStatus::NetVerified);
    engine::ReachabilityChecker::SetCurrent(settable);
    EXPECT_EQ(engine::ReachabilityChecker::Current()->Status(), NetworkStatus::NetVerified);
    engine::ReachabilityChecker::SetCurrent(nullptr);
}

// Installs a transport as the current one for the test and takes it out afterwards.
class ReachabilityServer : public ::testing::Test {
protected:
    // Call this before building a checker, whose constructor already sends. The fixture keeps its
    // own reference beside the one in the global slot.
    void Use(std::shared_ptr<engine::HttpTransport> transport) {
        transport_ = transport;
        engine::HttpTransport::SetCurrent(std::move(transport));
    }
    // Empties the slot so that the next test doesn't start with this one's transport.
    void TearDown() override { engine::HttpTransport::SetCurrent(nullptr); }
    std::shared_ptr<engine::HttpTransport> transport_;
};

struct AnswerCase {
    const char* name;
    engine::HttpResponse answer;
    NetworkStatus status;
};

// googletest finds this overload through the argument's type and prints the case's name instead of
// the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ReachabilityServerAnswer : public ReachabilityServer, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ReachabilityServerAnswer, AnyHttpAnswerVerifiesNoAnswerIsOffline) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->Enqueue(GetParam().answer);
    engine::ServerReachability checker("http://server.test:8080");
    // The constructor has already sent its GET, but nothing has been polled, so the answer can't
    // have arrived.
    EXPECT_EQ(checker.Status(), NetworkStatus::PendingVerification);
    ASSERT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(fake->Requests()[0].method, "GET");
    EXPECT_EQ(fake->Requests()[0].url, "http://server.test:8080");
    fake->Poll();
    EXPECT_EQ(checker.Status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Reach, ReachabilityServerAnswer,
    ::testing::Values(AnswerCase{"ok", FakeHttpTransport::Reply(200), NetworkStatus::NetVerified},
                      AnswerCase{"notFound", FakeHttpTransport::Reply(404), NetworkStatus::NetVerified},
                      AnswerCase{"serverError", FakeHttpTransport::Reply(500), NetworkStatus::NetVerified},
                      AnswerCase{"dropped", FakeHttpTransport::Dropped(), NetworkStatus::Offline}),
    [](const auto& info) { return std::string(info.param.name); });

// A request that got no answer takes the verified status away until the next check brings it back;
// a check still running is left to decide.
TEST_F(ReachabilityServer, ALostAnswerMakesAVerifiedNetworkOfflineUntilTheNextCheck) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->Enqueue(FakeHttpTransport::Reply(200));
    engine::ServerReachability checker("http://server.test");
    fake->Poll();
    ASSERT_EQ(checker.Status(), NetworkStatus::NetVerified);
    // No check is running at this point, so the lost answer counts at once and NetVerified turns
    // into Offline.
    checker.MarkUnverified();
    EXPECT_EQ(checker.Status(), NetworkStatus::Offline);
    fake->Enqueue(FakeHttpTransport::Reply(200));
    checker.VerifyAgain();
    // Now a check is in flight, so this call changes nothing: the status stays pending and the
    // queued 200 decides.
    checker.MarkUnverified();
    EXPECT_EQ(checker.Status(), NetworkStatus::PendingVerification);
    fake->Poll();
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
}

TEST_F(ReachabilityServer, VerifyAgainStartsAFreshCheckAndOvertakesTheOldOne) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->Enqueue(FakeHttpTransport::Dropped());
    engine::ServerReachability checker("http://server.test");
    fake->Poll();
    ASSERT_EQ(checker.Status(), NetworkStatus::Offline);

    // The first re-check answers late; the second one, sent meanwhile, decides.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Dropped()).AfterPolls(2));
    fake->Enqueue(FakeHttpTransport::Reply(200));
    checker.VerifyAgain();
    EXPECT_EQ(checker.Status(), NetworkStatus::PendingVerification);
    checker.VerifyAgain();
    // First poll: the second re-check gets its 200, while the first still needs one more poll.
    fake->Poll();
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
    // Second poll: the first re-check's dropped answer lands now. Its check has been overtaken, so
    // it must not turn NetVerified back into Offline.
    fake->Poll();
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
    // One request from the constructor and one from each of the two VerifyAgain calls.
    EXPECT_EQ(fake->Requests().size(), 3u);
}

TEST_F(ReachabilityServer, ReadsTheServerAddressSettingAndReportsErrorWhenItIsNoUrl) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Reply(200); });
    // Presence is remembered apart from the value, because a key that was absent is put back
    // differently from one that was set.
    bool had = engine::Settings::Has("serverAddress");
    auto previous = engine::Settings::GetString("serverAddress");

    engine::Settings::Set("serverAddress", "ftp://server.test");
    // Built without an address, the checker takes the one in the settings. An ftp address is an
    // Error straight away, with no request sent.
    engine::ServerReachability checker;
    EXPECT_EQ(checker.Status(), NetworkStatus::Error);
    EXPECT_TRUE(fake->Requests().empty());

    engine::Settings::Set("serverAddress", "https://server.test/api");
    // The setting is read again here, so a corrected address works without building a new checker.
    checker.VerifyAgain();
    fake->Poll();
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
    ASSERT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(fake->Requests()[0].url, "https://server.test/api");

    if (had) engine::Settings::Set("serverAddress", previous);
    else engine::Settings::Set("serverAddress", nullptr);
}

// The scheme is case-insensitive: libcurl speaks "HTTP://" as http, so the check must take it too,
// or the network never counts as verified.
TEST_F(ReachabilityServer, SchemeInAnyLetterCaseIsChecked) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->SetHandler([](const engine::HttpRequest&) { return FakeHttpTransport::Reply(200); });
    const std::pair<const char*, NetworkStatus> cases[] = {
        {"HTTP://server.test", NetworkStatus::NetVerified},
        {"Https://server.test:8443/api", NetworkStatus::NetVerified},
        {"hTtP://127.0.0.1:8080", NetworkStatus::NetVerified},
        {"HTTPX://server.test", NetworkStatus::Error},
        {"FTP://server.test", NetworkStatus::Error},
        {"server.test", NetworkStatus::Error},
    };
    for (auto [address, expected] : cases) {
        engine::ServerReachability checker(address);
        fake->Poll();
        EXPECT_EQ(checker.Status(), expected) << address;
    }
    // The three http and https addresses sent one request each; the three refused ones sent none.
    EXPECT_EQ(fake->Requests().size(), 3u);
}

// The answer arrives after the checker is destroyed, so its completion must not touch the dead
// object. Pending() at 0 shows that the request was still finished.
TEST_F(ReachabilityServer, CheckerGoneBeforeTheAnswerIsHarmless) {
    auto fake = std::make_shared<FakeHttpTransport>();
    Use(fake);
    fake->Enqueue(FakeHttpTransport::Reply(200));
    { engine::ServerReachability checker("http://server.test"); }
    fake->Poll();
    EXPECT_EQ(fake->Pending(), 0u);
}

TEST_F(ReachabilityServer, ClosedPortIsNotVerified) {
    auto curl = std::make_shared<engine::CurlHttpTransport>();
    Use(curl);
    auto port = testsupport::UnusedLoopbackPort();
    ASSERT_GT(port, 0);
    engine::ServerReachability checker("http://127.0.0.1:" + std::to_string(port));
    // A real connection takes an unknown number of polls, so this waits for the status to leave
    // pending instead of polling once.
    ASSERT_TRUE(testsupport::PollUntil(
        *curl, [&] { return checker.Status() != NetworkStatus::PendingVerification; }));
    EXPECT_EQ(checker.Status(), NetworkStatus::Offline);
}

#if VARNELS_LOOPBACK_SERVER
TEST_F(ReachabilityServer, LiveLoopbackServerIsVerified) {
    testsupport::LoopbackServer server;
    // A 404 is enough, since the check asks whether the server answers and not what it says.
    server.Routes().Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    ASSERT_TRUE(server.Start());
    auto curl = std::make_shared<engine::CurlHttpTransport>();
    Use(curl);
    engine::ServerReachability checker(server.BaseUrl());
    ASSERT_TRUE(testsupport::PollUntil(
        *curl, [&] { return checker.Status() != NetworkStatus::PendingVerification; }));
    EXPECT_EQ(checker.Status(), NetworkStatus::NetVerified);
    // Drops the slot's, the local and the fixture's references while the server still exists;
    // transport_ would otherwise keep the transport alive past the server, which is local to this
    // test.
    engine::HttpTransport::SetCurrent(nullptr);
    curl.reset();
    transport_.reset();
}
#endif

}  // namespace
