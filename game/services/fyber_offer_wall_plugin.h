#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/services/framework_plugin.h"
#include "game/services/offer_wall_kit.h"

// The offer wall: started for the signed-in player by the landing screen's chain, it keeps one
// requester and opens the wall as soon as the kit reports one available. The application id and
// the security token are the settings "offerWallAppId" and "offerWallSecurityToken".
class FyberOfferWallPlugin : public IFrameworkPlugin {
public:
    std::string appId;
    std::string clientSecurityToken;
    std::optional<OfferWallKit::Ad> ofwAd;
    std::shared_ptr<OfferWallKit::Requester> offerWallRequester;

    FyberOfferWallPlugin();

    void Init() override { OnInitCompleteInternal(); }
    void OnInitCompleteInternal() override { OnPluginInitComplete.Raise(); }
    void RunUnitTest() override {}

    void InitializeOfferWall(const std::string& userId);
    void CreateOfferWall();
    void DestroyOfferWall();
    void RequestOfferWallWithId(const std::string& placementId);
    void ShowOfferWall();

    // The kit's callbacks.
    void OnAdAvailable(const OfferWallKit::Ad& ad);
    void OnAdNotAvailable(OfferWallKit::AdFormat format);
    void OnRequestFailed(OfferWallKit::AdFormat format, const std::string& error);
    void OnAdStarted(const OfferWallKit::Ad& ad);
    void OnAdFinished(const OfferWallKit::Ad& ad, const std::string& status);

    OfferWallKit& Kit() { return *kit_; }

private:
    std::shared_ptr<OfferWallKit> kit_ = std::make_shared<OfferWallKit>();
};
