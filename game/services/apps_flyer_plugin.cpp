/*
 * Sets up install attribution through the kit and writes the kit's reports to the log. Init
 * connects the handlers, starts the kit and signals completion within the same call, while the
 * kit's own answers come on a later frame. In-app events go straight through to the kit.
 */
#include "game/services/apps_flyer_plugin.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"

void AppsFlyerPlugin::Init() {
    // The handler and the callbacks are in place before StartSDK, because the start's first answer
    // reports through both.
    kit_->OnRequestResponse.Add(this, &AppsFlyerPlugin::OnRequestResponse);
    AttributionKit::Callbacks callbacks;
    // The lambdas hold a plain pointer to this wrapper; Guarded turns a call into nothing once the
    // wrapper is destroyed.
    callbacks.onConversionDataSuccess =
        Guarded([this](const std::string& text) { onConversionDataSuccess(text); });
    callbacks.onConversionDataFail = Guarded([this](const std::string& text) { onConversionDataFail(text); });
    callbacks.onAppOpenAttribution = Guarded([this](const std::string& text) { onAppOpenAttribution(text); });
    callbacks.onAppOpenAttributionFailure =
        Guarded([this](const std::string& text) { onAppOpenAttributionFailure(text); });
    kit_->InitSDK(engine::Settings::GetString("attributionDevKey"), engine::Settings::GetString("storeAppId"),
                  std::move(callbacks));
    kit_->StartSDK();
    kit_->EnablePushNotificationHandling();
    // Completion does not wait for the kit's answer, so a listener has to be on
    // OnPluginInitComplete before Init is called.
    OnInitCompleteInternal();
}

void AppsFlyerPlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void AppsFlyerPlugin::RunUnitTest() {
    DebugLogs::LogWarning("AppsFlyer unit test call");
}

void AppsFlyerPlugin::OnRequestResponse(int status) {
    DebugLogs::Log("AppsFlyer request response " + std::to_string(status));
}

// The attribution data is written to the log and goes nowhere else.
void AppsFlyerPlugin::onConversionDataSuccess(const std::string& conversionData) {
    DebugLogs::Log("AppsFlyer conversion data: " + conversionData);
}

void AppsFlyerPlugin::onConversionDataFail(const std::string& error) {
    DebugLogs::Log("AppsFlyer conversion data failed: " + error);
}

void AppsFlyerPlugin::onAppOpenAttribution(const std::string& attributionData) {
    DebugLogs::Log("AppsFlyer app open attribution: " + attributionData);
}

void AppsFlyerPlugin::onAppOpenAttributionFailure(const std::string& error) {
    DebugLogs::Log("AppsFlyer app open attribution failed: " + error);
}

// There is no check for a finished start: the kit records an event sent before Init as well.
void AppsFlyerPlugin::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    kit_->SendEvent(eventName, values);
}
