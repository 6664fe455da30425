/*
 * Answers questions about configuration keys by laying the service's values over a built-in table.
 * A read asks the started kit first and turns to the table when there is no started kit or the kit
 * does not hold the key. GetBool then checks the form of the text and goes back to the table when
 * it is neither true nor false. Nothing but the table is kept here, so the same call can answer
 * differently once the kit has activated new values.
 */
#include "game/services/remote_config.h"

#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/core/string_constants.h"
#include "game/services/firebase_plugin.h"
#include "game/services/plugins_manager.h"

namespace {
using SC = StringConstants;

// Null until the Firebase plugin exists and its kit's app instance has been created, so one null
// test decides between service and table.
const RemoteConfigKit* StartedKit() {
    auto* plugins = PluginsManager::Instance();
    auto* firebase =
        plugins ? plugins->GetPluginAs<FirebasePlugin>(PluginsManager::PluginType::Firebase) : nullptr;
    if (!firebase || !firebase->Kit().AppCreated()) return nullptr;
    return &firebase->Kit();
}
}  // namespace

const std::vector<RemoteConfig::KeyDefault>& RemoteConfig::Defaults() {
    static const std::vector<KeyDefault> defaults = [] {
        const std::string offer = R"({"display":true,"frequency":3})";
        const std::string hidden = R"({"display":false,"frequency":3})";
        // JSON records are stored as text, not as parsed objects. Apart from booleans the values
        // must be strings, because DefaultText reads them with get<std::string>, which throws on
        // numbers and objects. A key listed twice would give DefaultText its first entry but
        // DefaultsMap its last.
        return std::vector<KeyDefault>{
            {std::string(SC::RemoteConfigShowRewardedVideoOnHomepage), offer},
            {std::string(SC::RemoteConfigPromptUserWhenSnakeEyes), offer},
            {std::string(SC::RemoteConfigPromptUserWhenLowOnRolls), offer},
            {std::string(SC::RemoteConfigPromptUserWhenRollingADouble), offer},
            {std::string(SC::RemoteConfigPromptUserDoubleNextRoll), offer},
            {std::string(SC::RemoteConfigInterstitialOnEntry), hidden},
            {std::string(SC::RemoteConfigInterstitialOnExit), hidden},
            {std::string(SC::RemoteConfigInterstitialDuringGame), R"({"display":true,"step":10})"},
            {std::string(SC::RemoteConfigDisplayRewardsSection), true},
            {std::string(SC::RemoteConfigHideRewardsSectionBuildVersion), "1"},
            {std::string(SC::RemoteConfigDisplay2XPromo), false},
            {std::string(SC::RemoteConfigMoreRolls),
             R"({"buyRolls":false,"specialOffers":true,"takeSurvey":false,"watchVideo":true,"connectAccount":true})"},
            {std::string(SC::RemoteConfigDisplayOnboarding), true},
            {std::string(SC::RemoteConfigLocalNotifications),
             R"({"refillTitle":"Play Now! 🤑","refillBody":"6 Rolls Added","halfRefillTitle":"Half Way There",)"
             R"("halfRefillBody":"15 Rolls Refilled. Come back and ROLL!","fullRefillTitle":"Full Balance",)"
             R"("fullRefillBody":"30 Rolls Refilled. Come back and ROLL!"})"},
            {std::string(SC::RemoteConfigOfferWallButtonLocation), "Shop"},
            {std::string(SC::RemoteConfigKeepPlayingPopupLayout), "Horizontal"},
            {std::string(SC::RemoteConfigAppUpdateEnabled), "false"},
            {std::string(SC::RemoteConfigAppUpdateForced), "false"},
            {std::string(SC::RemoteConfigAppUpdateVersion), "0"},
            {std::string(SC::RemoteConfigOnboardingInterstitial), "true"},
            {std::string(SC::RemoteConfigOnboardingDoubleCash), "true"},
            {std::string(SC::RemoteConfigDisplayVarnelsCash), "true"},
        };
    }();
    return defaults;
}

std::map<std::string, nlohmann::json> RemoteConfig::DefaultsMap() {
    std::map<std::string, nlohmann::json> map;
    for (auto& entry : Defaults()) map[entry.key] = entry.value;
    return map;
}

std::string RemoteConfig::DefaultText(std::string_view key) {
    for (auto& entry : Defaults()) {
        if (entry.key != key) continue;
        // Must come before the string read, which throws on a JSON boolean.
        if (entry.value.is_boolean()) return entry.value.get<bool>() ? "true" : "false";
        return entry.value.get<std::string>();
    }
    // An unknown key gives empty text, which GetBool ends up reading as false.
    return {};
}

std::string RemoteConfig::GetString(std::string_view key) {
    if (auto* kit = StartedKit()) {
        auto value = kit->GetValue(key);
        // Static means the kit has neither an activated value nor a default for the key. An
        // activated empty string counts as Remote and is returned as it is.
        if (value.source != RemoteConfigKit::ValueSource::Static) return value.text;
    }
    return DefaultText(key);
}

bool RemoteConfig::GetBool(std::string_view key) {
    std::string text = GetString(key);
    // The match is exact: "True" or "1" falls through to the warning and the table.
    if (text == "true") return true;
    if (text == "false") return false;
    WarnFallback(key);
    return DefaultText(key) == "true";
}

void RemoteConfig::WarnFallback(std::string_view key) {
    // The value itself is not logged: it is the operators' data, and its form is what failed.
    DebugLogs::LogWarning("Remote configuration: " + std::string(key) +
                          " does not read as expected, default used");
}

bool RemoteConfig::IsRewardsSectionAvailable() {
    // The versions are compared as text and only for equality: with the table's "1", version code
    // "1" hides the section and "2" shows it.
    return GetBool(StringConstants::RemoteConfigDisplayRewardsSection) &&
           GetString(StringConstants::RemoteConfigHideRewardsSectionBuildVersion) !=
               PlatformUtils::GetVersionCode();
}
