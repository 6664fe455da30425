// The competitions' HUD buttons and the winners feed in the terminal front end against the real
// local backend: a double earns the crown that enrols the player, the tournament button shows the
// rank the backend computed and opens the leaderboard, whose winners button lists the winner of
// the period that ended; the locked cash-tourney button tells the rolls still to go.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <string>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class CompetitionsTerminalTest : public testsupport::TerminalGame {
protected:
    CompetitionsTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "3", "--quiet"},
                        .dirPrefix = "varnels-competitions-e2e",
                        .launchInSetUp = true,
                        .frameSleep = std::chrono::milliseconds(1),
                        // A throw that lands on an attack object hands off to the attack; the player leaves it.
                        .rollAnswers = {"No thanks", "Leave"}}) {}
};

TEST_F(CompetitionsTerminalTest, ADoubleEnrolsThePlayerWhoseLeaderboardListsTheLastPeriodsWinner) {
    // The first game is a double: one crown.
    Backend("/__dice", json{{"dice", {{3, 3}, {2, 5}, {1, 4}}}});
    TapShown("Play as guest");
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();
    auto* player = PlayerManager::Instance();
    const std::string uid = player->GetPlayerId();
    std::string screen = frontend->Screen();
    EXPECT_NE(screen.find("Crowns 0/10\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("] Crown tournament Locked "), std::string::npos) << screen;

    // A period ends with the house's best as its winner; nine crowns into the next.
    Backend("/__tournaments/end", json::object());
    Backend("/__players/" + uid + "/crowns", json{{"crowns", 9}});

    ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();
    ASSERT_TRUE(RunUntilShown("Crowns 10/10\n")) << frontend->Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();

    // The client holds what the backend holds.
    const json data = Backend("/v1/tournament/common/" + uid)["tournamentData"];
    const json status = data["basicTournamentStatus"];
    ASSERT_TRUE(player->crownTournamentStatusData);
    EXPECT_EQ(player->crownTournamentStatusData->crownsTotal, 10);
    EXPECT_EQ(status["crownsTotal"], 10) << data;
    EXPECT_EQ(status["enrolled"], true);
    const int rank = status["userLeaderboardRank"];
    EXPECT_EQ(player->crownTournamentStatusData->userLeaderboardRank, rank);
    screen = frontend->Screen();
    EXPECT_NE(screen.find("] Crown tournament " + std::to_string(rank) + " "), std::string::npos) << screen;

    // Enrolled: the button opens the leaderboard, whose winners button opens the winners.
    TapShown("Crown tournament " + std::to_string(rank));
    // The player's own row: past the podium, its place and crowns.
    ASSERT_GT(rank, 3);
    ASSERT_TRUE(RunUntilShown("\n  " + std::to_string(rank) + ".\n  10\n  crowns\n")) << frontend->Screen();
    TapShown("Winners");
    ASSERT_TRUE(RunUntilShown("Crown tournament winners")) << frontend->Screen();
    const json winners = Backend("/v1/tournament/basic/winners")["winners"];
    ASSERT_EQ(winners.size(), 1u) << winners;
    const std::string name = winners[0]["firstName"];
    ASSERT_TRUE(RunUntilShown("  " + name + "\n")) << frontend->Screen();
    screen = frontend->Screen();
    EXPECT_NE(screen.find("$100.00\n"), std::string::npos) << screen;
    EXPECT_NE(Match(screen, "\\n  (\\d+[smhd]) ago\\n"), "") << screen;
    TapShown("Close");
    ASSERT_TRUE(RunUntil([](const std::string& s) { return s.find("Crown tournament winners") == std::string::npos; }));
    EXPECT_NE(frontend->Screen().find("== TournamentLeaderboardPopup =="), std::string::npos)
        << "the leaderboard stayed beneath";
    TapShown("Close");
    ASSERT_TRUE(RunUntil(
        [](const std::string& s) { return s.find("== TournamentLeaderboardPopup ==") == std::string::npos; }));

    // One roll played: the cash tourneys are still locked.
    const std::string toGo = std::to_string(player->rollsRemainingToUnlockTourney);
    EXPECT_EQ(toGo, "14");
    TapShown("Cash tourney (locked)");
    ASSERT_TRUE(RunUntilShown("Play " + toGo + " more rolls to unlock VarnelsCash")) << frontend->Screen();
}

}  // namespace
