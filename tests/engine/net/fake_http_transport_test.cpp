/*
 * Drives the scripted HTTP transport through its cycle: answers are queued or computed by a
 * handler, Send records the request and hands back a future, and Poll delivers. Nothing completes
 * inside Send, Release, Respond or SetHolding, so the tests look at the future both before and
 * after a Poll. Queued answers are picked by URL and come before the handler, and a request
 * without an answer stays pending.
 */
#include "engine/net/fake_http_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FakeHttpTransport;
using engine::HttpRequest;
using engine::HttpResponse;

HttpRequest Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

TEST(HttpFake, AnswersOnTheNextPollNeverInsideSendAndRecordsTheRequest) {
    FakeHttpTransport fake;
    fake.Enqueue(FakeHttpTransport::Reply(200, "{\"code\":200}", {{"x-a", "1"}}));

    HttpRequest request;
    request.method = "POST";
    request.url = "http://server/v1/auth";
    // X appears twice on purpose: the recorded list is compared whole, so repeated headers must
    // survive in order.
    request.headers = {{"Content-Type", "application/json"}, {"X", "1"}, {"X", "2"}};
    request.body = "{}";
    auto future = fake.Send(request);

    EXPECT_FALSE(future.IsDone());
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].method, "POST");
    EXPECT_EQ(fake.Requests()[0].headers, request.headers);
    EXPECT_EQ(fake.Requests()[0].body, "{}");

    fake.Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().status, 200);
    EXPECT_EQ(future.Get().body, "{\"code\":200}");
    // Queued as x-a and looked up as X-A: header names match in any letter case.
    EXPECT_EQ(future.Get().Header("X-A"), "1");
    EXPECT_EQ(fake.Pending(), 0u);
}

TEST(HttpFake, ScriptedSequencesAnswerInOrderByUrl) {
    FakeHttpTransport fake;
    fake.Enqueue(FakeHttpTransport::Reply(401), "/balance");
    fake.Enqueue(FakeHttpTransport::Reply(200, "{\"token\":\"t\"}"), "/auth");
    fake.Enqueue(FakeHttpTransport::Reply(200, ""), "/balance");
    // Times(2) serves the first two /spin requests with 500 and Dropped the third with status 0;
    // the fourth finds the queue used up and gets the handler's answer.
    fake.Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/spin").Times(2));
    fake.Enqueue(FakeHttpTransport::Dropped(), "/spin");
    fake.SetHandler([](const HttpRequest&) { return FakeHttpTransport::Reply(200, "fallback"); });

    struct Step {
        const char* url;
        int64_t status;
        const char* body;
    };
    // The addresses are interleaved so that the first /spin is answered while entries for /auth
    // and /balance still wait ahead of it in the queue.
    const std::vector<Step> steps = {
        {"/v1/balance", 401, ""}, {"/v1/spin", 500, ""}, {"/v1/auth", 200, "{\"token\":\"t\"}"},
        {"/v1/balance", 200, ""}, {"/v1/spin", 500, ""}, {"/v1/spin", 0, ""},
        {"/v1/spin", 200, "fallback"},
    };
    for (auto& step : steps) {
        auto future = fake.Send(Get(std::string("http://server") + step.url));
        fake.Poll();
        ASSERT_TRUE(future.IsDone()) << step.url;
        EXPECT_EQ(future.Get().status, step.status) << step.url;
        EXPECT_EQ(future.Get().body, step.body) << step.url;
        // Status 0 and a filled transportError go together. A 500 is still an answer, so its error
        // stays empty.
        EXPECT_EQ(future.Get().transportError.empty(), step.status != 0) << step.url;
    }
    EXPECT_EQ(fake.QueuedAnswers(), 0u);
    EXPECT_EQ(fake.CountRequests("/spin"), 4u);
}

TEST(HttpFake, SlowAnswerArrivesOnTheNthPoll) {
    FakeHttpTransport fake;
    // The delay counts polls after Send: polls one and two leave the future open, the third
    // completes it.
    fake.Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200)).AfterPolls(3));
    auto future = fake.Send(Get("http://server/slow"));
    fake.Poll();
    fake.Poll();
    EXPECT_FALSE(future.IsDone());
    fake.Poll();
    EXPECT_TRUE(future.IsDone());
}

TEST(HttpFake, HeldAnswersWaitForRelease) {
    FakeHttpTransport fake;
    fake.Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200)).For("/held").Held());
    fake.Enqueue(FakeHttpTransport::Reply(200), "/free");
    auto held = fake.Send(Get("http://server/held"));
    auto free = fake.Send(Get("http://server/free"));
    // A held answer is not merely slow: five polls don't bring it, and they don't keep /free from
    // being answered.
    for (int i = 0; i < 5; ++i) fake.Poll();
    EXPECT_TRUE(free.IsDone());
    EXPECT_FALSE(held.IsDone());

    // Release returns how many answers it let go, and only makes them ready; the next Poll
    // delivers.
    EXPECT_EQ(fake.Release("/held"), 1u);
    EXPECT_FALSE(held.IsDone());
    fake.Poll();
    EXPECT_TRUE(held.IsDone());
}

TEST(HttpFake, HoldingStopsEveryDeliveryUntilLifted) {
    FakeHttpTransport fake;
    fake.SetHandler([](const HttpRequest&) { return FakeHttpTransport::Reply(204); });
    fake.SetHolding(true);
    auto future = fake.Send(Get("http://server/any"));
    for (int i = 0; i < 3; ++i) fake.Poll();
    EXPECT_FALSE(future.IsDone());
    fake.SetHolding(false);
    EXPECT_FALSE(future.IsDone());
    fake.Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().status, 204);
}

TEST(HttpFake, UnscriptedRequestWaitsForRespond) {
    FakeHttpTransport fake;
    // A handler may decline by returning nullopt, which leaves the request pending until Respond
    // names it.
    fake.SetHandler([](const HttpRequest&) { return std::nullopt; });
    auto future = fake.Send(Get("http://server/v1/user"));
    fake.Poll();
    EXPECT_FALSE(future.IsDone());
    EXPECT_EQ(fake.Pending(), 1u);
    // No pending request matches /other, so Respond returns false and the reply is not kept for
    // /user.
    EXPECT_FALSE(fake.Respond("/other", FakeHttpTransport::Reply(200)));
    EXPECT_TRUE(fake.Respond("/user", FakeHttpTransport::Reply(200, "late")));
    EXPECT_FALSE(future.IsDone());
    fake.Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().body, "late");
}

TEST(HttpFake, RequestSentFromACallbackIsAnsweredOnAFollowingPoll) {
    FakeHttpTransport fake;
    fake.SetHandler([](const HttpRequest& r) { return FakeHttpTransport::Reply(200, r.url); });
    engine::Future<HttpResponse> resent;
    fake.Send(Get("http://server/first")).OnComplete([&](const HttpResponse&) {
        resent = fake.Send(Get("http://server/again"));
    });
    // The callback runs inside this Poll and sends again; the new request must wait for the next
    // Poll, or a callback that always resends would never let Poll return.
    fake.Poll();
    ASSERT_TRUE(resent.Valid());
    EXPECT_FALSE(resent.IsDone());
    fake.Poll();
    ASSERT_TRUE(resent.IsDone());
    EXPECT_EQ(resent.Get().body, "http://server/again");
}

}  // namespace
