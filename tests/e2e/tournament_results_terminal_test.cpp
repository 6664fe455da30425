// A crown period ends through the local backend's development call while the player stands second;
// at the next start the terminal shows the results, then the second place's prize, whose collect
// the backend pays once.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class TournamentResultsTerminal : public testsupport::TerminalGame {
protected:
    TournamentResultsTerminal()
        : TerminalGame({.backendArgs = {"--seed", "7", "--quiet"}, .dirPrefix = "varnels-e2e-tournament-results"}) {}

    // Until the text shows, declining the session-start offers on the way.
    bool WaitForShown(const std::string& text, double maxSeconds = 30) {
        return WaitFor(
            [&](const std::string& screen) {
                if (screen.find(text) != std::string::npos) return true;
                for (const char* answer : {"Later", "No thanks"})
                    if (screen.find("] " + std::string(answer) + "\n") != std::string::npos) {
                        frontend->Execute(std::string("tap ") + answer);
                        return false;
                    }
                return false;
            },
            maxSeconds);
    }
    int ServerRolls() { return AdminGet("/__players/" + uid)["balance"]["rolls"]; }
    // The claims of the crown tier the backend received, and those it paid.
    std::pair<int, int> Claims() {
        int received = 0, paid = 0;
        const json log = AdminGet("/__requests");
        for (const auto& r : log.value("requests", json::array()))
            if (r.value("path", std::string()) == "/v1/tournament/basic/claim") {
                ++received;
                paid += r.value("status", 0) == 200;
            }
        return {received, paid};
    }
};

TEST_F(TournamentResultsTerminal, AnEndedPeriodShowsTheResultsAndItsPrizeIsPaidOnce) {
    Launch();
    ASSERT_TRUE(WaitForShown("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    ASSERT_TRUE(WaitForShown("] Roll\n", 60)) << frontend->Screen();
    uid = PlayerManager::Instance()->GetPlayerId();
    ASSERT_FALSE(uid.empty());

    // Thirty crowns: second behind the house's best, whose period then ends.
    AdminPost("/__players/" + uid + "/crowns", {{"crowns", 30}});
    AdminPost("/__tournaments/end", json::object());
    const int rollsBefore = ServerRolls();
    Kill();

    // The next start (the same guest) loads the ended period's standings and shows them in the world.
    Launch();
    ASSERT_TRUE(WaitForShown("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    ASSERT_TRUE(WaitForShown("Crown tournament results", 60)) << frontend->Screen();
    std::string screen = frontend->Screen();
    EXPECT_NE(screen.find("$100"), std::string::npos) << "the jackpot\n" << screen;
    EXPECT_NE(screen.find("1st"), std::string::npos) << screen;
    EXPECT_NE(screen.find("2nd"), std::string::npos) << "the player's place\n" << screen;
    Tap("Continue");

    // Second place: a hundred rolls, collected straight from the page.
    ASSERT_TRUE(WaitForShown("You won in the crown tournament!")) << frontend->Screen();
    screen = frontend->Screen();
    EXPECT_NE(screen.find("Rolls"), std::string::npos) << screen;
    EXPECT_NE(screen.find("100"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PayPal"), std::string::npos) << "no cash prize\n" << screen;
    Tap("Collect");
    frontend->Execute("tap Collect");  // a second tap while the claim is on its way sends nothing
    ASSERT_TRUE(WaitFor([](const std::string& s) { return s.find("You won in the crown tournament!") == std::string::npos; }))
        << frontend->Screen();
    ASSERT_TRUE(WaitForShown("] Roll\n")) << frontend->Screen();

    EXPECT_EQ(ServerRolls(), rollsBefore + 100);
    EXPECT_EQ(PlayerManager::Instance()->playerData.balance.rolls, rollsBefore + 100);
    EXPECT_EQ(Claims(), std::make_pair(1, 1));
    // The next start finds nothing more to show or pay for that period.
    Kill();
    Launch();
    ASSERT_TRUE(WaitForShown("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    ASSERT_TRUE(WaitForShown("] Roll\n", 60)) << frontend->Screen();
    Advance(1);
    EXPECT_EQ(frontend->Screen().find("Crown tournament results"), std::string::npos) << frontend->Screen();
    EXPECT_EQ(ServerRolls(), rollsBefore + 100);
    EXPECT_EQ(Claims(), std::make_pair(1, 1));
}

}  // namespace
