#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/core/property_table.h"
#include "game/services/call_tail.h"

// Stand-in for the customer-engagement and push service's kit. It records every call and delivers
// it to the analytics file at once (service "engagement"), as the kit would send it.
class EngagementKit : public std::enable_shared_from_this<EngagementKit> {
public:
    struct Call {
        std::string kind;  // "event", "changeUser", "email", "firstName", "lastName", "attribute"
        std::string name;  // event name, user id or attribute key
        std::optional<PropertyTable> properties;
    };

    // The player opened a push notification; carries its message.
    engine::Event<const std::string&> OnPushOpened;

    void LogCustomEvent(const std::string& name, const std::optional<PropertyTable>& properties);
    void ChangeUser(const std::string& userId);
    void SetEmail(const std::string& email);
    void SetFirstName(const std::string& firstName);
    void SetLastName(const std::string& lastName);
    void SetCustomUserAttribute(const std::string& key, const PropertyValue& value);

    const std::string& CurrentUserId() const { return userId_; }
    const CallTail<Call>& Calls() const { return calls_; }
    // The events logged, in order.
    std::vector<Call> Events() const;

    // A push notification the player opens: reported on a later frame.
    void OpenPush(std::string message);

private:
    void Deliver(const std::string& type, nlohmann::ordered_json fields);
    std::string userId_;
    CallTail<Call> calls_;
};
