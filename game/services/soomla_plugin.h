#pragma once
#include <memory>
#include <string>

#include "game/services/ad_quality_kit.h"
#include "game/services/framework_plugin.h"

// The ad-quality monitor, kept on the player's id (the device GUID before the first registration).
// Its application key is the setting "adQualityAppKey".
class SoomlaPlugin : public IFrameworkPlugin {
public:
    void Init() override;
    void OnInitCompleteInternal() override;
    void RunUnitTest() override;
    void SetUserProperties(const std::string& userId);

    AdQualityKit& Kit() { return *kit_; }

private:
    std::shared_ptr<AdQualityKit> kit_ = std::make_shared<AdQualityKit>();
};
