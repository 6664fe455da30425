/*
 * Exercises the libcurl-backed HTTP transport from the caller's side: a request goes in through
 * Send, and its future resolves on a later Poll or at once on CancelAll. The first tests use raw
 * sockets, unused ports and refused requests to pin down failures, header bytes, logging and
 * re-sending. The HttpCurlLoopback fixture then runs a local cpp-httplib server whose routes
 * stall, trickle, overflow or wait for a flag, to check bodies, limits, timeouts and delivery
 * order. Those handlers run on server threads and share a mutex-guarded request list and atomic
 * flags with the test. An answer with any HTTP status is a success here, while transport failures
 * carry status 0 and an error text.
 */
#include "engine/net/curl_http_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "tests/support/net/dropping_server.h"
#include "tests/support/net/loopback_server.h"
#include "tests/support/net/poll.h"
#include "tests/support/net/raw_capture_server.h"

namespace {

using engine::CurlHttpTransport;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::PollUntilDone;

// Fills in the four common fields; the others, such as maxResponseBytes and logsAddress, keep
// their defaults unless a test sets them afterwards.
HttpRequest Request(std::string method, std::string url, std::string body = {}, engine::HttpHeaders headers = {}) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

// Sends one request and polls until it is answered. It also checks on each use that Send itself
// did not complete the future, so callers can attach OnComplete before a result exists. If the
// poll limit runs out, it records a failure and returns an empty response, so Get is not called on
// an unfinished future.
HttpResponse Exchange(engine::HttpTransport& transport, HttpRequest request) {
    auto future = transport.Send(std::move(request));
    EXPECT_FALSE(future.IsDone()) << "completed inside Send";
    EXPECT_TRUE(PollUntilDone(transport, future)) << "no completion within the poll limit";
    return future.IsDone() ? future.Get() : HttpResponse{};
}

// Needs no server: these never reach one.
TEST(HttpCurl, ConnectionRefusedIsATransportFailure) {
    CurlHttpTransport transport;
    auto port = testsupport::UnusedLoopbackPort();
    // Stops here if no port was found, as the URL below would otherwise not point at a refused
    // port.
    ASSERT_GT(port, 0);
    auto response = Exchange(transport, Request("GET", "http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_TRUE(response.body.empty());
}

// Captures the raw request, because an HTTP library on the server side could reorder, merge or
// drop header lines. The two X-B entries must stay apart with the others between them. X-Empty
// needs care in the transport: libcurl takes a plain "Name:" with nothing after it as an order to
// remove that header.
TEST(HttpCurl, HeadersGoOutExactlyInListOrderWithEmptyValues) {
    testsupport::RawCaptureServer server;
    ASSERT_TRUE(server.Listening());
    CurlHttpTransport transport;
    auto response = Exchange(transport, Request("GET", server.BaseUrl() + "/v1/user", "",
                                                {{"X-B", "1"}, {"Authorization", "Bearer t"}, {"X-Empty", ""}, {"X-B", "3"}}));
    ASSERT_EQ(response.status, 200) << response.transportError;
    EXPECT_EQ(response.body, "ok");

    std::vector<std::string> ours;
    for (auto& line : server.HeaderLines()) {
        // Other lines, such as Host, come from libcurl and are passed over; an Expect line,
        // however, must not appear at all.
        EXPECT_FALSE(line.starts_with("Expect")) << line;
        if (line.starts_with("X-") || line.starts_with("Authorization")) ours.push_back(line);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"X-B: 1", "Authorization: Bearer t", "X-Empty:", "X-B: 3"}));
    // The path goes out in origin form, without scheme and host.
    EXPECT_TRUE(server.Head().starts_with("GET /v1/user HTTP/1.1\r\n"));
}

// A request the transport must turn down, with a name that serves as test suffix and as printed
// value.
struct RefusedCase {
    const char* name;
    HttpRequest request;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class HttpCurlRefused : public ::testing::TestWithParam<RefusedCase> {};

// A refused request takes the same route as a failed one: Send returns a pending future and a
// later poll delivers status 0 with an error. After that nothing may remain in flight.
TEST_P(HttpCurlRefused, FailsOnALaterPollWithoutAnAnswer) {
    CurlHttpTransport transport;
    auto response = Exchange(transport, GetParam().request);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.transportError.empty());
    EXPECT_TRUE(response.body.empty()) << "a refused scheme must not be read";
    EXPECT_EQ(transport.InFlight(), 0u);
}

// The cases cover foreign schemes, malformed URLs, an unsupported method and headers that cannot
// be written as one line. A value holding a line break would otherwise become two headers on the
// wire, and a colon in a name would move the split between name and value. The names must be
// unique and alphanumeric to serve as test suffixes.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpCurlRefused,
    ::testing::Values(RefusedCase{"ftp", Request("GET", "ftp://127.0.0.1/file")},
                      RefusedCase{"file", Request("GET", "file:///etc/hostname")},
                      RefusedCase{"fileByPost", Request("POST", "file:///tmp/varnels-never-written", "x")},
                      RefusedCase{"notAUrl", Request("GET", "not a url")},
                      RefusedCase{"emptyUrl", Request("GET", "")},
                      RefusedCase{"unknownMethod", Request("DELETE", "http://127.0.0.1:1/")},
                      RefusedCase{"headerLineBreak",
                                  Request("GET", "http://127.0.0.1:1/", "", {{"X-A", "1\r\nX-Injected: 2"}})},
                      RefusedCase{"headerNameColon", Request("GET", "http://127.0.0.1:1/", "", {{"X:A", "1"}})}),
    [](const auto& info) { return std::string(info.param.name); });

class HttpCurlScheme : public ::testing::TestWithParam<const char*> {};

TEST_P(HttpCurlScheme, OtherSchemesNeverOpenAConnection) {
    // Something must really be listening on the port: with a closed port, a connection attempt and
    // a refusal up front would look the same from outside.
    testsupport::RawCaptureServer listener;
    ASSERT_TRUE(listener.Listening());
    CurlHttpTransport transport;
    auto url = std::string(GetParam()) + "://127.0.0.1:" + std::to_string(listener.Port()) + "/x";
    auto response = Exchange(transport, Request("GET", url));
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.transportError.empty());
    // An error alone would not prove the point, since a tried and failed protocol exchange also
    // gives one; the listener must have seen no connection.
    EXPECT_FALSE(listener.Connected());
}

INSTANTIATE_TEST_SUITE_P(Http, HttpCurlScheme, ::testing::Values("ftp", "gopher", "dict", "telnet"));

// A failed API call is logged by method, host and path, never with its query; a picture (a request
// that does not ask for its address in the log) by its method alone.
TEST(HttpCurl, AFailureIsLoggedWithoutTheQueryAndAPictureWithoutItsAddress) {
    std::vector<std::string> lines;
    engine::Log::SetEnabled(true);
    // The sink keeps a reference to the local list, so it has to be taken out again before this
    // test returns.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    CurlHttpTransport transport;
    const std::string base = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort());
    auto api = Request("GET", base + "/v1/gamedata/p-1?token=secret#frag");
    // Opts this request into having its address logged; the picture request below leaves the flag
    // at its default.
    api.logsAddress = true;
    Exchange(transport, api);
    Exchange(transport, Request("GET", base + "/pictures/ann-smith.png?sig=abc"));
    engine::Log::SetSink({});
    engine::Log::SetEnabled(false);
    // Each failed exchange logs exactly one line, in the order sent, because the second starts
    // after the first has finished.
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 tests for a prefix. The text after "failed: " is left open, as it
    // holds the error's own wording. The expected prefix stops at the path, so query and fragment
    // are both gone.
    EXPECT_EQ(lines[0].rfind("HTTP GET " + base + "/v1/gamedata/p-1 failed: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("HTTP GET (address withheld) failed: ", 0), 0u) << lines[1];
    for (auto& line : lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("ann-smith"), std::string::npos) << line;
        EXPECT_EQ(line.find("sig="), std::string::npos) << line;
    }
}

// CancelAll resolves the future before it returns; no Poll is made here. The error text is exactly
// "cancelled", which tells a cancelled request from a network failure.
TEST(HttpCurl, CancelAllEndsTransfersAsCancelled) {
    CurlHttpTransport transport;
    auto future = transport.Send(Request("GET", "http://127.0.0.1:1/"));
    transport.CancelAll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().status, 0);
    EXPECT_EQ(future.Get().transportError, "cancelled");
    EXPECT_EQ(transport.InFlight(), 0u);
}


// libcurl re-sends a request on its own when a reused connection dies without an answer; the
// server would then see a registration or a purchase twice.
class HttpCurlDrop : public ::testing::TestWithParam<const char*> {};

// The first exchange leaves an open connection for the second to reuse, which is the situation in
// which libcurl would retry by itself. The second request is then dropped, must reach the server
// once and must come back as a failure, so that the caller decides whether to repeat it.
TEST_P(HttpCurlDrop, RequestDroppedAfterAnEarlierExchangeGoesOutOnceAndFails) {
    std::string method = GetParam();
    // The argument picks the second request as the one to drop; the first and third are answered.
    testsupport::DroppingServer server({2});
    ASSERT_TRUE(server.Listening());
    CurlHttpTransport transport;
    auto first = Exchange(transport, Request(method, server.BaseUrl() + "/first", "{\"a\":1}"));
    ASSERT_EQ(first.status, 200) << first.transportError;
    auto second = Exchange(transport, Request(method, server.BaseUrl() + "/second", "{\"a\":2}"));
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.transportError.empty());
    auto lines = server.RequestLines();
    // Must be an ASSERT, since the next line reads the second entry.
    ASSERT_EQ(lines.size(), 2u) << "the dropped request must not be sent again";
    EXPECT_EQ(lines[1], method + " /second HTTP/1.1");
    // The transport is still usable afterwards.
    auto third = Exchange(transport, Request(method, server.BaseUrl() + "/third", "{\"a\":3}"));
    EXPECT_EQ(third.status, 200) << third.transportError;
}

INSTANTIATE_TEST_SUITE_P(Http, HttpCurlDrop, ::testing::Values("GET", "POST", "PUT", "PATCH"));

// Pins the delivery frame of a request that is refused at once. It is sent early in a frame whose
// own poll is still to come, and that poll must not deliver it: the callback belongs to the next
// frame, as it would for a request sent after the poll.
TEST(HttpCurl, ARefusalSentBeforeTheFramesPollIsDeliveredOnALaterFrame) {
    auto transport = std::make_shared<CurlHttpTransport>();
    // The frame loop polls the current transport, so this one has to be installed before the
    // frames run.
    engine::HttpTransport::SetCurrent(transport);
    engine::App app;
    uint64_t sentFrame = 0, deliveredFrame = 0;
    engine::Future<HttpResponse> future;
    // Work handed to the main thread runs before the frame polls the transport.
    engine::MainThreadQueue::Post([&] {
        sentFrame = engine::Time::FrameCount();
        future = transport->Send(Request("DELETE", "http://127.0.0.1:1/"));
        future.OnComplete([&](const HttpResponse&) { deliveredFrame = engine::Time::FrameCount(); });
    });
    // One frame runs the posted send, the next delivers the refusal, and the third leaves room for
    // a late delivery to show up as a wrong number instead of an unfinished future.
    app.RunFrames(3);
    // Removes the global reference, so that later tests do not find this transport installed.
    engine::HttpTransport::SetCurrent(nullptr);
    ASSERT_TRUE(future.IsDone());
    // Still zero if the posted work did not run.
    EXPECT_GT(sentFrame, 0u);
    EXPECT_EQ(deliveredFrame, sentFrame + 1);
}

// With nothing installed, Current returns a working object instead of null, so callers need no
// check. Its failures follow the same contract as the real transport: pending after Send, resolved
// by the next Poll.
TEST(HttpTransportCurrent, StandInFailsRequestsUntilATransportIsSet) {
    engine::HttpTransport::SetCurrent(nullptr);
    auto transport = engine::HttpTransport::Current();
    ASSERT_NE(transport, nullptr);
    auto future = transport->Send(Request("GET", "http://127.0.0.1:1/"));
    EXPECT_FALSE(future.IsDone());
    transport->Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().status, 0);
    EXPECT_FALSE(future.Get().transportError.empty());

    auto curl = std::make_shared<CurlHttpTransport>();
    engine::HttpTransport::SetCurrent(curl);
    EXPECT_EQ(engine::HttpTransport::Current(), curl);
    engine::HttpTransport::SetCurrent(nullptr);
}

#if VARNELS_LOOPBACK_SERVER

// A copy of what the server received, taken because httplib's request object does not outlive its
// handler.
struct Seen {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;

    // Returns the values under one name, since a header may be repeated. The lookup ignores case,
    // as httplib's header map does, and an absent header gives an empty list.
    std::vector<std::string> Values(const std::string& key) const {
        std::vector<std::string> out;
        auto [from, to] = headers.equal_range(key);
        for (auto it = from; it != to; ++it) out.push_back(it->second);
        return out;
    }
};

// Records every request it gets and answers "/status/<n>" with that status, "/big" with a long
// text, "/stall" with headers and then silence, anything else with 200 "ok".
class HttpCurlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs on the server's threads, so the list is guarded by the mutex, held just for the
        // append.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({req.method, req.path, req.body, req.headers});
            }
            res.set_header("X-Reply", "yes");
            // Sent as two separate lines, so that a test can check how the transport joins
            // repeated reply headers.
            res.set_header("X-Multi", "a");
            res.set_header("X-Multi", "b");
            res.set_content("ok", "text/plain");
        };
        auto& routes = server_.Routes();
        routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // Gives a client that follows redirects somewhere to go: "/elsewhere" falls to the
            // catch-all route and would answer "ok" instead of "code 302".
            if (res.status == 302) res.set_header("Location", "/elsewhere");
            res.set_content("code " + std::string(req.matches[1]), "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_content(BigText(), "text/plain");
        });
        routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again for as long as it returns true; returning true
            // without writing keeps the connection open and silent. Returning false breaks the
            // answer off.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink&) {
                // Never writes; ends when the server stops (bounded in case it never does).
                if (server_.Stopping() || ++stallPolls_ > 2000) return false;
                // With the 2000-call bound this ends after about ten seconds at the latest.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return true;
            });
        });
        routes.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (server_.Stopping() || bytesServed_ > kEndlessBytes) return false;
                // The write fails once the client has closed the connection, which is how an abort
                // by the transport ends this loop early.
                if (!sink.write(chunk.data(), chunk.size())) return false;
                // Counted after a successful write, so the total tells how much the connection
                // took before the client gave up.
                bytesServed_ += chunk.size();
                return true;
            });
        });
        routes.Get("/announced", [this](const httplib::Request&, httplib::Response& res) {
            // Declares the full length up front in Content-Length, unlike "/endless", so the
            // client can know from the headers alone that the answer is too large.
            res.set_content_provider(kEndlessBytes, "text/plain",
                                     [this](size_t, size_t length, httplib::DataSink& sink) {
                                         static const std::string chunk(64 * 1024, 'y');
                                         if (server_.Stopping()) return false;
                                         // The provider may not write more than the remaining
                                         // declared length, so the last chunk is cut to fit.
                                         auto n = std::min(length, chunk.size());
                                         if (!sink.write(chunk.data(), n)) return false;
                                         bytesServed_ += n;
                                         return true;
                                     });
        });
        // Two bytes a second, for at most 20 bytes: a real answer never comes that slowly.
        routes.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this, sent = 0](size_t, httplib::DataSink& sink) mutable {
                                                 if (server_.Stopping() || sent >= 20) {
                                                     // done ends the chunked answer properly, whereas
                                                     // returning false would cut it off and look like a
                                                     // network error to the client.
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                                 ++sent;
                                                 return sink.write("x", 1);
                                             });
        });
        // 64 KiB a second, far above any stall, for five seconds.
        routes.Get("/steady", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this, sent = 0](size_t, httplib::DataSink& sink) mutable {
                                                 // 6554 bytes every 100 ms make 65540 bytes a second,
                                                 // and 50 chunks last five seconds.
                                                 static const std::string chunk(6554, 's');
                                                 if (server_.Stopping() || sent >= 50) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                 ++sent;
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        routes.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'z'), "text/plain");
        });
        // Holds its answer until the test sets releaseSlow_, which lets a test look at the
        // transport while an exchange is certainly under way. Without a release it answers by
        // itself after 400 waits of 5 ms, about two seconds, so an abandoned request cannot block
        // the server for long.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            slowStarted_ = true;
            for (int i = 0; i < 400 && !server_.Stopping() && !releaseSlow_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
            // Set before httplib writes the answer, which happens after the handler returns; the
            // flag does not mean that the bytes have been sent.
            slowAnswered_ = true;
        });
        // httplib takes the first matching route in order of registration, so the catch-all has to
        // come last or it would swallow the special paths. Requests that match an earlier route
        // are not recorded in seen_.
        routes.Get(".*", record).Post(".*", record).Put(".*", record).Patch(".*", record);
        ASSERT_TRUE(server_.Start());
    }

    // Just over three million characters of counting numbers, so a lost, repeated or swapped piece
    // changes the text. It is built once and shared by the handler and the test that compares it.
    static const std::string& BigText() {
        static const std::string text = [] {
            std::string s;
            for (int i = 0; s.size() < 3'000'000; ++i) s += std::to_string(i) + ",";
            return s;
        }();
        return text;
    }

    // Returns a copy made under the lock, so a test can look through it while the server is still
    // running.
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }

    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::atomic<int> stallPolls_{0};
    // What the endless answers would send: far more than any limit, bounded so a test cannot hang.
    static constexpr size_t kEndlessBytes = 300u * 1024u * 1024u;
    // Raised by "/endless" and "/announced" only; it stays 0 for the other routes.
    std::atomic<size_t> bytesServed_{0};
    std::atomic<bool> slowStarted_{false};
    std::atomic<bool> releaseSlow_{false};
    std::atomic<bool> slowAnswered_{false};
    // Members are destroyed in reverse order, so the server goes before the flags, the list and
    // the mutex that its handlers use. Keep it below them.
    testsupport::LoopbackServer server_;
    // After the server so it goes first and closes its connections.
    CurlHttpTransport transport_;
};

// One method and body, with bodySent telling whether the body should reach the server.
struct BodyCase {
    const char* method;
    const char* body;
    bool bodySent;
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.method << " body \"" << c.body << "\""; }

class HttpCurlBody : public HttpCurlLoopback, public ::testing::WithParamInterface<BodyCase> {};

// GET drops a body it was given, and the other methods send theirs unless it is empty. A sent body
// must carry a Content-Length and not go out chunked.
TEST_P(HttpCurlBody, BodyGoesOutOnlyWithBodyMethodsAndWhenNotEmpty) {
    auto [method, body, bodySent] = GetParam();
    auto response = Exchange(transport_, Request(method, Url("/echo"), body));
    ASSERT_EQ(response.status, 200) << response.transportError;

    auto seen = SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, method);
    EXPECT_EQ(seen[0].body, bodySent ? std::string(body) : std::string());
    EXPECT_TRUE(seen[0].Values("Transfer-Encoding").empty());
    auto length = seen[0].Values("Content-Length");
    if (bodySent) {
        // The length counts bytes, not characters: the first POST body has 12 characters but 15
        // bytes in UTF-8, as its two non-ASCII letters take 2 and 3 bytes.
        EXPECT_EQ(length, std::vector<std::string>{std::to_string(std::string(body).size())});
    } else {
        // For an empty body both a missing length and an explicit 0 are valid, and which one is
        // sent depends on the method.
        EXPECT_TRUE(length.empty() || length == std::vector<std::string>{"0"});
    }
    // libcurl's form label never appears on a raw body.
    EXPECT_TRUE(seen[0].Values("Content-Type").empty());
}

// The index keeps the names unique, as some cases share method and outcome: the two GET cases
// become GETNoBody0 and GETNoBody1.
INSTANTIATE_TEST_SUITE_P(Http, HttpCurlBody,
                         ::testing::Values(BodyCase{"GET", "", false}, BodyCase{"GET", "{\"ignored\":1}", false},
                                           BodyCase{"POST", "{\"uid\":\"\u00e9\u4e2d\"}", true},
                                           BodyCase{"POST", "", false}, BodyCase{"PUT", "{\"a\":1}", true},
                                           BodyCase{"PUT", "", false}, BodyCase{"PATCH", "{\"b\":[1,2]}", true},
                                           BodyCase{"PATCH", "", false}),
                         [](const auto& info) {
                             return std::string(info.param.method) + (info.param.bodySent ? "WithBody" : "NoBody") +
                                    std::to_string(info.index);
                         });

TEST_F(HttpCurlLoopback, HeadersGoOutInOrderWithDuplicatesAndReplyHeadersComeBack) {
    auto response = Exchange(transport_, Request("POST", Url("/headers"), "{}",
                                                 {{"Content-Type", "application/json"},
                                                  {"X-Dup", "1"},
                                                  {"Authorization", "Bearer abc"},
                                                  {"X-Dup", "2"},
                                                  {"X-Dup", "3"}}));
    ASSERT_EQ(response.status, 200) << response.transportError;
    EXPECT_EQ(response.body, "ok");
    EXPECT_TRUE(response.transportError.empty());
    // The reply's header map has lower-case keys, whatever case the server used, so direct lookups
    // must be in lower case; Header also accepts the usual spelling.
    EXPECT_EQ(response.headers.at("x-reply"), "yes");
    // Repeated reply headers are joined with a comma and a space, in the order received.
    EXPECT_EQ(response.headers.at("x-multi"), "a, b");
    EXPECT_EQ(response.Header("Content-Type"), "text/plain");

    auto seen = SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Values("X-Dup"), (std::vector<std::string>{"1", "2", "3"}));
    // The caller's type is the single one sent; libcurl's default form type must not be added
    // beside it.
    EXPECT_EQ(seen[0].Values("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(seen[0].Values("Authorization"), std::vector<std::string>{"Bearer abc"});
    EXPECT_TRUE(seen[0].Values("Expect").empty());
}

// The body is well above the size from which libcurl would by itself add "Expect: 100-continue"
// and wait for the server's go-ahead before sending.
TEST_F(HttpCurlLoopback, LargePostGoesOutWholeWithoutExpectContinue) {
    std::string body(2 * 1024 * 1024 + 17, 'x');
    auto response = Exchange(transport_, Request("POST", Url("/large"), body, {{"Content-Type", "text/plain"}}));
    ASSERT_EQ(response.status, 200) << response.transportError;
    auto seen = SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Values("Expect").empty());
    EXPECT_EQ(seen[0].body.size(), body.size());
}

TEST_F(HttpCurlLoopback, LongReplyIsReadWhole) {
    // This route answers 201, so the test also shows that the status is passed on as it came.
    auto response = Exchange(transport_, Request("GET", Url("/big")));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, BigText());
}

class HttpCurlStatus : public HttpCurlLoopback, public ::testing::WithParamInterface<int> {};

// A status such as 404 or 503 means that the server did answer, so transportError stays empty and
// the body is delivered. For 302 the body shows that the redirect itself was returned.
TEST_P(HttpCurlStatus, AnyHttpStatusIsAnAnswerNotATransportError) {
    auto code = GetParam();
    auto response = Exchange(transport_, Request("GET", Url("/status/" + std::to_string(code))));
    EXPECT_EQ(response.status, code);
    EXPECT_TRUE(response.transportError.empty());
    EXPECT_EQ(response.body, "code " + std::to_string(code)) << "redirects are not followed";
}

INSTANTIATE_TEST_SUITE_P(Http, HttpCurlStatus, ::testing::Values(200, 202, 302, 401, 404, 500, 503));

TEST_F(HttpCurlLoopback, StalledAnswerEndsAsTransportFailure) {
    // Shortened so the test ends quickly; the route itself would stay silent for about ten
    // seconds.
    transport_.SetStallTimeout(std::chrono::seconds(1));
    auto response = Exchange(transport_, Request("GET", Url("/stall")));
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.transportError.empty());
}

// A trickle ends like a stall, and no exchange outlives its deadline, however steadily it receives.
TEST_F(HttpCurlLoopback, ATrickleEndsLikeAStallAndNoExchangeOutlivesItsDeadline) {
    // The trickle delivers a byte every half second, so a timer restarted by each byte would not
    // fire within one second. The stall rule therefore has to judge the rate, not just complete
    // silence.
    transport_.SetStallTimeout(std::chrono::seconds(1));
    const auto started = std::chrono::steady_clock::now();
    auto trickle = Exchange(transport_, Request("GET", Url("/trickle")));
    EXPECT_EQ(trickle.status, 0) << "a 20-byte answer at 2 bytes a second";
    // The whole trickle would take ten seconds, so finishing in under five shows that the
    // transport cut it off.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // The stall timeout is still in force, but the steady answer is fast enough to pass it; what
    // ends this exchange is the total time of 1.5 seconds against the five it needs.
    transport_.SetDeadline(std::chrono::milliseconds(1500));
    auto steady = Exchange(transport_, Request("GET", Url("/steady")));
    EXPECT_EQ(steady.status, 0) << "five seconds of a steady answer";
    EXPECT_FALSE(steady.transportError.empty());
}

// Three different statuses in one batch, so an answer handed to the wrong future shows up as a
// wrong code.
TEST_F(HttpCurlLoopback, SeveralTransfersInFlightEachGetTheirOwnAnswer) {
    std::vector<engine::Future<HttpResponse>> futures;
    for (int code : {500, 200, 404}) futures.push_back(transport_.Send(Request("GET", Url("/status/" + std::to_string(code)))));
    ASSERT_TRUE(testsupport::PollUntil(transport_, [&] {
        for (auto& f : futures)
            if (!f.IsDone()) return false;
        return true;
    }));
    EXPECT_EQ(futures[0].Get().status, 500);
    EXPECT_EQ(futures[1].Get().status, 200);
    EXPECT_EQ(futures[2].Get().status, 404);
}

// The callback runs while the transport is delivering results and adds a new transfer at that
// moment, so delivery must cope with its own bookkeeping changing underneath it.
TEST_F(HttpCurlLoopback, CallbackMaySendAgain) {
    engine::Future<HttpResponse> second;
    auto first = transport_.Send(Request("GET", Url("/status/401")));
    first.OnComplete([&](const HttpResponse&) { second = transport_.Send(Request("GET", Url("/status/200"))); });
    // Polls for the second future alone; it is a default-constructed one until the first callback
    // assigns it.
    ASSERT_TRUE(testsupport::PollUntil(transport_, [&] { return second.IsDone(); }));
    EXPECT_EQ(second.Get().status, 200);
}


struct LimitCase {
    const char* name;
    const char* path;
    size_t requestLimit;  // 0: the transport's default
    int64_t settingLimit;  // 0: no setting
    bool loads;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class HttpCurlLimit : public HttpCurlLoopback, public ::testing::WithParamInterface<LimitCase> {
protected:
    // Settings are global to the process, so a limit left behind would apply to later tests.
    void TearDown() override { engine::Settings::Reset(nlohmann::json::object()); }
};

TEST_P(HttpCurlLimit, AnAnswerOverItsLimitEndsAsSoonAsTheLimitIsPassed) {
    const auto& c = GetParam();
    // Starts from empty settings, so a case without a setting really runs with the transport's
    // default.
    engine::Settings::Reset(nlohmann::json::object());
    if (c.settingLimit > 0) engine::Settings::Set("maxReplyBytes", c.settingLimit);
    auto request = Request("GET", Url(c.path));
    request.maxResponseBytes = c.requestLimit;
    auto response = Exchange(transport_, request);
    // Cases within the limit end here; the checks below are for aborted answers.
    if (c.loads) {
        EXPECT_EQ(response.status, 200) << response.transportError;
        return;
    }
    EXPECT_EQ(response.status, 0);
    // The part received before the abort is thrown away, not delivered as a short answer.
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.transportError.find("larger than"), std::string::npos) << response.transportError;
    // What was sent before the abort is the limit plus what socket buffers hold, not the answer.
    EXPECT_LT(bytesServed_.load(), 64u * 1024u * 1024u);
}

// The limit is inclusive: 4096 bytes pass a setting of 4096 and 4097 do not. A limit on the
// request wins over the setting, even when it is larger: 4097 bytes load with 8192 on the request
// and 4096 in the settings. With neither given, the default must still stop the endless answer.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpCurlLimit,
    ::testing::Values(LimitCase{"chunkedOverRequestLimit", "/endless", 8u << 20, 0, false},
                      LimitCase{"announcedOverRequestLimit", "/announced", 8u << 20, 0, false},
                      LimitCase{"chunkedOverDefaultLimit", "/endless", 0, 0, false},
                      LimitCase{"overSettingLimit", "/bytes/4097", 0, 4096, false},
                      LimitCase{"atSettingLimit", "/bytes/4096", 0, 4096, true},
                      LimitCase{"requestLimitOverSetting", "/bytes/4097", 8192, 4096, true},
                      LimitCase{"atRequestLimit", "/bytes/1000", 1000, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An exchange counts as unfinished while its answer is on its way, and no longer once it has come,
// though it is delivered only by the next poll.
TEST_F(HttpCurlLoopback, AnExchangeIsUnfinishedUntilItsAnswerHasComeIn) {
    auto future = transport_.Send(Request("GET", Url("/slow")));
    // Waits until the handler is running, without polling the transport.
    for (int i = 0; i < 2000 && !slowStarted_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(slowStarted_.load());
    EXPECT_EQ(transport_.Unfinished(), 1u);
    releaseSlow_ = true;
    // Unfinished must drop to 0 with no Poll in between, so the transfer has to advance on its own
    // in the background.
    for (int i = 0; i < 5000 && transport_.Unfinished() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(transport_.Unfinished(), 0u);
    // The two counters differ here: Unfinished covers the network side, while InFlight also counts
    // answers that wait for delivery.
    EXPECT_EQ(transport_.InFlight(), 1u) << "not delivered yet";
    EXPECT_FALSE(future.IsDone());
    transport_.Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().body, "late");
    EXPECT_EQ(transport_.InFlight(), 0u);
}

// Answers due on one poll resolve in the order they were sent, whichever the network finished first.
TEST_F(HttpCurlLoopback, AnswersDueTogetherResolveInTheOrderOfTheirSends) {
    std::vector<std::string> resolved;
    transport_.Send(Request("GET", Url("/slow"))).OnComplete([&](const HttpResponse&) { resolved.push_back("slow"); });
    for (int i = 0; i < 2000 && !slowStarted_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(slowStarted_.load());
    transport_.Send(Request("GET", Url("/status/200"))).OnComplete([&](const HttpResponse&) {
        resolved.push_back("quick");
    });
    // Waits until the second request has come in while the first is still held, so the network
    // order is certainly the reverse of the send order.
    for (int i = 0; i < 5000 && transport_.Unfinished() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(transport_.Unfinished(), 1u) << "the quick answer is in";
    releaseSlow_ = true;
    for (int i = 0; i < 5000 && transport_.Unfinished() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(transport_.Unfinished(), 0u);
    // The single Poll of this test: an earlier one would have delivered the quick answer by itself
    // and left no order to check.
    transport_.Poll();
    EXPECT_EQ(resolved, (std::vector<std::string>{"slow", "quick"}));
}

TEST_F(HttpCurlLoopback, TransferProgressesBetweenPollsSoOnePollAfterTheAnswerDeliversIt) {
    auto future = transport_.Send(Request("GET", Url("/slow")));
    // No poll at all while the exchange runs: connecting, sending and reading happen anyway.
    for (int i = 0; i < 2000 && !slowStarted_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(slowStarted_.load());
    releaseSlow_ = true;
    for (int i = 0; i < 2000 && !slowAnswered_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(slowAnswered_.load());
    // slowAnswered_ is raised before the answer is written, so the flag alone does not show that
    // the transport has received it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the last bytes cross the loopback
    transport_.Poll();
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().body, "late");
}

// A future that outlives its transport stays pending, and its callback does not run. Destruction
// differs in this from CancelAll, which completes the futures with an error.
TEST_F(HttpCurlLoopback, DestroyingWithATransferInFlightNeverCompletesIt) {
    int completions = 0;
    engine::Future<HttpResponse> future;
    {
        CurlHttpTransport transport;
        future = transport.Send(Request("GET", Url("/slow")));
        future.OnComplete([&](const HttpResponse&) { ++completions; });
        for (int i = 0; i < 2000 && !slowStarted_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(slowStarted_.load()) << "the transfer was not under way";
        // Nothing has arrived yet, so this poll must leave the future pending before the transport
        // goes away.
        transport.Poll();
    }
    // Lets the handler return at once instead of sitting out its two-second bound while the server
    // shuts down.
    releaseSlow_ = true;
    EXPECT_FALSE(future.IsDone());
    EXPECT_EQ(completions, 0);
}

// The counterpart to the cancel test above, with the request already being handled by the server.
// The future is done as soon as CancelAll returns, with no Poll and without waiting for the
// answer.
TEST_F(HttpCurlLoopback, CancelAllEndsARunningTransferAsCancelled) {
    auto future = transport_.Send(Request("GET", Url("/slow")));
    for (int i = 0; i < 2000 && !slowStarted_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(slowStarted_.load());
    transport_.CancelAll();
    releaseSlow_ = true;
    ASSERT_TRUE(future.IsDone());
    EXPECT_EQ(future.Get().transportError, "cancelled");
    EXPECT_EQ(transport_.InFlight(), 0u);
}

#else

// Stands in for the loopback tests when they are not built, so the run reports a skip instead of
// quietly having fewer tests.
TEST(HttpCurlLoopback, NeedsCppHttplib) {
    GTEST_SKIP() << "cpp-httplib is not linked with its pkg-config flags; loopback tests left out";
}

#endif

}  // namespace
