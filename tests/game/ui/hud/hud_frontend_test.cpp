/*
 * Follows one rewarded video from the server's reply to the number a player reads on the terminal
 * screen. The claim's listener puts the counter back to the old balance and starts the collect
 * animation. The test then steps time in small waits, reads the counter after each and checks that
 * it climbs to the new balance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "engine/frontend/terminal_frontend.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "tests/game/ui/hud/hud_fixture.h"

namespace {

using hud_test::HudFixture;
using CurrencyType = GlobalEnums::CurrencyType;

// The game menu's HUD as the terminal front end shows it, through a reward's collect animation.
class HudFrontendTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        app.LoadScene("GameMenu");
        app.RunFrames(2);
    }
    // The number on a counter's line of the screen ("[n] Rolls 30").
    static int CounterOnScreen(const std::string& screen, const std::string& caption) {
        // The caption becomes part of the pattern as it is, so it must hold no regex special
        // characters. With "Rolls", the line "[1] Rolls 30" gives 30; -1 means no line matched.
        std::smatch m;
        if (!std::regex_search(screen, m, std::regex("\\] " + caption + " (\\d+)"))) return -1;
        return std::stoi(m[1]);
    }
    // The front end's waits become whole frames at 60 a second, rounded up: 0.05 s runs 3 frames.
    engine::TerminalFrontend frontend{
        app, [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

TEST_F(HudFrontendTest, TheMenuBarShowsTheBalanceAndCountsUpAsARewardsIconsLand) {
    CurrenciesHud* bar = ShowMenu({CurrencyType::ROLLS, CurrencyType::TOKENS});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frontend.Screen(),
              "== MainMenuScreen ==\n"
              "  [1] Rolls 30\n"
              "  [2] Tokens 100\n"
              "  [3] Back\n");

    // A rewarded video pays 10 rolls; the screen that asked shows the rolls before the reward and
    // lets five icons fly to the counter.
    FloatingObjectsEffect* effect = nullptr;
    bool landed = false;
    player->OnClaimAdWatchRollsComplete.Add([&] {
        int reward = PlayerManager::GetRewardAmount(player->claimAdWatchRollsReward, CurrencyType::ROLLS);
        // The balance is already 40 here, so 40 - 10 puts the counter back to 30, and min(10, 5)
        // sends five icons.
        bar->ForceUpdateCurrencyText(CurrencyType::ROLLS, player->GetRollsBalance() - reward);
        effect = ui->ShowCollectAnim_Rolls(std::min(reward, 5), {540, 960, 0}, [&] { landed = true; });
    });
    Answer("/balance/public/watchAdRolls", {{"code", 12000},
                                            {"reward", {{"currencyCode", "ROLLS"}, {"amount", 10}}},
                                            {"balance", BalanceJson(40, 100)}});
    player->ClaimAdWatchRolls();

    std::vector<int> seen;
    // At most 40 waits of 3 frames, 120 frames in all, so an animation that never lands ends the
    // loop and fails below.
    for (int i = 0; i < 40 && !landed; ++i) {
        ASSERT_TRUE(frontend.Execute("wait 0.05").ok);
        int shown = CounterOnScreen(frontend.Screen(), "Rolls");
        // Only changes are kept, which lets the later check ask for strictly rising numbers.
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    }
    ASSERT_TRUE(landed);
    ASSERT_NE(effect, nullptr);
    // Three different values mean that at least one was seen between 30 and 40, so the counter did
    // not jump.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 30) << "held back by the reward while the icons fly";
    EXPECT_EQ(seen.back(), 40) << "the balance once they landed";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "counting up";
    auto* rolls = bar->GetCurrencyWidget(CurrencyType::ROLLS);
    for (auto& icon : effect->floatingObjects)
        EXPECT_NEAR(
            engine::Vector3::Distance(icon->transform()->position(), rolls->targetTransform->position()), 0,
            1e-2f)
            << "every icon landed on the counter";
    EXPECT_EQ(CounterOnScreen(frontend.Screen(), "Tokens"), 100);
}

}  // namespace
