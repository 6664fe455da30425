/*
 * Checks how a request is put together, sent and judged, using a probe request whose method and
 * success code each test can choose. The probe goes through the network manager to a fake
 * transport, which records what was sent and plays back queued replies. Some tests read the
 * recorded method, URL, headers and body; others set plain callbacks and watch which one runs. The
 * request object itself keeps the count of failures in a row, so it matters whether a test reuses
 * one object or creates a new one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/net/requests/account_requests.h"
#include "tests/support/game_fixture.h"

using engine::FakeHttpTransport;

namespace {

// A call with every kind of body member, sent with any method.
class ProbeRequest : public GameNetworkRequest {
public:
    // The members cover what the writer must tell apart: optional ones are left out while unset,
    // and plain ones go out even at false or 0.
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> note;
        bool flag = false;
        int32_t count = 0;
        int64_t when = 0;
        std::optional<std::vector<std::string>> ids;
        // The order of the names here is the order in the JSON text. The expected bodies are
        // compared as strings, so moving a name breaks them.
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, note, flag, count, when, ids)
        GAME_REQUEST_BODY()
    };
    explicit ProbeRequest(RequestMethod method = RequestMethod::Post, int32_t successCode = 200)
        : method_(method), successCode_(successCode) {}
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/probe"; }
    RequestMethod GetMethod() const override { return method_; }
    int32_t GameNetworkRequestSuccessStatusCode() const override { return successCode_; }

protected:
    // This header comes third, behind Content-Type and Authorization, and the tests compare the
    // headers in that order.
    void AddCallHeaders() override { AddHeader("platform", "android"); }

private:
    RequestMethod method_;
    int32_t successCode_;
};

class RequestBase : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "tok";
    }
};

TEST_F(RequestBase, MethodDecidesWhetherTheBodyGoesOut) {
    struct Case {
        NetworkRequest::RequestMethod method;
        bool withBody;
        const char* methodText;
        const char* sentBody;
    };
    auto body = std::make_shared<ProbeRequest::RequestHelper>();
    body->uid = "p-1";
    body->note = "";  // set but empty: sent as an empty string
    const Case cases[] = {
        {NetworkRequest::RequestMethod::Get, true, "GET", ""},
        {NetworkRequest::RequestMethod::Post, true, "POST",
         R"({"uid":"p-1","note":"","flag":false,"count":0,"when":0})"},
        {NetworkRequest::RequestMethod::Put, true, "PUT", R"({"uid":"p-1","note":"","flag":false,"count":0,"when":0})"},
        {NetworkRequest::RequestMethod::Patch, true, "PATCH",
         R"({"uid":"p-1","note":"","flag":false,"count":0,"when":0})"},
        {NetworkRequest::RequestMethod::Post, false, "POST", ""},
    };
    for (auto& c : cases) {
        // Without this the size check would count the requests of earlier cases, and the first
        // entry would not be this case's.
        fake->ClearRequests();
        auto request = NetworkRequest::Create<ProbeRequest>(c.method);
        if (c.withBody) request->SetRequestPayload(body);
        network->Send(request, nullptr, nullptr);
        app.RunFrame(0.016);
        ASSERT_EQ(fake->Requests().size(), 1u) << c.methodText;
        auto& sent = fake->Requests()[0];
        EXPECT_EQ(sent.method, c.methodText);
        EXPECT_EQ(sent.body, c.sentBody) << c.methodText;
        EXPECT_EQ(sent.url, std::string(kServer) + "/v1/probe");
        // Compared as a whole list, so a wrong order or an extra header fails too.
        std::vector<std::pair<std::string, std::string>> headers = {
            {"Content-Type", "application/json"}, {"Authorization", "Bearer tok"}, {"platform", "android"}};
        EXPECT_EQ(sent.headers, headers);
    }
    EXPECT_EQ(NetworkRequest::GetMethodString(static_cast<NetworkRequest::RequestMethod>(9)), "");
}

TEST_F(RequestBase, UpdateHeaderMovesTheKeyToTheEnd) {
    auto request = NetworkRequest::Create<ProbeRequest>();
    // Authorization was second of three. The old pair goes and the new one is appended, so the key
    // does not appear twice.
    request->UpdateHeader("Authorization", "Bearer new");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Content-Type", "application/json"}, {"platform", "android"}, {"Authorization", "Bearer new"}};
    EXPECT_EQ(request->headers, expected);
}

TEST_F(RequestBase, SuccessRuleAndConsecutiveFailures) {
    struct Case {
        int64_t status;
        const char* body;
        int32_t successCode;
        bool success;
    };
    const Case cases[] = {
        {200, "", 200, true},                     // an empty reply is a success for every rule
        {200, R"({"code":200})", 200, true},
        {200, R"({"code":200})", 12000, false},   // the balance needs 12000
        {200, R"({"code":12000})", 12000, true},
        {200, R"({"other":1})", 200, false},      // no code reads as 0
        {500, R"({"code":200})", 200, false},
        {204, "", 200, false},                    // any other 2xx is a failure
        {200, "not json", 200, false},
        {200, "[1,2]", 200, false},
    };
    for (auto& c : cases) {
        // A new request for each case keeps the expected failure count at 0 or 1; a reused one
        // would carry its count into the next case.
        auto request = NetworkRequest::Create<ProbeRequest>(NetworkRequest::RequestMethod::Post, c.successCode);
        bool ok = false, failed = false;
        // A plain callback pair: the default error path is not wanted here.
        request->NetworkRequest::SetCallbacks([&](const auto&) { ok = true; }, [&](const auto&) { failed = true; });
        fake->Enqueue(FakeHttpTransport::Reply(c.status, c.body), "/probe");
        network->ProcessRequest(request, true);
        app.RunFrames(2);
        EXPECT_EQ(ok, c.success) << c.status << " " << c.body << " rule " << c.successCode;
        EXPECT_EQ(failed, !c.success) << c.status << " " << c.body;
        EXPECT_EQ(request->ConsecutiveFails(), c.success ? 0 : 1);
    }
}

TEST_F(RequestBase, FailureCountCarriesAcrossResendsUntilASuccess) {
    auto request = NetworkRequest::Create<ProbeRequest>();
    std::vector<int> seen;
    request->NetworkRequest::SetCallbacks([&](const auto& r) { seen.push_back(r->ConsecutiveFails()); },
                                          [&](const auto& r) { seen.push_back(r->ConsecutiveFails()); });
    // The same object is sent four times: the first 500 makes the count 1, the second makes it 2,
    // the 200 sets it to 0 and the last 500 starts again at 1. Both callbacks record it, so it
    // must be up to date before either runs.
    for (int status : {500, 500, 200, 500}) {
        fake->Enqueue(FakeHttpTransport::Reply(status), "/probe");
        network->ProcessRequest(request, true);
        app.RunFrames(2);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(RequestBase, AuthenticationAcceptsItsOwnCodes) {
    // Code 107 is a success here beside 200, while 106 fails, so this request judges by its own
    // rule and not by comparing with one number.
    for (auto [code, success] : std::vector<std::pair<int, bool>>{{200, true}, {107, true}, {106, false}}) {
        auto request = NetworkRequest::Create<AuthRequest>();
        bool ok = false;
        request->NetworkRequest::SetCallbacks([&](const auto&) { ok = true; }, nullptr);
        fake->Enqueue(FakeHttpTransport::Reply(200, "{\"code\":" + std::to_string(code) + "}"), "/auth");
        network->ProcessRequest(request, true);
        app.RunFrames(2);
        EXPECT_EQ(ok, success) << code;
    }
}

}  // namespace
