// A cash tourney played in the terminal front end against the real local backend: the player joins
// a free tourney, throws on the tourney board until the clock runs out, and is back in the world
// with the result; the backend's score is the sum of what the reported throws won.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_screen.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using TourneyState = TourneyMinigameManager::GameplayState;

class TourneyTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        // The device clock stands still unless the test moves it: the session's time runs out when
        // the test says.
        engine::DeviceClock::Set(engine::DeviceClock::NowUnixMilliseconds());
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        auto& assets = app.Extension<engine::AssetRegistry>();
        assets.SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        if (auto table = assets.GetData("localization/en.json")) engine::Localization::LoadJson(table->text);
        GameScenes::RegisterAll(app);
        app.LoadSceneNow(GameScenes::kStartScene);
    }
    void TearDown() override {
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
        engine::Localization::Clear();
        engine::DeviceClock::UseSystemClock();
    }

    bool RunUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        while (!done(frontend.Screen())) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool RunUntilReadyToRoll() {
        return RunUntil([this](const std::string& screen) {
            if (screen.find("] No thanks\n") != std::string::npos) frontend.Execute("tap No thanks");
            auto* session = GameplayManager::Instance();
            return testsupport::Tappable(screen, "Roll\n") && session &&
                   session->state() == GameplayState::RollReady;
        });
    }
    bool TourneyIn(TourneyState state) {
        return RunUntil([state](const std::string&) {
            auto* session = TourneyMinigameManager::Instance();
            return session && session->state() == state;
        });
    }
    json Backend(const std::string& path) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "41", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-tourney-e2e"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) {
                                          for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i) {
                                              app.RunFrame(1.0 / 60.0);
                                              std::this_thread::sleep_for(1ms);
                                          }
                                      }};
};

TEST_F(TourneyTerminalTest, AJoinedTourneyIsThrownUntilTheClockRunsOutAndItsScoreIsTheThrowsSum) {
    ASSERT_TRUE(RunUntil([](const std::string& screen) { return screen.find("Play as guest") != std::string::npos; }))
        << frontend.Screen();
    ASSERT_TRUE(frontend.Execute("tap Play as guest").ok) << frontend.Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend.Screen();
    auto* player = PlayerManager::Instance();
    const std::string uid = player->playerCredentials.playerId;

    // What the VarnelsCash screen does on a join: the tourney screen queued, the tourney board loaded.
    player->OnJoinTourneyComplete.Add([] {
        if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::GameplayTourney);
        engine::SceneManager::LoadScene(GameScenes::kTourneyWorldSceneId);
    });
    player->JoinTourney("tourney-free", true);
    ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << frontend.Screen();
    ASSERT_TRUE(RunUntil([](const std::string& screen) { return screen.find("Time left") != std::string::npos; }))
        << frontend.Screen();

    constexpr int kThrows = 3;
    for (int i = 0; i < kThrows; ++i) {
        ASSERT_TRUE(RunUntil([](const std::string& screen) { return testsupport::Tappable(screen, "Roll\n"); }))
            << frontend.Screen();
        ASSERT_TRUE(frontend.Execute("tap Roll").ok) << frontend.Screen();
        ASSERT_TRUE(RunUntil([](const std::string&) {
            auto* session = TourneyMinigameManager::Instance();
            return session && session->state() != TourneyState::RollReady;
        })) << "throw " << i << "\n"
            << frontend.Screen();
        ASSERT_TRUE(TourneyIn(TourneyState::RollReady)) << "throw " << i << "\n" << frontend.Screen();
    }

    // The clock runs out: the session ends itself and the player is back in the world.
    const int duration = player->playerTourneySessionData->sessionDuration;
    engine::DeviceClock::Advance((duration + 1) * 1000LL);
    ASSERT_TRUE(RunUntil([this](const std::string&) { return app.ActiveSceneName() == "world_0"; })) << frontend.Screen();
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
