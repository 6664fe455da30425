/*
 * Records the calls it receives and, after StartSDK, schedules a single pair of reports to whoever
 * subscribed.
 */
#include "game/services/attribution_kit.h"

#include "game/services/service_timers.h"

void AttributionKit::InitSDK(const std::string& devKey, const std::string& appId, Callbacks callbacks) {
    // Only the presence of the key is recorded, never its text: an empty key with the id "app"
    // gives "InitSDK without key app".
    calls_.push_back(std::string("InitSDK ") + (devKey.empty() ? "without key" : "with key") + " " + appId);
    callbacks_ = std::move(callbacks);
}

void AttributionKit::StartSDK() {
    calls_.push_back("StartSDK");
    started_ = true;
    ServiceTimers::After(0, weak_from_this(), [this] {
        OnRequestResponse.Raise(200);
        // An empty std::function throws when called, so an unset callback is skipped.
        if (callbacks_.onConversionDataSuccess)
            callbacks_.onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":true})");
    });
}

void AttributionKit::EnablePushNotificationHandling() {
    calls_.push_back("EnablePushNotificationHandling");
}

void AttributionKit::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    calls_.push_back("SendEvent " + eventName);
    events_.push_back({eventName, values});
}
