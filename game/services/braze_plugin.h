#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/core/property_table.h"
#include "game/services/engagement_kit.h"
#include "game/services/framework_plugin.h"

// The customer-engagement and push service. Its configuration comes with the build, so its start
// only signals.
class BrazePlugin : public IFrameworkPlugin {
public:
    void Init() override { OnInitCompleteInternal(); }
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;

    void LogEvent(const std::string& eventName, const std::optional<PropertyTable>& properties);
    void SetUserProperties(const std::string& userId, const std::string& userEmail,
                           const std::string& firstName, const std::string& lastName, bool registered,
                           bool facebookLoggedIn, int64_t rolls, int64_t tokens,
                           const std::string& createdAt);
    void SetUserWorldBreakablesProperties(int32_t breakablesRemaining);

    EngagementKit& Kit() { return *kit_; }

private:
    std::shared_ptr<EngagementKit> kit_ = std::make_shared<EngagementKit>();
};

// Receives the engagement kit's push-opened reports; lives on the plugins manager's object.
class BrazePluginEventListener : public engine::Component {
public:
    void OnPushOpened(const std::string& message);

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::weak_ptr<EngagementKit> kit_;
};
