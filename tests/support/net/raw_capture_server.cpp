/*
 * Takes one loopback connection on a background thread, gathers bytes up to the blank line that
 * ends an HTTP head, stores the head under the mutex and only then sends the fixed reply. A client
 * holding its reply can therefore count on Head and HeaderLines being filled. The destructor
 * raises the stop flag and joins the thread before it closes the listener that thread polls.
 */
#include "tests/support/net/raw_capture_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/net/loopback_server.h"

namespace testsupport {

RawCaptureServer::RawCaptureServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ListenOnLoopback(4, port_);
    if (port_ <= 0) return;
    thread_ = std::thread([this] { Serve(); });
}

RawCaptureServer::~RawCaptureServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

void RawCaptureServer::Serve() {
    // Waits in short slices so the destructor never waits long; gives up after about 10 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto waitFor = [&](int fd) {
        while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    };
    if (!waitFor(listener_)) return;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    connected_ = true;
    std::string received;
    char buffer[4096];
    // The end mark can be split over two reads, so the whole text so far is searched each time.
    while (received.find("\r\n\r\n") == std::string::npos && waitFor(connection)) {
        auto n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
    }
    auto end = received.find("\r\n\r\n");
    {
        std::lock_guard lock(mutex_);
        head_ = end == std::string::npos ? received : received.substr(0, end);
    }
    send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    close(connection);
}

std::string RawCaptureServer::Head() const {
    std::lock_guard lock(mutex_);
    return head_;
}

std::vector<std::string> RawCaptureServer::HeaderLines() const {
    auto head = Head();
    std::vector<std::string> lines;
    // Starting at the first CRLF skips the request line: "GET / HTTP/1.1\r\nA: 1\r\nB:" gives "A:
    // 1" and "B:".
    size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        auto next = head.find("\r\n", start);
        lines.push_back(head.substr(start, next == std::string::npos ? std::string::npos : next - start));
        start = next;
    }
    return lines;
}

}  // namespace testsupport
