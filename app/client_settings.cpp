/*
 * Defines which settings have a known type, supplies the built-in values and lays a settings file
 * over them. LoadSettingsFile reads and parses the file, passes every member through CheckSetting
 * and only then writes to the process-wide settings, so one bad value leaves them all as they
 * were. CheckSetting finds the expected type, from the sign-in kit patterns first and the table
 * second, and Refusal compares it with the value. Problems travel back as text for the caller to
 * print.
 */
#include "app/client_settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/settings.h"
#include "engine/data/file_io.h"

namespace client {

namespace {

// Words the expected half of a refusal, to follow "must be". The nonNegative flag changes only the
// two numeric types.
const char* Describe(SettingType type, bool nonNegative) {
    switch (type) {
        case SettingType::String: return "a string";
        case SettingType::Integer: return nonNegative ? "a whole number from 0 up" : "a whole number";
        case SettingType::Number: return nonNegative ? "a number from 0 up" : "a number";
        case SettingType::Boolean: return "true or false";
        case SettingType::StringOrInteger: return "a string or a whole number";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new type lacks a case.
    return "";
}

// Nothing is converted to make a value fit: the string "5" is not an integer, and neither is 5.0,
// which the parser stores as a floating-point number.
bool Fits(const KnownSetting& known, const nlohmann::json& value) {
    switch (known.type) {
        case SettingType::String: return value.is_string();
        case SettingType::Integer:
            // The type test must come first, since get throws on a value that is not a number.
            // Where negatives are barred, a number of 2^63 or more turns negative in this
            // conversion and is refused as well.
            return value.is_number_integer() && (!known.nonNegative || value.get<int64_t>() >= 0);
        // Whole numbers count as numbers here, so 2 and 2.0 both pass.
        case SettingType::Number: return value.is_number() && (!known.nonNegative || value.get<double>() >= 0);
        case SettingType::Boolean: return value.is_boolean();
        case SettingType::StringOrInteger: return value.is_string() || value.is_number_integer();
    }
    return false;
}

// Words the found half of a refusal without showing the value. The wanted type matters only for a
// floating-point number from 0 up: 2.5 is "a fraction" where an integer was wanted, since "a
// number" would not explain the refusal.
const char* Kind(const nlohmann::json& value, SettingType wanted) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number_float() && value.get<double>() >= 0)
        return wanted == SettingType::Integer ? "a fraction" : "a number";
    // Integers and negative floating-point numbers arrive here.
    if (value.is_number()) return value.get<double>() < 0 ? "a negative number" : "a number";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Its keys are views of string literals and need no owner.
const std::vector<KnownSetting>& KnownSettings() {
    // An entry without a third value has nonNegative false, so negative numbers pass for it.
    static const std::vector<KnownSetting> settings = {
        {"serverAddress", SettingType::String},
        {"passPhrase", SettingType::String},
        {"versionCode", SettingType::StringOrInteger},
        {"dataRoot", SettingType::String},
        {"termsOfServiceUrl", SettingType::String},
        {"privacyPolicyUrl", SettingType::String},
        {"helpCentreUrl", SettingType::String},
        {"webViewFile", SettingType::String},
        {"advertisingId", SettingType::String},
        {"deviceLocale", SettingType::String},
        {"networkOperator", SettingType::String},
        {"activeNetworkType", SettingType::Integer},
        {"installedPackages", SettingType::String},
        {"headlessPopupWaitSeconds", SettingType::Number, true},
        {"headlessPopupPresses", SettingType::Integer, true},
        {"headlessSignIn", SettingType::String},
        {"headlessLink", SettingType::String},
        {"headlessAccountFound", SettingType::String},
        {"maxReplyBytes", SettingType::Integer, true},
        // Links, service keys and what the device says of itself.
        {"facebookAppUrl", SettingType::String},
        {"facebookPageUrl", SettingType::String},
        {"instagramAppUrl", SettingType::String},
        {"instagramPageUrl", SettingType::String},
        {"twitterAppUrl", SettingType::String},
        {"twitterPageUrl", SettingType::String},
        {"adMediationAppKey", SettingType::String},
        {"adQualityAppKey", SettingType::String},
        {"attributionDevKey", SettingType::String},
        {"storeAppId", SettingType::String},
        {"googleWebClientId", SettingType::String},
        {"offerWallAppId", SettingType::String},
        {"offerWallSecurityToken", SettingType::String},
        {"productAnalyticsWriteKey", SettingType::String},
        {"deviceId", SettingType::String},
        {"versionName", SettingType::String},
        {"productName", SettingType::String},
        {"applicationIdentifier", SettingType::String},
        {"engineVersion", SettingType::String},
        // The stand-in kits: what each answers.
        {"ads.rewardedVideoAvailable", SettingType::Boolean},
        {"ads.interstitialLoads", SettingType::Boolean},
        {"ads.showFails", SettingType::Boolean},
        {"ads.loadSeconds", SettingType::Number, true},
        {"ads.playSeconds", SettingType::Number, true},
        {"ads.errorCode", SettingType::Integer},
        {"haptics.supported", SettingType::Boolean},
        {"inAppUpdate.accept", SettingType::Boolean},
        {"inAppUpdate.downloadSeconds", SettingType::Number, true},
        {"inAppUpdate.availableVersionCode", SettingType::Integer},
        {"inAppUpdate.totalBytes", SettingType::Integer, true},
        {"inAppUpdate.checkError", SettingType::String},
        {"offerWall.available", SettingType::Boolean},
        {"offerWall.requestFails", SettingType::Boolean},
        {"remoteConfig.dependencyStatus", SettingType::String},
        {"remoteConfig.document", SettingType::String},
        {"facebookSignIn.initNeverReports", SettingType::Boolean},
    };
    return settings;
}

// The result is a JSON object only because each entry is a pair that starts with a string; one
// entry of another shape would turn the whole list into an array.
nlohmann::json DefaultSettings() {
    return {
        {"serverAddress", "http://127.0.0.1:8080"},
        // Shared with the server that verifies client tokens; overridden by a settings file.
        {"passPhrase", "VARNELSLOCAL2026"},
        {"versionCode", "1"},
        {"dataRoot", std::string(VARNELS_SOURCE_DIR) + "/data"},
        // Pages of the server in use.
        {"termsOfServiceUrl", "/legal/terms"},
        {"privacyPolicyUrl", "/legal/privacy"},
        {"helpCentreUrl", "/help"},
        // How the scripted headless player answers an error popup: after this many seconds, at
        // most this many times in a run.
        {"headlessPopupWaitSeconds", 2.0},
        {"headlessPopupPresses", 10},
    };
}

namespace {

// The sign-in stand-ins read "<kit>.<key>" for each of their kits.
std::optional<KnownSetting> SignInKitSetting(std::string_view key) {
    // Splits the key at the kit's prefix: "appleSignIn.email" leaves "email", a string, and
    // "googleSignIn.enabled" leaves "enabled", a boolean.
    for (std::string_view kit : {"googleSignIn.", "appleSignIn.", "facebookSignIn."}) {
        if (!key.starts_with(kit)) continue;
        auto field = key.substr(kit.size());
        // The returned setting views the caller's key text, so it must not be kept longer than
        // that text.
        if (field == "enabled" || field == "pictureFails") return KnownSetting{key, SettingType::Boolean};
        for (std::string_view text : {"outcome", "status", "message", "token", "firstName", "lastName",
                                      "displayName", "email", "pictureUrl"})
            if (field == text) return KnownSetting{key, SettingType::String};
    }
    // An unknown field of a known kit ends here too and, like other unlisted keys, is not checked.
    return std::nullopt;
}

// Gives none when the value fits. For headlessPopupPresses set to -3 the text reads: setting
// "headlessPopupPresses" must be a whole number from 0 up, not a negative number.
std::optional<std::string> Refusal(std::string_view key, const KnownSetting& known,
                                   const nlohmann::json& value) {
    if (Fits(known, value)) return std::nullopt;
    // The value itself is not shown: it may be a secret.
    return "setting \"" + std::string(key) + "\" must be " + Describe(known.type, known.nonNegative) +
           ", not " + Kind(value, known.type);
}

}  // namespace

// The kit keys are matched by pattern because they are not in the table. The first match decides;
// a key found in neither place is accepted whatever its value.
std::optional<std::string> CheckSetting(std::string_view key, const nlohmann::json& value) {
    if (auto kit = SignInKitSetting(key)) return Refusal(key, *kit, value);
    for (auto& known : KnownSettings()) {
        if (known.key == key) return Refusal(key, known, value);
    }
    return std::nullopt;
}

std::optional<std::string> LoadSettingsFile(const std::string& path) {
    std::error_code error;
    // This overload reports failure through the error code instead of throwing. A path that cannot
    // be examined counts as no directory here, and the read below then gives the reason.
    if (std::filesystem::is_directory(path, error)) return "the settings file " + path + " is a directory";
    // A regular file of a settings file's size: a pipe or a device in its place is refused, never
    // waited on, and so is a file far beyond any settings.
    auto read = engine::ReadLocalFile(path, kMaxSettingsFileBytes);
    // This status is worded with the system's own text for a file that does not exist.
    if (read.status == engine::LocalFileText::Status::Missing)
        return "cannot read the settings file " + path + ": " + std::strerror(ENOENT);
    if (read.status == engine::LocalFileText::Status::Unreadable)
        return "cannot read the settings file " + path + " (" + read.problem + ")";
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(read.text);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the byte position is passed on, because the exception's own message quotes part of
        // the input, which could be a secret.
        return "the settings file " + path + " is not valid JSON (at byte " + std::to_string(e.byte) + ")";
    }
    // Any JSON value can stand at the top of a file, but only an object has keys to apply. Asking
    // Kind with String keeps a lone 2.5 worded as "a number".
    if (!parsed.is_object())
        return "the settings file " + path + " must hold a JSON object, not " +
               Kind(parsed, SettingType::String);
    // Members are visited in key order, not file order, so with several wrong settings the
    // alphabetically first one is reported.
    for (auto& [key, value] : parsed.items())
        if (auto wrong = CheckSetting(key, value)) return *wrong + " (in " + path + ")";
    // A separate pass, begun only when every member has passed. Settings the file does not name
    // keep their current values.
    for (auto& [key, value] : parsed.items()) engine::Settings::Set(key, value);
    return std::nullopt;
}

}  // namespace client
