// The cash-out and the daily-reward game played through the terminal front end against the real local
// backend: a world roll that fills the energy meter hands off to the cash-out, whose prize is revealed
// and redeemed to a typed address; the session start's daily rolls lead to the box game, whose box
// pays its grant once before the player declines the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/daily_reward_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using CashoutState = ATMMinigameManger::ATMState;

// Plays both minigames by sending text commands to the terminal front end and polling its screen
// text until an expected state appears. The manager singletons supply what the screen alone can't
// tell, such as whether a die is already in flight. The backend's admin calls first arrange a
// known situation and afterwards supply the records that the results are checked against.
// Listeners added in set-up fill a flag and a scene list, which the waits and the failure messages
// read.
class MinigamesTerminalTest : public testsupport::TerminalGame {
protected:
    MinigamesTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "34", "--quiet"},
                        .dirPrefix = "varnels-minigames-terminal",
                        .english = false,
                        .launchInSetUp = true,
                        .rollAnswers = {"No thanks", "Later", "OK", "Close"}}) {}

    void SetUp() override {
        TerminalGame::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so without this
        // check the lines below would run on with no launched client.
        if (HasFatalFailure()) return;
        player = PlayerManager::Instance();
        ASSERT_TRUE(player && UIManager::Instance() && WorldsManager::Instance());
        // Subscribed before either test signs in, so a catalogue that arrives early still sets the
        // flag; nothing resets it afterwards.
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
        app->sceneLoaded.Add([this](const std::string& name) { scenes.push_back(name); });
    }

    // The element numbered before a line holding the text, for fields without a label of their own.
    static std::string NumberBefore(const std::string& screen, const std::string& text) {
        const auto at = screen.find(text);
        if (at == std::string::npos) return "";
        std::smatch m;
        const std::string after = screen.substr(at);
        // The search runs from the text onwards, so the result is the first bracketed number after
        // it: "E-mail address" followed by "[7]" gives "7". The match refers into the searched
        // string, which is why that string is a named local.
        return std::regex_search(after, m, std::regex("\\[(\\d+)\\]")) ? m[1].str() : std::string();
    }
    std::string Describe() const {
        std::string text = "\nscenes:";
        for (auto& s : scenes) text += " " + s;
        // A manager that doesn't exist at the time of the failure is left out of the message.
        if (auto* cashout = ATMMinigameManger::Instance()) text += std::string("\ncash-out state ") + ATMStateName(cashout->state());
        if (auto* daily = DailyRewardManager::Instance())
            text += "\ndaily state " + std::to_string(static_cast<int>(daily->state()));
        return text;
    }
    // Signs in as a guest and waits for the first roll, the session-start popups declined.
    void SignInAndWaitForRoll() {
        ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend->Screen();
        ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
        ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend->Screen();
        ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    }

    PlayerManager* player = nullptr;
    bool worldsLoaded = false;
    // Scene names in loading order, so the last entry is the scene loaded most recently.
    std::vector<std::string> scenes;
};

TEST_F(MinigamesTerminalTest, AFullEnergyMeterHandsOffToTheCashoutWhosePrizeIsRedeemedOnce) {
    // The helper's own ASSERTs only leave the helper; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(SignInAndWaitForRoll());
    const std::string uid = player->GetPlayerId();
    Admin("/__players/" + uid, {{"balance", {{"atmCash", 1250}}}});
    // The prize and the handoff are both set before the roll is tapped, since that throw is what
    // starts the cash-out. A reply without a code reads as 0 and fails.
    ASSERT_EQ(Admin("/__cashout_prize", {{"type", "ATM_CASH_PCT"}}).value("code", 0), 200);
    ASSERT_EQ(Admin("/__handoff", {{"minigame", "ATM"}}).value("code", 0), 200);
    ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
    // The swipe label alone is not enough: the manager must also be in Rolling with no throw
    // begun, or a drag could be sent while the previous throw is still running.
    auto swipeReady = [](const std::string& screen) {
        auto* cashout = ATMMinigameManger::Instance();
        return std::regex_search(screen, std::regex("\\[\\d+\\] Swipe up to throw at the target")) && cashout &&
               cashout->state() == CashoutState::Rolling && !cashout->diceRollStarted();
    };
    ASSERT_TRUE(WaitFor(swipeReady)) << frontend->Screen() << Describe();
    // The throw that handed off may have added cash of its own: the panel shows what the backend holds.
    std::ostringstream cashText;
    // Cents become dollars in the stream's default format, which drops trailing zeros: 1250 prints
    // as "$12.5". The line break ends the match, so "$12.5" can't pass on a panel showing
    // "$12.55".
    cashText << "$" << AdminGet("/__players/" + uid)["balance"].value("atmCash", -1) / 100.0 << "\n";
    EXPECT_TRUE(Has(frontend->Screen(), cashText.str())) << frontend->Screen();

    // Swipes until the die reaches the target; a miss sets it up again.
    bool won = false;
    // At most five throws, each given 8 seconds to bring up a numbered Collect. After a miss the
    // loop waits for the die to be ready again before the next drag.
    for (int i = 0; i < 5 && !won; ++i) {
        ASSERT_TRUE(frontend->Execute("drag Swipe 0 300").ok) << frontend->Screen();
        won = WaitFor([](const std::string& s) { return std::regex_search(s, std::regex("\\[\\d+\\] Collect")); }, 8);
        if (!won) {
            ASSERT_TRUE(WaitFor(swipeReady)) << frontend->Screen() << Describe();
        }
    }
    ASSERT_TRUE(won) << frontend->Screen() << Describe();
    std::string screen = frontend->Screen();
    EXPECT_TRUE(Has(screen, "Revealed: ATM Cash Percentage")) << screen;
    EXPECT_TRUE(Has(screen, "Cash from your ATM")) << screen;

    ASSERT_TRUE(frontend->Execute("tap Collect").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([](const std::string& s) { return Has(s, "Cash out to PayPal"); })) << frontend->Screen();
    screen = frontend->Screen();
    // The fields are typed into by number, and both numbers come from the same captured screen so
    // that they belong together.
    const std::string email = NumberBefore(screen, "E-mail address");
    const std::string confirm = NumberBefore(screen, "Type it again");
    ASSERT_FALSE(email.empty()) << screen;
    ASSERT_TRUE(frontend->Execute("type " + email + " winner@example.test").ok) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("type " + confirm + " winner@example.test").ok) << frontend->Screen();
    // Redeem counts only once it carries a number, which is how the screen marks an element that
    // takes input.
    ASSERT_TRUE(WaitFor([](const std::string& s) { return std::regex_search(s, std::regex("\\[\\d+\\] Redeem")); }))
        << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Redeem").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([](const std::string& s) { return Has(s, "Your prize is on its way."); })) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Back to the world").ok) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen() << Describe();
    EXPECT_EQ(scenes.back(), "world_0");

    const json record = AdminGet("/__players/" + uid);
    EXPECT_EQ(record["redeemAddress"].value("paypalInfo", ""), "winner@example.test") << record.dump();
    ASSERT_EQ(record["cashouts"].size(), 1u) << record.dump();
    EXPECT_TRUE(record["cashouts"][0].value("redeemed", false));
    const int paid = record["cashouts"][0]["reward"].value("amount", 0);
    const int before = record["cashouts"][0]["answer"].value("atmCashBeforeCashOut", 0);
    // At least 1250, not exactly, because the throw that handed off may have added cash. The
    // balance must then be short by just the prize: 1250 before and 500 paid would leave 750.
    EXPECT_GE(before, 1250);
    EXPECT_EQ(record["balance"].value("atmCash", -1), before - paid);
    EXPECT_EQ(AdminGet("/__players/" + uid + "/orders")["cashOrders"].size(), 1u) << "the prize is paid once";
    EXPECT_EQ(player->playerCredentials.paypalInfo, "winner@example.test");
}

TEST_F(MinigamesTerminalTest, ADailyRewardVisitGrantsItsRollsOnceAndEndsInTheMainMenu) {
    // Signs in step by step, because the shared helper declines the session-start popups and the
    // daily offer is one of them.
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    // The session start offers the day's rolls.
    ASSERT_TRUE(WaitFor([this](const std::string& s) {
        // The offer is looked for before any answer is tapped, so it is never dismissed here.
        // Returning false after a tap keeps the polling going on a fresh screen.
        if (Has(s, "Watch a video for your daily rolls.")) return true;
        for (const char* answer : {"Later", "OK"})
            if (Has(s, "] " + std::string(answer) + "\n")) frontend->Execute(std::string("tap ") + answer);
        return false;
    }, 60)) << frontend->Screen() << Describe();
    const std::string uid = player->GetPlayerId();
    // Read before the video is accepted, so the grant can be measured as a difference.
    const int rollsBefore = AdminGet("/__players/" + uid)["balance"].value("rolls", 0);
    ASSERT_TRUE(frontend->Execute("tap Watch").ok) << frontend->Screen();
    // Besides no throw being under way, the die must have finished resetting from the last one.
    auto ready = [](const std::string& s) {
        auto* daily = DailyRewardManager::Instance();
        return std::regex_search(s, std::regex("\\[\\d+\\] Swipe up \\(or tap\\) to throw")) && daily &&
               daily->state() == DailyRewardManager::DailyRewardState::Rolling && !daily->diceRollStarted() &&
               !daily->diceRollResetting();
    };
    ASSERT_TRUE(WaitFor(ready, 60)) << frontend->Screen() << Describe();
    EXPECT_TRUE(Has(frontend->Screen(), "The box: damage 0/2")) << frontend->Screen();

    bool broken = false;
    for (int i = 0; i < 30 && !broken; ++i) {
        ASSERT_TRUE(frontend->Execute("drag Swipe 0 300").ok) << frontend->Screen();
        // The wait ends on either outcome, and the second check tells them apart: a die that is
        // ready again leaves the flag false and leads to another throw, as does a timeout.
        broken = WaitFor([&](const std::string& s) { return Has(s, "Another box?") || ready(s); }, 8) &&
                 Has(frontend->Screen(), "Another box?");
    }
    ASSERT_TRUE(broken) << frontend->Screen() << Describe();
    // The ten rolls are already credited while the next box is only on offer. The same total is
    // checked again after declining, so a second grant on the way out would show.
    EXPECT_EQ(AdminGet("/__players/" + uid)["balance"].value("rolls", 0), rollsBefore + 10);
    ASSERT_TRUE(frontend->Execute("tap No thanks").ok) << frontend->Screen();
    // The list is tested for entries first, since back() on an empty vector is undefined.
    ASSERT_TRUE(WaitFor([this](const std::string&) { return !scenes.empty() && scenes.back() == "GameMenu"; }, 20))
        << frontend->Screen() << Describe();
    const json record = AdminGet("/__players/" + uid);
    EXPECT_EQ(record["balance"].value("rolls", 0), rollsBefore + 10) << "granted once";
    EXPECT_EQ(record["freeDailyRolls"].value("freeDailyRollsState", ""), "ON_COOLDOWN") << record.dump();
}

}  // namespace
