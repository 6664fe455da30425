/*
 * Checks what PlatformUtils reports on a desktop machine, where the answers come from environment
 * variables and engine settings. The fixture saves the three locale variables before a test and
 * restores them afterwards, and it resets the settings on both sides, because environment,
 * settings and log sink are shared by the whole process. Tests set their inputs first and then
 * query; one also captures the log lines that the queries write.
 */
#include "game/core/platform_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace {
const char* const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

class PlatformUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            // An absent variable is kept as nullopt, apart from one that is present but empty, so
            // TearDown can restore either state exactly.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        engine::Settings::Reset(nlohmann::json::object());
    }
    void TearDown() override {
        // The saved values were pushed in the order of kLocaleVariables, so the same index names
        // the same variable in both.
        for (size_t i = 0; i < saved.size(); ++i) SetVariable(kLocaleVariables[i], saved[i]);
        engine::Settings::Reset(nlohmann::json::object());
        engine::Log::SetEnabled(false);
        // The sink set by CaptureLog holds a pointer to this fixture, so it has to be replaced
        // before the fixture is destroyed.
        engine::Log::SetSink({});
    }
    // An empty optional removes the variable, while an empty string sets it to empty text; the
    // case "empty variable is unset" depends on that difference.
    static void SetVariable(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    void CaptureLog() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
            // Lines of other levels are ignored, so the expected list holds Info messages alone.
            // The view is copied into a string because the vector outlives the call.
            if (level == engine::LogLevel::Info) lines.emplace_back(m);
        });
        engine::Log::SetEnabled(true);
    }

    std::vector<std::optional<std::string>> saved;
    std::vector<std::string> lines;
};

struct LocaleCase {
    const char* label;
    std::optional<std::string> lcAll, lcMessages, lang;
    std::string deviceLocale;  // setting; empty: not set
    std::string language;
    std::string country;
};

TEST_F(PlatformUtilsTest, LocaleFromEnvironmentAndSetting) {
    // A non-empty setting goes first, then LC_ALL, LC_MESSAGES and LANG. The first non-empty one
    // decides alone: with LC_ALL set to C the result is en-US, although LANG names en_GB. The
    // chosen value loses what follows a dot or an at sign and gets a hyphen, so fr_CA.ISO-8859-1
    // becomes fr-CA. Without both a language and a country, the answer falls back to en-US.
    const std::vector<LocaleCase> cases = {
        {"LANG with codeset", std::nullopt, std::nullopt, "en_US.UTF-8", "", "en-US", "US"},
        {"LC_ALL wins", "de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "", "de-DE", "DE"},
        {"LC_MESSAGES before LANG", std::nullopt, "fr_CA.ISO-8859-1", "en_US.UTF-8", "", "fr-CA", "CA"},
        {"empty variable is unset", "", "", "pt_BR.UTF-8", "", "pt-BR", "BR"},
        {"modifier dropped", std::nullopt, std::nullopt, "sr_RS@latin", "", "sr-RS", "RS"},
        {"C locale falls back", "C", std::nullopt, "en_GB.UTF-8", "", "en-US", "US"},
        {"POSIX falls back", std::nullopt, std::nullopt, "POSIX", "", "en-US", "US"},
        {"language only falls back", std::nullopt, std::nullopt, "fr", "", "en-US", "US"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, "", "en-US", "US"},
        {"setting overrides", "de_DE.UTF-8", std::nullopt, std::nullopt, "ja-JP", "ja-JP", "JP"},
        {"setting in POSIX form", std::nullopt, std::nullopt, "en_US", "es_MX.UTF-8", "es-MX", "MX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetVariable("LC_ALL", c.lcAll);
        SetVariable("LC_MESSAGES", c.lcMessages);
        SetVariable("LANG", c.lang);
        // The reset removes the deviceLocale of the previous row, which would otherwise override
        // the variables of this one.
        engine::Settings::Reset(nlohmann::json::object());
        if (!c.deviceLocale.empty()) engine::Settings::Set("deviceLocale", c.deviceLocale);
        EXPECT_EQ(PlatformUtils::GetDeviceLanguage(), c.language);
        EXPECT_EQ(PlatformUtils::GetCountryCode(), c.country);
    }
}

TEST_F(PlatformUtilsTest, QueriesWriteTheirResultsToTheLog) {
    engine::Settings::Set("deviceLocale", "en_US");
    engine::Settings::Set("networkOperator", "Vodafone");
    engine::Settings::Set("versionCode", "1042");
    CaptureLog();
    EXPECT_EQ(PlatformUtils::GetDeviceLanguage(), "en-US");
    EXPECT_EQ(PlatformUtils::GetCountryCode(), "US");
    EXPECT_EQ(PlatformUtils::GetNetworkOperator(), "Vodafone");
    EXPECT_EQ(PlatformUtils::GetVersionCode(), "1042");
    // The whole list is compared, so an extra Info line or a changed order fails too. The language
    // and country queries share one label, and the language is logged in its converted form,
    // en-US, not as the setting's en_US.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"localeValue = en-US", "localeValue = US",
                                        "getNetworkOperatorName = Vodafone", "getVersionCode = 1042"}));
}

TEST_F(PlatformUtilsTest, DesktopDefaults) {
    EXPECT_EQ(PlatformUtils::GetNetworkOperator(), "");  // no telephony
    EXPECT_EQ(PlatformUtils::GetVersionCode(), "1");
    // With no activeNetworkType set, type 1 counts as the active one.
    EXPECT_TRUE(PlatformUtils::GetNetworkConnectivity(1));
    EXPECT_FALSE(PlatformUtils::GetNetworkConnectivity(0));
    EXPECT_FALSE(PlatformUtils::GetNetworkConnectivity(7));
    EXPECT_FALSE(PlatformUtils::IsFacebookAppInstalled());
}

TEST_F(PlatformUtilsTest, VersionCodeAsNumberSetting) {
    // The setting is stored as a JSON number here, not as a string, and must still come back as
    // text.
    engine::Settings::Set("versionCode", 77);
    EXPECT_EQ(PlatformUtils::GetVersionCode(), "77");
}

TEST_F(PlatformUtilsTest, ConnectivityMatchesOnlyTheActiveType) {
    engine::Settings::Set("activeNetworkType", 0);
    EXPECT_TRUE(PlatformUtils::GetNetworkConnectivity(0));
    EXPECT_FALSE(PlatformUtils::GetNetworkConnectivity(1));
    engine::Settings::Set("activeNetworkType", -1);  // no active network
    // The value -1 means that no network is active, so asking for type -1 must not succeed merely
    // because the two numbers are equal.
    for (int type : {-1, 0, 1, 7}) EXPECT_FALSE(PlatformUtils::GetNetworkConnectivity(type)) << type;
}

struct PackageCase {
    const char* installed;
    bool facebook, twitter, instagram;
};

TEST_F(PlatformUtilsTest, InstalledAppsMatchExactPackageNames) {
    // The setting is a comma-separated list. Blanks around a name are trimmed and an empty entry
    // between two commas is skipped, but the name itself must match whole and in the same case:
    // neither com.facebook nor com.facebook.katana.lite counts as com.facebook.katana.
    const std::vector<PackageCase> cases = {
        {"", false, false, false},
        {"com.facebook.katana", true, false, false},
        {"com.facebook.katana.lite", false, false, false},
        {"com.facebook", false, false, false},
        {"COM.FACEBOOK.KATANA", false, false, false},
        {"org.example.app, com.twitter.android ,com.instagram.android", false, true, true},
        {"com.instagram.android,,com.facebook.katana", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        engine::Settings::Set("installedPackages", c.installed);
        EXPECT_EQ(PlatformUtils::IsFacebookAppInstalled(), c.facebook);
        EXPECT_EQ(PlatformUtils::IsTwitterAppInstalled(), c.twitter);
        EXPECT_EQ(PlatformUtils::IsInstagramAppInstalled(), c.instagram);
    }
}
}  // namespace
