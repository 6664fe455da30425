// A player in the terminal front end against the real local backend: from the start-up chain to
// the game menu's homepage, a look at the worlds, into world_0 with its breakables and progress,
// and back to the homepage.
#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <thread>

#include "game/player/player_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using namespace std::chrono_literals;

class HomepageWorldsTest : public testsupport::TerminalGame {
protected:
    HomepageWorldsTest()
        : TerminalGame({.dirPrefix = "varnels-homepage-e2e",
                        .launchInSetUp = true,
                        .frameSleep = std::chrono::milliseconds(1)}) {}

    bool RunUntilGone(const std::string& text) {
        return RunUntil([&](const std::string& screen) { return !Has(screen, text); });
    }
    // Declines the session-start offers that may come up on the way.
    void DeclineOffers() {
        for (int i = 0; i < 5 && frontend->Screen().find("No thanks") != std::string::npos; ++i)
            frontend->Execute("tap No thanks");
    }
};
TEST_F(HomepageWorldsTest, FromTheGameMenuIntoTheFirstWorldAndBack) {
    TapShown("Play as guest");
    // A new player goes on into the first world or stops on the homepage, as the start-up chain
    // decides; from the world the way leads home.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (frontend->Screen().find("== HomepageScreen ==") == std::string::npos &&
           frontend->Screen().find("== GameplayScreen ==") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << frontend->Screen();
        app->RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    frontend->Execute("wait 1");
    DeclineOffers();
    if (frontend->Screen().find("== HomepageScreen ==") == std::string::npos) TapShown("Home");
    ASSERT_TRUE(RunUntilShown("== HomepageScreen ==")) << frontend->Screen();
    frontend->Execute("wait 0.5");
    DeclineOffers();

    std::string home = frontend->Screen();
    // One carousel item per world, by the world's name; the first is selected.
    auto* names = PlayerManager::Instance();
    EXPECT_NE(home.find("] " + names->GetWorldFriendlyName("world_0") + " (selected)\n"), std::string::npos) << home;
    EXPECT_NE(home.find("] " + names->GetWorldFriendlyName("world_1") + "\n"), std::string::npos) << home;
    EXPECT_NE(home.find("boxes left to break"), std::string::npos) << "the first world's breakables:\n"
                                                                   << home;
    EXPECT_EQ(home.find("Locked"), std::string::npos) << "world_0 is selected and open";

    TapShown("Next world");
    frontend->Execute("wait 1");
    EXPECT_NE(frontend->Screen().find("Locked"), std::string::npos) << "the second world is locked:\n"
                                                                   << frontend->Screen();

    TapShown("Play");
    ASSERT_TRUE(RunUntilShown("== GameplayScreen ==")) << frontend->Screen();
    EXPECT_EQ(PlayerManager::Instance()->enteredWorldId, "world_0") << "play enters the first world";
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_0");
    ASSERT_TRUE(RunUntilShown("Boxes ")) << frontend->Screen();
    std::string world = frontend->Screen();
    EXPECT_NE(world.find("Progress"), std::string::npos) << world;
    int left = PlayerManager::Instance()->GetWorldBreakablesCount("world_0");
    int max = PlayerManager::Instance()->GetWorldBreakablesMaxCount("world_0");
    EXPECT_NE(world.find("Boxes " + std::to_string(left) + "/" + std::to_string(max)), std::string::npos)
        << world;

    DeclineOffers();
    TapShown("Home");
    ASSERT_TRUE(RunUntilShown("== HomepageScreen ==")) << frontend->Screen();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameMenu");
    EXPECT_TRUE(PlayerManager::Instance()->enteredWorldId.empty());
}

}  // namespace
