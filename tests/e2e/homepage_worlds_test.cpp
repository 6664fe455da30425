// A player in the terminal front end against the real local backend: from the start-up chain to
// the game menu's homepage, a look at the worlds, into world_0 with its breakables and progress,
// and back to the homepage.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

class HomepageWorldsTest : public ::testing::Test {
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
    }

    // Frames until the screen holds the text. The answers come from another process, so this waits
    // for them, bounded so that a lost answer fails the test instead of hanging it.
    bool RunUntilShown(const std::string& text) {
        return RunUntil([&] { return frontend.Screen().find(text) != std::string::npos; });
    }
    bool RunUntilGone(const std::string& text) {
        return RunUntil([&] { return frontend.Screen().find(text) == std::string::npos; });
    }
    template <typename Done>
    bool RunUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Taps the element with that label once it shows.
    void Tap(const std::string& label) {
        ASSERT_TRUE(RunUntilShown(label)) << "no \"" << label << "\" on:\n" << frontend.Screen();
        // The spinner takes taps while a call is in flight, as it does for a player.
        ASSERT_TRUE(RunUntilGone("== ConnectingSpinner ==")) << frontend.Screen();
        auto result = frontend.Execute("tap " + label);
        ASSERT_TRUE(result.ok) << label << "\n" << frontend.Screen();
    }
    // Declines the session-start offers that may come up on the way.
    void DeclineOffers() {
        for (int i = 0; i < 5 && frontend.Screen().find("No thanks") != std::string::npos; ++i)
            frontend.Execute("tap No thanks");
    }

    testsupport::BackendProcess backend;
    testsupport::TempDir dir{"varnels-homepage-e2e"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) {
                                          for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i) {
                                              app.RunFrame(1.0 / 60.0);
                                              std::this_thread::sleep_for(1ms);
                                          }
                                      }};
};

TEST_F(HomepageWorldsTest, FromTheGameMenuIntoTheFirstWorldAndBack) {
    Tap("Play as guest");
    // A new player goes on into the first world or stops on the homepage, as the start-up chain
    // decides; from the world the way leads home.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (frontend.Screen().find("== HomepageScreen ==") == std::string::npos &&
           frontend.Screen().find("== GameplayScreen ==") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << frontend.Screen();
        app.RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    frontend.Execute("wait 1");
    DeclineOffers();
    if (frontend.Screen().find("== HomepageScreen ==") == std::string::npos) Tap("Home");
    ASSERT_TRUE(RunUntilShown("== HomepageScreen ==")) << frontend.Screen();
    frontend.Execute("wait 0.5");
    DeclineOffers();

    std::string home = frontend.Screen();
    // One carousel item per world, by the world's name; the first is selected.
    auto* names = PlayerManager::Instance();
    EXPECT_NE(home.find("] " + names->GetWorldFriendlyName("world_0") + " (selected)\n"), std::string::npos) << home;
    EXPECT_NE(home.find("] " + names->GetWorldFriendlyName("world_1") + "\n"), std::string::npos) << home;
    EXPECT_NE(home.find("boxes left to break"), std::string::npos) << "the first world's breakables:\n"
                                                                   << home;
    EXPECT_EQ(home.find("Locked"), std::string::npos) << "world_0 is selected and open";

    Tap("Next world");
    frontend.Execute("wait 1");
    EXPECT_NE(frontend.Screen().find("Locked"), std::string::npos) << "the second world is locked:\n"
                                                                   << frontend.Screen();

    Tap("Play");
    ASSERT_TRUE(RunUntilShown("== GameplayScreen ==")) << frontend.Screen();
    EXPECT_EQ(PlayerManager::Instance()->enteredWorldId, "world_0") << "play enters the first world";
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_0");
    ASSERT_TRUE(RunUntilShown("Boxes ")) << frontend.Screen();
    std::string world = frontend.Screen();
    EXPECT_NE(world.find("Progress"), std::string::npos) << world;
    int left = PlayerManager::Instance()->GetWorldBreakablesCount("world_0");
    int max = PlayerManager::Instance()->GetWorldBreakablesMaxCount("world_0");
    EXPECT_NE(world.find("Boxes " + std::to_string(left) + "/" + std::to_string(max)), std::string::npos)
        << world;

    DeclineOffers();
    Tap("Home");
    ASSERT_TRUE(RunUntilShown("== HomepageScreen ==")) << frontend.Screen();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameMenu");
    EXPECT_TRUE(PlayerManager::Instance()->enteredWorldId.empty());
}

}  // namespace
