#pragma once
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// An HTTP/1.1 server on 127.0.0.1 that keeps connections alive and counts every request it reads
// whole (head and Content-Length body). The requests whose arrival numbers (from 1) are in
// `dropped` are read and then answered by closing the connection, as a server that went away in
// the middle of an exchange; every other request is answered 200 "ok". It serves any number of
// connections at once from one thread and stops by itself after a few seconds.
class DroppingServer {
public:
    explicit DroppingServer(std::set<int> dropped);
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    bool Listening() const { return port_ > 0; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Request lines ("POST /second HTTP/1.1") of every request read, in order.
    std::vector<std::string> RequestLines() const;
    int Connections() const { return connections_.load(); }

private:
    void Serve();
    // Reads what arrived on a connection and answers every whole request in it; false when the
    // connection is to be closed.
    bool Receive(int connection, std::string& received);

    std::set<int> dropped_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

}  // namespace testsupport
