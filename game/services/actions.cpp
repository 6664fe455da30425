/*
 * Wraps calls to an analytics library so that identify and track calls carry the same envelope.
 * Setup restarts the library and stores the ids, tracking flag and device model; Identify and
 * Track then go through CallOptions, which builds on CallContext to describe the device at that
 * moment. Call Setup before the others, since until then the stored ids and device model are empty
 * and tracking reads as disabled.
 */
#include "game/services/actions.h"

#include "engine/core/screen.h"
#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/services/analytics_file.h"
#include "game/services/device_info.h"

namespace {
// The library's log lines: "[ActionTests] [level] message key: value,".
void WriteLibraryLog(const std::string& level, const std::string& message,
                     const ProductAnalyticsKit::LogArguments& args) {
    // Each argument is appended with a trailing comma, so message "sent" with count 2 becomes
    // "sent count: 2,".
    std::string text = message;
    for (auto& [key, value] : args) text += " " + key + ": " + value + ",";
    DebugLogs::Log("[ActionTests] [" + level + "] " + text);
}
}  // namespace

void Actions::Setup(const std::string& userId, const std::string& anonymousId,
                    const std::string& advertisingId, bool trackingEnabled) {
    // The library is shut down first so that a repeated Setup starts it afresh. The log handler
    // goes in before Initialize so that messages logged during start-up reach it too.
    kit_->Shutdown();
    kit_->SetLogHandler(WriteLibraryLog);
    kit_->Initialize(engine::Settings::GetString("productAnalyticsWriteKey"));
    mUserGuid = userId;
    mAnonymousId = anonymousId;
    mAdvertisingId = advertisingId;
    mTrackingEnabled = trackingEnabled;
    // The model is read once here and reused by CallContext, unlike the network, screen and
    // language values, which are asked for again on each call.
    mDeviceModel = DeviceInfo::DeviceModel();
}

void Actions::Identify(const std::string& userId, const PropertyTable& traits) {
    mUserGuid = userId;
    kit_->Identify(userId, traits, CallOptions());
    // Identify flushes right after queuing its call; Track leaves the time of delivery to the
    // library.
    kit_->Flush();
}

void Actions::Track(const std::string& userId, const std::string& eventName,
                    const std::optional<PropertyTable>& properties) {
    mUserGuid = userId;
    kit_->Track(userId, eventName, properties, CallOptions());
}

nlohmann::ordered_json Actions::CallContext() const {
    // The model text is split at its first space: "Acme Phone 12" gives manufacturer "Acme" and
    // model "Phone 12". Without a space both fields get the whole text, so neither is missing,
    // though both are empty when the model is.
    size_t space = mDeviceModel.find(' ');
    std::string manufacturer = space == std::string::npos ? mDeviceModel : mDeviceModel.substr(0, space);
    std::string model = space == std::string::npos ? mDeviceModel : mDeviceModel.substr(space + 1);
    std::string os = DeviceInfo::OperatingSystem();

    // The ordered JSON type keeps keys in insertion order, so the order of these assignments is
    // the order in the output.
    nlohmann::ordered_json context;
    context["library"] = {{"name", kLibraryName}, {"version", "0.1"}};
    context["network"] = {{"bluetooth", PlatformUtils::GetNetworkConnectivity(7)},
                          {"carrier", PlatformUtils::GetNetworkOperator()},
                          {"cellular", PlatformUtils::GetNetworkConnectivity(0)},
                          {"wifi", PlatformUtils::GetNetworkConnectivity(1)}};
    // One string from DeviceInfo serves as both name and version of the system.
    context["os"] = {{"name", os}, {"version", os}};
    context["screen"] = {{"density", engine::Screen::dpi()},
                         {"height", engine::Screen::height()},
                         {"width", engine::Screen::width()}};
    context["timezone"] = DeviceInfo::TimeZoneName();
    context["userAgent"] = DeviceInfo::EngineVersion();
    context["app"] = {{"build", PlatformUtils::GetVersionCode()},
                      {"name", DeviceInfo::ProductName()},
                      {"namespace", DeviceInfo::ApplicationIdentifier()},
                      {"version", DeviceInfo::VersionName()}};
    context["device"] = {{"adTrackingEnabled", mTrackingEnabled},
                         {"advertisingId", mAdvertisingId},
                         {"id", DeviceInfo::DeviceUniqueIdentifier()},
                         {"manufacturer", manufacturer},
                         {"model", model},
                         {"name", DeviceInfo::DeviceName()},
                         {"type", DeviceInfo::PlatformName()}};
    context["direct"] = true;
    context["language"] = PlatformUtils::GetDeviceLanguage();
    return context;
}

AnalyticsCallOptions Actions::CallOptions() const {
    AnalyticsCallOptions options;
    // The time is taken when the options are built, so it marks the moment of the call and not of
    // a later delivery.
    options.timestamp = AnalyticsFile::LocalTimestamp();
    options.anonymousId = mAnonymousId;
    options.integrations = {{"all", false}, {"Amplitude", false}, {"Appboy", true}};
    options.context = CallContext();
    return options;
}
