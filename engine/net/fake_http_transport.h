#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/http_transport.h"

namespace engine {

// A scripted transport for tests. Every request is recorded. Its answer is chosen when it is
// sent: the oldest queued answer whose URL filter matches, else the handler, else none (the
// request waits for Respond). An answer is delivered by a later Poll, never inside Send: by
// default the next one, or after more polls to play a slow server; a held answer waits for
// Release. Requests sent from an answer's callback are answered on a following Poll.
//
//   fake.Enqueue(FakeHttpTransport::Reply(401), "/auth");
//   fake.Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).Times(2));
//   fake.Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Dropped()).For("/spin").AfterPolls(3));
class FakeHttpTransport final : public HttpTransport {
public:
    using Handler = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    struct Answer {
        explicit Answer(HttpResponse answer) : response(std::move(answer)) {}
        Answer& For(std::string urlPart) { urlContains = std::move(urlPart); return *this; }
        Answer& Times(int count) { times = count; return *this; }
        Answer& AfterPolls(int polls) { afterPolls = polls; return *this; }
        Answer& Held(bool on = true) { held = on; return *this; }

        HttpResponse response;
        std::string urlContains;  // empty matches every request
        int times = 1;            // answers this many matching requests
        int afterPolls = 1;       // delivered by the Nth Poll after the send (at least 1)
        bool held = false;        // also waits for Release
    };

    static HttpResponse Reply(int64_t status, std::string body = {}, std::map<std::string, std::string> headers = {});
    // No answer arrived: status 0 with a transport error.
    static HttpResponse Dropped(std::string error = "connection dropped");

    Future<HttpResponse> Send(HttpRequest request) override;
    void Poll() override;

    void Enqueue(Answer answer);
    void Enqueue(HttpResponse response, std::string urlContains = {});
    // Consulted when no queued answer matches; none leaves the request waiting for Respond.
    void SetHandler(Handler handler);
    // Polls before delivery for answers that do not say (handler answers, Respond); 1 by default.
    void SetDefaultAfterPolls(int polls);

    // Answers the oldest waiting request whose URL contains the text; false when none waits.
    // Delivered by the next Poll.
    bool Respond(std::string_view urlContains, HttpResponse response);
    // While holding, no answer is delivered; answers ripen and go out on the Poll after the
    // release.
    void SetHolding(bool holding);
    // Lets held answers of matching requests go on the next Poll; returns how many.
    size_t Release(std::string_view urlContains = {});

    // Every request sent, in order.
    const std::vector<HttpRequest>& Requests() const { return requests_; }
    size_t CountRequests(std::string_view urlContains) const;
    void ClearRequests() { requests_.clear(); }
    // Sent and not yet delivered (waiting, delayed or held).
    size_t Pending() const { return pending_.size(); }
    size_t QueuedAnswers() const { return queue_.size(); }

private:
    struct Waiting {
        HttpRequest request;
        Promise<HttpResponse> promise;
        std::optional<HttpResponse> answer;
        int pollsLeft = 1;
        bool held = false;
    };

    std::vector<HttpRequest> requests_;
    std::deque<Answer> queue_;
    std::deque<Waiting> pending_;
    Handler handler_;
    int defaultAfterPolls_ = 1;
    bool holding_ = false;
};

}  // namespace engine
