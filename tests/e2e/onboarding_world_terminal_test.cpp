// A new account follows the tutorial's world steps in the terminal front end against the real local
// backend, only by doing what each overlay points at or offers: the welcome bonus, the three guided
// rolls, the attack with its introduction, revenge, the first cash-out and the crown steps, until the
// server names the normal flow. The backend's records then hold the client's balance, every paying
// call taken once.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using testsupport::Tappable;

class OnboardingWorldTerminal : public testsupport::TerminalGame {
protected:
    OnboardingWorldTerminal()
        : TerminalGame({.backendArgs = {"--seed", "11", "--quiet", "--onboarding-step", "WELCOME_BONUS_STEP"},
                        .dirPrefix = "varnels-tutorial-e2e",
                        .english = false}) {}

    void DescribeFailure() override {
        std::cerr << "seen:";
        for (const auto& tip : seen) std::cerr << " | " << tip;
        std::cerr << "\n";
    }

    // A start of the client on the test's data directory; the guest signs in (again).
    void Launch() {
        TerminalGame::Launch();
        ASSERT_TRUE(WaitFor([](const std::string& s) { return Tappable(s, "Play as guest"); })) << frontend->Screen();
        Do("tap Play as guest");
    }
    void Do(const std::string& command) {
        auto result = frontend->Execute(command);
        ASSERT_TRUE(result.ok) << command << ": " << result.message << "\n" << frontend->Screen();
    }
    // The roll button itself takes a press (not the rolls counter, whose label starts alike).
    static bool RollTakes(const std::string& screen) {
        return std::regex_search(screen, std::regex("\\[\\d+\\] Roll\\n"));
    }

    // The player waits for the tip and does what it offers: `control` is the label that must take
    // input first; the command is `command`, or for a guided throw the drag the tip names.
    void Follow(const std::string& tip, const std::string& control, const std::string& command) {
        // The walk stops at the first tip that did not come.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor([&](const std::string& s) {
            return Has(s, tip) && (control == "Roll" ? RollTakes(s) : Tappable(s, control));
        }))
            << "no \"" << tip << "\" taking \"" << control << "\" on:\n" << frontend->Screen();
        seen.push_back(tip);
        std::string what = command;
        if (command.empty()) {
            std::smatch aim;
            const std::string screen = frontend->Screen();
            ASSERT_TRUE(std::regex_search(screen, aim, std::regex("Aim at the lit object: (drag Roll -?\\d+ -?\\d+)")))
                << screen;
            what = aim[1].str();
        }
        Do(what);
        ASSERT_TRUE(WaitFor([&](const std::string& s) { return !Has(s, tip); })) << "still: " << tip;
    }

    std::string ServerStep() { return AdminGet("/__players/" + uid)["userAppStatus"].value("onBoardingStep", ""); }
    // The successful calls to one path the client made.
    int Answered(const std::string& method, const std::string& path) {
        int count = 0;
        const json requests = AdminGet("/__requests");
        for (const auto& r : requests["requests"])
            if (r.value("method", "") == method && r.value("path", "") == path && r.value("status", 0) == 200)
                ++count;
        return count;
    }

    // The player's part of the attack: swipes while the attack takes one, up to its end screen.
    void PlayAttackToTheEnd() {
        for (int throws = 0; throws < 6; ++throws) {
            ASSERT_TRUE(WaitFor([](const std::string& s) {
                return Tappable(s, "Swipe up to throw") || Tappable(s, "Collect") || Tappable(s, "Continue");
            })) << frontend->Screen();
            if (!Tappable(frontend->Screen(), "Swipe up to throw")) return;
            Do("drag Swipe 0 300");
        }
        FAIL() << "the attack did not end:\n" << frontend->Screen();
    }

    std::vector<std::string> seen;
};

TEST_F(OnboardingWorldTerminal, ANewAccountTapsItsWayFromTheWelcomeBonusToTheNormalFlow) {
    Launch();
    // The welcome bonus is claimed as the world opens; the first guided throw waits on the board.
    Follow("Throw the dice at the board", "Roll", "");
    auto* player = PlayerManager::Instance();
    uid = player->GetPlayerId();
    Follow("Rolls turn into tokens", "Got it", "tap Got it");

    // The second throw wins the attack item and hands over to the attack on the Varnel.
    Follow("Throw again at the board.", "Roll", "");
    Follow("You won an attack!", "Got it", "tap Got it");
    Follow("This is your Varnel", "Got it", "tap Got it");
    Follow("Swipe up to throw at the ATM's screen", "Swipe up to throw", "drag Swipe 0 300");
    Follow("Hit the shield until it breaks.", "Swipe up to throw", "drag Swipe 0 300");
    Follow("The shield is down", "Swipe up to throw", "drag Swipe 0 300");
    Follow("You stole", "Collect", "tap Collect");
    Follow("Attacks fill your ATM energy", "Got it", "tap Got it");
    EXPECT_EQ(ServerStep(), "ROLL_3_STEP");

    // The third throw sets off an alarm; a rival has raided the player meanwhile.
    Follow("One more throw at the board.", "Roll", "");
    Follow("An alarm!", "Got it", "tap Got it");
    Follow("Take your revenge!", "Revenge", "tap Revenge");
    ASSERT_NO_FATAL_FAILURE(PlayAttackToTheEnd());
    if (Tappable(frontend->Screen(), "Collect")) Do("tap Collect");
    // An attack that set the alarm off explains it first.
    if (WaitFor([](const std::string& s) { return Has(s, "You set off the alarm!") && Tappable(s, "Continue"); }, 3))
        Follow("You set off the alarm!", "Continue", "tap Continue");
    Follow("Fill your ATM's energy", "Continue", "tap Continue");

    // The ATM is full: the first cash-out, its prize table, the guided throw and the tokens it paid.
    ASSERT_EQ(ServerStep(), "CASHOUT_MINIGAME_STEP");
    Follow("Your ATM is full!", "Continue", "tap Continue");
    Follow("Swipe up to throw the die at the ATM!", "Swipe up to throw", "drag Swipe 0 300");
    Follow("You won!", "Collect", "tap Collect");
    Follow("These are your tokens.", "Continue", "tap Continue");
    ASSERT_EQ(ServerStep(), "CROWN_STEP");

    // The crown steps: the player throws when the roll button is free and taps each tip away.
    int rolls = 0;
    ASSERT_TRUE(WaitFor(
        [&](const std::string& s) {
            if (ServerStep() == "NORMAL_FLOW") return true;
            for (const char* tap : {"OK", "Got it", "Continue"})
                if (Tappable(s, tap) && !RollTakes(s)) {
                    seen.push_back(tap);
                    frontend->Execute(std::string("tap ") + tap);
                    return false;
                }
            auto* session = GameplayManager::Instance();
            if (RollTakes(s) && session && session->state() == GameplayState::RollReady && rolls < 60) {
                ++rolls;
                frontend->Execute("tap Roll");
            }
            return false;
        },
        120))
        << frontend->Screen() << "\nserver step " << ServerStep() << " after " << rolls << " rolls";

    // The backend's records: the client's balance, and each paying call of the tutorial taken once.
    ASSERT_TRUE(WaitFor([&](const std::string& s) {
        auto* session = GameplayManager::Instance();
        return RollTakes(s) && session && session->state() == GameplayState::RollReady;
    })) << frontend->Screen();
    const json record = AdminGet("/__players/" + uid);
    EXPECT_EQ(record["userAppStatus"].value("onBoardingStep", ""), "NORMAL_FLOW");
    const auto& held = record["balance"];
    const auto& mine = player->playerData.balance;
    EXPECT_EQ(mine.rolls, held.value("rolls", -1));
    EXPECT_EQ(mine.tokens, held.value("tokens", -1));
    EXPECT_EQ(mine.atmCash, held.value("atmCash", -1));
    EXPECT_EQ(mine.atmEnergy, held.value("atmEnergy", -1));
    EXPECT_EQ(record["cashouts"].size(), 1u) << record["cashouts"].dump();
    EXPECT_EQ(Answered("POST", "/v3/userappstatus/welcomeBonus"), 1);
    EXPECT_EQ(Answered("POST", "/v1/revenge"), 1);
    EXPECT_EQ(Answered("POST", "/v1/cashout"), 1);
}

}  // namespace
