// World 0 played through the terminal front end against the real local backend: enter the world,
// throw ten times by tap and once by drag on the roll button, and watch the faces, the balance and
// the jackpot move on the screen.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <vector>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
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

class RollTerminalTest : public ::testing::Test {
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
        ui = UIManager::Instance();
        ASSERT_TRUE(player && ui && WorldsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
    }

    void TearDown() override {
        if (HasFailure())
            for (size_t i = 0; i < logLines.size(); ++i)
                std::cerr << logLines[i] << "\n";
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    // The client's own time passes as frames; the backend answers in real time beside it.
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
    // The balance the backend keeps for the player.
    json StoredBalance() {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(("/__players/" + player->GetPlayerId()).c_str());
        return result ? json::parse(result->body, nullptr, false).value("balance", json::object()) : json();
    }
    static std::string Match(const std::string& screen, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(pattern)) ? m[1].str() : std::string();
    }
    // Waits for the next throw, answering the popups on the way as a player in a hurry would
    // (and leaving an attack that a roll's reward hands off to).
    bool WaitForRoll(double maxSeconds = 30) {
        return WaitFor(
            [this](const std::string& screen) {
                if (screen.rfind("== GameplayScreen ==", 0) != 0)
                    for (const char* answer : {"No thanks", "Later", "Collect", "OK", "Close", "Leave"})
                        if (screen.find("] " + std::string(answer) + "\n") != std::string::npos) {
                            attacksLeft += std::string(answer) == "Leave";
                            frontend.Execute(std::string("tap ") + answer);
                            return false;
                        }
                auto* session = GameplayManager::Instance();
                return ReadyToRoll(screen) && session && session->state() == GameplayState::RollReady;
            },
            maxSeconds);
    }
    std::string State() const {
        auto* session = GameplayManager::Instance();
        std::string text = std::string("\nsession state ") + (session ? std::string(GameplayStateName(session->state())) : "none");
        auto* screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
        if (session && screen && screen->rollButton) {
            auto* b = screen->rollButton.Get();
            text += " allowed " + std::to_string(session->CheckRollAllowed()) + " interaction " +
                    std::to_string(session->userInteraction) + " down " + std::to_string(b->isPointerDown) +
                    " started " + std::to_string(b->pressStarted) + " holding " + std::to_string(b->interactingWithButton) +
                    " changing " + std::to_string(b->changingMultiplier) + " tap " + std::to_string(b->tapAllowed) +
                    " input " + std::to_string(b->inputEnabled) + " taps " + std::to_string(taps);
        }
        return text;
    }
    // The roll button takes input: the session is ready for the next throw.
    static bool ReadyToRoll(const std::string& screen) { return testsupport::Tappable(screen, "Roll\n"); }
    static std::string LastRoll(const std::string& screen) { return Match(screen, "(Dice [^\\n]*)"); }
    static int Doubles(const std::string& screen) {
        const std::string n = Match(screen, "Doubles (\\d)/6");
        return n.empty() ? -1 : std::stoi(n);
    }
    // Throws with the command and waits until the roll is shown and the next one may be thrown.
    void Throw(const std::string& command, int index) {
        SCOPED_TRACE(command + " #" + std::to_string(index));
        const int endsBefore = ends;
        auto result = frontend.Execute(command);
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend.Screen();
        ASSERT_TRUE(WaitFor([&](const std::string&) { return ends > endsBefore; })) << frontend.Screen() << State();
        ASSERT_TRUE(WaitForRoll()) << frontend.Screen();
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "11", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-roll-terminal"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) { Advance(s); }};
    PlayerManager* player = nullptr;
    UIManager* ui = nullptr;
    int ends = 0;
    int taps = 0;
    int attacksLeft = 0;
    bool worldsLoaded = false;
    std::vector<std::string> logLines;
};

TEST_F(RollTerminalTest, TenTapsAndOneDragPlayWorldZero) {
    // Three doubles among the eleven throws.
    Admin("/__dice", {{"dice", {{1, 1}, {2, 3}, {4, 5}, {2, 2}, {1, 6}, {3, 5}, {2, 4}, {6, 6}, {1, 3}, {2, 5}, {3, 4}}}});
    player->OnDiceRollEndComplete.Add([this] { ++ends; });
    // The landing screen's guest sign-in; once the worlds are loaded it enters the first one.
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return screen.find("Play as guest") != std::string::npos; }))
        << frontend.Screen();
    ASSERT_TRUE(frontend.Execute("tap Play as guest").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend.Screen();
    EXPECT_EQ(player->enteredWorldId, "world_0");
    if (auto* screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay)))
        screen->rollButton->OnTouchEnd.AddListener([this] { ++taps; });
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen() << "\nsession state "
                                      << (GameplayManager::Instance()
                                              ? GameplayStateName(GameplayManager::Instance()->state())
                                              : "none");
    const std::string before = frontend.Screen();
    const int tokensBefore = player->GetTokensBalance();
    const int rollsBefore = player->GetRollsBalance();
    const int doublesBefore = Doubles(before);
    ASSERT_GE(doublesBefore, 0) << before;

    for (int i = 1; i <= 10; ++i) {
        const int attacksBefore = attacksLeft;
        ASSERT_NO_FATAL_FAILURE(Throw("tap Roll", i));
        // Back from an attack the world is loaded anew, without the last roll's line.
        if (attacksLeft == attacksBefore) {
            EXPECT_NE(LastRoll(frontend.Screen()), "") << frontend.Screen();
        }
    }
    EXPECT_EQ(LastRoll(frontend.Screen()).rfind("Dice 2-5", 0), 0u) << frontend.Screen();
    ASSERT_NO_FATAL_FAILURE(Throw("drag Roll 0 -150", 11));
    const std::string after = frontend.Screen();
    EXPECT_EQ(LastRoll(after).rfind("Dice 3-4", 0), 0u) << after;

    EXPECT_EQ(ends, 11);
    EXPECT_GE(player->GetTokensBalance(), tokensBefore);
    // Eleven rolls spent; what the dice broke may have paid rolls back. The client and the
    // backend agree.
    EXPECT_GE(player->GetRollsBalance(), rollsBefore - 11);
    const json stored = StoredBalance();
    EXPECT_EQ(player->GetRollsBalance(), stored.value("rolls", -1));
    EXPECT_EQ(player->GetTokensBalance(), stored.value("tokens", -1));
    EXPECT_EQ(Match(after, "Rolls (\\d+)"), std::to_string(player->GetRollsBalance())) << after;
    EXPECT_EQ(Match(after, "Tokens (\\d+)"), std::to_string(player->GetTokensBalance())) << after;
    EXPECT_EQ(Doubles(after), doublesBefore + 3) << after;
}

}  // namespace
