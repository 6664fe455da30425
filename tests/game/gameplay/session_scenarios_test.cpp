// World visits as rows: {server script, input script} -> the SetState trace (as a subsequence), the
// requests, the popups and the analytics. The real managers and the world scene play against the
// scripted server; time, randomness and the device clock are fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "game/gameplay/rolls_refill_checker.h"
#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"
#include "tests/support/scenario_harness.h"

namespace {

using S = GameplayState;
using P = GlobalEnums::UIPopupId;
using nlohmann::json;
using testsupport::InputStep;
using testsupport::ScriptedServer;

// Declared early because the two types need each other: a row's functions take the fixture, and
// the fixture is parameterised by the row.
class SessionScenario;

// One visit as data. The server part runs before the world is entered, and the input part is
// called after it. The four lists are matched as subsequences, so a row names only the entries it
// cares about, and an empty list demands nothing.
struct ScenarioRow {
    const char* name;
    // May be null when the server's defaults will do. It also gets the fixture, for the clock and
    // the player.
    std::function<void(ScriptedServer&, SessionScenario&)> server;
    // Must be set, since it is called without a check; a row without input returns an empty list.
    std::function<std::vector<InputStep>(SessionScenario&)> input;
    std::vector<S> trace;
    // Parts of paths, not whole ones. An entry listed twice needs two requests.
    std::vector<std::string> requests;
    std::vector<P> popups;
    std::vector<std::string> analytics;
    // Run on the final state: what a row checks beyond the four lists.
    std::function<void(SessionScenario&)> check;
};

// A minigame scene until the minigames exist: it ends at once and loads the world again, as the
// cash-out (with its reward paid) and the attack do when they are over.
class MinigameStandIn : public engine::Component {
public:
    // Set by the scene's builder right after the component is added, before Start reads it.
    bool cashout = false;

protected:
    // The player's state is brought up to date before the world loads, because the new visit
    // decides from it how to begin. The meter is emptied first: a full one at entry is itself a
    // reason to hand off to the cash-out.
    void Start() override {
        auto* player = PlayerManager::Instance();
        if (cashout) {
            player->playerData.balance.atmEnergy = 0;
            player->ReEnterWorldFromCashoutMinigame();
        } else {
            player->ExitATMAttackMinigame();
        }
        engine::SceneManager::LoadScene(player->enteredWorldId);
    }
};

// The accessors are public because the rows' functions are plain lambdas outside the class and
// cannot reach the harness's protected members.
class SessionScenario : public testsupport::ScenarioHarness, public ::testing::WithParamInterface<ScenarioRow> {
public:
    PlayerManager* Player() const { return player; }
    UIManager* UI() const { return ui; }
    int64_t NowSeconds() const { return Now(); }
    const std::vector<std::string>& LogLines() const { return logLines; }
    void Advance(int64_t seconds) { AdvanceClock(seconds); }
    void ShowError(ErrorType type) { ErrorPopup::ShowError(type); }
    InputStep Wait(double seconds) {
        // The deadline is fixed at the first poll, so the seconds count from the moment the step
        // is reached and not from when the list was built. It is shared because the step's
        // function may be copied, and the copies must agree on one deadline; -1 marks it as not
        // yet set.
        auto until = std::make_shared<double>(-1);
        return {"wait", [this, until, seconds] {
                    if (*until < 0) *until = engine::Time::GameTime() + seconds;
                    return engine::Time::GameTime() >= *until;
                },
                [] {}};
    }
    // A step without a condition: it acts as soon as the steps before it are done.
    InputStep Do(std::string name, std::function<void()> act) {
        return {std::move(name), [] { return true; }, std::move(act)};
    }

protected:
    void SetUp() override {
        ScenarioHarness::SetUp();
        // Registers both minigame scenes with the same content; only the flag tells the cash-out
        // from the attack.
        for (bool cashout : {true, false})
            app.RegisterScene(cashout ? "ATM" : "ATMAttack", [cashout] {
                engine::GameObject::Create("Minigame")->AddComponent<MinigameStandIn>()->cashout = cashout;
            });
    }
};

// For tests that are not rows: a TEST_F on the parameterised class would have no parameter to
// read.
class SessionScenarioFixture : public testsupport::ScenarioHarness {};

// A visit enters Init once, at its start, so counting Init tells a new visit from the one before
// it.
size_t VisitsBegun(SessionScenario& s) {
    const auto trace = s.TraceNow();
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), S::Init));
}

// Back in RollReady after a roll: the visit is ready for the next one.
InputStep ReadyAgain(SessionScenario& s) {
    return s.AtState(S::RollReady, [] {}, "ready for the next roll");
}

// The whole way from entering to the first throw when nothing interrupts it. Rows with a detour
// spell out their own states instead.
const std::vector<S> kEntry = {S::Init, S::CreateWorld, S::OnboardingAfterCreateWorld, S::SessionStartPopups,
                               S::CheckStartRateUs, S::OnboardingBeforeGetRollStart, S::GetRollStart,
                               S::OnboardingBeforeRollReady, S::RollReady};

// Starts with RollReady, the state that also ends kEntry. A row that joins the two has to drop one
// of them, as otherwise the match would ask for RollReady twice before Rolling.
const std::vector<S> kRoll = {S::RollReady, S::Rolling, S::WatchIAAd, S::WatchAnAd, S::GetRollEnd,
                              S::OnboardingOnRollEnd, S::RollCollectAnim, S::OnboardingAfterRollCollectAnim};

// Joins named stretches and single states into one expected trace, in the order given.
std::vector<S> Concat(std::initializer_list<std::vector<S>> parts) {
    std::vector<S> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The checks of a roll that found nothing, up to the next roll.
const std::vector<S> kChecks = {S::OnboardingAfterGetRollEnd, S::CheckJackpotWon, S::CheckGetMCH,
                                S::CheckMCHCompleted, S::CheckEndRateUs, S::CheckMCHUnlocked, S::CheckRollStart,
                                S::OnboardingBeforeGetRollStart, S::GetRollStart, S::OnboardingBeforeRollReady,
                                S::RollReady};

// Added to endExtras by the membership card rows, so that the answer to the roll's end carries a
// puzzle piece and the card is fetched.
void AwardPuzzlePiece(json& reply) {
    reply["awardedBoardReward"]["breakableRewards"] = json::array({{{"type", "PUZZLE_PIECE"}, {"amount", 1}}});
}

// Each row runs as a test of its own with a new fixture, so the order of the rows is free and
// nothing carries over from one to the next.
const ScenarioRow kRows[] = {
    {"EntryWithRolls", nullptr, [](SessionScenario&) { return std::vector<InputStep>{}; }, kEntry,
     {"/dicegame/start"}, {}, {},
     [](SessionScenario& s) { EXPECT_TRUE(s.Player()->enteredBoardGame); }},

    {"EntryWithAnExpiredJackpot",
     [](ScriptedServer& server, SessionScenario& s) { server.jackpotEndTime = s.NowSeconds() - 30; },
     [](SessionScenario&) { return std::vector<InputStep>{}; },
     {S::CheckStartRateUs, S::JackpotManualResetNoPopup, S::OnboardingBeforeGetRollStart, S::GetRollStart,
      S::RollReady},
     {"/jackpot/p-1/world_0/reset", "/dicegame/start"}, {}, {"New Jackpot Started"}, nullptr},

    {"EntryOutOfRollsThenAPurchase", [](ScriptedServer& server, SessionScenario&) { server.rolls = 0; },
     [](SessionScenario& s) {
         // Rolls are put into the client's balance while the offer is open. Closing the popup then
         // lets the visit go on to fetch a game instead of staying out of rolls.
         return std::vector<InputStep>{
             s.AtState(S::OutOfRollsStart, [] {}),
             {"keep-playing offer", [&s] { return s.UI()->GetPopup(P::KeepPlayingIapPopup) != nullptr; }, [] {}},
             // The purchase's validation stores the new balance, then the popup closes.
             s.Do("bought 20 rolls", [&s] { s.Player()->playerData.balance.rolls = 20; }),
             s.Close(P::KeepPlayingIapPopup), ReadyAgain(s)};
     },
     {S::SessionStartPopups, S::OutOfRollsStart, S::CheckStartRateUs, S::OnboardingBeforeGetRollStart,
      S::GetRollStart, S::RollReady},
     {"/iap/products", "/dicegame/start"}, {P::KeepPlayingIapPopup}, {}, nullptr},

    {"ANormalRollThroughTheWholeChain", nullptr,
     [](SessionScenario& s) { return std::vector<InputStep>{s.Tap(), ReadyAgain(s)}; },
     Concat({kEntry, {kRoll.begin() + 1, kRoll.end()}, kChecks}), {"/dicegame/start", "/dicegame/end"}, {},
     {"Rolled"},
     [](SessionScenario& s) {
         // One roll has been paid, and the pips of the throw are the only source of tokens here.
         EXPECT_EQ(s.Player()->playerData.balance.rolls, 49);
         EXPECT_EQ(s.Player()->playerData.balance.tokens, 7);
     }},

    {"JackpotWon",
     [](ScriptedServer& server, SessionScenario&) {
         server.jackpotValues = {1, 2, 3, 4, 5};
         server.dice = {{6, 6}};
     },
     [](SessionScenario& s) {
         // The rate-us popup follows the jackpot's in the same chain. Both have to be closed
         // before the visit gets back to RollReady.
         return std::vector<InputStep>{s.Tap(), s.Close(P::JackpotCollectPopup), s.Close(P::RateUsPopup),
                                       ReadyAgain(s)};
     },
     {S::OnboardingAfterGetRollEnd, S::CheckJackpotWon, S::JackpotWon, S::CheckGetMCH, S::CheckMCHCompleted,
      S::CheckEndRateUs, S::EndRateUs, S::CheckMCHUnlocked, S::CheckRollStart, S::RollReady},
     {"/dicegame/end", "/jackpot/p-1/world_0/claim"}, {P::JackpotCollectPopup, P::RateUsPopup}, {"Jackpot Won"},
     [](SessionScenario& s) { EXPECT_EQ(s.Player()->playerData.balance.tokens, 12 + 100); }},

    {"MembershipCardPiece",
     [](ScriptedServer& server, SessionScenario&) {
         server.cardHolderStatus = 1;
         server.collectedPiecesSet = {1};
         server.endExtras.push_back(AwardPuzzlePiece);
     },
     [](SessionScenario& s) { return std::vector<InputStep>{s.Tap(), ReadyAgain(s)}; },
     {S::CheckGetMCH, S::GetMCH, S::CheckMCHCompleted, S::CheckEndRateUs, S::CheckMCHUnlocked, S::CheckRollStart},
     {"/dicegame/end", "/puzzle/p-1"}, {}, {},
     [](SessionScenario& s) {
         // The card is an optional, so it is checked before the next line reads through it.
         ASSERT_TRUE(s.Player()->membershipCardData);
         EXPECT_EQ(s.Player()->membershipCardData->cardHolderStatus,
                   GlobalEnums::MembershipCardHolderStatus::MYSTERY_BOX);
     }},

    {"MembershipCardCompleted",
     [](ScriptedServer& server, SessionScenario&) {
         // The visit begins with five pieces. The sixth appears on the server only once the player
         // can throw, so entry still sees an unfinished card and the fetch after the roll sees the
         // full one.
         server.cardHolderStatus = 2;
         server.collectedPiecesSet = {1, 2, 3, 4, 5};
         server.endExtras.push_back(AwardPuzzlePiece);
     },
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             // The roll brings the last piece.
             s.AtState(S::RollReady, [&s] { s.ServerState().collectedPiecesSet = {1, 2, 3, 4, 5, 6}; },
                       "last piece on the server"),
             s.Tap(), s.Close(P::MembershipCardCompleteRevealPopup),
                                       s.Close(P::RateUsPopup), ReadyAgain(s)};
     },
     {S::GetMCH, S::CheckMCHCompleted, S::MCHCompleted, S::CheckEndRateUs, S::EndRateUs, S::CheckMCHUnlocked,
      S::CheckRollStart},
     {"/dicegame/end", "/puzzle/p-1"}, {P::MembershipCardCompleteRevealPopup, P::RateUsPopup},
     {"Completed Membership Card"},
     [](SessionScenario& s) { EXPECT_TRUE(s.UI()->doRevealMembershipCardCompletePopup); }},

    {"MembershipCardRevealed",
     [](ScriptedServer& server, SessionScenario&) {
         server.cardHolderStatus = 2;
         server.collectedPiecesSet = {1, 2};
         server.endExtras.push_back(AwardPuzzlePiece);
     },
     [](SessionScenario& s) {
         // The client's copy is set to LOCKED while the server already has a later status. The
         // fetch after the roll therefore brings a change from locked, which is what leads to
         // MCHUnlocked and its popup.
         return std::vector<InputStep>{
             s.Do("card locked before the roll",
                  [&s] { s.Player()->membershipCardData->cardHolderStatus = GlobalEnums::MembershipCardHolderStatus::LOCKED; }),
             s.Tap(), s.Close(P::MembershipCardRevealedPopup), ReadyAgain(s)};
     },
     {S::GetMCH, S::CheckMCHCompleted, S::CheckEndRateUs, S::CheckMCHUnlocked, S::MCHUnlocked, S::CheckRollStart},
     {"/dicegame/end", "/puzzle/p-1"}, {P::MembershipCardRevealedPopup}, {"Membership Card Revealed"}, nullptr},

    {"RateUsAfterANewWorld", [](ScriptedServer&, SessionScenario& s) { s.Player()->newWorldUnlocked = true; },
     [](SessionScenario& s) { return std::vector<InputStep>{s.Close(P::RateUsPopup), ReadyAgain(s)}; },
     {S::CheckStartRateUs, S::StartRateUs, S::OnboardingBeforeGetRollStart, S::GetRollStart, S::RollReady}, {},
     {P::RateUsPopup}, {},
     [](SessionScenario& s) { EXPECT_FALSE(s.Player()->newWorldUnlocked); }},

    {"BoardResetWithoutThePopup",
     [](ScriptedServer& server, SessionScenario& s) {
         // The time is worked out now and captured by value, because the extra runs later, when
         // the roll's end is answered. A reset time that differs from the client's is what sends
         // the roll to BoardReset.
         const int64_t later = s.NowSeconds() + 10;
         server.endExtras.push_back([later](json& reply) { reply["breakablesResetTime"] = later; });
     },
     [](SessionScenario& s) { return std::vector<InputStep>{s.Tap(), ReadyAgain(s)}; },
     {S::OnboardingAfterRollCollectAnim, S::BoardReset, S::OnboardingAfterGetRollEnd, S::RollReady},
     {"/dicegame/end"}, {}, {},
     [](SessionScenario& s) {
         // The flag must be used up, or the next roll would find a reset still pending.
         EXPECT_FALSE(s.Player()->boardReset);
         EXPECT_TRUE(s.LogHas("[reset] StartBoardReset(): breakablesCleared = False"));
     }},

    {"BoardResetWithThePopup",
     [](ScriptedServer& server, SessionScenario& s) {
         // The roll clears the last breakables the server counted.
         server.breakablesCount = 0;
         const int64_t later = s.NowSeconds() + 10;
         server.endExtras.push_back([later](json& reply) { reply["breakablesResetTime"] = later; });
     },
     [](SessionScenario& s) {
         // The input plays the popup's part in four steps: it starts the rebuild when the popup is
         // shown, gives the stages 1.5 seconds, closes the popup, and reports the reset as done.
         return std::vector<InputStep>{
             s.Tap(),
             // The popup's intro ends: the board is rebuilt in stages.
             {"reset popup", [&s] { return s.PopupIsShown(P::BreakablesResetPopup); },
              [&s] { s.Session()->StartBoardReset(true); }},
             s.Wait(1.5),
             // Its outro ends.
             s.Do("popup outro", [&s] {
                 s.ClosePopupNow(P::BreakablesResetPopup);
                 s.Session()->OnBoardResetDone();
             }),
             ReadyAgain(s)};
     },
     {S::OnboardingAfterRollCollectAnim, S::BoardReset, S::OnboardingAfterGetRollEnd, S::RollReady},
     {"/dicegame/end"}, {P::BreakablesResetPopup}, {},
     [](SessionScenario& s) { EXPECT_TRUE(s.LogHas("[reset] StartBoardReset(): breakablesCleared = True")); }},

    {"BreakablesAdjustedOnce",
     [](ScriptedServer&, SessionScenario&) {},
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             // More breakables than the layout has places: the adjustment cannot make them equal.
             s.Do("server counts more", [&s] { s.ServerState().endExtras.push_back([](json& reply) {
                 // 500 is more than the layout can hold, so the counts still differ after the
                 // adjustment. That would invite a second one if nothing stopped it.
                 reply["userProgress"]["breakablesCount"] = 500;
             }); }),
             s.Tap(), ReadyAgain(s)};
     },
     {S::OnboardingAfterRollCollectAnim, S::BreakablesAdjust, S::OnboardingAfterGetRollEnd, S::RollReady},
     {"/dicegame/end"}, {}, {},
     [](SessionScenario& s) {
         const auto trace = s.TraceNow();
         // The trace match would accept repeats, so the single adjustment is counted here.
         EXPECT_EQ(std::count(trace.begin(), trace.end(), S::BreakablesAdjust), 1);
     }},

    {"AttackHandOff",
     [](ScriptedServer& server, SessionScenario&) {
         // A minigame session in the end answer is what turns the roll towards the attack.
         server.endExtras.push_back([](json& reply) {
             reply["attackMinigameSession"] = {{"attackMinigameId", "attack-1"}};
         });
     },
     [](SessionScenario& s) {
         // The first visit was in RollReady too, so the last step also asks for a second Init
         // before it accepts the state.
         return std::vector<InputStep>{s.Tap(), s.AtState(S::TriggerAttackMinigame, [] {}),
                                       // The new visit after the attack.
                                       {"back in the world", [&s] { return VisitsBegun(s) == 2 && s.State() == S::RollReady; },
                                        [] {}}};
     },
     Concat({kRoll,
             {S::OnboardingBeforeTriggerAttackMinigame, S::TriggerAttackMinigame, S::Init, S::CreateWorld,
              S::OnboardingAfterCreateWorld, S::CheckStartRateUs, S::OnboardingBeforeGetRollStart, S::RollReady}}),
     {"/dicegame/end"}, {}, {"Varnel Attacked"},
     [](SessionScenario& s) {
         const auto trace = s.TraceNow();
         // The row's trace has been matched before this runs, so the attack is found and the
         // search covers what came after it. Since the new visit skips the check as well, it must
         // not appear at all.
         const auto attack = std::find(trace.begin(), trace.end(), S::TriggerAttackMinigame);
         EXPECT_EQ(std::find(attack, trace.end(), S::CheckJackpotWon), trace.end())
             << "the roll's remaining checks are not run";
         EXPECT_FALSE(s.Player()->diceGameSessionData) << "the new visit took the record";
         auto attacked = s.TrackedNow("Varnel Attacked");
         ASSERT_EQ(attacked.size(), 1u);
         EXPECT_EQ(*attacked[0].Find("Attacker"), PropertyValue(std::string("p-1")));
     }},

    {"CashoutAndReEntry",
     [](ScriptedServer& server, SessionScenario&) {
         // 10 fills the energy meter, so the roll ends in the cash-out instead of the usual
         // checks.
         server.endExtras.push_back([](json& reply) { reply["balance"]["atmEnergy"] = 10; });
     },
     [](SessionScenario& s) {
         // The second visit is recognised by its collect animation having been shown. The session
         // is tested first, as there may be none while one scene replaces another.
         return std::vector<InputStep>{
             s.Tap(), s.AtState(S::TriggerCashoutMinigame, [] {}),
             {"back in the world", [&s] { return s.Session() && s.Session()->didShowCashoutCollectAnim && s.State() == S::RollReady; },
              [] {}}};
     },
     Concat({kRoll,
             {S::TriggerCashoutMinigame, S::Init, S::CreateWorld, S::OnboardingAfterCreateWorld,
              S::CashoutRollCollectAnim, S::OnboardingAfterRollCollectAnim, S::OnboardingAfterGetRollEnd,
              S::CheckJackpotWon, S::CheckRollStart, S::RollReady}}),
     {"/dicegame/end"}, {}, {},
     [](SessionScenario& s) {
         // The collect animation belongs to the one roll that was interrupted. It must play once,
         // and the record of that roll must be gone afterwards.
         const auto trace = s.TraceNow();
         EXPECT_EQ(std::count(trace.begin(), trace.end(), S::CashoutRollCollectAnim), 1);
         EXPECT_FALSE(s.Player()->diceGameSessionData);
     }},

    {"TournamentResetFromTheChain",
     [](ScriptedServer& server, SessionScenario&) {
         // Only one of the two tournaments is reset, which is enough. After TournamentReset the
         // chain takes up again at OnboardingAfterRollCollectAnim, so that state stands twice in
         // the trace.
         server.endExtras.push_back([](json& reply) {
             reply["tournament"] = {{"basicStatus", {{"reset", true}}}, {"royaleStatus", {{"reset", false}}}};
         });
     },
     [](SessionScenario& s) { return std::vector<InputStep>{s.Tap(), ReadyAgain(s)}; },
     {S::OnboardingAfterRollCollectAnim, S::TournamentReset, S::OnboardingAfterRollCollectAnim,
      S::OnboardingAfterGetRollEnd, S::RollReady},
     {"/dicegame/end", "/tournament/common/unclaimed/p-1"}, {}, {},
     [](SessionScenario& s) { EXPECT_FALSE(s.Player()->crownTournamentStatusData->reset); }},

    {"TournamentResetFromAPoll",
     [](ScriptedServer& server, SessionScenario& s) {
         // The periods ended over a minute ago; the server has rolled them over.
         CrownTournamentSettingsData crown;
         // Both the client's and the server's end times lie two minutes back, so the poll finds
         // the period over without the clock being moved.
         crown.endTime = s.NowSeconds() - 120;
         CrownRoyaleSettingsData royale;
         royale.endTime = s.NowSeconds() - 120;
         s.Player()->crownTournamentSettingsData = crown;
         s.Player()->crownRoyaleSettingsData = royale;
         server.tournamentEndTime = s.NowSeconds() - 120;
         server.tournamentReset = true;
     },
     [](SessionScenario& s) {
         // The two extra seconds leave room for another poll; the check then expects the visit to
         // be resting in RollReady with the reset used up.
         return std::vector<InputStep>{s.AtState(S::TournamentReset, [] {}), ReadyAgain(s), s.Wait(2)};
     },
     {S::RollReady, S::CheckTournamentReset, S::TournamentReset, S::RollReady},
     {"/tournament/common/p-1", "/tournament/common/unclaimed/p-1"}, {}, {},
     [](SessionScenario& s) {
         EXPECT_EQ(s.State(), S::RollReady);
         EXPECT_FALSE(s.Player()->crownTournamentStatusData->reset);
     }},

    {"FreeRollsWhileOutOfRolls",
     [](ScriptedServer& server, SessionScenario& s) {
         // A single roll: the throw spends it, and the visit then runs into OutOfRolls.
         server.rolls = 1;
         const int64_t refill = s.NowSeconds() + 30;
         server.endExtras.push_back([refill](json& reply) { reply["balance"]["refillTime"] = refill; });
         server.refillRolls = 5;
     },
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             s.Tap(), s.AtState(S::OutOfRolls, [] {}),
             {"keep-playing offer", [&s] { return s.PopupIsShown(P::KeepPlayingIapPopup); }, [] {}},
             s.Do("refill time", [&s] {
                 // The server's refill time is set to 30 seconds from now and the clock is moved
                 // by 31, so the refill is due at once without playing half a minute of frames.
                 // The balance then goes from 0 to the 5 refilled rolls, and the visit leaves the
                 // offer for a new game.
                 s.ServerState().refillTime = s.NowSeconds() + 30;
                 s.Advance(31);
             }),
             ReadyAgain(s)};
     },
     {S::CheckRollStart, S::OutOfRolls, S::GetFreeRolls, S::OnboardingBeforeGetRollStart, S::GetRollStart,
      S::RollReady},
     {"/dicegame/end", "/iap/products", "/balance/public/p-1", "/dicegame/start"}, {P::KeepPlayingIapPopup}, {},
     [](SessionScenario& s) { EXPECT_EQ(s.Player()->playerData.balance.rolls, 5); }},

    // The refill time the server sends is always past on a device clock two hours ahead: the
    // session's poll and the refill checker ask for the balance every few seconds between them.
    {"ADeviceClockAheadPollsTheBalanceEveryFewSeconds",
     [](ScriptedServer& server, SessionScenario& s) {
         server.deviceClockAhead = 2 * 3600;
         // In server time the refill is ten minutes away. On the device, 7200 seconds ahead, it is
         // already 6600 seconds past, and each new answer leaves it there.
         server.refillTime = s.NowSeconds() - server.deviceClockAhead + 600;
     },
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             ReadyAgain(s), s.Do("the refill checker runs beside the session", [] {
                 // Added only once the visit is ready, so both pollers run side by side during the
                 // 20 seconds that follow.
                 engine::GameObject::Create("RefillChecker")->AddComponent<RollsRefillChecker>();
             }),
             s.Wait(20)};
     },
     {S::RollReady, S::GetFreeRolls, S::RollReady, S::GetFreeRolls, S::RollReady}, {"/balance/public/p-1"}, {}, {},
     [](SessionScenario& s) {
         // The limits cover both pollers together. The lower one shows that asking goes on, the
         // upper one that the two do not each add a full series of requests.
         EXPECT_GE(s.CountRequests("/balance/public/p-1"), 3u);
         EXPECT_LE(s.CountRequests("/balance/public/p-1"), 5u);
     }},

    {"JackpotReplacedDuringARoll",
     [](ScriptedServer& server, SessionScenario& s) {
         // The new jackpot starts 90,000 - 86,400 = 3,600 seconds from now and runs for a day with
         // no values collected. It differs from the one the visit began with, so the player is
         // told that the old one is over.
         const int64_t next = s.NowSeconds() + 90'000;
         server.endExtras.push_back([next](json& reply) {
             reply["jackpot"]["startTime"] = next - 86'400;
             reply["jackpot"]["endTime"] = next;
             reply["jackpot"]["values"] = json::array();
         });
     },
     [](SessionScenario& s) {
         return std::vector<InputStep>{s.Tap(), s.Close(P::JackpotTimeUpPopup), ReadyAgain(s)};
     },
     Concat({kRoll, {S::JackpotAutoServerResetShowPopup, S::OnboardingAfterGetRollEnd, S::CheckJackpotWon,
                     S::CheckRollStart, S::GetRollStart, S::RollReady}}),
     {"/dicegame/start", "/dicegame/end"}, {P::JackpotTimeUpPopup}, {},
     [](SessionScenario& s) {
         EXPECT_EQ(s.CountRequests("/dicegame/start"), 1u) << "the prefetched game is used by the next roll";
     }},

    {"JackpotAppearingDuringARollShowsNoPopup", nullptr,
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             s.AtState(S::RollReady,
                       [&s] {
                           // Clears the end time in the client's copy only. The server still sends
                           // its jackpot with the roll's end, so one seems to appear out of
                           // nothing.
                           for (auto& w : s.Player()->playerData.worldDefinitionDTOs)
                               if (w.worldId == "world_0") w.jackpot->endTime = 0;
                       },
                       "no jackpot before the roll"),
             s.Tap(), ReadyAgain(s)};
     },
     Concat({kRoll, kChecks}), {"/dicegame/end"}, {}, {},
     [](SessionScenario& s) { EXPECT_EQ(s.CountRequests("/jackpot/"), 0u); }},

    {"AnInterstitialBetweenRolls",
     [](ScriptedServer&, SessionScenario& s) { s.LoadAd(); },
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             s.Do("every second roll",
                  [&s] { s.Session()->remoteConfigInterstitialDuringGame = FirebaseRemoteConfigInterstitialJSon{true, 2}; }),
             s.Tap("first roll"), ReadyAgain(s), s.Tap("second roll"), s.AtState(S::WatchIAAd, [] {}),
             s.Wait(1), s.Do("the ad still plays", [&s] { EXPECT_EQ(s.State(), S::WatchIAAd); }), ReadyAgain(s)};
     },
     {S::WatchIAAd, S::WatchAnAd, S::GetRollEnd, S::RollReady, S::WatchIAAd, S::WatchAnAd, S::GetRollEnd,
      S::RollReady},
     {"/dicegame/end", "/dicegame/end"}, {}, {"Viewed Ad"},
     [](SessionScenario& s) {
         auto viewed = s.TrackedNow("Viewed Ad");
         // One view for two rolls shows that the first throw played no ad.
         ASSERT_EQ(viewed.size(), 1u);
         EXPECT_EQ(*viewed[0].Find("Source"), PropertyValue(std::string("Dice Roll Break")));
         EXPECT_EQ(*viewed[0].Find("Status"), PropertyValue(std::string("Successful")));
     }},

    {"AFailureAndItsReSend",
     [](ScriptedServer&, SessionScenario& s) { s.FailNext("/dicegame/end", 2); },
     [](SessionScenario& s) {
         return std::vector<InputStep>{
             s.Tap(),
             {"server error popup", [&s] { return s.ShownError() != nullptr; },
              [&s] { EXPECT_EQ(s.State(), S::GetRollEnd) << "the session waits for the answer"; }},
             s.Do("the player answers", [&s] { s.ShownError()->OnActionButton(); }), ReadyAgain(s)};
     },
     Concat({kRoll, kChecks}), {"/dicegame/end", "/dicegame/end", "/dicegame/end"}, {P::ErrorPopup}, {},
     [](SessionScenario& s) {
         EXPECT_EQ(s.ServerState().gamesEnded, 1) << "two failures, then one answer";
         // However often the end was sent, the roll is paid once.
         EXPECT_EQ(s.Player()->playerData.balance.rolls, 49);
     }},
};

// Lets the test framework print a row by its name instead of its raw bytes.
void PrintTo(const ScenarioRow& row, std::ostream* os) { *os << row.name; }

// The server no longer takes the game the client ends (a start answer that came late made
// another game current): the refusal is not sent again; that game is over, the balance is
// fetched again and the player rolls a new game.
TEST_F(SessionScenarioFixture, ARefusedEndEndsTheGameAndThePlayerRollsAgain) {
    // Set before the visit begins, so the first end request is the one that is refused.
    RefuseNext("/dicegame/end", 409, "dice game is no longer current");
    EnterWorld();
    // The second start request marks the point where the refused game has been given up. Waiting
    // for RollReady alone would not tell the new game from the old one.
    RunInput({Tap(), {"a new game", [this] { return CountRequests("/dicegame/start") >= 2; }, [] {}},
              AtState(S::RollReady, [] {}, "ready for the next roll")});
    // Gives a wrongly repeated request time to show up before the requests are counted.
    RunSeconds(5);
    EXPECT_EQ(CountRequests("/dicegame/end"), 1u) << "a refusal is not sent again";
    EXPECT_EQ(ShownError(), nullptr);
    EXPECT_TRUE(HasSubsequence(Trace(), std::vector<S>{S::GetRollEnd, S::CheckRollStart, S::GetRollStart,
                                                        S::RollReady}));
    EXPECT_FALSE(HasSubsequence(Trace(), std::vector<S>{S::GetRollEnd, S::OnboardingOnRollEnd}))
        << "no award is presented";
    // Reduces the requests to the three kinds of interest, so that their order can be checked: the
    // refusal, then the balance, then the new game.
    std::vector<std::string> calls;
    for (const auto& path : Requests())
        for (const char* wanted : {"/dicegame/end", "/balance/public/p-1", "/dicegame/start"})
            if (path.find(wanted) != std::string::npos) calls.push_back(wanted);
    EXPECT_TRUE(HasSubsequence(calls, std::vector<std::string>{"/dicegame/end", "/balance/public/p-1",
                                                                "/dicegame/start"}));
    // The refused throw's dice must not stay on the board while the player waits to throw again.
    EXPECT_FALSE(Session()->DicesList().front()->gameObject()->activeSelf());

    // The new game is thrown and ended as any other.
    RunInput({Tap(), AtState(S::RollReady, [] {}, "ready again")});
    EXPECT_EQ(CountRequests("/dicegame/end"), 2u);
    // Two end requests but one game ended: the refused one never counted.
    EXPECT_EQ(ServerState().gamesEnded, 1);
}

// Plays one row in a fixed order: prepare the server, enter, feed the input, wait for the trace,
// and then compare the other lists. The row's own check comes last, so it can rely on a trace that
// has been matched.
TEST_P(SessionScenario, Plays) {
    const auto& row = GetParam();
    // On a failure, what the visit sent and logged.
    struct DumpOnFailure {
        SessionScenario& s;
        // The work is done in the destructor so that it also happens when an assertion leaves the
        // test early. A row that passes prints nothing.
        ~DumpOnFailure() {
            if (!::testing::Test::HasFailure()) return;
            std::string text = "requests:";
            for (const auto& path : s.Requests()) text += "\n  " + path;
            text += "\nlog:";
            for (const auto& line : s.LogLines()) text += "\n  " + line;
            ADD_FAILURE() << text;
        }
    } dump{*this};
    // Runs before entering, since the entry itself already sends requests that the script may want
    // to shape.
    if (row.server) row.server(server, *this);
    EnterWorld();
    RunInput(row.input(*this));
    // When the input got stuck, the trace would only use up its time limit and add noise to the
    // report.
    if (HasFailure()) return;
    if (!row.trace.empty()) {
        // The last states may come after the last input step, and entry rows have no input at all,
        // so the visit gets up to 30 more seconds to reach them.
        ASSERT_TRUE(RunUntil([&] { return HasSubsequence(Trace(), row.trace); }, 30)) << Describe(Trace());
    }
    std::vector<std::string> requests;
    for (const auto& path : Requests()) {
        for (const auto& wanted : row.requests)
            if (path.find(wanted) != std::string::npos) {
                requests.push_back(wanted);
                // A request counts once even when its part is listed several times. The row with
                // three end requests would otherwise be met by a single one, which would add all
                // three entries.
                break;
            }
    }
    EXPECT_TRUE(HasSubsequence(requests, row.requests));
    EXPECT_TRUE(HasSubsequence(PopupsShown(), row.popups));
    EXPECT_TRUE(HasSubsequence(AnalyticsEvents(), row.analytics));
    if (row.check) row.check(*this);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SessionScenario, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
