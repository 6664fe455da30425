#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

// The distribution's cpp-httplib is a shared library built with TLS support, so every user must
// compile with its flags (CPPHTTPLIB_OPENSSL_SUPPORT among them) and link it; both come from its
// pkg-config module. Without them the servers below are left out and tests that need one say so
// (see VARNELS_LOOPBACK_SERVER).
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define VARNELS_LOOPBACK_SERVER 1
#include <httplib.h>
#else
#define VARNELS_LOOPBACK_SERVER 0
#endif

#include "tests/support/net/self_signed_certificate.h"

namespace testsupport {

// A port on 127.0.0.1 that nothing listens on (bound, read and let go), for refused connections.
int UnusedLoopbackPort();

// A socket listening on 127.0.0.1 at a port of the system's choosing, for servers written against
// raw sockets: the descriptor (or -1) and its port in `port` (or -1).
int ListenOnLoopback(int backlog, int& port);

#if VARNELS_LOOPBACK_SERVER

// An HTTP server on 127.0.0.1 at a port of the system's choosing, served from its own thread.
// Register routes on Routes() before Start(); the destructor stops it and joins the thread.
// A handler that stalls on purpose must end once Stopping() reads true.
class LoopbackServer {
public:
    LoopbackServer();
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    // Binds and waits (bounded) until the server accepts; false when it could not.
    bool Start();
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https for the TLS server), without a trailing slash.
    std::string BaseUrl() const;
    bool Stopping() const { return stopping_.load(); }

protected:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme);

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

// The HTTPS variant with a throw-away self-signed certificate. Clients accept it only when told
// to trust CertificatePath() as their CA file.
class LoopbackTlsServer final : public LoopbackServer {
public:
    LoopbackTlsServer();
    // False when the certificate could not be made; Start() then fails too.
    bool Valid() const;
    const std::string& CertificatePath() const;

private:
    explicit LoopbackTlsServer(std::unique_ptr<SelfSignedCertificate> certificate);
    std::unique_ptr<SelfSignedCertificate> certificate_;
};

#endif

}  // namespace testsupport
