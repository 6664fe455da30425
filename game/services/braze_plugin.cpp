/*
 * Forwards events and player attributes to the engagement kit, with a log line for each call, and
 * turns opened push notifications into a tracked player event. The wrapper owns the kit; the
 * listener component finds the wrapper through the plugins manager in Start and subscribes to the
 * kit's push event. The listener holds the kit only weakly, so either may go first.
 */
#include "game/services/braze_plugin.h"

#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"
#include "game/services/analytics_file.h"
#include "game/services/plugins_manager.h"

void BrazePlugin::OnInitCompleteInternal() {
    RunUnitTest();
    OnPluginInitComplete.Raise();
}

void BrazePlugin::RunUnitTest() {
    DebugLogs::LogWarning("Braze unit test call");
}

void BrazePlugin::LogEvent(const std::string& eventName, const std::optional<PropertyTable>& properties) {
    DebugLogs::Log("Braze LogEvent " + eventName);
    // Absent properties log no lines. The kit receives the optional unchanged, so it can still
    // tell an absent table from an empty one.
    if (properties)
        for (auto& [key, value] : *properties)
            DebugLogs::Log("Key= " + key + " Value= " + AnalyticsFile::ToText(value));
    kit_->LogCustomEvent(eventName, properties);
}

void BrazePlugin::SetUserProperties(const std::string& userId, const std::string& userEmail,
                                    const std::string& firstName, const std::string& lastName,
                                    bool registered, bool facebookLoggedIn, int64_t rolls, int64_t tokens,
                                    const std::string& createdAt) {
    // E-mail and names identify the player: the log says only whether they were given.
    DebugLogs::LogWarning("Braze set user " + AnalyticsFile::UserPropertiesLogText(
                                                  userId, userEmail, firstName, lastName, registered,
                                                  facebookLoggedIn, rolls, tokens, createdAt));
    // The user id goes first because the kit stamps each line it delivers with its current user;
    // an e-mail sent before it would be filed under the previous player. Empty texts are skipped,
    // so they do not overwrite a value given earlier.
    if (!userId.empty()) kit_->ChangeUser(userId);
    if (!userEmail.empty()) kit_->SetEmail(userEmail);
    if (!firstName.empty()) kit_->SetFirstName(firstName);
    if (!lastName.empty()) kit_->SetLastName(lastName);
    // These four have no "not given" state: false and 0 are sent like other values.
    kit_->SetCustomUserAttribute("Registered", registered);
    kit_->SetCustomUserAttribute("Logged In With Facebook", facebookLoggedIn);
    kit_->SetCustomUserAttribute("Roll Amount", rolls);
    kit_->SetCustomUserAttribute("Token Amount", tokens);
    if (!createdAt.empty()) kit_->SetCustomUserAttribute("Account Created Date", createdAt);
}

void BrazePlugin::SetUserWorldBreakablesProperties(int32_t breakablesRemaining) {
    DebugLogs::Log("BREAKABLES REMAINING " + std::to_string(breakablesRemaining));
    // Widened to int64_t, the integer type that the roll and token attributes also use.
    kit_->SetCustomUserAttribute("Breakables Remaining", int64_t{breakablesRemaining});
}

void BrazePluginEventListener::Start() {
    auto* plugins = PluginsManager::Instance();
    auto* braze = plugins ? plugins->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze) : nullptr;
    // Without a manager or a Braze wrapper the listener stays unsubscribed, and kit_ stays empty
    // for OnDisable.
    if (!braze) return;
    braze->Kit().OnPushOpened.Add(this, &BrazePluginEventListener::OnPushOpened);
    kit_ = braze->Kit().weak_from_this();
}

void BrazePluginEventListener::OnDisable() {
    // The handler is removed only while the kit still exists. The reset afterwards makes a
    // repeated OnDisable do nothing.
    if (auto kit = kit_.lock()) kit->OnPushOpened.Remove(this, &BrazePluginEventListener::OnPushOpened);
    kit_.reset();
}

void BrazePluginEventListener::OnPushOpened(const std::string& message) {
    DebugLogs::Log("Braze push notification opened: " + message);
    // The tracked event carries only its name; the message goes no further than the log. Without a
    // player manager the log line is all that remains.
    if (auto* player = PlayerManager::Instance()) player->TrackEvent("Opened Push Notification");
}
