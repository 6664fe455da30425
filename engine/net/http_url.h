#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An address as libcurl reads it, with scheme and host in lower case (both are case-insensitive),
// so every check sees what the transport will connect to: user parts, odd spellings, "HTTP://".
struct HttpUrl {
    std::string scheme;
    std::string host;
    std::string port;  // as written; empty for the scheme's own
    std::string path;  // without the query and the fragment

    // None when libcurl does not take the text as an absolute URL.
    static std::optional<HttpUrl> Parse(std::string_view address);
    // An absolute http or https URL, in any letter case.
    static bool IsHttp(std::string_view address);
    bool IsLoopbackHost() const { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }
    // Scheme, host, port and path: what a log line may tell of an address (no user part, no query).
    std::string ForLog() const;
};

}  // namespace engine
