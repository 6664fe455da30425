/*
 * Runs a small poll loop on one thread that accepts connections, gathers their bytes and answers
 * each request once it is complete. Serve owns the sockets and hands readable ones to Receive,
 * whose false result makes Serve close that connection. Requests are numbered across all
 * connections by the length of the shared list of request lines, and that number decides between
 * the fixed reply and a hang-up. The mutex guards the list because callers may read it while the
 * thread runs.
 */
#include "tests/support/net/dropping_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/net/loopback_server.h"

namespace testsupport {
namespace {

// The Content-Length of a request head; 0 without one.
size_t ContentLength(const std::string& head) {
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        // Stepping past the line break first skips the request line, so only header lines are
        // compared, in any letter case.
        at += 2;
        constexpr const char* kName = "content-length:";
        if (strncasecmp(head.c_str() + at, kName, 15) == 0)
            return std::strtoul(head.c_str() + at + 15, nullptr, 10);
    }
    return 0;
}

}  // namespace

DroppingServer::DroppingServer(std::set<int> dropped) : dropped_(std::move(dropped)) {
    listener_ = ListenOnLoopback(8, port_);
    if (port_ <= 0) return;
    thread_ = std::thread([this] { Serve(); });
}

DroppingServer::~DroppingServer() {
    stopping_ = true;
    // The thread must end before the listener is closed, since it polls that descriptor; its 20 ms
    // poll timeout keeps this wait short.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::vector<std::string> DroppingServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void DroppingServer::Serve() {
    struct Connection {
        int fd;
        std::string received;
    };
    std::vector<Connection> open;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (auto& c : open) watched.push_back({c.fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
        if (watched[0].revents & POLLIN) {
            int fd = accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                ++connections_;
                open.push_back({fd, {}});
            }
        }
        // A connection accepted just above has no entry in watched yet, so the bound is
        // watched.size() and it waits for the next round. Entry 0 is the listener, hence open[i -
        // 1].
        for (size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            auto& c = open[i - 1];
            if (!Receive(c.fd, c.received)) {
                close(c.fd);
                // Only marked here: erasing inside the loop would shift the later connections away
                // from their poll entries.
                c.fd = -1;
            }
        }
        std::erase_if(open, [](const Connection& c) { return c.fd < 0; });
    }
    for (auto& c : open) close(c.fd);
}

bool DroppingServer::Receive(int connection, std::string& received) {
    char buffer[4096];
    auto n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received.append(buffer, static_cast<size_t>(n));
    for (;;) {
        size_t end = received.find("\r\n\r\n");
        if (end == std::string::npos) return true;
        std::string head = received.substr(0, end);
        // A head of 60 bytes with Content-Length 5 needs 60 + 4 + 5 = 69 bytes; anything beyond
        // stays in received for the next pass.
        size_t total = end + 4 + ContentLength(head);
        if (received.size() < total) return true;
        received.erase(0, total);
        int number;
        {
            std::lock_guard lock(mutex_);
            requestLines_.push_back(head.substr(0, head.find("\r\n")));
            number = static_cast<int>(requestLines_.size());
        }
        if (dropped_.count(number)) {
            shutdown(connection, SHUT_RDWR);
            return false;
        }
        static const std::string kReply =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
        // MSG_NOSIGNAL turns a write to a departed client into an error return instead of a
        // SIGPIPE that would end the process.
        if (send(connection, kReply.data(), kReply.size(), MSG_NOSIGNAL) < 0) return false;
    }
}

}  // namespace testsupport
