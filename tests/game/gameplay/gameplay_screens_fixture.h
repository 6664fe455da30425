#pragma once
#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/gameplay/gameplay_screen.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace rollui_test {

// The gameplay screen of the game's templates over a passive session, and a roll to present.
class GameplayScreensFixture : public RollUiFixture {
protected:
    void SetUp() override {
        RollUiFixture::SetUp();
        engine::Localization::SetTerm("TXT_FULL", "Full");
        ui->ShowScreen(UIScreenId::Gameplay, false, false);
        app.RunFrame(1.0 / 60);
        screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(UIScreenId::Gameplay));
    }
    static EndGameReward Reward(const std::string& type, int amount) {
        EndGameReward r;
        r.type = type;
        r.amount = amount;
        return r;
    }
    // A reported roll: the dice, the breakables it destroyed (one per reward) and the awarded
    // rewards of the end reply.
    void SetRoll(std::vector<int32_t> dice, std::vector<EndGameReward> rewards, std::vector<EndGameReward> awarded) {
        DiceGameStartData start;
        start.diceRolls = std::move(dice);
        start.gameId = "g-1";
        start.breakableRewards = rewards;
        player->diceGameStartData = start;
        session->destroyedDestroyableDatas.clear();
        for (size_t i = 0; i < rewards.size(); ++i)
            session->destroyedDestroyableDatas.push_back({"obj_" + std::to_string(i), {}});
        DiceGameEndData end;
        end.awardedBreakableRewards = awarded;
        player->diceGameEndData = end;
    }
    // The roll-win screen's steps so far, from its log lines.
    std::vector<std::string> WinStates() const {
        static const std::string prefix = "[RollE] GameplayRollWinScreen.SetState(): newState = ";
        std::vector<std::string> states;
        for (const auto& line : logLines)
            if (auto at = line.find(prefix); at != std::string::npos) states.push_back(line.substr(at + prefix.size()));
        return states;
    }
    bool HandedBack() const { return Logged("newState = OnboardingAfterRollCollectAnim"); }
    GameplayRollWinScreen* WinScreen() const {
        return dynamic_cast<GameplayRollWinScreen*>(ui->GetScreen(UIScreenId::GameplayRollWin));
    }
    bool WinScreenShown() const {
        auto* win = WinScreen();
        return win && win->gameObject()->activeInHierarchy();
    }

    GameplayScreen* screen = nullptr;
};

}  // namespace rollui_test
