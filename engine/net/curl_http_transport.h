#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/http_transport.h"

namespace engine {

// The real transport: libcurl's multi interface, driven by a thread of its own that waits on the
// sockets, so every protocol step happens as soon as the network allows. Completions are collected
// by Poll on the main thread, which alone runs callbacks. Certificates are checked against the
// system's roots; only http and https are spoken; redirects are not followed (the backend never
// sends one, and following would re-send the Authorization header); no 100-continue round trip.
//
// A request goes out at most once per exchange: libcurl re-sends a request on its own when a
// reused connection turns out dead, which would double a registration or a purchase. Requests that
// carry a body always take a fresh connection, and any second send of one transfer is refused, so
// such a drop ends as a transport failure for the caller's error path.
//
// Going away drops the transfers still in flight: their futures never complete, since completing
// them would run game callbacks while the engine shuts down. CancelAll ends them explicitly.
class CurlHttpTransport final : public HttpTransport {
public:
    // Used when neither the request nor the "maxReplyBytes" setting gives a reply limit.
    static constexpr size_t DefaultMaxResponseBytes = 16u * 1024u * 1024u;

    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    Future<HttpResponse> Send(HttpRequest request) override;
    void Poll() override;

    // Resolves every transfer not yet delivered, now: those still running as the transport
    // failure "cancelled", those already finished with their answer.
    void CancelAll();
    // Sent and not yet delivered.
    size_t InFlight() const;
    // Sent and not yet finished: the answer is still on its way (delivered at the next Poll once it is not).
    size_t Unfinished() const;

    // Trust only this PEM file instead of the system's roots (tests with a throw-away
    // certificate). Empty restores the system's roots. Applies to transfers sent afterwards.
    void SetCaFile(std::string path);
    // Defaults: 15 s to connect; a transfer slower than 1 KiB/s for 30 s fails (a stall or a
    // trickle: a real answer never comes that slowly); no exchange lasts more than 90 s in all.
    void SetConnectTimeout(std::chrono::milliseconds timeout);
    void SetStallTimeout(std::chrono::seconds timeout);
    void SetLowSpeedLimit(long bytesPerSecond);
    void SetDeadline(std::chrono::milliseconds deadline);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
