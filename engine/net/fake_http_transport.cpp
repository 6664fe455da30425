/*
 * Plays a server in memory: Send records the request, attaches an answer if one is available and
 * stores the promise in pending_. Poll counts down the answered entries and resolves those that
 * are neither delayed nor held. Respond, Release and SetHolding change entries already in
 * pending_, while Enqueue and SetHandler affect later sends only. There is no locking, so one
 * thread has to make all calls.
 */
#include "engine/net/fake_http_transport.h"

#include <algorithm>
#include <utility>

namespace engine {

HttpResponse FakeHttpTransport::Reply(int64_t status, std::string body, std::map<std::string, std::string> headers) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

HttpResponse FakeHttpTransport::Dropped(std::string error) {
    HttpResponse response;
    response.transportError = std::move(error);
    return response;
}

Future<HttpResponse> FakeHttpTransport::Send(HttpRequest request) {
    requests_.push_back(request);
    Waiting pending;
    pending.promise = Promise<HttpResponse>();
    pending.pollsLeft = defaultAfterPolls_;

    auto match = std::find_if(queue_.begin(), queue_.end(), [&](const Answer& a) {
        return request.url.find(a.urlContains) != std::string::npos;
    });
    if (match != queue_.end()) {
        pending.answer = match->response;
        // Replaces the default delay. The minimum of 1 keeps an answer from being ready before a
        // Poll has counted it.
        pending.pollsLeft = std::max(1, match->afterPolls);
        pending.held = match->held;
        // The response was copied above because the entry may serve again: with Times(2) the first
        // match leaves 1 and the second removes it.
        if (--match->times <= 0) queue_.erase(match);
    } else if (handler_) {
        // Runs inside Send, after the request was recorded. An empty result leaves the entry
        // waiting for Respond.
        pending.answer = handler_(request);
    }

    auto future = pending.promise.GetFuture();
    pending.request = std::move(request);
    pending_.push_back(std::move(pending));
    return future;
}

void FakeHttpTransport::Poll() {
    // Only what was pending when the Poll began counts; sends from callbacks wait their turn.
    std::vector<std::pair<Promise<HttpResponse>, HttpResponse>> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!it->answer) {
            ++it;
            continue;
        }
        // AfterPolls(3) counts 3, 2, 1 and reaches 0 on the third Poll, which delivers. The count
        // also runs during a hold and then rests at 0.
        if (it->pollsLeft > 0) --it->pollsLeft;
        if (it->pollsLeft == 0 && !it->held && !holding_) {
            ready.emplace_back(it->promise, std::move(*it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Resolved after the loop, because a callback that calls Send appends to pending_ and would
    // invalidate the iterator.
    for (auto& [promise, response] : ready) promise.Resolve(std::move(response));
}

void FakeHttpTransport::Enqueue(Answer answer) {
    // Send checks the count only after using an answer, so one with a count of 0 would still be
    // served once; it is dropped here.
    if (answer.times > 0) queue_.push_back(std::move(answer));
}

void FakeHttpTransport::Enqueue(HttpResponse response, std::string urlContains) {
    Enqueue(Answer(std::move(response)).For(std::move(urlContains)));
}

void FakeHttpTransport::SetHandler(Handler handler) { handler_ = std::move(handler); }

void FakeHttpTransport::SetDefaultAfterPolls(int polls) { defaultAfterPolls_ = std::max(1, polls); }

bool FakeHttpTransport::Respond(std::string_view urlContains, HttpResponse response) {
    for (auto& pending : pending_) {
        // Requests that already have an answer, even a delayed or held one, are passed over and
        // keep it.
        if (pending.answer || pending.request.url.find(urlContains) == std::string::npos) continue;
        pending.answer = std::move(response);
        pending.pollsLeft = 1;
        return true;
    }
    return false;
}

void FakeHttpTransport::SetHolding(bool holding) {
    if (holding_ && !holding) {
        // Whatever ripened during the hold goes out on the next Poll, not the current one.
        for (auto& pending : pending_) pending.pollsLeft = std::max(pending.pollsLeft, 1);
    }
    holding_ = holding;
}

// Affects answers already attached to sent requests, not those still queued. A remaining delay is
// kept: with 2 polls left, delivery takes two more.
size_t FakeHttpTransport::Release(std::string_view urlContains) {
    size_t released = 0;
    for (auto& pending : pending_) {
        if (!pending.held || pending.request.url.find(urlContains) == std::string::npos) continue;
        pending.held = false;
        pending.pollsLeft = std::max(pending.pollsLeft, 1);
        ++released;
    }
    return released;
}

size_t FakeHttpTransport::CountRequests(std::string_view urlContains) const {
    return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const HttpRequest& r) {
        return r.url.find(urlContains) != std::string::npos;
    }));
}

}  // namespace engine
