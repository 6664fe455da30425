/*
 * Ties each C++ constant to the exact text that names a setting. The constants are string literals
 * known at compile time, so they need no set-up, no order of initialisation and no separate
 * definition, however many sources include the header. The views point at storage that lasts for
 * the whole program, so a copy can be kept for as long as needed.
 */
#pragma once
#include <string_view>

// Remote-configuration key names. The defaults and the fetch live with the remote-configuration
// wrapper; "rv_snake_eyes", "rv_double_tokens", "rv_double_next_roll" and "more_rolls" are registered
// there and read by no feature.
struct StringConstants {
    static constexpr std::string_view RemoteConfigShowRewardedVideoOnHomepage = "rv_homepage";
    static constexpr std::string_view RemoteConfigPromptUserWhenSnakeEyes = "rv_snake_eyes";
    static constexpr std::string_view RemoteConfigPromptUserWhenLowOnRolls = "rv_low_on_rolls";
    // Names and texts differ in places: this one speaks of a double, its text of tokens. The text
    // is the key, so search for both when tracing a setting.
    static constexpr std::string_view RemoteConfigPromptUserWhenRollingADouble = "rv_double_tokens";
    static constexpr std::string_view RemoteConfigPromptUserDoubleNextRoll = "rv_double_next_roll";
    static constexpr std::string_view RemoteConfigInterstitialOnEntry = "interstitial_entry";
    static constexpr std::string_view RemoteConfigInterstitialOnExit = "interstitial_exit";
    static constexpr std::string_view RemoteConfigInterstitialDuringGame = "interstitial_break";
    static constexpr std::string_view RemoteConfigDisplayRewardsSection = "display_rewards";
    static constexpr std::string_view RemoteConfigHideRewardsSectionBuildVersion =
        "hide_rewards_build_version";
    // Another differing pair, Display2XPromo against "free_rolls_2x". Renaming the constant leaves
    // the key alone, while editing the text makes it a different key.
    static constexpr std::string_view RemoteConfigDisplay2XPromo = "free_rolls_2x";
    static constexpr std::string_view RemoteConfigMoreRolls = "more_rolls";
    static constexpr std::string_view RemoteConfigDisplayOnboarding = "display_onboarding";
    static constexpr std::string_view RemoteConfigLocalNotifications = "local_notifications";
    static constexpr std::string_view RemoteConfigOfferWallButtonLocation = "offer_wall_button_location";
    static constexpr std::string_view RemoteConfigKeepPlayingPopupLayout = "keep_playing_popup_layout";
    static constexpr std::string_view RemoteConfigAppUpdateEnabled = "app_update_enabled";
    static constexpr std::string_view RemoteConfigAppUpdateForced = "app_update_forced";
    static constexpr std::string_view RemoteConfigAppUpdateVersion = "app_update_version";
    static constexpr std::string_view RemoteConfigOnboardingDoubleCash = "onboarding_double_cash";
    static constexpr std::string_view RemoteConfigOnboardingInterstitial = "onboarding_interstitial";
    static constexpr std::string_view RemoteConfigDisplayVarnelsCash = "display_varnels_cash";
};
