/*
 * Provides loopback sockets on ports the system picks, and HTTP and HTTPS servers built on
 * httplib. The two free functions bind to port 0 and read the real number back with getsockname.
 * The server classes bind first, then listen on their own thread, so the port is known before
 * Start returns. Start must succeed before BaseUrl gives a usable address.
 */
#include "tests/support/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

int UnusedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

int ListenOnLoopback(int backlog, int& port) {
    port = -1;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On failure here the descriptor is returned still open while port stays -1, so callers judge
    // success by the port and close the descriptor either way.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return fd;
    port = ntohs(address.sin_port);
    return fd;
}

#if VARNELS_LOOPBACK_SERVER

namespace {
// Gives CertificatePath a string that outlives the call, as it returns a reference.
const std::string kEmpty;
}

LoopbackServer::LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : server_(std::move(server)), scheme_(std::move(scheme)) {
    // Clients keep connections open; a short keep-alive lets the server stop promptly.
    server_->set_keep_alive_timeout(1);
}

LoopbackServer::~LoopbackServer() {
    // Set before stopping, so that a handler waiting on Stopping() can finish; otherwise the join
    // below would wait for it.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool LoopbackServer::Start() {
    // A joinable thread means an earlier call already launched the server, so a second Start is
    // refused.
    if (thread_.joinable() || !server_->is_valid()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Polls up to 5000 times with a 1 ms sleep, so roughly five seconds at least before giving up;
    // a server that is ready sooner ends the wait at once.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

std::string LoopbackServer::BaseUrl() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

LoopbackTlsServer::LoopbackTlsServer() : LoopbackTlsServer(SelfSignedCertificate::Create()) {}

// The base is built before certificate_, so the paths are read while the parameter still owns the
// certificate, and only then is it moved into the member.
LoopbackTlsServer::LoopbackTlsServer(std::unique_ptr<SelfSignedCertificate> certificate)
    : LoopbackServer(certificate ? std::make_unique<httplib::SSLServer>(certificate->CertificatePath().c_str(),
                                                                        certificate->KeyPath().c_str())
                                 : std::make_unique<httplib::SSLServer>("", ""),
                     "https"),
      certificate_(std::move(certificate)) {}

bool LoopbackTlsServer::Valid() const { return certificate_ != nullptr; }

const std::string& LoopbackTlsServer::CertificatePath() const {
    return certificate_ ? certificate_->CertificatePath() : kEmpty;
}

#endif

}  // namespace testsupport
