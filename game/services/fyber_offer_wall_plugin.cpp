/*
 * Drives the offer wall from start to display. InitializeOfferWall starts the kit for a player,
 * CreateOfferWall subscribes the handlers and makes the requester, and RequestOfferWallWithId asks
 * for a wall. A wall reported available is stored in ofwAd and opened at once; the other reports
 * clear it or go to the log.
 */
#include "game/services/fyber_offer_wall_plugin.h"

#include "engine/core/settings.h"
#include "game/core/debug_logs.h"

// Both settings are read once, here, and used when InitializeOfferWall starts the kit.
FyberOfferWallPlugin::FyberOfferWallPlugin()
    : appId(engine::Settings::GetString("offerWallAppId")),
      clientSecurityToken(engine::Settings::GetString("offerWallSecurityToken")) {}

void FyberOfferWallPlugin::InitializeOfferWall(const std::string& userId) {
    kit_->Start(appId, userId, clientSecurityToken);
}

void FyberOfferWallPlugin::CreateOfferWall() {
    // An existing requester means that the handlers may still be subscribed. They are removed
    // before being added again, so that a repeated call does not leave a second set.
    if (offerWallRequester) {
        DestroyOfferWall();
        offerWallRequester.reset();
    }
    kit_->OnAdAvailable.Add(this, &FyberOfferWallPlugin::OnAdAvailable);
    kit_->OnAdNotAvailable.Add(this, &FyberOfferWallPlugin::OnAdNotAvailable);
    kit_->OnRequestFailed.Add(this, &FyberOfferWallPlugin::OnRequestFailed);
    kit_->OnAdStarted.Add(this, &FyberOfferWallPlugin::OnAdStarted);
    kit_->OnAdFinished.Add(this, &FyberOfferWallPlugin::OnAdFinished);
    offerWallRequester = kit_->CreateRequester();
}

// Only the subscriptions end here; the requester stays until CreateOfferWall replaces it.
void FyberOfferWallPlugin::DestroyOfferWall() {
    kit_->OnAdAvailable.Remove(this, &FyberOfferWallPlugin::OnAdAvailable);
    kit_->OnAdNotAvailable.Remove(this, &FyberOfferWallPlugin::OnAdNotAvailable);
    kit_->OnRequestFailed.Remove(this, &FyberOfferWallPlugin::OnRequestFailed);
    kit_->OnAdStarted.Remove(this, &FyberOfferWallPlugin::OnAdStarted);
    kit_->OnAdFinished.Remove(this, &FyberOfferWallPlugin::OnAdFinished);
}

void FyberOfferWallPlugin::RequestOfferWallWithId(const std::string& placementId) {
    // Before CreateOfferWall there is no requester, and the request is dropped silently.
    if (offerWallRequester) offerWallRequester->Request(placementId, false);
}

void FyberOfferWallPlugin::ShowOfferWall() {
    if (!ofwAd) return;
    kit_->StartAd(*ofwAd);
    // An ad is good for one showing: a second ShowOfferWall does nothing until another ad is
    // stored.
    ofwAd.reset();
}

void FyberOfferWallPlugin::OnAdAvailable(const OfferWallKit::Ad& ad) {
    // The kit reports other formats through the same event; they must neither replace the stored
    // wall nor open.
    if (ad.format != OfferWallKit::AdFormat::OfferWall) return;
    ofwAd = ad;
    ShowOfferWall();
}

void FyberOfferWallPlugin::OnAdNotAvailable(OfferWallKit::AdFormat format) {
    // A missing ad of another format leaves a stored wall alone.
    if (format == OfferWallKit::AdFormat::OfferWall) ofwAd.reset();
}

void FyberOfferWallPlugin::OnRequestFailed(OfferWallKit::AdFormat, const std::string& error) {
    DebugLogs::Log("Offer wall request failed: " + error);
}

void FyberOfferWallPlugin::OnAdStarted(const OfferWallKit::Ad&) {
    DebugLogs::Log("Offer wall opened");
}

void FyberOfferWallPlugin::OnAdFinished(const OfferWallKit::Ad&, const std::string& status) {
    DebugLogs::Log("Offer wall finished: " + status);
}
