#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A one-shot HTTP/1.1 listener on 127.0.0.1 that keeps the request exactly as it came over the
// wire (header order, case, empty values), for checks a parsing server would hide. It serves one
// connection with a fixed reply and gives up by itself after a few seconds. It reads no body, so
// send it bodiless requests.
class RawCaptureServer {
public:
    explicit RawCaptureServer(std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    ~RawCaptureServer();
    RawCaptureServer(const RawCaptureServer&) = delete;
    RawCaptureServer& operator=(const RawCaptureServer&) = delete;

    bool Listening() const { return port_ > 0; }
    // Whether a client has connected at all.
    bool Connected() const { return connected_.load(); }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The request head (request line and header lines, CRLF-separated), empty until it arrived.
    std::string Head() const;
    // The request head split into header lines, without the request line.
    std::vector<std::string> HeaderLines() const;

private:
    void Serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> connected_{false};
    mutable std::mutex mutex_;
    std::string head_;
    std::thread thread_;
};

}  // namespace testsupport
