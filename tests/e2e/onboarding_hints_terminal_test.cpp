// The tutorial's hints in the terminal front end against the real local backend: a player past the
// tutorial is shown the board's breakables and the multiplier once, the cash tourneys when they
// unlock (their entry, the free tourney and the session's roll button), and the Royale tier after
// the period in which they became eligible; the once-only hints stay away after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/competitions/tournament_popup.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kBreakablesTip = "Smash the crates and paint cans";
constexpr const char* kMultiplierTip = "Multiplier unlocked!";
constexpr const char* kCashTip = "VarnelsCash is unlocked!";
constexpr const char* kCashFreeTip = "This tourney is free to enter";
constexpr const char* kCashRollTip = "Roll as often as you can";
constexpr const char* kRoyaleTip = "You made it to the Royale";

class OnboardingHintsTerminal : public testsupport::TerminalGame {
protected:
    OnboardingHintsTerminal() : TerminalGame({.backendArgs = {"--seed", "5", "--quiet"}, .dirPrefix = "varnels-hints-e2e"}) {}

    // A launch of the client on the test's data directory.
    void Launch() {
        TerminalGame::Launch();
        tipsSeen.clear();
        // The guest signs in again: the same account, from the saved login.
        ASSERT_TRUE(WaitFor([this](const std::string& s) { return Operable(s, "Play as guest"); })) << frontend->Screen();
        auto result = frontend->Execute("tap Play as guest");
        ASSERT_TRUE(result.ok) << result.message;
    }
    // Every tip shown on the way is noted.
    void OnScreen(const std::string& screen) override {
        for (const char* tip : {kBreakablesTip, kMultiplierTip, kCashTip, kCashFreeTip, kCashRollTip, kRoyaleTip})
            if (screen.find(tip) != std::string::npos && (tipsSeen.empty() || tipsSeen.back() != tip))
                tipsSeen.push_back(tip);
    }
    bool Operable(const std::string& screen, const std::string& label) const {
        return screen.find("] " + label + "\n") != std::string::npos &&
               screen.find("[~] " + label + "\n") == std::string::npos;
    }
    // Taps the tip's OK once the tip is up and takes taps.
    void DismissTip(const char* tip) {
        ASSERT_TRUE(WaitFor([&](const std::string& s) { return s.find(tip) != std::string::npos && Operable(s, "OK"); }))
            << "no tip \"" << tip << "\" on:\n" << frontend->Screen();
        auto result = frontend->Execute("tap OK");
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
        ASSERT_TRUE(WaitFor([&](const std::string& s) { return s.find(tip) == std::string::npos; }));
    }
    // Until the roll button takes a throw, answering the popups on the way as a hurried player
    // would; a tip stops the wait.
    bool WaitForRollOrTip(double maxSeconds = 30) {
        return WaitFor(
            [this](const std::string& screen) {
                if (screen.find("== Tip ==") != std::string::npos) return true;
                for (const char* answer : {"No thanks", "Later", "Collect", "Continue", "Close"})
                    if (screen.rfind("== GameplayScreen ==", 0) != 0 && Operable(screen, answer)) {
                        frontend->Execute(std::string("tap ") + answer);
                        return false;
                    }
                auto* session = GameplayManager::Instance();
                return Operable(screen, "Roll") && session && session->state() == GameplayState::RollReady;
            },
            maxSeconds);
    }
    // One throw, until its end has been answered.
    void Roll() {
        auto* player = PlayerManager::Instance();
        player->diceGameEndData.reset();
        auto result = frontend->Execute("tap Roll");
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
        ASSERT_TRUE(WaitFor([&](const std::string&) { return player->diceGameEndData.has_value(); }))
            << frontend->Screen();
    }
    bool TourneyIn(TourneyMinigameManager::GameplayState state, double maxSeconds = 30) {
        return WaitFor(
            [state](const std::string&) {
                auto* session = TourneyMinigameManager::Instance();
                return session && session->state() == state;
            },
            maxSeconds);
    }
    // From the VarnelsCash screen the hint's tap opened: the free tourney pointed at, played, its roll
    // button pointed at in the session; one throw, then the session ended and the player back in the
    // world.
    void PlayTheFreeTourneyUnderTheHint(const std::string& uid) {
        using TourneyState = TourneyMinigameManager::GameplayState;
        auto* player = PlayerManager::Instance();
        ASSERT_TRUE(WaitFor([](const std::string& s) { return s.find("== VarnelsCashScreen ==") != std::string::npos; }, 10))
            << frontend->Screen();
        DismissTip(kCashFreeTip);
        EXPECT_FALSE(player->playerLocalData.didShowVarnelsCashUnlockedHint) << "the session's tip is still to come";
        // The free tourney leads the list.
        ASSERT_TRUE(WaitFor([this](const std::string& s) { return Operable(s, "Play"); })) << frontend->Screen();
        auto result = frontend->Execute("tap Play");
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();

        ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << frontend->Screen();
        ASSERT_TRUE(WaitFor([](const std::string& s) { return s.find(kCashRollTip) != std::string::npos; }, 10))
            << frontend->Screen();
        EXPECT_NE(frontend->Screen().find("You have 3 minutes"), std::string::npos) << frontend->Screen();
        EXPECT_TRUE(player->playerLocalData.didShowVarnelsCashUnlockedHint) << "saved as it shows";
        // The press on the raised roll button ends the tip and throws.
        ASSERT_TRUE(WaitFor([this](const std::string& s) { return Operable(s, "Roll"); }, 5)) << frontend->Screen();
        result = frontend->Execute("tap Roll");
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
        ASSERT_TRUE(WaitFor([](const std::string& s) {
            auto* session = TourneyMinigameManager::Instance();
            return s.find(kCashRollTip) == std::string::npos && session && session->state() != TourneyState::RollReady;
        })) << frontend->Screen();
        ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << frontend->Screen();
        EXPECT_EQ(frontend->Screen().find(kCashRollTip), std::string::npos) << "shown once";
        const json throws = AdminGet("/__players/" + uid + "/tourney/throws");
        EXPECT_EQ(throws["throws"].size(), 1u) << throws.dump(2);

        // The player ends the session, collects what it won and goes back to the world.
        ASSERT_TRUE(frontend->Execute("tap End").ok) << frontend->Screen();
        ASSERT_TRUE(WaitFor([this](const std::string& s) { return Operable(s, "Submit score"); }, 5)) << frontend->Screen();
        ASSERT_TRUE(frontend->Execute("tap Submit score").ok) << frontend->Screen();
        ASSERT_TRUE(WaitFor(
            [this](const std::string& s) {
                for (const char* answer : {"Collect", "Close", "Back"})
                    if (s.rfind("== GameplayScreen ==", 0) != 0 && Operable(s, answer)) {
                        frontend->Execute(std::string("tap ") + answer);
                        return false;
                    }
                auto* session = GameplayManager::Instance();
                return Operable(s, "Roll") && session && session->state() == GameplayState::RollReady;
            },
            60))
            << frontend->Screen();
    }
    // The period ends with the player ranked, and they win enough crowns in the next one to stay
    // eligible for the Royale.
    void EndPeriodEligible(const std::string& uid) {
        AdminPost("/__players/" + uid + "/crowns", {{"crowns", 10}});
        AdminPost("/__tournaments/end", json::object());
        AdminPost("/__players/" + uid + "/crowns", {{"crowns", 10}});
    }
    bool EntryShownOnRoyale() const {
        auto* ui = UIManager::Instance();
        auto* entry = ui ? dynamic_cast<TournamentPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::TournamentEntryPopup))
                         : nullptr;
        return entry && entry->gameObject()->activeInHierarchy() && entry->Page() == GlobalEnums::TournamentType::ROYALE;
    }

    std::vector<std::string> tipsSeen;
};

TEST_F(OnboardingHintsTerminal, TheRoyaleAndCashTourneyHintsComeWhenTheyUnlockAndTheOnceOnlyOnesNeverAgain) {
    Launch();

    // The first roll after the tutorial: the board's breakables, then the multiplier the server unlocks.
    ASSERT_TRUE(WaitForRollOrTip()) << frontend->Screen();
    DismissTip(kBreakablesTip);
    DismissTip(kMultiplierTip);
    auto* player = PlayerManager::Instance();
    const std::string uid = player->GetPlayerId();
    EXPECT_TRUE(player->userAppStatus && player->userAppStatus->multiplierUnlocked);
    EXPECT_TRUE(player->playerLocalData.didShowBreakablesHint);
    EXPECT_FALSE(player->TourneyUnlocked());

    // Enough rolls played for the cash tourneys: the next RollReady points at their entry.
    AdminPost("/__players/" + uid, {{"gamesPlayed", 20}});
    ASSERT_TRUE(WaitForRollOrTip()) << frontend->Screen();
    Roll();
    ASSERT_TRUE(WaitForRollOrTip()) << frontend->Screen();
    EXPECT_TRUE(player->TourneyUnlocked());
    // Its tap opens the cash tourneys' screen, where the hint goes on.
    DismissTip(kCashTip);
    ASSERT_NO_FATAL_FAILURE(PlayTheFreeTourneyUnderTheHint(uid));
    EXPECT_EQ(tipsSeen, (std::vector<std::string>{kBreakablesTip, kMultiplierTip, kCashTip, kCashFreeTip, kCashRollTip}));

    // A period ends in which the player became eligible for the Royale.
    EndPeriodEligible(uid);
    Kill();
    Launch();
    ASSERT_TRUE(WaitForRollOrTip(60)) << frontend->Screen();
    // The period's popups came first; then the Royale page under its tip.
    ASSERT_TRUE(WaitFor([](const std::string& s) { return s.find(kRoyaleTip) != std::string::npos; }, 60))
        << frontend->Screen();
    EXPECT_TRUE(EntryShownOnRoyale());
    player = PlayerManager::Instance();
    EXPECT_TRUE(player->playerLocalData.didShowCrownRoyaleUnlockedHint) << "saved as it shows";
    DismissTip(kRoyaleTip);
    EXPECT_TRUE(EntryShownOnRoyale()) << "the entry popup stays after the tip";
    ASSERT_TRUE(frontend->Execute("tap Close").ok) << frontend->Screen();
    ASSERT_TRUE(WaitForRollOrTip(60)) << frontend->Screen();
    ASSERT_TRUE(WaitForRollOrTip()) << frontend->Screen();
    EXPECT_EQ(GameplayManager::Instance()->state(), GameplayState::RollReady);
    EXPECT_FALSE(player->crownRoyaleStatusData && player->crownRoyaleStatusData->reset) << "the reset finished";
    EXPECT_TRUE(player->playerLocalData.didShowVarnelsCashUnlockedHint) << "read back after the restart";
    EXPECT_EQ(tipsSeen, std::vector<std::string>{kRoyaleTip}) << "the cash tourneys' tips stay away";

    // Another period ends, still eligible: after the restart the Royale hint stays away, and so do
    // the board's breakables and the multiplier.
    EndPeriodEligible(uid);
    Kill();
    Launch();
    ASSERT_TRUE(WaitFor(
        [this](const std::string& s) {
            if (s.find("== Tip ==") != std::string::npos) return false;
            auto* session = GameplayManager::Instance();
            for (const char* answer : {"No thanks", "Later", "Collect", "Continue", "Close"})
                if (s.rfind("== GameplayScreen ==", 0) != 0 && Operable(s, answer)) {
                    frontend->Execute(std::string("tap ") + answer);
                    return false;
                }
            return Operable(s, "Roll") && session && session->state() == GameplayState::RollReady &&
                   PlayerManager::Instance()->crownRoyaleStatusData &&
                   !PlayerManager::Instance()->crownRoyaleStatusData->reset;
        },
        60))
        << frontend->Screen();
    EXPECT_TRUE(tipsSeen.empty()) << "no once-only tip comes again, the cash tourneys' neither";
    EXPECT_TRUE(PlayerManager::Instance()->crownRoyaleStatusData->eligible);
}

}  // namespace
