// Which hint of the game's list takes an event, over the conditions that decide it.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "game/core/server_time.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using hints_test::HintsFixture;
using Type = GlobalEnums::OnboardingEventType;

// The account's creation time that many seconds ago, as the server writes it.
std::string CreatedAgo(int64_t seconds) {
    // Counts back from the server clock, so the age matches the clock the game reads. With 86,400
    // the result is the same time yesterday.
    const std::time_t at = static_cast<std::time_t>(ServerTime::Current() - seconds);
    std::tm tm{};
    // The text ends in Z, so the parts have to be UTC; local time would shift the age by the
    // zone's offset and upset the rows near one day.
    gmtime_r(&at, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// One day in seconds: 24 times 3,600.
constexpr int64_t kDay = 86'400;

// One player and one event, with the hint expected to take it. The defaults describe a player with
// nothing due: multiplier unlocked, breakables shown, cash tourneys locked and no royale status. A
// row therefore changes just the fields that matter to it, and a row with no changes expects
// "none".
struct HintRow {
    std::string name;
    Type event = Type::GameplayManagerSetState;
    GameplayState state = GameplayState::RollReady;
    // Seconds since the account was created; zero is an account made just now.
    int64_t ageSeconds = 0;
    int32_t rolls = 10;
    bool multiplierUnlocked = true;
    bool boardBreakablesShown = true;
    bool cashUnlocked = false;
    bool cashShown = false;
    bool cashSwitch = true;
    // Empty means the player has no royale status at all, which is a different case from a status
    // that says not eligible.
    std::optional<bool> royaleEligible;
    bool royaleShown = false;
    std::string taken;  // the hint that becomes current, or "none"
};

// Lets a failing test print the row's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const HintRow& row) { return out << row.name; }

class HintAcceptanceTest : public HintsFixture, public ::testing::WithParamInterface<HintRow> {};

TEST_P(HintAcceptanceTest, TheFirstHintWhoseConditionsHoldTakesTheEvent) {
    const HintRow& row = GetParam();
    // The switch is on by default, so just the row that turns it off pays for a configuration
    // fetch. It has to be in place before the event is offered.
    if (!row.cashSwitch) Remote(R"({"display_varnels_cash": false})");
    player->playerCredentials.createdAt = CreatedAgo(row.ageSeconds);
    player->playerData.balance.rolls = row.rolls;
    player->userAppStatus->multiplierUnlocked = row.multiplierUnlocked;
    player->playerLocalData.didShowBreakablesHint = row.boardBreakablesShown;
    // Zero rolls remaining means the cash tourneys are unlocked; five stands for still locked.
    player->rollsRemainingToUnlockTourney = row.cashUnlocked ? 0 : 5;
    player->playerLocalData.didShowVarnelsCashUnlockedHint = row.cashShown;
    player->playerLocalData.didShowCrownRoyaleUnlockedHint = row.royaleShown;
    if (row.royaleEligible) {
        CrownRoyaleStatusData royale;
        royale.eligible = *row.royaleEligible;
        player->crownRoyaleStatusData = royale;
    }

    // A state change goes through the session, as in play, so the state itself can decide whether
    // a hint may start. Other events have no state to enter and go to the manager directly.
    if (row.event == Type::GameplayManagerSetState)
        Enter(row.state);
    else
        onboarding->CheckShowHint(row.event);

    EXPECT_EQ(CurrentHintName(), row.taken);
    // The count is checked for the other rows too: a hint that is declined or beaten by an earlier
    // one must not send the unlock request.
    EXPECT_EQ(fake->CountRequests("/userappstatus/unlockMultiplier"), row.taken == "MultiplierHint" ? 1u : 0u)
        << "the multiplier hint asks the server to unlock it";
    if (row.taken == "none") {
        ASSERT_FALSE(hintsDone.empty()) << "nobody waits for a declined hint";
        // The last entry is compared, as the event under test is the final one offered.
        EXPECT_EQ(hintsDone.back(), row.event);
    }
}

HintRow Row(std::string name, std::string taken) {
    HintRow row;
    row.name = std::move(name);
    row.taken = std::move(taken);
    return row;
}

// Takes the row by value and returns the changed copy, so the shared base rows below stay as they
// are.
template <class F>
HintRow With(HintRow row, F change) {
    change(row);
    return row;
}

// A base row for the cases about the locked multiplier; name and expected hint are blank until a
// case fills them in.
const HintRow kMultiplierLocked = With(Row("", ""), [](HintRow& r) { r.multiplierUnlocked = false; });
const HintRow kCashReady = With(Row("", ""), [](HintRow& r) { r.cashUnlocked = true; });
// Royale cases use the event that follows a tournament reset instead of a change of state.
const HintRow kRoyale = With(Row("", ""), [](HintRow& r) {
    r.event = Type::TournamentResetComplete;
    r.royaleEligible = true;
});

INSTANTIATE_TEST_SUITE_P(
    Conditions, HintAcceptanceTest,
    ::testing::Values(
        With(kMultiplierLocked,
             [](HintRow& r) {
                 // Three hints could start here: breakables not yet shown, multiplier locked with
                 // 100 rolls, cash tourneys unlocked. The order of the list decides.
                 r.name = "AFreshInstallSeesTheBoardsBreakablesFirst";
                 r.boardBreakablesShown = false;
                 r.rolls = 100;
                 r.cashUnlocked = true;
                 r.taken = "BreakablesOnboardHint";
             }),
        With(kMultiplierLocked,
             [](HintRow& r) {
                 // Just under both limits: 86,340 seconds is less than a day and 29 rolls are one
                 // short, so nothing starts.
                 r.name = "ADayLessAMinuteWith29RollsWaits";
                 r.ageSeconds = kDay - 60;
                 r.rolls = 29;
                 r.taken = "none";
             }),
        With(kMultiplierLocked,
             [](HintRow& r) {
                 // The same age with one more roll is enough, which shows that rolls alone can
                 // satisfy the condition.
                 r.name = "ADayLessAMinuteWith30RollsUnlocks";
                 r.ageSeconds = kDay - 60;
                 r.rolls = 30;
                 r.taken = "MultiplierHint";
             }),
        With(kMultiplierLocked,
             [](HintRow& r) {
                 // The other half of the condition: at exactly 86,400 seconds the age is enough,
                 // even with no rolls.
                 r.name = "ADayOldAccountUnlocksWithNoRolls";
                 r.ageSeconds = kDay;
                 r.rolls = 0;
                 r.taken = "MultiplierHint";
             }),
        With(Row("AnUnlockedMultiplierIsNotAnnouncedAgain", "none"),
             [](HintRow& r) {
                 // Age and rolls both pass their limits, leaving the unlocked multiplier as the
                 // reason to decline.
                 r.ageSeconds = 3 * kDay;
                 r.rolls = 100;
             }),
        With(kMultiplierLocked,
             [](HintRow& r) {
                 // Forty rolls and unlocked cash tourneys make both hints possible, so this row
                 // fixes which comes first.
                 r.name = "TheMultiplierComesBeforeTheCashTourneys";
                 r.rolls = 40;
                 r.cashUnlocked = true;
                 r.taken = "MultiplierHint";
             }),
        With(kMultiplierLocked,
             [](HintRow& r) {
                 r.name = "NoHintBeforeTheRollIsReady";
                 // The other conditions would let a hint start, so the state is what holds them
                 // back.
                 r.state = GameplayState::OnboardingAfterRollCollectAnim;
                 r.boardBreakablesShown = false;
                 r.rolls = 100;
                 r.cashUnlocked = true;
                 r.taken = "none";
             }),
        With(kCashReady, [](HintRow& r) { r.name = "UnlockedCashTourneys"; r.taken = "VarnelsCashUnlockedHint"; }),
        With(kCashReady, [](HintRow& r) { r.name = "CashTourneysAlreadyShown"; r.cashShown = true; r.taken = "none"; }),
        With(Row("LockedCashTourneys", "none"), [](HintRow&) {}),
        With(kCashReady, [](HintRow& r) { r.name = "CashTourneysSwitchedOff"; r.cashSwitch = false; r.taken = "none"; }),
        With(kRoyale, [](HintRow& r) { r.name = "AnEligibleRoyalePlayer"; r.taken = "CrownRoyaleUnlockedHit"; }),
        With(kRoyale, [](HintRow& r) { r.name = "RoyaleAlreadyShown"; r.royaleShown = true; r.taken = "none"; }),
        With(kRoyale, [](HintRow& r) { r.name = "NotEligibleForTheRoyale"; r.royaleEligible = false; r.taken = "none"; }),
        With(kRoyale, [](HintRow& r) { r.name = "NoRoyaleStatus"; r.royaleEligible.reset(); r.taken = "none"; }),
        With(kRoyale,
             [](HintRow& r) {
                 // The player is eligible, but the event is a state change, which the royale hint
                 // does not take.
                 r.name = "TheRoyaleTakesNoWorldEvent";
                 r.event = Type::GameplayManagerSetState;
                 r.taken = "none";
             })),
    [](const ::testing::TestParamInfo<HintRow>& info) { return info.param.name; });

}  // namespace
