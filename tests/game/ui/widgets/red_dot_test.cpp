/*
 * Runs a red dot badge on a fixed clock and time zone, from its dismissal to its return at the
 * next local midnight. The fixture gives the player one finished tourney with a prize, so a badge
 * has something due. A test then sets the time, builds badges, dismisses a source and toggles the
 * object to make the badge decide again.
 */
#include "game/ui/widgets/red_dot.h"

#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "engine/core/local_calendar.h"
#include "tests/support/game_fixture.h"

namespace {

using RedDotSource = GlobalEnums::RedDotSource;

// The device sits three hours east of UTC; 2024-01-01 00:00 there is 2023-12-31 21:00 UTC.
constexpr int64_t kLocalNewYear2024 = 1704056400;

class RedDotTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // POSIX zone strings reverse the sign: XYZ-3 is three hours ahead of UTC.
        engine::LocalCalendar::SetTimeZone("XYZ-3");
        player->rollsRemainingToUnlockTourney = 0;
        TourneyHistoryData finished;
        finished.state = "COMPLETE";
        finished.prize = TourneyPrizePoolReward{};
        finished.prize->amount = 250;
        player->tourneyHistory = std::vector<TourneyHistoryData>{finished};
    }
    void TearDown() override {
        // Zone and clock are static settings, so they would leak into later tests if left changed.
        engine::LocalCalendar::SetTimeZone("");
        engine::DeviceClock::UseSystemClock();
        GameFixture::TearDown();
    }
    static void At(int64_t unixSeconds) { engine::DeviceClock::Set(unixSeconds * 1000); }
    RedDot* Badge(RedDotSource source) {
        app.BeginBuild();
        auto* dot = engine::GameObject::Create("RedDot")->AddComponent<RedDot>();
        // The source has to be in place before EndBuild, since the tests read the badge's
        // visibility right after the build with no frame in between.
        dot->source = source;
        app.EndBuild();
        return dot;
    }
    static bool Shown(RedDot* dot) { return dot->gameObject()->activeSelf(); }
    // Going off and on again makes the same badge check the clock anew.
    static void ShowAgain(RedDot* dot) {
        dot->gameObject()->SetActive(false);
        dot->gameObject()->SetActive(true);
    }
};

TEST_F(RedDotTest, ADismissedBadgeStaysHiddenUntilLocalMidnightAndOnlyForItsSource) {
    At(kLocalNewYear2024 + 20 * 3600);
    auto* button = Badge(RedDotSource::TourneyButton);
    auto* results = Badge(RedDotSource::TourneyResults);
    ASSERT_TRUE(Shown(button));
    ASSERT_TRUE(Shown(results));

    player->DismissRedDot(RedDotSource::TourneyButton);
    EXPECT_FALSE(Shown(button));
    EXPECT_TRUE(Shown(results)) << "another source's dismissal leaves it";

    At(kLocalNewYear2024 + 86400 - 1);  // 23:59:59 local: still today
    ShowAgain(button);
    EXPECT_FALSE(Shown(button));

    At(kLocalNewYear2024 + 86400);  // local midnight
    ShowAgain(button);
    EXPECT_TRUE(Shown(button));
    // A hidden badge no longer listens; a shown one does.
    player->DismissRedDot(RedDotSource::TourneyButton);
    EXPECT_FALSE(Shown(button));
    EXPECT_TRUE(Shown(results));
}

TEST_F(RedDotTest, ABadgeWithNothingDueHidesWhenShown) {
    player->tourneyHistory.reset();
    auto* dot = Badge(RedDotSource::TourneyResults);
    EXPECT_FALSE(Shown(dot));
    // A badge that hid itself must hold no subscription, or later dismissals would still reach it.
    EXPECT_FALSE(player->OnRedDotDimisss.HasSubscribers());
}

}  // namespace
