/*
 * Passes events and user traits to an analytics client that is created when the advertising id
 * arrives. Init requests the id and raises completion without waiting for it, so the plugin can
 * count as initialised while LogEvent and SetUserProperties still do no more than log. A user id
 * given in that time is kept in mUserId and reaches the client through Setup.
 */
#include "game/services/segment_plugin.h"

#include <strings.h>

#include "game/core/advertising_id_fetcher.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"
#include "game/services/analytics_file.h"

void SegmentPlugin::Init() {
    AdvertisingIdFetcher::RequestAdvertisingId(
        Guarded([this](const std::string& id) { OnAdvertisingId(id); }));
    OnInitCompleteInternal();
}

void SegmentPlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void SegmentPlugin::RunUnitTest() {
    DebugLogs::LogWarning("Segment unit test call");
}

void SegmentPlugin::OnAdvertisingId(const std::string& advertisingId) {
    // The id identifies the device: the log says only whether tracking is limited.
    DebugLogs::Log(std::string("RequestAdvertisingId advertisingId ") +
                   (advertisingId.empty() ? "empty" : "received"));
    if (advertisingId.empty()) {
        mAdvertisingId = kLimitedAdvertisingId;
        mTrackingEnabled = false;
    } else {
        mAdvertisingId = advertisingId;
        mTrackingEnabled = true;
    }
    // Each answer builds a new client over the same kit, replacing the previous one.
    actions = std::make_unique<Actions>(kit_);
    if (auto* player = PlayerManager::Instance()) {
        // A player id replaces the held user id only when it is not empty, whereas the GUID is
        // copied either way. Without a player manager both keep their values.
        if (!player->playerCredentials.playerId.empty()) mUserId = player->playerCredentials.playerId;
        mAnonymousId = player->playerCredentials.playerGUID;
    }
    actions->Setup(mUserId, mAnonymousId, mAdvertisingId, mTrackingEnabled);
}

void SegmentPlugin::LogEvent(const std::string& eventName, const std::optional<PropertyTable>& properties) {
    DebugLogs::Log("Segment LogEvent " + eventName);
    if (properties)
        for (auto& [key, value] : *properties)
            DebugLogs::Log("Key= " + key + " Value= " + AnalyticsFile::ToText(value));
    if (actions) actions->Track(mUserId, eventName, properties);
}

void SegmentPlugin::SetUserProperties(const std::string& userId, const std::string& userEmail,
                                      const std::string& firstName, const std::string& lastName,
                                      bool registered, bool facebookLoggedIn, int64_t rolls, int64_t tokens,
                                      const std::string& createdAt) {
    // E-mail and names identify the player: the log says only whether they were given.
    DebugLogs::LogWarning("Segment Identify " + AnalyticsFile::UserPropertiesLogText(
                                                    userId, userEmail, firstName, lastName, registered,
                                                    facebookLoggedIn, rolls, tokens, createdAt));
    // The comparison ignores case, so while "AB12" is held, "ab12" does not replace it. This runs
    // before the client check so that an id given early is not lost.
    if (!userId.empty() && strcasecmp(userId.c_str(), mUserId.c_str()) != 0) mUserId = userId;
    if (!actions) return;
    PropertyTable traits{{"Email", userEmail},
                         {"First Name", firstName},
                         {"Last Name", lastName},
                         {"Registered", registered},
                         {"Logged In With Facebook", facebookLoggedIn},
                         {"Roll Amount", rolls},
                         {"Token Amount", tokens},
                         {"Account Created Date", createdAt}};
    // Uses the held id, not the parameter, so a call with an empty userId still goes to the user
    // known so far.
    actions->Identify(mUserId, traits);
}
