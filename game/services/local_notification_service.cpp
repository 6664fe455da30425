/*
 * Keeps scheduled notifications in memory and checks them against the device clock. A caller takes
 * a numbered draft from CreateNotification, fills it in and passes it to ScheduleNotification,
 * which queues a copy; Update later takes it off the queue and raises one of the two events.
 * Cancelling empties only the queue, so what was already delivered stays listed.
 */
#include "game/services/local_notification_service.h"

#include "engine/core/device_clock.h"
#include "engine/core/log.h"

void LocalNotificationService::Initialize(std::vector<Channel> channels) {
    channels_ = std::move(channels);
    initialized_ = true;
}

std::optional<LocalNotificationService::Notification> LocalNotificationService::CreateNotification() {
    if (!initialized_) return std::nullopt;
    Notification notification;
    notification.id = nextId_++;
    return notification;
}

std::shared_ptr<LocalNotificationService::PendingNotification> LocalNotificationService::ScheduleNotification(
    const Notification& notification) {
    auto pending = std::make_shared<PendingNotification>();
    pending->notification = notification;
    // Lateness is judged here because Update only sees that a time has come, not whether it had
    // already passed at scheduling. With the clock at 5000, a time of 4999 will expire, while 5000
    // still counts as on time.
    scheduled_.push_back({pending, notification.deliveryTimeMs < engine::DeviceClock::NowUnixMilliseconds()});
    return pending;
}

std::vector<std::shared_ptr<LocalNotificationService::PendingNotification>>
LocalNotificationService::Scheduled() const {
    std::vector<std::shared_ptr<PendingNotification>> out;
    for (auto& entry : scheduled_) out.push_back(entry.pending);
    return out;
}

void LocalNotificationService::CancelAllNotifications() {
    if (!scheduled_.empty())
        engine::Log::Info("Local notifications cancelled: " + std::to_string(scheduled_.size()));
    scheduled_.clear();
}

void LocalNotificationService::Update() {
    if (scheduled_.empty()) return;
    int64_t now = engine::DeviceClock::NowUnixMilliseconds();
    // Due entries leave the queue before any event is raised, so a handler may schedule or cancel
    // without disturbing the loop.
    std::vector<Entry> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->pending->notification.deliveryTimeMs <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : due) {
        const auto& pending = *entry.pending;
        if (entry.pastWhenScheduled) {
            engine::Log::Info("Local notification expired: id " + std::to_string(pending.notification.id));
            OnLocalNotificationExpired.Raise(pending);
            continue;
        }
        engine::Log::Info("Local notification due: id " + std::to_string(pending.notification.id) + " \"" +
                          pending.notification.title + "\"");
        delivered_.push_back(pending);
        OnLocalNotificationDelivered.Raise(pending);
    }
}
