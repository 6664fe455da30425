#pragma once
#include <string>
#include <string_view>
#include <vector>

// The addresses the menus open and the desktop's way of opening one: a desktop client has no
// browser or store app to hand over to, so an opened address is written to standard output (the
// terminal's view) and to the log, and kept in the run's list of opened addresses.
//
// Addresses that are settings: "helpCentreUrl", "termsOfServiceUrl" and "privacyPolicyUrl" (used
// where the localisation table has no address; an address from "/" on, in the table or the
// settings, is a page of the server in use), and for each social network the page's
// web address and the address of the page in the network's app: "facebookPageUrl",
// "facebookAppUrl", "instagramPageUrl", "instagramAppUrl", "twitterPageUrl", "twitterAppUrl".
class WebLinks {
public:
    enum class Social { Facebook, Instagram, Twitter };

    static void Open(const std::string& address);
    // The addresses opened in this run, oldest first.
    static const std::vector<std::string>& Opened();
    static void ForgetOpened();

    // Only web and mail addresses are followed from a text's links.
    static bool IsHyperlinkAddress(std::string_view address);

    // The translations of "TXT_TERMS_OF_SERVICE" and "TXT_PRIVACY_POLICY".
    static std::string TermsOfService();
    static std::string PrivacyPolicy();
    static std::string HelpCentre();
    static std::string SocialPage(Social network, bool inApp);
    // This app's page in the platform's store.
    static std::string StorePage();
};
