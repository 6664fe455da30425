// World 0 played through the terminal front end against the real local backend: enter the world,
// throw ten times by tap and once by drag on the roll button, and watch the faces, the balance and
// the jackpot move on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class RollTerminalTest : public testsupport::TerminalGame {
protected:
    RollTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "11", "--quiet"},
                        .dirPrefix = "varnels-roll-terminal",
                        .english = false,
                        .launchInSetUp = true,
                        // Leaving an attack that a roll's reward hands off to.
                        .rollAnswers = {"No thanks", "Later", "Collect", "OK", "Close", "Leave"}}) {}

    void SetUp() override {
        TerminalGame::SetUp();
        if (HasFatalFailure()) return;
        player = PlayerManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(player && ui && WorldsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
    }
    void OnAnswer(const std::string& answer) override { attacksLeft += answer == "Leave"; }

    // The balance the backend keeps for the player.
    json StoredBalance() {
        const json record = AdminGet("/__players/" + player->GetPlayerId());
        return record.is_object() ? record.value("balance", json::object()) : json();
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
        auto result = frontend->Execute(command);
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
        ASSERT_TRUE(WaitFor([&](const std::string&) { return ends > endsBefore; })) << frontend->Screen() << State();
        ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    }

    PlayerManager* player = nullptr;
    UIManager* ui = nullptr;
    int ends = 0;
    int taps = 0;
    int attacksLeft = 0;
    bool worldsLoaded = false;
};

TEST_F(RollTerminalTest, TenTapsAndOneDragPlayWorldZero) {
    // Three doubles among the eleven throws.
    Admin("/__dice", {{"dice", {{1, 1}, {2, 3}, {4, 5}, {2, 2}, {1, 6}, {3, 5}, {2, 4}, {6, 6}, {1, 3}, {2, 5}, {3, 4}}}});
    player->OnDiceRollEndComplete.Add([this] { ++ends; });
    // The landing screen's guest sign-in; once the worlds are loaded it enters the first one.
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return screen.find("Play as guest") != std::string::npos; }))
        << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend->Screen();
    EXPECT_EQ(player->enteredWorldId, "world_0");
    if (auto* screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay)))
        screen->rollButton->OnTouchEnd.AddListener([this] { ++taps; });
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen() << "\nsession state "
                                      << (GameplayManager::Instance()
                                              ? GameplayStateName(GameplayManager::Instance()->state())
                                              : "none");
    const std::string before = frontend->Screen();
    const int tokensBefore = player->GetTokensBalance();
    const int rollsBefore = player->GetRollsBalance();
    const int doublesBefore = Doubles(before);
    ASSERT_GE(doublesBefore, 0) << before;

    for (int i = 1; i <= 10; ++i) {
        const int attacksBefore = attacksLeft;
        ASSERT_NO_FATAL_FAILURE(Throw("tap Roll", i));
        // Back from an attack the world is loaded anew, without the last roll's line.
        if (attacksLeft == attacksBefore) {
            EXPECT_NE(LastRoll(frontend->Screen()), "") << frontend->Screen();
        }
    }
    EXPECT_EQ(LastRoll(frontend->Screen()).rfind("Dice 2-5", 0), 0u) << frontend->Screen();
    ASSERT_NO_FATAL_FAILURE(Throw("drag Roll 0 -150", 11));
    const std::string after = frontend->Screen();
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
