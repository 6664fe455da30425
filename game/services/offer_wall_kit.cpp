/*
 * Plays out an offer-wall exchange through timers instead of answering inside the call. Start
 * marks the kit as started, a Requester asks for a placement, Answer picks one of three events,
 * and StartAd reports the wall's start and finish. The kit must be owned by a shared_ptr, because
 * requesters and timers are given weak_from_this.
 */
#include "game/services/offer_wall_kit.h"

#include "engine/core/settings.h"
#include "game/services/service_timers.h"

OfferWallKit::OfferWallKit() {
    script.available = engine::Settings::GetBool("offerWall.available", true);
    script.requestFails = engine::Settings::GetBool("offerWall.requestFails", false);
}

void OfferWallKit::Start(const std::string& appId, const std::string& userId,
                         const std::string& securityToken) {
    // The call log notes only whether there was a token, not its value.
    calls_.push_back("Start " + appId + (securityToken.empty() ? " without token" : " with token"));
    userId_ = userId;
    started_ = true;
}

std::shared_ptr<OfferWallKit::Requester> OfferWallKit::CreateRequester() {
    calls_.push_back("CreateRequester");
    return std::make_shared<Requester>(weak_from_this());
}

void OfferWallKit::Requester::Request(const std::string& placementId, bool closeOnRedirect) {
    auto kit = kit_.lock();
    // A requester does not keep the kit alive; once the kit is gone, requests are ignored.
    if (!kit) return;
    kit->calls_.push_back("Request " + placementId + (closeOnRedirect ? " closeOnRedirect" : ""));
    kit->Answer(placementId);
}

void OfferWallKit::Answer(const std::string& placementId) {
    ServiceTimers::After(0, weak_from_this(), [this, placementId] {
        // The script and started_ are read when the timer fires, so a change made after the
        // request still counts. A scripted failure wins over availability.
        if (script.requestFails || !started_) {
            OnRequestFailed.Raise(AdFormat::OfferWall, "request failed");
        } else if (script.available) {
            OnAdAvailable.Raise(Ad{AdFormat::OfferWall, placementId});
        } else {
            OnAdNotAvailable.Raise(AdFormat::OfferWall);
        }
    });
}

void OfferWallKit::StartAd(const Ad& ad) {
    calls_.push_back("StartAd " + ad.placementId);
    ServiceTimers::After(0, weak_from_this(), [this, ad] { OnAdStarted.Raise(ad); });
    ServiceTimers::After(1, weak_from_this(), [this, ad] { OnAdFinished.Raise(ad, "CLOSED"); });
}

void OfferWallKit::ReportAvailable(const Ad& ad) {
    ServiceTimers::After(0, weak_from_this(), [this, ad] { OnAdAvailable.Raise(ad); });
}
