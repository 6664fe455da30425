// The ATM attack played through the terminal front end against the real local backend: a world roll
// that the backend hands to the attack, three swipes at the Varnel's ATM (two on the shield, one on
// the open target), the win screen and its collect, and back in the world with the stolen cash in
// the balance the backend holds.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using AttackState = ATMAttackMinigameManager::ATMAttackState;

class AttackTerminalTest : public testsupport::TerminalGame {
protected:
    AttackTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "34", "--quiet"},
                        .dirPrefix = "varnels-attack-terminal",
                        .english = false,
                        .launchInSetUp = true,
                        .rollAnswers = {"No thanks", "Later", "OK", "Close"}}) {}

    void SetUp() override {
        TerminalGame::SetUp();
        if (HasFatalFailure()) return;
        player = PlayerManager::Instance();
        ASSERT_TRUE(player && UIManager::Instance() && WorldsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
        app->sceneLoaded.Add([this](const std::string& name) { scenes.push_back(name); });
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

    PlayerManager* player = nullptr;
    bool worldsLoaded = false;
    std::vector<std::string> scenes;
};

TEST_F(AttackTerminalTest, AWorldRollHandsOffToTheAttackAndTheStolenCashReachesTheBalance) {
    Admin("/__dice", {{"dice", {{2, 3}, {1, 4}}}});
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    const std::string uid = player->GetPlayerId();
    // The Varnel the start-up fetched: the attack puts half its cash at stake.
    ASSERT_TRUE(player->varnelData);
    const int varnelCash = player->varnelData->cash;
    ASSERT_EQ(varnelCash, 12000);

    // The next world roll goes to the attack.
    ASSERT_EQ(Admin("/__handoff", {{"minigame", "ATMAttack"}}).value("code", 0), 200);
    ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
    ASSERT_TRUE(WaitForSwipe()) << frontend->Screen() << Describe();
    // The world roll has been paid, with whatever cash its dice broke.
    const int cashBefore = AdminGet("/__players/" + uid)["balance"].value("atmCash", 0);
    std::string screen = frontend->Screen();
    EXPECT_TRUE(Has(screen, "Rob the Varnel's ATM!")) << screen;
    EXPECT_EQ(Match(screen, "Throws left\\n *(\\d+)"), "5") << screen;
    EXPECT_TRUE(Has(screen, "Shield 100%")) << screen;
    EXPECT_TRUE(Has(screen, "Mara")) << screen;

    // Two throws wear the shield down, the third hits the open target.
    const char* expected[] = {"Last throw: hit the shield", "Last throw: hit the shield", "Last throw: hit the target"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(frontend->Execute("drag Swipe 0 300").ok) << frontend->Screen();
        if (i < 2) {
            ASSERT_TRUE(WaitForSwipe()) << frontend->Screen() << Describe();
        } else {
            ASSERT_TRUE(WaitFor([](const std::string& s) { return std::regex_search(s, std::regex("\\[\\d+\\] Collect")); }))
                << frontend->Screen() << Describe();
        }
        screen = frontend->Screen();
        EXPECT_TRUE(Has(screen, expected[i])) << screen;
    }
    EXPECT_TRUE(Has(screen, "Shield down")) << screen;
    EXPECT_TRUE(Has(screen, "You stole")) << screen;
    EXPECT_TRUE(Has(screen, "$60")) << screen;
    EXPECT_TRUE(Has(screen, "Perfect heist")) << screen;

    ASSERT_TRUE(frontend->Execute("tap Collect").ok) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen() << Describe();
    EXPECT_EQ(scenes.back(), "world_0");
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData);

    const json record = AdminGet("/__players/" + uid);
    EXPECT_EQ(record["balance"].value("atmCash", -1), cashBefore + varnelCash / 2) << record.dump();
    EXPECT_EQ(player->playerData.balance.atmCash, record["balance"].value("atmCash", -1));
}

}  // namespace
