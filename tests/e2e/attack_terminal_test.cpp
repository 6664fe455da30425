// The ATM attack played through the terminal front end against the real local backend: a world roll
// that the backend hands to the attack, three swipes at the Varnel's ATM (two on the shield, one on
// the open target), the win screen and its collect, and back in the world with the stolen cash in
// the balance the backend holds.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_screen.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using AttackState = ATMAttackMinigameManager::ATMAttackState;

class AttackTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        GameScenes::RegisterAll(app);
        app.LoadSceneNow(GameScenes::kStartScene);
        Advance(0.1);
        player = PlayerManager::Instance();
        ASSERT_TRUE(player && UIManager::Instance() && WorldsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
        app.sceneLoaded.Add([this](const std::string& name) { scenes.push_back(name); });
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    void Advance(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(200us);
        }
    }
    bool WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds = 30) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            if (done(frontend.Screen())) return true;
            Advance(0.1);
        }
        return done(frontend.Screen());
    }
    json Admin(const std::string& path, const json& body) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Post(path.c_str(), body.dump(), "application/json");
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    json AdminGet(const std::string& path) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
    static std::string Match(const std::string& screen, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(pattern)) ? m[1].str() : std::string();
    }
    // The roll button takes a throw, the popups on the way answered as a player in a hurry would.
    bool WaitForRoll() {
        return WaitFor([this](const std::string& screen) {
            if (screen.rfind("== GameplayScreen ==", 0) != 0)
                for (const char* answer : {"No thanks", "Later", "OK", "Close"})
                    if (Has(screen, "] " + std::string(answer) + "\n")) {
                        frontend.Execute(std::string("tap ") + answer);
                        return false;
                    }
            auto* session = GameplayManager::Instance();
            return testsupport::Tappable(screen, "Roll\n") && session && session->state() == GameplayState::RollReady;
        });
    }
    // The attack takes a swipe.
    bool WaitForSwipe() {
        return WaitFor([](const std::string& screen) {
            auto* attack = ATMAttackMinigameManager::Instance();
            // Numbered: nothing covers it (the passage's overlay has closed).
            return std::regex_search(screen, std::regex("\\[\\d+\\] Swipe up to throw")) && attack &&
                   attack->state() == AttackState::RollReady;
        });
    }
    std::string Describe() const {
        auto* attack = ATMAttackMinigameManager::Instance();
        std::string text = "\nscenes:";
        for (auto& s : scenes) text += " " + s;
        if (attack) text += std::string("\nattack state ") + ATMAttackStateName(attack->state());
        return text;
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "34", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-attack-terminal"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) { Advance(s); }};
    PlayerManager* player = nullptr;
    bool worldsLoaded = false;
    std::vector<std::string> scenes;
    std::vector<std::string> logLines;
};

TEST_F(AttackTerminalTest, AWorldRollHandsOffToTheAttackAndTheStolenCashReachesTheBalance) {
    Admin("/__dice", {{"dice", {{2, 3}, {1, 4}}}});
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend.Screen();
    ASSERT_TRUE(frontend.Execute("tap Play as guest").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend.Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen();
    const std::string uid = player->GetPlayerId();
    // The Varnel the start-up fetched: the attack puts half its cash at stake.
    ASSERT_TRUE(player->varnelData);
    const int varnelCash = player->varnelData->cash;
    ASSERT_EQ(varnelCash, 12000);

    // The next world roll goes to the attack.
    ASSERT_EQ(Admin("/__handoff", {{"minigame", "ATMAttack"}}).value("code", 0), 200);
    ASSERT_TRUE(frontend.Execute("tap Roll").ok) << frontend.Screen();
    ASSERT_TRUE(WaitForSwipe()) << frontend.Screen() << Describe();
    // The world roll has been paid, with whatever cash its dice broke.
    const int cashBefore = AdminGet("/__players/" + uid)["balance"].value("atmCash", 0);
    std::string screen = frontend.Screen();
    EXPECT_TRUE(Has(screen, "Rob the Varnel's ATM!")) << screen;
    EXPECT_EQ(Match(screen, "Throws left\\n *(\\d+)"), "5") << screen;
    EXPECT_TRUE(Has(screen, "Shield 100%")) << screen;
    EXPECT_TRUE(Has(screen, "Mara")) << screen;

    // Two throws wear the shield down, the third hits the open target.
    const char* expected[] = {"Last throw: hit the shield", "Last throw: hit the shield", "Last throw: hit the target"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(frontend.Execute("drag Swipe 0 300").ok) << frontend.Screen();
        if (i < 2) {
            ASSERT_TRUE(WaitForSwipe()) << frontend.Screen() << Describe();
        } else {
            ASSERT_TRUE(WaitFor([](const std::string& s) { return std::regex_search(s, std::regex("\\[\\d+\\] Collect")); }))
                << frontend.Screen() << Describe();
        }
        screen = frontend.Screen();
        EXPECT_TRUE(Has(screen, expected[i])) << screen;
    }
    EXPECT_TRUE(Has(screen, "Shield down")) << screen;
    EXPECT_TRUE(Has(screen, "You stole")) << screen;
    EXPECT_TRUE(Has(screen, "$60")) << screen;
    EXPECT_TRUE(Has(screen, "Perfect heist")) << screen;

    ASSERT_TRUE(frontend.Execute("tap Collect").ok) << frontend.Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen() << Describe();
    EXPECT_EQ(scenes.back(), "world_0");
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData);

    const json record = AdminGet("/__players/" + uid);
    EXPECT_EQ(record["balance"].value("atmCash", -1), cashBefore + varnelCash / 2) << record.dump();
    EXPECT_EQ(player->playerData.balance.atmCash, record["balance"].value("atmCash", -1));
}

}  // namespace
