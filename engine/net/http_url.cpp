/*
 * Takes addresses apart with libcurl's URL parser and puts a shortened form together for logs.
 * Parse copies the parts libcurl finds into an HttpUrl, which then owns its text. IsHttp goes
 * through Parse, so text libcurl refuses counts as not http.
 */
#include "engine/net/http_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {
namespace {

std::string Lower(const char* text) {
    std::string out(text ? text : "");
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view address) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return std::nullopt;
    // curl_url_set needs a terminated text.
    std::string text(address);
    // c_str() would end at an embedded NUL and libcurl would judge only the text before it.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto part = [&](CURLUPart which) {
        char* got = nullptr;
        std::optional<std::string> value;
        // libcurl allocates the part it returns, so the text is copied before curl_free; after a
        // failed get that call receives null, which it accepts.
        if (curl_url_get(url.get(), which, &got, 0) == CURLUE_OK) value = got ? got : "";
        curl_free(got);
        return value;
    };
    auto scheme = part(CURLUPART_SCHEME);
    auto host = part(CURLUPART_HOST);
    if (!scheme || !host) return std::nullopt;
    HttpUrl result;
    result.scheme = Lower(scheme->c_str());
    result.host = Lower(host->c_str());
    result.port = part(CURLUPART_PORT).value_or("");
    result.path = part(CURLUPART_PATH).value_or("");
    return result;
}

std::string HttpUrl::ForLog() const {
    return scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;
}

bool HttpUrl::IsHttp(std::string_view address) {
    auto url = Parse(address);
    return url && (url->scheme == "http" || url->scheme == "https");
}

}  // namespace engine
