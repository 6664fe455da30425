#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/core/property_table.h"
#include "game/services/actions.h"
#include "game/services/framework_plugin.h"
#include "game/services/product_analytics_kit.h"

// The product-analytics service. Its client exists only once the advertising id has arrived; until
// then events and identities given to it are dropped.
class SegmentPlugin : public IFrameworkPlugin {
public:
    static constexpr const char* kLimitedAdvertisingId = "00000000-0000-0000-0000-000000000000";

    std::unique_ptr<Actions> actions;
    std::string mAdvertisingId;
    bool mTrackingEnabled = false;
    std::string mUserId;
    std::string mAnonymousId;

    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;

    void LogEvent(const std::string& eventName, const std::optional<PropertyTable>& properties);
    void SetUserProperties(const std::string& userId, const std::string& userEmail,
                           const std::string& firstName, const std::string& lastName, bool registered,
                           bool facebookLoggedIn, int64_t rolls, int64_t tokens,
                           const std::string& createdAt);

    // The device's answer to the advertising-id request; an empty id means tracking is limited.
    void OnAdvertisingId(const std::string& advertisingId);

    ProductAnalyticsKit& Kit() { return *kit_; }

private:
    std::shared_ptr<ProductAnalyticsKit> kit_ = std::make_shared<ProductAnalyticsKit>();
};
