#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/call_tail.h"

// Stand-in for the install-attribution kit. Once started it reports, on a later frame, one in-app
// request answer (status 200) and organic conversion data; nothing leaves the machine.
class AttributionKit : public std::enable_shared_from_this<AttributionKit> {
public:
    struct Callbacks {
        std::function<void(const std::string&)> onConversionDataSuccess;
        std::function<void(const std::string&)> onConversionDataFail;
        std::function<void(const std::string&)> onAppOpenAttribution;
        std::function<void(const std::string&)> onAppOpenAttributionFailure;
    };

    engine::Event<int> OnRequestResponse;

    void InitSDK(const std::string& devKey, const std::string& appId, Callbacks callbacks);
    void StartSDK();
    void EnablePushNotificationHandling();
    bool Started() const { return started_; }
    const CallTail<std::string>& Calls() const { return calls_; }

private:
    Callbacks callbacks_;
    CallTail<std::string> calls_;
    bool started_ = false;
};
