// A cash tourney played in the terminal front end against the real local backend: the player joins
// a free tourney, throws on the tourney board until the clock runs out, and is back in the world
// with the result; the backend's score is the sum of what the reported throws won.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/device_clock.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using TourneyState = TourneyMinigameManager::GameplayState;

class TourneyTerminalTest : public testsupport::TerminalGame {
protected:
    TourneyTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "41", "--quiet"},
                        .dirPrefix = "varnels-tourney-e2e",
                        // The session's time runs out when the test says.
                        .stillClock = true,
                        .launchInSetUp = true,
                        .frameSleep = std::chrono::milliseconds(1),
                        .runLimit = std::chrono::seconds(40),
                        .rollAnswers = {"No thanks"}}) {}

    bool TourneyIn(TourneyState state) {
        return RunUntil([state](const std::string&) {
            auto* session = TourneyMinigameManager::Instance();
            return session && session->state() == state;
        });
    }
};
TEST_F(TourneyTerminalTest, AJoinedTourneyIsThrownUntilTheClockRunsOutAndItsScoreIsTheThrowsSum) {
    ASSERT_TRUE(RunUntil([](const std::string& screen) { return screen.find("Play as guest") != std::string::npos; }))
        << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend->Screen();
    auto* player = PlayerManager::Instance();
    const std::string uid = player->playerCredentials.playerId;

    // What the VarnelsCash screen does on a join: the tourney screen queued, the tourney board loaded.
    player->OnJoinTourneyComplete.Add([] {
        if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::GameplayTourney);
        engine::SceneManager::LoadScene(GameScenes::kTourneyWorldSceneId);
    });
    player->JoinTourney("tourney-free", true);
    ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << frontend->Screen();
    ASSERT_TRUE(RunUntil([](const std::string& screen) { return screen.find("Time left") != std::string::npos; }))
        << frontend->Screen();

    constexpr int kThrows = 3;
    for (int i = 0; i < kThrows; ++i) {
        ASSERT_TRUE(RunUntil([](const std::string& screen) { return testsupport::Tappable(screen, "Roll\n"); }))
            << frontend->Screen();
        ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
        ASSERT_TRUE(RunUntil([](const std::string&) {
            auto* session = TourneyMinigameManager::Instance();
            return session && session->state() != TourneyState::RollReady;
        })) << "throw " << i << "\n"
            << frontend->Screen();
        ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << "throw " << i << "\n" << frontend->Screen();
    }

    // The clock runs out: the session ends itself and the player is back in the world.
    const int duration = player->playerTourneySessionData->sessionDuration;
    engine::DeviceClock::Advance((duration + 1) * 1000LL);
    ASSERT_TRUE(RunUntil([this](const std::string&) { return app->ActiveSceneName() == "world_0"; })) << frontend->Screen();
    ASSERT_TRUE(player->playerTourneyEndSessionData);

    const json records = Backend("/__players/" + uid + "/tourney/throws");
    ASSERT_TRUE(records.is_object()) << records;
    ASSERT_EQ(records["sessions"].size(), 1u) << records.dump(2);
    const json& session = records["sessions"][0];
    EXPECT_EQ(session["state"], "COMPLETE");
    EXPECT_EQ(session["throws"], kThrows);
    ASSERT_EQ(records["throws"].size(), static_cast<size_t>(kThrows)) << "each throw reported once";
    int won = 0;
    for (const json& t : records["throws"]) won += t["crownsWonHit"].get<int>() + t["crownsWonDouble"].get<int>();
    EXPECT_EQ(session["score"], won);
    EXPECT_EQ(player->playerTourneyEndSessionData->score, won) << "the client holds the server's score";
    EXPECT_TRUE(player->playerLocalData.lastEnteredTourneyInstanceId.empty());
}

}  // namespace
