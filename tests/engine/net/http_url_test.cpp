/*
 * Runs a table of addresses through the URL parser and checks the scheme, the host, whether the
 * address is HTTP or HTTPS, and whether the host is the local machine.
 */
#include "engine/net/http_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::HttpUrl;

struct UrlCase {
    const char* address;
    std::optional<std::pair<std::string, std::string>> parts;  // scheme, host; none: not taken
    bool http;
    bool loopback;
};

TEST(HttpUrl, SchemeAndHostAreReadAsLibcurlReadsThemInLowerCase) {
    const UrlCase cases[] = {
        {"https://cdn.example/a.png", std::pair{"https", "cdn.example"}, true, false},
        {"HTTP://LocalHost:9000/x", std::pair{"http", "localhost"}, true, true},
        {"hTTpS://127.0.0.1", std::pair{"https", "127.0.0.1"}, true, true},
        {"http://[::1]:8080/", std::pair{"http", "[::1]"}, true, true},
        {"http://localhost@cdn.example/", std::pair{"http", "cdn.example"}, true, false},
        {"FTP://files.example/", std::pair{"ftp", "files.example"}, false, false},
        {"//cdn.example/a.png", std::nullopt, false, false},
        {"cdn.example", std::nullopt, false, false},
        {"", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        auto url = HttpUrl::Parse(c.address);
        ASSERT_EQ(url.has_value(), c.parts.has_value()) << c.address;
        EXPECT_EQ(HttpUrl::IsHttp(c.address), c.http) << c.address;
        // IsHttp takes the raw address, so it is checked even for addresses that don't parse; the
        // checks below need a parsed URL.
        if (!url) continue;
        EXPECT_EQ(url->scheme, c.parts->first) << c.address;
        EXPECT_EQ(url->host, c.parts->second) << c.address;
        EXPECT_EQ(url->IsLoopbackHost(), c.loopback) << c.address;
    }
}

}  // namespace
