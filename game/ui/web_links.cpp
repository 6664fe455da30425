/*
 * Supplies the addresses of the game's outside pages and records each one that is opened. Page
 * addresses come from the localisation table or the settings, and those written as a path are
 * completed with the server's address. Opening launches nothing: it adds to a list shared by the
 * whole run and writes to standard output and the log.
 */
#include "game/ui/web_links.h"

#include <cctype>
#include <iostream>

#include "engine/core/localization.h"
#include "engine/core/settings.h"
#include "engine/net/http_url.h"
#include "game/core/debug_logs.h"
#include "game/services/device_info.h"

namespace {

// Created on first use and shared by all callers, so it does not depend on the order of static
// initialisation.
std::vector<std::string>& OpenedList() {
    static std::vector<std::string> opened;
    return opened;
}

std::string SchemeOf(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(address.substr(0, colon));
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    // "HTTPS:" gives "https", and an address without a colon gives an empty scheme.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// An address from "/" on is a page of the server in use.
std::string OnServer(std::string address) {
    // An address starting with "//" names its own host, so it is left alone like a full address.
    if (!address.starts_with("/") || address.starts_with("//")) return address;
    std::string server = engine::Settings::GetString("serverAddress");
    while (!server.empty() && server.back() == '/') server.pop_back();
    // The server's trailing slashes are gone by now, so "/help" is joined with a single slash.
    return server + address;
}

// The table's text wins; a missing or empty one falls back to the setting.
std::string Translated(std::string_view term, std::string_view setting) {
    auto text = engine::Localization::GetTerm(term);
    if (text && !text->empty()) return OnServer(*text);
    return OnServer(engine::Settings::GetString(setting));
}

}  // namespace

void WebLinks::Open(const std::string& address) {
    OpenedList().push_back(address);
    std::cout << "Opening " << address << std::endl;
    // A mail address names a person or a mailbox: the log keeps only that one was opened.
    if (SchemeOf(address) == "mailto")
        DebugLogs::Log("Opened a mail address");
    else
        DebugLogs::Log("Opened " + address);
}

// Refers to the live list, so later calls of Open or ForgetOpened show through it.
const std::vector<std::string>& WebLinks::Opened() { return OpenedList(); }

void WebLinks::ForgetOpened() { OpenedList().clear(); }

bool WebLinks::IsHyperlinkAddress(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    // "mailto:" is 7 characters long, so at least one more must follow.
    if (scheme == "mailto") return address.size() > 7;
    if (scheme != "http" && scheme != "https") return false;
    auto url = engine::HttpUrl::Parse(std::string(address));
    // A web address must parse and have a host; a bare "http:" is not enough.
    return url && !url->host.empty();
}

std::string WebLinks::TermsOfService() { return Translated("TXT_TERMS_OF_SERVICE", "termsOfServiceUrl"); }

std::string WebLinks::PrivacyPolicy() { return Translated("TXT_PRIVACY_POLICY", "privacyPolicyUrl"); }

std::string WebLinks::HelpCentre() { return OnServer(engine::Settings::GetString("helpCentreUrl")); }

std::string WebLinks::SocialPage(Social network, bool inApp) {
    switch (network) {
        case Social::Facebook:
            return inApp ? engine::Settings::GetString("facebookAppUrl", "fb://page/varnels")
                         : engine::Settings::GetString("facebookPageUrl", "https://varnels.example/facebook");
        case Social::Instagram:
            return inApp ? engine::Settings::GetString("instagramAppUrl", "instagram://user?username=varnels")
                         : engine::Settings::GetString("instagramPageUrl", "https://varnels.example/instagram");
        case Social::Twitter:
            return inApp ? engine::Settings::GetString("twitterAppUrl", "twitter://user?screen_name=varnels")
                         : engine::Settings::GetString("twitterPageUrl", "https://varnels.example/twitter");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::string WebLinks::StorePage() { return "market://details?id=" + DeviceInfo::ApplicationIdentifier(); }
