// The competitions' HUD buttons and the winners feed in the terminal front end against the real
// local backend: a double earns the crown that enrols the player, the tournament button shows the
// rank the backend computed and opens the leaderboard, whose winners button lists the winner of
// the period that ended; the locked cash-tourney button tells the rolls still to go.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_screen.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class CompetitionsTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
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
    }

    // Frames until the screen satisfies the test; the backend answers in real time beside them.
    bool RunUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done(frontend.Screen())) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool RunUntilShown(const std::string& text) {
        return RunUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; });
    }
    // Waits until the roll button takes input, declining the session-start offers on the way.
    bool RunUntilReadyToRoll() {
        return RunUntil([this](const std::string& screen) {
            if (screen.find("] No thanks\n") != std::string::npos) frontend.Execute("tap No thanks");
            // A throw that lands on an attack object hands off to the attack; the player leaves it.
            if (screen.find("] Leave\n") != std::string::npos) frontend.Execute("tap Leave");
            auto* session = GameplayManager::Instance();
            return testsupport::Tappable(screen, "Roll\n") && session &&
                   session->state() == GameplayState::RollReady;
        });
    }
    void Tap(const std::string& label) {
        ASSERT_TRUE(RunUntil([&](const std::string& screen) {
            return screen.find(label) != std::string::npos && screen.find("== ConnectingSpinner ==") == std::string::npos;
        })) << "no \"" << label << "\" on:\n"
            << frontend.Screen();
        auto result = frontend.Execute("tap " + label);
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend.Screen();
    }
    json Backend(const std::string& path, const std::optional<json>& body = std::nullopt) {
        httplib::Client client("127.0.0.1", backend.Port());
        httplib::Headers headers;
        if (path.rfind("/__", 0) != 0)
            headers = {{"Authorization", "Bearer " + PlayerManager::Instance()->playerCredentials.jwtToken}};
        auto result = body ? client.Post(path.c_str(), headers, body->dump(), "application/json")
                           : client.Get(path.c_str(), headers);
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    static std::string Match(const std::string& screen, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(pattern)) ? m[1].str() : std::string();
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "3", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-competitions-e2e"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) {
                                          for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i) {
                                              app.RunFrame(1.0 / 60.0);
                                              std::this_thread::sleep_for(1ms);
                                          }
                                      }};
};

TEST_F(CompetitionsTerminalTest, ADoubleEnrolsThePlayerWhoseLeaderboardListsTheLastPeriodsWinner) {
    // The first game is a double: one crown.
    Backend("/__dice", json{{"dice", {{3, 3}, {2, 5}, {1, 4}}}});
    Tap("Play as guest");
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend.Screen();
    auto* player = PlayerManager::Instance();
    const std::string uid = player->GetPlayerId();
    std::string screen = frontend.Screen();
    EXPECT_NE(screen.find("Crowns 0/10\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("] Crown tournament Locked "), std::string::npos) << screen;

    // A period ends with the house's best as its winner; nine crowns into the next.
    Backend("/__tournaments/end", json::object());
    Backend("/__players/" + uid + "/crowns", json{{"crowns", 9}});

    ASSERT_TRUE(frontend.Execute("tap Roll").ok) << frontend.Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend.Screen();
    ASSERT_TRUE(RunUntilShown("Crowns 10/10\n")) << frontend.Screen();
    ASSERT_TRUE(RunUntilReadyToRoll()) << frontend.Screen();

    // The client holds what the backend holds.
    const json data = Backend("/v1/tournament/common/" + uid)["tournamentData"];
    const json status = data["basicTournamentStatus"];
    ASSERT_TRUE(player->crownTournamentStatusData);
    EXPECT_EQ(player->crownTournamentStatusData->crownsTotal, 10);
    EXPECT_EQ(status["crownsTotal"], 10) << data;
    EXPECT_EQ(status["enrolled"], true);
    const int rank = status["userLeaderboardRank"];
    EXPECT_EQ(player->crownTournamentStatusData->userLeaderboardRank, rank);
    screen = frontend.Screen();
    EXPECT_NE(screen.find("] Crown tournament " + std::to_string(rank) + " "), std::string::npos) << screen;

    // Enrolled: the button opens the leaderboard, whose winners button opens the winners.
    Tap("Crown tournament " + std::to_string(rank));
    // The player's own row: past the podium, its place and crowns.
    ASSERT_GT(rank, 3);
    ASSERT_TRUE(RunUntilShown("\n  " + std::to_string(rank) + ".\n  10\n  crowns\n")) << frontend.Screen();
    Tap("Winners");
    ASSERT_TRUE(RunUntilShown("Crown tournament winners")) << frontend.Screen();
    const json winners = Backend("/v1/tournament/basic/winners")["winners"];
    ASSERT_EQ(winners.size(), 1u) << winners;
    const std::string name = winners[0]["firstName"];
    ASSERT_TRUE(RunUntilShown("  " + name + "\n")) << frontend.Screen();
    screen = frontend.Screen();
    EXPECT_NE(screen.find("$100.00\n"), std::string::npos) << screen;
    EXPECT_NE(Match(screen, "\\n  (\\d+[smhd]) ago\\n"), "") << screen;
    Tap("Close");
    ASSERT_TRUE(RunUntil([](const std::string& s) { return s.find("Crown tournament winners") == std::string::npos; }));
    EXPECT_NE(frontend.Screen().find("== TournamentLeaderboardPopup =="), std::string::npos)
        << "the leaderboard stayed beneath";
    Tap("Close");
    ASSERT_TRUE(RunUntil(
        [](const std::string& s) { return s.find("== TournamentLeaderboardPopup ==") == std::string::npos; }));

    // One roll played: the cash tourneys are still locked.
    const std::string toGo = std::to_string(player->rollsRemainingToUnlockTourney);
    EXPECT_EQ(toGo, "14");
    Tap("Cash tourney (locked)");
    ASSERT_TRUE(RunUntilShown("Play " + toGo + " more rolls to unlock VarnelsCash")) << frontend.Screen();
}

}  // namespace
