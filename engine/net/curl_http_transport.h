#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/http_transport.h"

namespace engine {

// The real transport: libcurl's multi interface, driven only from Poll (no threads of its own, no
// blocking waits). Certificates are checked against the system's roots; only http and https are
// spoken; redirects are not followed (the backend never sends one, and following would re-send
// the Authorization header); no 100-continue round trip.
//
// Going away drops the transfers still in flight: their futures never complete, since completing
// them would run game callbacks while the engine shuts down. CancelAll ends them explicitly.
class CurlHttpTransport final : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    Future<HttpResponse> Send(HttpRequest request) override;
    void Poll() override;

    // Resolves every unfinished transfer as the transport failure "cancelled", now.
    void CancelAll();
    size_t InFlight() const;

    // Trust only this PEM file instead of the system's roots (tests with a throw-away
    // certificate). Empty restores the system's roots. Applies to transfers sent afterwards.
    void SetCaFile(std::string path);
    // Defaults: 15 s to connect; a transfer that receives no byte for 30 s fails.
    void SetConnectTimeout(std::chrono::milliseconds timeout);
    void SetStallTimeout(std::chrono::seconds timeout);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
