/*
 * Tests the reminders that tell a player who has left that free rolls have refilled.
 * NotificationsConsole works out the times from the player's balance and refill settings and hands
 * the notifications to the local notification service, whose scheduled and delivered lists are
 * read back. Leaving the app schedules them and coming back cancels them. Delivery follows the
 * device clock, which a test moves by hand before running frames. Expected times are offsets in
 * seconds from the fixed start time kNowMs.
 */
#include <gtest/gtest.h>

#include "game/core/server_time.h"
#include "game/services/application_events.h"
#include "game/services/notifications_console.h"
#include "tests/game/services/services_fixture.h"

namespace {

class Notifications : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        console = NotificationsConsole::Instance();
        ASSERT_NE(console, nullptr);
        service = console->manager.Get();
        ASSERT_NE(service, nullptr);
        // The arithmetic below rests on these values: 6 rolls per refill, 600 seconds between
        // refills, and the first refill 120 seconds from now.
        player->freeRollsAmount = 6;
        player->freeRollsFrequencySeconds = 600;
        player->freeRollsMaximumThreshold = 30;
        player->playerData.balance.refillTime = ServerTime::Current() + 120;
    }

    // Seconds from now of each scheduled reminder, with its title.
    std::vector<std::pair<std::string, int64_t>> Scheduled() const {
        std::vector<std::pair<std::string, int64_t>> out;
        for (auto& pending : service->Scheduled())
            out.emplace_back(pending->notification.title,
                             (pending->notification.deliveryTimeMs - kNowMs) / 1000);
        return out;
    }

    NotificationsConsole* console = nullptr;
    LocalNotificationService* service = nullptr;
};

struct ScheduleCase {
    int32_t threshold;
    int32_t rolls;
    std::vector<std::pair<std::string, int64_t>> expected;
};

class RefillSchedule : public Notifications, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(RefillSchedule, RemindsAtHalfAndFullBalance) {
    player->freeRollsMaximumThreshold = GetParam().threshold;
    player->playerData.balance.rolls = GetParam().rolls;
    console->SetupLocalNotifications();
    EXPECT_EQ(Scheduled(), GetParam().expected);
}

const std::string kHalf = "Half Way There";
const std::string kFull = "Full Balance";

// The nth refill lands at 120 + (n - 1) * 600 seconds. With 10 rolls and a threshold of 30, one
// refill gives 16 and passes half, at 120; four give 34 and fill the balance, at 1920. With 20
// rolls half is already behind, and two refills reach 32 at 720. From 0 it takes three and five
// refills, giving 1320 and 2520. At or above the threshold nothing is scheduled.
INSTANTIATE_TEST_SUITE_P(, RefillSchedule,
                         ::testing::Values(ScheduleCase{30, 10, {{kHalf, 120}, {kFull, 1920}}},
                                           ScheduleCase{30, 20, {{kFull, 720}}},
                                           ScheduleCase{30, 0, {{kHalf, 1320}, {kFull, 2520}}},
                                           ScheduleCase{30, 30, {}}, ScheduleCase{30, 31, {}},
                                           ScheduleCase{31, 10, {{kHalf, 120}, {kFull, 1920}}}));

TEST_F(Notifications, EachReminderUsesTheChannelAndIconsAndIsLogged) {
    player->playerData.balance.rolls = 10;
    console->SetupLocalNotifications();
    auto scheduled = service->Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    auto& half = scheduled[0]->notification;
    // The text names half of the threshold, 15, not the 16 rolls the player would have after that
    // refill.
    EXPECT_EQ(half.body, "15 Rolls Refilled. Come back and ROLL!");
    EXPECT_EQ(half.group, "Pellory_Varnels_channel");
    EXPECT_EQ(half.smallIcon, "local_small_icon");
    EXPECT_EQ(half.largeIcon, "local_large_icon");
    EXPECT_TRUE(half.autoCancel);
    EXPECT_FALSE(half.badgeNumber);
    EXPECT_FALSE(scheduled[0]->reschedule);
    ASSERT_EQ(service->Channels().size(), 1u);
    EXPECT_EQ(service->Channels()[0].name, "Local Notifications Channel");
    EXPECT_EQ(service->Channels()[0].description, "Rolls refill");
    // kNowMs is 08:00:00 UTC.
    EXPECT_TRUE(LogContains("Queued event with ID " + std::to_string(half.id) + " at time 08:02:00"));
    // The full reminder is 1920 seconds, or 32 minutes, after the start time.
    EXPECT_TRUE(LogContains("at time 08:32:00"));
}

TEST_F(Notifications, NoRollsPerRefillOrNoRefillPendingSchedulesNothing) {
    player->playerData.balance.rolls = 10;
    player->freeRollsAmount = 0;
    console->SetupLocalNotifications();  // must end: no endless loop
    EXPECT_TRUE(Scheduled().empty());
    // A negative amount would move the balance away from the threshold, so it has to be caught
    // just like zero.
    player->freeRollsAmount = -6;
    console->SetupLocalNotifications();
    EXPECT_TRUE(Scheduled().empty());
    player->freeRollsAmount = 6;
    // Restores a valid amount first, so that the missing refill time alone explains the empty
    // schedule.
    player->playerData.balance.refillTime = 0;
    console->SetupLocalNotifications();
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(Notifications, AReminderWithAnEmptyTextIsLeftOut) {
    SetRemoteDocument(R"({"local_notifications": {"halfRefillTitle": "Half", "halfRefillBody": "",
                          "fullRefillTitle": "Full", "fullRefillBody": "Come back"}})");
    StartRemoteConfig();
    player->playerData.balance.rolls = 10;
    console->SetupLocalNotifications();
    // Leaving out the half reminder does not shift the other one, which keeps its time of 120 + 3
    // * 600.
    EXPECT_EQ(Scheduled(), (std::vector<std::pair<std::string, int64_t>>{{"Full", 1920}}));
}

TEST_F(Notifications, LeavingSchedulesAndComingBackCancels) {
    player->playerData.balance.rolls = 10;
    ApplicationEvents::OnApplicationPause().Raise(true);
    EXPECT_EQ(Scheduled().size(), 2u);
    ApplicationEvents::OnApplicationPause().Raise(false);
    EXPECT_TRUE(Scheduled().empty());

    ApplicationEvents::OnApplicationQuit().Raise();
    EXPECT_EQ(Scheduled().size(), 2u);
    ApplicationEvents::OnApplicationFocus().Raise(false);
    // The count stays at two, so losing focus neither cancels the reminders nor schedules a second
    // pair.
    EXPECT_EQ(Scheduled().size(), 2u) << "losing focus changes nothing";
    ApplicationEvents::OnApplicationFocus().Raise(true);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(Notifications, AReminderIsDeliveredWhenTheDeviceClockReachesIt) {
    player->playerData.balance.rolls = 10;
    console->SetupLocalNotifications();
    // Stops one second short of the first reminder at 120 seconds. The next step lands exactly on
    // it, which shows that a reminder is due when the clock equals its time.
    engine::DeviceClock::Advance(119'000);
    Settle(2);
    EXPECT_TRUE(service->Delivered().empty());
    engine::DeviceClock::Advance(1'000);
    Settle(1);
    ASSERT_EQ(service->Delivered().size(), 1u);
    EXPECT_EQ(service->Delivered()[0].notification.title, kHalf);
    EXPECT_TRUE(LogContains("Local Notifications delivered"));
    // The delivered reminder has left the schedule and the full one, due at 1920 seconds, still
    // waits.
    EXPECT_EQ(Scheduled().size(), 1u);
}

TEST_F(Notifications, AReminderForATimeAlreadyPastIsReportedExpired) {
    player->playerData.balance.rolls = 10;
    // Far enough back for both reminders to be past: half falls at -3000 seconds, and full, three
    // refills later, at -3000 + 1800 = -1200.
    player->playerData.balance.refillTime = ServerTime::Current() - 3000;
    console->SetupLocalNotifications();
    Settle(1);
    EXPECT_TRUE(service->Delivered().empty());
    EXPECT_TRUE(LogContains("Local Notifications expired"));
}

TEST_F(Notifications, TheFirstWorldsRemainingBreakablesGoToTheEngagementService) {
    player->playerData.worldDefinitionDTOs.resize(2);
    player->playerData.worldDefinitionDTOs[0].breakablesCount = 9;
    player->playerData.worldDefinitionDTOs[1].breakablesCount = 4;
    console->SetupLocalNotifications();
    // Reads the newest call, so the test relies on this event being the last one the setup sends
    // to the kit.
    auto& last = Braze().Kit().Calls().back();
    EXPECT_EQ(last.name, "Breakables Remaining");
    EXPECT_EQ(std::get<int64_t>(*last.properties->Find("Breakables Remaining")), 9);
}

// The missing rolls are divided by the refill size and rounded up: from 13, 17 / 6 gives 3, and
// from 29 a single missing roll still takes one refill. A refill size of zero gives 0 and not a
// division by zero.
TEST(FreeRefills, CountsTheRefillsLeftBeforeTheThreshold) {
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(0, 6, 30), 5);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(12, 6, 30), 3);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(13, 6, 30), 3);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(29, 6, 30), 1);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(30, 6, 30), 0);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(31, 6, 30), 0);
    EXPECT_EQ(NotificationsConsole::FreeRefillsCount(10, 0, 30), 0);
}

}  // namespace
