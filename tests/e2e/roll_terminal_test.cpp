// World 0 played through the terminal front end against the real local backend: enter the world,
// throw ten times by tap and once by drag on the roll button, and watch the faces, the balance and
// the jackpot move on the screen.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"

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
        GameScenes::RegisterAll(app);
        app.RegisterScene("session", [] {});
        for (auto& t : GameScenes::ManagerTemplates()) engine::Instantiate(t);
        app.LoadSceneNow("session");
        app.RunFrame(1.0 / 60.0);
        player = PlayerManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(player && ui);
    }

    void TearDown() override {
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
    static std::string Match(const std::string& screen, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(pattern)) ? m[1].str() : std::string();
    }
    // The roll button takes input: the session is ready for the next throw.
    static bool ReadyToRoll(const std::string& screen) { return screen.find("] Roll\n") != std::string::npos; }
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
        ASSERT_TRUE(WaitFor([&](const std::string& screen) { return ends > endsBefore && ReadyToRoll(screen); }))
            << frontend.Screen();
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
};

TEST_F(RollTerminalTest, TenTapsAndOneDragPlayWorldZero) {
    bool signedIn = false;
    player->OnGetGameDataComplete.Add([&] { signedIn = true; });
    player->Login(PlayerManager::SocialType::None);
    ASSERT_TRUE(WaitFor([&](const std::string&) { return signedIn; }));
    player->OnDiceRollEndComplete.Add([this] { ++ends; });
    // Three doubles among the eleven throws.
    Admin("/__dice", {{"dice", {{1, 1}, {2, 3}, {4, 5}, {2, 2}, {1, 6}, {3, 5}, {2, 4}, {6, 6}, {1, 3}, {2, 5}, {3, 4}}}});

    ui->nextScreenIds = {GlobalEnums::UIScreenId::Gameplay};
    player->EnterWorld("world_0");
    app.LoadScene("world_0");
    ASSERT_TRUE(WaitFor(ReadyToRoll)) << frontend.Screen();
    const std::string before = frontend.Screen();
    const int tokensBefore = player->GetTokensBalance();
    const int rollsBefore = player->GetRollsBalance();
    const int doublesBefore = Doubles(before);
    ASSERT_GE(doublesBefore, 0) << before;

    for (int i = 1; i <= 10; ++i) {
        ASSERT_NO_FATAL_FAILURE(Throw("tap Roll", i));
        EXPECT_NE(LastRoll(frontend.Screen()), "") << frontend.Screen();
    }
    EXPECT_EQ(LastRoll(frontend.Screen()).rfind("Dice 2-5", 0), 0u) << frontend.Screen();
    ASSERT_NO_FATAL_FAILURE(Throw("drag Roll 0 -150", 11));
    const std::string after = frontend.Screen();
    EXPECT_EQ(LastRoll(after).rfind("Dice 3-4", 0), 0u) << after;

    EXPECT_EQ(ends, 11);
    EXPECT_GT(player->GetTokensBalance(), tokensBefore);
    EXPECT_LT(player->GetRollsBalance(), rollsBefore);
    EXPECT_EQ(Match(after, "Tokens (\\d+)"), std::to_string(player->GetTokensBalance())) << after;
    EXPECT_EQ(Doubles(after), doublesBefore + 3) << after;
}

}  // namespace
