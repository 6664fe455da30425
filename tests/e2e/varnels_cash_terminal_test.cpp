// The cash-tourney loop in the terminal front end against the real local backend: from the
// homepage's button to the VarnelsCash screen, a join behind its interstitial, a throw on the
// tourney board until the clock runs out, the results with the event's standings and the prize
// collected once; then a paid join whose clock runs out before a throw, whose fee comes back once
// through the refund offer.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/core/device_clock.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class VarnelsCashTerminalTest : public testsupport::TerminalGame {
protected:
    VarnelsCashTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "5", "--quiet"},
                        .dirPrefix = "varnels-cash-e2e",
                        .settings = {{"ads.playSeconds", 1.0}, {"ads.loadSeconds", 0.2}},
                        // A session's time runs out when the test says.
                        .stillClock = true,
                        .launchInSetUp = true,
                        .frameSleep = std::chrono::milliseconds(1),
                        .rollAnswers = {"No thanks"}}) {}

    void TearDown() override {
        VarnelsCashScreen::tabOnOpen = GlobalEnums::TabItemId::VarnelsCashScreenTourneysTab;
        TerminalGame::TearDown();
    }

    int BackendRolls() { return Backend("/__players/" + uid)["balance"]["rolls"].get<int>(); }
    // The number of the n-th control with this label (from 0), "" when there is none.
    std::string ControlNumber(const std::string& label, int n) {
        const std::string screen = frontend->Screen();
        const std::regex control("\\[(\\d+)\\] " + label + "\n");
        int i = 0;
        for (auto it = std::sregex_iterator(screen.begin(), screen.end(), control); it != std::sregex_iterator(); ++it)
            if (i++ == n) return (*it)[1].str();
        return "";
    }
    // The joined session on the tourney board: `throws` throws, then the clock runs out and the
    // session ends itself and goes back to the cash-tourney screen.
    void PlaySession(int throws) {
        using TourneyState = TourneyMinigameManager::GameplayState;
        auto tourneyIn = [this](TourneyState state) {
            return RunUntil([state](const std::string&) {
                auto* session = TourneyMinigameManager::Instance();
                return session && session->state() == state;
            });
        };
        ASSERT_TRUE(tourneyIn(TourneyState::RollReady)) << frontend->Screen();
        for (int i = 0; i < throws; ++i) {
            TapShown("Roll");
            ASSERT_TRUE(RunUntil([](const std::string&) {
                auto* session = TourneyMinigameManager::Instance();
                return session && session->state() != TourneyState::RollReady;
            })) << frontend->Screen();
            ASSERT_TRUE(tourneyIn(TourneyState::RollReady)) << frontend->Screen();
        }
        auto* player = PlayerManager::Instance();
        player->playerTourneyEndSessionData.reset();
        engine::DeviceClock::Advance((player->playerTourneySessionData->sessionDuration + 1) * 1000LL);
        ASSERT_TRUE(RunUntil([&](const std::string&) { return player->playerTourneyEndSessionData.has_value(); }))
            << frontend->Screen();
    }
};

TEST_F(VarnelsCashTerminalTest, FromTheHomepageThroughAJoinToAPrizeAndARefundEachPaidOnce) {
    TapShown("Play as guest");
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();
    auto* player = PlayerManager::Instance();
    uid = player->GetPlayerId();
    // Enough rolls played to open the mode; the free tourney shows an interstitial first.
    Backend("/__players/" + uid, json{{"gamesPlayed", 40}});
    Backend("/__tourneys/tourney-free", json{{"interstitialRequired", true}});
    ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
    // The end of the throw's game tells the client the mode is open.
    ASSERT_TRUE(RunUntil([&](const std::string&) { return player->TourneyUnlocked(); })) << frontend->Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();
    ASSERT_TRUE(player->TourneyUnlocked());

    TapShown("Home");
    ASSERT_TRUE(RunUntilShown("== HomepageScreen ==")) << frontend->Screen();
    frontend->Execute("wait 0.5");
    TapShown("Cash tourney");
    ASSERT_TRUE(RunUntilShown("Free Roll-Off")) << frontend->Screen();
    std::string screen = frontend->Screen();
    EXPECT_NE(screen.find("== VarnelsCashScreen =="), std::string::npos) << screen;
    EXPECT_NE(screen.find("Roll Rumble"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Prize pool: $7"), std::string::npos) << "the cash sprint leads with its cash:\n" << screen;

    // The free join: the interstitial plays first, then the join leaves.
    const int rollsBeforeJoin = BackendRolls();
    TapShown("Play");
    ASSERT_TRUE(RunUntilShown("Watch to the end")) << frontend->Screen();
    EXPECT_FALSE(player->playerTourneySessionData) << "no join before the ad ends";
    ASSERT_TRUE(RunUntil([&](const std::string&) { return player->playerTourneySessionData.has_value(); }))
        << frontend->Screen();
    const std::string eventId = player->playerTourneySessionData->instanceId.value_or("");
    EXPECT_EQ(BackendRolls(), rollsBeforeJoin) << "a free entry costs nothing";

    // One throw of the session, then its end and the way back to the results tab.
    PlaySession(1);
    const json throws = Backend("/__players/" + uid + "/tourney/throws");
    ASSERT_EQ(throws["throws"].size(), 1u) << throws.dump(2);
    ASSERT_TRUE(RunUntilShown("== TourneyLeaderboardPopup ==")) << frontend->Screen();
    ASSERT_TRUE(RunUntilShown("] Collect\n")) << frontend->Screen();
    screen = frontend->Screen();
    EXPECT_NE(screen.find("Free Roll-Off"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Searching for a player"), std::string::npos) << "the house took the seats:\n" << screen;

    const json history = Backend("/v1/tourney/" + uid);
    json row;
    for (const auto& r : history["userHistory"])
        if (r["eventId"] == eventId) row = r;
    ASSERT_EQ(row["state"], "COMPLETE") << row.dump();
    const int prize = row["prize"]["amount"].get<int>();
    ASSERT_GT(prize, 0);
    const int rollsBeforeClaim = BackendRolls();
    TapShown("Collect");
    ASSERT_TRUE(RunUntil([&](const std::string&) { return player->playerData.balance.rolls == rollsBeforeClaim + prize; }))
        << frontend->Screen();
    EXPECT_EQ(BackendRolls(), rollsBeforeClaim + prize);
    // The claim sent again is answered with its first answer: paid once.
    Backend("/v1/tourney/claim", json{{"uid", uid}, {"tourneySessionId", eventId}, {"email", ""}});
    EXPECT_EQ(BackendRolls(), rollsBeforeClaim + prize);

    // The results list the prize as collected.
    ASSERT_TRUE(RunUntilShown("] Results\n")) << frontend->Screen();
    TapShown("Results");
    ASSERT_TRUE(RunUntilShown("Completed tourneys")) << frontend->Screen();
    EXPECT_EQ(frontend->Screen().find("] Collect\n"), std::string::npos) << frontend->Screen();

    // A paid join ended without a throw: its fee comes back once through the refund offer.
    TapShown("Tourneys");
    ASSERT_TRUE(RunUntilShown("Roll Rumble")) << frontend->Screen();
    const int rollsBeforePaidJoin = BackendRolls();
    const std::string play = ControlNumber("Play", 2);  // the rows follow their sort order
    ASSERT_FALSE(play.empty()) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap " + play).ok) << frontend->Screen();
    ASSERT_TRUE(RunUntil([&](const std::string&) {
        return player->playerTourneySessionData && player->playerTourneySessionData->instanceId != eventId;
    })) << frontend->Screen();
    EXPECT_EQ(BackendRolls(), rollsBeforePaidJoin - 10);
    PlaySession(0);
    ASSERT_TRUE(RunUntilShown("Tourney Refund")) << frontend->Screen();
    EXPECT_NE(frontend->Screen().find("Roll Rumble couldn't be completed"), std::string::npos) << frontend->Screen();
    TapShown("Continue");
    ASSERT_TRUE(RunUntil([&](const std::string&) { return player->playerData.balance.rolls == rollsBeforePaidJoin; }))
        << frontend->Screen();
    EXPECT_EQ(BackendRolls(), rollsBeforePaidJoin);
}

}  // namespace
