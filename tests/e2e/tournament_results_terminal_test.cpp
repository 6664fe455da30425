// A crown period ends through the local backend's development call while the player stands second;
// at the next start the terminal shows the results, then the second place's prize, whose collect
// the backend pays once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/backend_process.h"
#include "tests/support/terminal_screen.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class TournamentResultsTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        std::ifstream table(std::string(VARNELS_SOURCE_DIR) + "/data/localization/en.json");
        std::stringstream text;
        text << table.rdbuf();
        engine::Localization::LoadJson(text.str());
    }
    void TearDown() override {
        Kill();
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        engine::Localization::Clear();
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    // A start of the client on the test's data directory.
    void Launch() {
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        app = std::make_unique<engine::App>();
        frontend = std::make_unique<engine::TerminalFrontend>(*app, [this](double s) { Advance(s); });
        app->Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        GameScenes::RegisterAll(*app);
        app->LoadSceneNow(GameScenes::kStartScene);
        Advance(0.1);
    }
    void Kill() {
        frontend.reset();
        app.reset();
        engine::HttpTransport::SetCurrent(nullptr);
    }
    void Advance(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            app->RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(200us);
        }
    }
    bool WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds = 30) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            if (done(frontend->Screen())) return true;
            Advance(0.1);
        }
        return done(frontend->Screen());
    }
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
    void Tap(const std::string& label) {
        EXPECT_TRUE(WaitFor([&](const std::string& screen) { return testsupport::Tappable(screen, label); }))
            << "no \"" << label << "\" to tap on:\n" << frontend->Screen();
        auto result = frontend->Execute("tap " + label);
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
    }
    json AdminGet(const std::string& path) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    void AdminPost(const std::string& path, const json& body) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Post(path.c_str(), body.dump(), "application/json");
        ASSERT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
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

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "7", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-e2e-tournament-results"};
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::TerminalFrontend> frontend;
    std::string uid;
    std::vector<std::string> logLines;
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
