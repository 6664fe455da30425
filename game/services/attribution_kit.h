#pragma once
#include <functional>
#include <map>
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
    // An in-app event with its text values; kept in SentEvents, nothing is sent anywhere.
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    bool Started() const { return started_; }
    const CallTail<std::string>& Calls() const { return calls_; }
    struct InAppEvent {
        std::string name;
        std::map<std::string, std::string> values;
    };
    const CallTail<InAppEvent>& SentEvents() const { return events_; }

private:
    Callbacks callbacks_;
    CallTail<std::string> calls_;
    CallTail<InAppEvent> events_;
    bool started_ = false;
};
