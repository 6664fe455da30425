#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

// Stand-in for the platform's local-notification manager. Scheduled notifications wait on the
// device clock; each frame the ones that are due are delivered (logged and reported), and one
// scheduled for a time already past is reported expired instead.
class LocalNotificationService : public engine::Component {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
    };
    struct Notification {
        int32_t id = 0;
        std::string title;
        std::string body;
        std::string group;
        int64_t deliveryTimeMs = 0;  // device clock, milliseconds since 1970 UTC
        std::string smallIcon;
        std::string largeIcon;
        bool autoCancel = false;
        std::optional<int32_t> badgeNumber;
    };
    struct PendingNotification {
        Notification notification;
        bool reschedule = false;
    };

    engine::Event<const PendingNotification&> OnLocalNotificationDelivered;
    engine::Event<const PendingNotification&> OnLocalNotificationExpired;

    void Initialize(std::vector<Channel> channels);
    const std::vector<Channel>& Channels() const { return channels_; }
    // None before the service is initialised.
    std::optional<Notification> CreateNotification();
    std::shared_ptr<PendingNotification> ScheduleNotification(const Notification& notification);
    void CancelAllNotifications();

    std::vector<std::shared_ptr<PendingNotification>> Scheduled() const;
    const std::vector<PendingNotification>& Delivered() const { return delivered_; }

protected:
    void Update() override;

private:
    std::vector<Channel> channels_;
    struct Entry {
        std::shared_ptr<PendingNotification> pending;
        bool pastWhenScheduled = false;
    };
    std::vector<Entry> scheduled_;
    std::vector<PendingNotification> delivered_;
    int32_t nextId_ = 1;
    bool initialized_ = false;
};
