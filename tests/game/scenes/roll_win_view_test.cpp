#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/frontend/terminal_frontend.h"
#include "tests/game/gameplay/gameplay_screens_fixture.h"

namespace {

// The roll's results as the terminal front end reads them: each amount beside its name, the names
// a player reads, and only the tiles the roll filled.
class RollWinViewTest : public rollui_test::GameplayScreensFixture {
protected:
    std::string WinView() {
        const std::string screen = frontend.Screen();
        const size_t start = screen.find("== GameplayRollWinScreen ==\n");
        if (start == std::string::npos) return screen;
        const size_t end = screen.find("\n== ", start + 1);
        return screen.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
    engine::TerminalFrontend frontend{
        app, [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

TEST_F(RollWinViewTest, EachAmountIsReadBesideItsNameAndEmptyTilesAreLeftOut) {
    SetRoll({2, 3}, {Reward("ROLLS", 1), Reward("ATM_CASH_COIN", 5)}, {Reward("ROLLS", 1), Reward("ATM_CASH_COIN", 5)});
    session->OnRollCollectAnimStart.Raise();
    ASSERT_TRUE(screen->didShowRollWinScreen);
    Wait(0.4);  // the intro
    const std::string view = WinView();
    EXPECT_NE(view.find("  Rolls 1\n"), std::string::npos) << view;
    EXPECT_NE(view.find("  Cash $0.05\n"), std::string::npos) << view;
    EXPECT_EQ(view.find("ATM_"), std::string::npos) << "never a raw identifier\n" << view;
    EXPECT_EQ(view.find("Alarms"), std::string::npos) << "a tile the roll left empty shows nothing\n" << view;
}

// The line under the board says what the roll won, one of a kind in the singular.
TEST_F(RollWinViewTest, TheLastRollsLineNamesOneOfAKindInTheSingular) {
    SetRoll({2, 3}, {Reward("ROLLS", 1), Reward("ATM_CASH_COIN", 5)}, {Reward("ROLLS", 1), Reward("ATM_CASH_COIN", 5)});
    session->wantedRoll = {2, 3};
    player->OnDiceRollEndComplete.Raise();
    app.RunFrame(1.0 / 60);
    const std::string screen = frontend.Screen();
    EXPECT_NE(screen.find("Dice 2-3, hits 2, won 1 roll, $0.05 cash\n"), std::string::npos) << screen;
}

}  // namespace
