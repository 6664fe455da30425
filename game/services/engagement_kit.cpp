/*
 * Keeps a record of each call and writes a matching line to the analytics file. The public setters
 * add to the call tail first and then go through Deliver, which puts the shared fields and the
 * current user id in front of the call's own. Push messages take the other direction, from
 * OpenPush to the subscribers of OnPushOpened.
 */
#include "game/services/engagement_kit.h"

#include "game/services/analytics_file.h"
#include "game/services/service_timers.h"

void EngagementKit::Deliver(const std::string& type, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    line["service"] = "engagement";
    line["type"] = type;
    line["timestamp"] = AnalyticsFile::LocalTimestamp();
    line["userId"] = userId_;
    // ordered_json keeps insertion order, so the shared fields lead the line. A call's field named
    // like one of them would replace its value.
    for (auto& [key, value] : fields.items()) line[key] = value;
    AnalyticsFile::Append(line);
}

void EngagementKit::LogCustomEvent(const std::string& name, const std::optional<PropertyTable>& properties) {
    calls_.push_back({"event", name, properties});
    nlohmann::ordered_json fields;
    fields["name"] = name;
    // Without properties the key is left out of the line altogether, not written as null.
    if (properties) fields["properties"] = AnalyticsFile::ToJson(*properties);
    Deliver("event", std::move(fields));
}

void EngagementKit::ChangeUser(const std::string& userId) {
    calls_.push_back({"changeUser", userId, std::nullopt});
    // Set before Deliver, so the changeUser line already carries the new id: going from "a" to "b"
    // writes userId "b". That is why the line needs no fields of its own.
    userId_ = userId;
    Deliver("changeUser", nlohmann::ordered_json::object());
}

void EngagementKit::SetEmail(const std::string& email) {
    // The recorded kind is "email" but the delivered type is "setEmail"; the two names also differ
    // for the names and attributes below.
    calls_.push_back({"email", email, std::nullopt});
    Deliver("setEmail", {{"value", email}});
}

void EngagementKit::SetFirstName(const std::string& firstName) {
    calls_.push_back({"firstName", firstName, std::nullopt});
    Deliver("setFirstName", {{"value", firstName}});
}

void EngagementKit::SetLastName(const std::string& lastName) {
    calls_.push_back({"lastName", lastName, std::nullopt});
    Deliver("setLastName", {{"value", lastName}});
}

void EngagementKit::SetCustomUserAttribute(const std::string& key, const PropertyValue& value) {
    // The value is kept as a table of one entry under the same key, so an attribute fits the
    // record that events use.
    calls_.push_back({"attribute", key, PropertyTable{{key, value}}});
    Deliver("setAttribute", {{"key", key}, {"value", AnalyticsFile::ToJson(value)}});
}

// Returns copies, and only of events still in the tail. Other calls use up its 256 places too: an
// event followed by 256 attribute calls is no longer found.
std::vector<EngagementKit::Call> EngagementKit::Events() const {
    std::vector<Call> events;
    for (auto& call : calls_)
        if (call.kind == "event") events.push_back(call);
    return events;
}

void EngagementKit::OpenPush(std::string message) {
    // The closure owns the message, since the caller's text may be gone by the time the event is
    // raised.
    ServiceTimers::After(0, weak_from_this(),
                         [this, message = std::move(message)] { OnPushOpened.Raise(message); });
}
