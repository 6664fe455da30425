#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/services/attribution_kit.h"
#include "game/services/framework_plugin.h"

// Install attribution. Its data only reaches the log; the developer key and the store application
// id are the settings "attributionDevKey" and "storeAppId".
class AppsFlyerPlugin : public IFrameworkPlugin {
public:
    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
    // An in-app event for the attribution service (the store's "af_purchase").
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    AttributionKit& Kit() { return *kit_; }

private:
    void OnRequestResponse(int status);
    std::shared_ptr<AttributionKit> kit_ = std::make_shared<AttributionKit>();
};
