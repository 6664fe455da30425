#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "game/core/singleton.h"
#include "game/services/firebase_remote_config_records.h"
#include "game/services/local_notification_service.h"

// The roll-refill reminders: scheduled when the player leaves the app (half and full balance),
// cancelled when the player comes back. Their texts come from remote configuration.
class NotificationsConsole : public Singleton<NotificationsConsole> {
public:
    static constexpr const char* ChannelId = "Pellory_Varnels_channel";
    static constexpr const char* kChannelName = "Local Notifications Channel";
    static constexpr const char* kChannelDescription = "Rolls refill";
    static constexpr const char* kSmallIcon = "local_small_icon";
    static constexpr const char* kLargeIcon = "local_large_icon";

    std::string local_notifications;
    FirebaseRemoteConfigLNJSon remoteConfigLocalNotifications;
    // The platform's notification manager (set with the template).
    engine::Ref<LocalNotificationService> manager;

    void SetupLocalNotifications();
    void CancelAllNotifications();
    void SendNotification(const std::string& title, const std::string& body, int64_t deliveryTimeMs,
                          std::optional<int32_t> badgeNumber, bool reschedule, const std::string& channelId,
                          const std::string& smallIcon, const std::string& largeIcon);

    // Refills still to come before the balance reaches the threshold (0 above it or without amount).
    static int32_t FreeRefillsCount(int32_t rolls, int32_t amount, int32_t threshold);

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);
    void OnApplicationQuit();

protected:
    void Awake() override { AwakePersistent(); }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDelivered(const LocalNotificationService::PendingNotification& notification);
    void OnExpired(const LocalNotificationService::PendingNotification& notification);
    bool listening_ = false;
};
