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
    if (text.find('\0') != std::string::npos) return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    char* scheme = nullptr;
    char* host = nullptr;
    std::optional<HttpUrl> result;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK)
        result = HttpUrl{Lower(scheme), Lower(host)};
    curl_free(scheme);
    curl_free(host);
    return result;
}

bool HttpUrl::IsHttp(std::string_view address) {
    auto url = Parse(address);
    return url && (url->scheme == "http" || url->scheme == "https");
}

}  // namespace engine
