/*
 * Carries the ad kit's events to the log and to the ad plugin. Start attaches one handler per
 * listed event and OnDisable detaches the same list. Closing and failing are passed on to the
 * plugin, while the other events are logged. For a rewarded video, a flag set when it ends and
 * read when it closes decides whether it counts as watched.
 */
#include "game/services/iron_source_plugin_event_listener.h"

#include <string>
#include <utility>

#include "game/core/debug_logs.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"

namespace {
using L = IronSourcePluginEventListener;

// The single list of event and handler pairs, used for both adding and removing, so the two cannot
// drift apart. A new kit event needs one line here. The callable must be generic because the
// handlers differ in their parameters.
template <class F>
void ForEachEvent(AdMediationKit& kit, L* listener, F&& apply) {
    apply(kit.OnRewardedVideoAvailabilityChanged, listener, &L::RewardedVideoAvailabilityChanged);
    apply(kit.OnRewardedVideoAdOpened, listener, &L::RewardedVideoAdOpened);
    apply(kit.OnRewardedVideoAdStarted, listener, &L::RewardedVideoAdStarted);
    apply(kit.OnRewardedVideoAdEnded, listener, &L::RewardedVideoAdEnded);
    apply(kit.OnRewardedVideoAdClosed, listener, &L::RewardedVideoAdClosed);
    apply(kit.OnRewardedVideoAdShowFailed, listener, &L::RewardedVideoAdShowFailed);
    apply(kit.OnInterstitialAdReady, listener, &L::InterstitialAdReady);
    apply(kit.OnInterstitialAdLoadFailed, listener, &L::InterstitialAdLoadFailed);
    apply(kit.OnInterstitialAdShowSucceeded, listener, &L::InterstitialAdShowSucceeded);
    apply(kit.OnInterstitialAdOpened, listener, &L::InterstitialAdOpened);
    apply(kit.OnInterstitialAdClosed, listener, &L::InterstitialAdClosed);
    apply(kit.OnInterstitialAdShowFailed, listener, &L::InterstitialAdShowFailed);
}
}  // namespace

IronSourcePlugin* IronSourcePluginEventListener::Plugin() {
    // The plugin is looked up until found and then kept; a failed lookup is repeated on the next
    // call.
    if (!ironSourcePlugin)
        if (auto* plugins = PluginsManager::Instance())
            ironSourcePlugin = plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
    return ironSourcePlugin;
}

void IronSourcePluginEventListener::Start() {
    auto* plugin = Plugin();
    if (!plugin) return;
    ForEachEvent(plugin->Kit(), this, [](auto& event, L* self, auto method) { event.Add(self, method); });
    // Held weakly, so the listener does not keep the kit alive and can tell later whether it still
    // exists.
    kit_ = plugin->Kit().weak_from_this();
}

void IronSourcePluginEventListener::OnDisable() {
    // Fails when the kit is gone or Start found no plugin; either way there is nothing to detach
    // from.
    if (auto kit = kit_.lock())
        ForEachEvent(*kit, this, [](auto& event, L* self, auto method) { event.Remove(self, method); });
    kit_.reset();
}

void L::RewardedVideoAvailabilityChanged(bool available) {
    DebugLogs::Log(std::string("Rewarded video availability changed: ") +
                   (available ? "available" : "unavailable"));
}
void L::RewardedVideoAdOpened() {
    DebugLogs::Log("Rewarded video opened");
    // Each video starts as unwatched, whatever an earlier one left behind.
    rewardedVideoEnded_ = false;
}
void L::RewardedVideoAdStarted() {
    DebugLogs::Log("Rewarded video started");
}
void L::RewardedVideoAdEnded() {
    DebugLogs::Log("Rewarded video ended");
    rewardedVideoEnded_ = true;
}
void L::InterstitialAdReady() {
    DebugLogs::Log("Interstitial ready");
}
void L::InterstitialAdShowSucceeded() {
    DebugLogs::Log("Interstitial shown");
}
void L::InterstitialAdOpened() {
    DebugLogs::Log("Interstitial opened");
}

void L::RewardedVideoAdClosed() {
    // Reads and resets the flag in one step, before the early return, so it cannot carry over to
    // the next video. Opened, ended, closed leads to AdRVDismissed; opened, closed leads to
    // AdRVSkipped, which earns nothing.
    const bool ended = std::exchange(rewardedVideoEnded_, false);
    auto* plugin = Plugin();
    if (!plugin) return;
    if (ended)
        plugin->AdRVDismissed();
    else
        plugin->AdRVSkipped();
}
void L::RewardedVideoAdShowFailed(int code) {
    // The plugin takes codes as text, so 12 arrives as "12".
    if (auto* plugin = Plugin()) plugin->AdRVFailedToPlay(std::to_string(code));
}
void L::InterstitialAdLoadFailed(int code) {
    if (auto* plugin = Plugin()) plugin->AdIAFailed(std::to_string(code));
}
void L::InterstitialAdShowFailed(int code) {
    if (auto* plugin = Plugin()) plugin->AdIAFailedToPlay(std::to_string(code));
}
void L::InterstitialAdClosed() {
    if (auto* plugin = Plugin()) plugin->AdIADismissed();
}
