#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/call_tail.h"

// Stand-in for the offer-wall kit. A request answers on a later frame that an offer wall is
// available (or not, or that the request failed, as scripted); starting the ad "opens" the wall,
// which reports it started and, a second later, that it finished. Script, from the settings:
//   "offerWall.available"     an offer wall is available (default true)
//   "offerWall.requestFails"  requests fail (default false)
class OfferWallKit : public std::enable_shared_from_this<OfferWallKit> {
public:
    enum class AdFormat { OfferWall = 0, RewardedVideo, Interstitial };
    struct Ad {
        AdFormat format = AdFormat::OfferWall;
        std::string placementId;
    };
    struct Script {
        bool available = true;
        bool requestFails = false;
    };
    Script script;

    // The kit's five callbacks.
    engine::Event<const Ad&> OnAdAvailable;
    engine::Event<AdFormat> OnAdNotAvailable;
    engine::Event<AdFormat, const std::string&> OnRequestFailed;
    engine::Event<const Ad&> OnAdStarted;
    engine::Event<const Ad&, const std::string&> OnAdFinished;

    class Requester {
    public:
        explicit Requester(std::weak_ptr<OfferWallKit> kit) : kit_(std::move(kit)) {}
        void Request(const std::string& placementId, bool closeOnRedirect);

    private:
        std::weak_ptr<OfferWallKit> kit_;
    };

    OfferWallKit();
    void Start(const std::string& appId, const std::string& userId, const std::string& securityToken);
    bool Started() const { return started_; }
    const std::string& UserId() const { return userId_; }
    std::shared_ptr<Requester> CreateRequester();
    void StartAd(const Ad& ad);
    // Raised as the kit would for an ad of another format (tests).
    void ReportAvailable(const Ad& ad);

    const CallTail<std::string>& Calls() const { return calls_; }

private:
    void Answer(const std::string& placementId);

    CallTail<std::string> calls_;
    std::string userId_;
    bool started_ = false;
};
