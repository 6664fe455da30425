/*
 * Answers questions about the device from client settings, with environment variables as a second
 * source for the locale. Locale queries go through CurrentLocale, which picks one text, has
 * ParseLocale split it and falls back to en-US when the split fails. The app checks share one
 * search through a comma-separated list. No answer is cached here, so each call reads the settings
 * again.
 */
#include "game/core/platform_utils.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace {
// Empty text fails, so "_US" does not pass as a locale. The loop variable is unsigned because
// std::isalpha is undefined for the negative values a plain char can hold.
bool AllLetters(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!std::isalpha(c)) return false;
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The environment locale as the C library would pick it for messages.
std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset and the next one is tried, but a value such as "C"
        // ends the search even though ParseLocale rejects it.
        if (value && *value) return value;
    }
    return {};
}
}  // namespace

PlatformUtils::Locale PlatformUtils::ParseLocale(std::string_view text) {
    // Cutting the codeset first keeps its dash from being taken as the separator: "C.UTF-8"
    // shrinks to "C" and is rejected, while "en_US.UTF-8" shrinks to "en_US" and splits.
    text = text.substr(0, text.find_first_of(".@"));
    size_t separator = text.find_first_of("_-");
    if (separator == std::string_view::npos) return {};
    std::string_view language = text.substr(0, separator);
    std::string_view country = text.substr(separator + 1);
    if (!AllLetters(language) || !AllLetters(country)) return {};
    return {std::string(language), std::string(country)};
}

PlatformUtils::Locale PlatformUtils::CurrentLocale() {
    std::string text = engine::Settings::GetString("deviceLocale");
    if (text.empty()) text = EnvironmentLocale();
    Locale locale = ParseLocale(text);
    // A deviceLocale that is set but does not parse also ends here; the environment is not
    // consulted for it.
    if (locale.language.empty() || locale.country.empty()) return {"en", "US"};
    return locale;
}

std::string PlatformUtils::GetDeviceLanguage() {
    Locale locale = CurrentLocale();
    std::string value = locale.language + "-" + locale.country;
    engine::Log::Info("localeValue = " + value);
    return value;
}

std::string PlatformUtils::GetCountryCode() {
    std::string value = CurrentLocale().country;
    engine::Log::Info("localeValue = " + value);
    return value;
}

std::string PlatformUtils::GetNetworkOperator() {
    std::string value = engine::Settings::GetString("networkOperator");
    engine::Log::Info("getNetworkOperatorName = " + value);
    return value;
}

bool PlatformUtils::GetNetworkConnectivity(int type) {
    int64_t active = engine::Settings::GetInt("activeNetworkType", 1);
    // The sign test keeps a caller's -1 from matching a stored -1.
    return active >= 0 && active == type;
}

std::string PlatformUtils::GetVersionCode() {
    std::string value = engine::Settings::GetString("versionCode");
    if (value.empty()) value = std::to_string(engine::Settings::GetInt("versionCode", 1));
    engine::Log::Info("getVersionCode = " + value);
    return value;
}

bool PlatformUtils::IsPackageInstalled(std::string_view packageName) {
    std::string list = engine::Settings::GetString("installedPackages");
    std::string_view rest = list;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        if (Trim(rest.substr(0, comma)) == packageName) return true;
        // This exit ends the search after the last name: npos + 1 wraps to 0, so remove_prefix
        // would drop nothing and the loop would not end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

bool PlatformUtils::IsFacebookAppInstalled() {
    return IsPackageInstalled("com.facebook.katana");
}
bool PlatformUtils::IsTwitterAppInstalled() {
    return IsPackageInstalled("com.twitter.android");
}
bool PlatformUtils::IsInstagramAppInstalled() {
    return IsPackageInstalled("com.instagram.android");
}

void PlatformUtils::Shutdown() {}
