#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/future.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP exchange as the game describes it. Headers go out in list order; duplicates are kept.
struct HttpRequest {
    std::string method = "GET";  // "GET", "POST", "PUT", "PATCH"
    std::string url;
    HttpHeaders headers;
    // Sent raw (UTF-8 as given) only by POST, PUT and PATCH, and only when not empty.
    std::string body;
    // A reply body longer than this ends the transfer as a transport failure as soon as it is
    // passed, so memory stays bounded whatever the server sends. 0: the transport's default.
    size_t maxResponseBytes = 0;
    // The transport's log lines name the method, host and path (never the query) only when this is
    // set; otherwise (a picture, whose address may name a player) they name no address at all.
    bool logsAddress = false;
};

// What came back. Either an answer arrived (status != 0, transportError empty) or it did not
// (status 0, transportError says why, body and headers empty). A transfer cut off half-way through
// the answer counts as "did not arrive".
struct HttpResponse {
    int64_t status = 0;
    std::string body;
    std::string transportError;
    // Reply header names in lower case (HTTP names are case-insensitive, and HTTP/2 sends them
    // lower case anyway); a repeated header's values are joined with ", ".
    std::map<std::string, std::string> headers;

    bool Answered() const { return status != 0; }
    // Case-insensitive look-up; none when the header was not sent.
    std::optional<std::string> Header(std::string_view name) const;
};

// The engine's HTTP client. Send and Poll are for the main thread only. Send never completes the
// future itself: completions happen inside Poll, which the engine calls at the start of every
// frame, and never on the frame of the send, so a caller can always subscribe after sending.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual Future<HttpResponse> Send(HttpRequest request) = 0;
    virtual void Poll() = 0;

    // The transport the game's requests use. Never null: until one is set, a stand-in answers
    // every request, on the next Poll, with the transport error "no HTTP transport".
    static std::shared_ptr<HttpTransport> Current();
    // Null puts the stand-in back. A replaced transport is released after the swap, so anything
    // it runs while going away already sees the new one.
    static void SetCurrent(std::shared_ptr<HttpTransport> transport);
};

}  // namespace engine
