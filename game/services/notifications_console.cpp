/*
 * Turns the player's roll balance into at most two timed reminders per setup and drops them again
 * on resume or focus. OnEnable connects the app and notification events; a pause or quit runs
 * SetupLocalNotifications, which rereads the remote texts, works out when half and full balance
 * will be reached and queues each reminder through SendNotification. Start has to initialise the
 * notification service first, since it gives out no notifications before that. The same setup also
 * passes a world's breakables count to Braze.
 */
#include "game/services/notifications_console.h"

#include <ctime>

#include "engine/core/device_clock.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/core/string_constants.h"
#include "game/player/player_manager.h"
#include "game/services/application_events.h"
#include "game/services/braze_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"

namespace {
// The delivery time as the local clock shows it, for example "14:05:09".
std::string LongTimeText(int64_t unixMs) {
    std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}
}  // namespace

void NotificationsConsole::Start() {
    if (auto* service = manager.Get()) service->Initialize({{ChannelId, kChannelName, kChannelDescription}});
    DebugLogs::Log("Local Notifications Manager created");
}

void NotificationsConsole::OnEnable() {
    if (auto* service = manager.Get()) {
        service->OnLocalNotificationDelivered.Add(this, &NotificationsConsole::OnDelivered);
        service->OnLocalNotificationExpired.Add(this, &NotificationsConsole::OnExpired);
        // Remembers that there was a service to subscribe to, so OnDisable removes only handlers
        // that were added.
        listening_ = true;
    }
    ApplicationEvents::OnApplicationPause().Add(this, &NotificationsConsole::OnApplicationPause);
    ApplicationEvents::OnApplicationFocus().Add(this, &NotificationsConsole::OnApplicationFocus);
    ApplicationEvents::OnApplicationQuit().Add(this, &NotificationsConsole::OnApplicationQuit);
}

void NotificationsConsole::OnDisable() {
    if (auto* service = manager.Get(); service && listening_) {
        service->OnLocalNotificationDelivered.Remove(this, &NotificationsConsole::OnDelivered);
        service->OnLocalNotificationExpired.Remove(this, &NotificationsConsole::OnExpired);
    }
    listening_ = false;
    ApplicationEvents::OnApplicationPause().Remove(this, &NotificationsConsole::OnApplicationPause);
    ApplicationEvents::OnApplicationFocus().Remove(this, &NotificationsConsole::OnApplicationFocus);
    ApplicationEvents::OnApplicationQuit().Remove(this, &NotificationsConsole::OnApplicationQuit);
}

void NotificationsConsole::OnDelivered(const LocalNotificationService::PendingNotification&) {
    DebugLogs::Log("Local Notifications delivered");
}

void NotificationsConsole::OnExpired(const LocalNotificationService::PendingNotification&) {
    DebugLogs::Log("Local Notifications expired");
}

void NotificationsConsole::OnApplicationPause(bool paused) {
    if (paused)
        SetupLocalNotifications();
    else
        CancelAllNotifications();
}

void NotificationsConsole::OnApplicationFocus(bool focus) {
    // Losing focus alone schedules nothing; only a pause or a quit does.
    if (focus) CancelAllNotifications();
}

void NotificationsConsole::OnApplicationQuit() {
    SetupLocalNotifications();
}

void NotificationsConsole::CancelAllNotifications() {
    if (auto* service = manager.Get()) service->CancelAllNotifications();
}

int32_t NotificationsConsole::FreeRefillsCount(int32_t rolls, int32_t amount, int32_t threshold) {
    // A zero amount has to be caught here, before it is used as a divisor.
    if (amount <= 0 || rolls > threshold) return 0;
    // With 12 rolls, 5 per refill and a threshold of 50 this gives 10 - 2 = 8, and 12 + 8 * 5 = 52
    // is the first balance to reach 50.
    return threshold / amount - rolls / amount;
}

void NotificationsConsole::SetupLocalNotifications() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    local_notifications = RemoteConfig::GetString(StringConstants::RemoteConfigLocalNotifications);
    remoteConfigLocalNotifications =
        RemoteConfig::GetRecord<FirebaseRemoteConfigLNJSon>(StringConstants::RemoteConfigLocalNotifications);
    const auto& texts = remoteConfigLocalNotifications;

    const auto& balance = player->playerData.balance;
    const int64_t now = ServerTime::Current();
    const int64_t nowMs = engine::DeviceClock::NowUnixMilliseconds();
    const int64_t f = player->freeRollsFrequencySeconds;
    const int32_t a = player->freeRollsAmount;
    const int32_t T = player->freeRollsMaximumThreshold;
    // Without rolls per refill, or without a refill pending, there is nothing to remind of.
    if (a > 0 && balance.refillTime > 0) {
        // refillTime is in seconds on the server clock, while deliveries use milliseconds on the
        // device clock. Only the remaining seconds cross over, added to nowMs, so a gap between
        // the two clocks does not shift the reminders.
        const int64_t r = balance.refillTime - now;
        const int32_t c = FreeRefillsCount(balance.rolls, a, T);
        int64_t b = balance.rolls;
        // Index of the refill that lifts the balance to half the threshold: 0 is the pending one,
        // and -1 means the balance is already there. With 12 rolls, a = 5 and T = 50 the loop
        // passes 17 and 22 and stops at 27 with i = 2. It ends only because a is above zero.
        int64_t i = -1;
        while (b < T / 2) {
            b += a;
            ++i;
        }
        // Refill i lands r + f * i seconds from now: r = 120, f = 600 and i = 2 give 1320 seconds.
        // An empty title or body in the remote texts leaves the reminder out.
        if (i >= 0 && !texts.halfRefillTitle.empty() && !texts.halfRefillBody.empty())
            SendNotification(texts.halfRefillTitle, texts.halfRefillBody, nowMs + (r + f * i) * 1000,
                             std::nullopt, false, "", "", "");
        // The pending refill is the first of the c, so c - 1 full intervals follow it: c = 8 gives
        // 120 + 600 * 7 = 4320 seconds.
        if (c >= 1 && !texts.fullRefillTitle.empty() && !texts.fullRefillBody.empty())
            SendNotification(texts.fullRefillTitle, texts.fullRefillBody, nowMs + (r + f * (c - 1)) * 1000,
                             std::nullopt, false, "", "", "");
    }

    // The engagement service keeps the first world's remaining breakables.
    const auto& worlds = player->playerData.worldDefinitionDTOs;
    if (!worlds.empty())
        if (auto* plugins = PluginsManager::Instance())
            if (auto* braze = plugins->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze))
                braze->SetUserWorldBreakablesProperties(worlds.front().breakablesCount);
}

void NotificationsConsole::SendNotification(const std::string& title, const std::string& body,
                                            int64_t deliveryTimeMs, std::optional<int32_t> badgeNumber,
                                            bool reschedule, const std::string& channelId,
                                            const std::string& smallIcon, const std::string& largeIcon) {
    auto* service = manager.Get();
    if (!service) return;
    auto notification = service->CreateNotification();
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    notification->group = channelId.empty() ? ChannelId : channelId;
    notification->deliveryTimeMs = deliveryTimeMs;
    notification->smallIcon = smallIcon.empty() ? kSmallIcon : smallIcon;
    notification->largeIcon = largeIcon.empty() ? kLargeIcon : largeIcon;
    notification->autoCancel = true;
    if (badgeNumber) notification->badgeNumber = badgeNumber;
    auto pending = service->ScheduleNotification(*notification);
    // The service's queue shares this object, so a flag set after scheduling still reaches the
    // queued entry.
    pending->reschedule = reschedule;
    DebugLogs::Log("Queued event with ID " + std::to_string(notification->id) + " at time " +
                   LongTimeText(deliveryTimeMs));
}
