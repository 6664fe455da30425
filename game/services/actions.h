/*
 * Holds the identity and device facts that accompany analytics calls, together with a shared
 * handle to the library that sends them. Setup fills the stored values, and the two const builders
 * turn them into the options for a call.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/property_table.h"
#include "game/services/product_analytics_kit.h"

// The product-analytics client wrapper: starts the client and makes every call with a fresh call
// context and options.
class Actions {
public:
    std::string mUserGuid;
    std::string mAnonymousId;
    std::string mAdvertisingId;
    bool mTrackingEnabled = false;
    std::string mDeviceModel;

    explicit Actions(std::shared_ptr<ProductAnalyticsKit> kit) : kit_(std::move(kit)) {}

    void Setup(const std::string& userId, const std::string& anonymousId, const std::string& advertisingId,
               bool trackingEnabled);
    void Identify(const std::string& userId, const PropertyTable& traits);
    void Track(const std::string& userId, const std::string& eventName,
               const std::optional<PropertyTable>& properties);

    nlohmann::ordered_json CallContext() const;
    AnalyticsCallOptions CallOptions() const;

    static constexpr const char* kLibraryName = "varnels-analytics-desktop";

private:
    // Must not be null: the methods dereference it without a check. Ownership is shared, so the
    // library object lives at least as long as this wrapper.
    std::shared_ptr<ProductAnalyticsKit> kit_;
};
