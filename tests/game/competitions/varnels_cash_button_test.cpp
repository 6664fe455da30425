/*
 * Tests the button that leads to the cash tourneys, built from its template on a bare canvas. The
 * player's count of remaining rolls decides its look: above zero a tap raises a tooltip on a
 * timer, at zero it opens the tournament screen and dismisses the red dot. The button takes up a
 * changed count when a player event is raised, so the tests first write the count and then raise
 * the event. Tooltip and timer belong together: whatever hides the one must also stop the other.
 */
#include "game/competitions/varnels_cash_button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/localization.h"
#include "game/scenes/competitions_templates.h"
#include "game/ui/widgets/red_dot.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace {

using UIScreenId = GlobalEnums::UIScreenId;
using RedDotSource = GlobalEnums::RedDotSource;

class VarnelsCashButtonTest : public competitionstest::CompetitionsFixture {
protected:
    // The frame length behind Run: 3.5 s become 210 frames, and the added 0.5 there rounds to the
    // nearest frame instead of cutting off.
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        CompetitionsFixture::SetUp();
        engine::Localization::SetTerm("TXT_VARNELS_CASH_LOCKED", "{VC_ROLLS} rolls to go");
    }
    void TearDown() override {
        // The terms are global, so they are cleared here before the next test runs.
        engine::Localization::Clear();
        CompetitionsFixture::TearDown();
    }
    VarnelsCashButton* Button() {
        return Build([](engine::GameObject* canvas) {
            return CompetitionsTemplates::BuildVarnelsCashButton(canvas, {300, 100}, {0, 0});
        });
    }
    bool TooltipUp(const VarnelsCashButton& b) const { return b.unlockTooltip->activeSelf(); }
    std::string TooltipText(const VarnelsCashButton& b) const {
        return b.tooltipText->GetComponent<engine::Text>()->text();
    }
    // Runs the frames of that many seconds.
    void Run(double seconds) { app.RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }
};

// No count is set here, so the 15 in the tooltip is the player's default before any data has
// arrived.
TEST_F(VarnelsCashButtonTest, BeforeTheGameDataTheModeIsLockedWithFifteenRollsToGo) {
    auto* button = Button();
    EXPECT_FALSE(button->unlocked);
    EXPECT_TRUE(button->lockedState->activeSelf());
    EXPECT_FALSE(button->unlockedState->activeSelf());
    button->OnClick();
    Settle(1);
    EXPECT_TRUE(TooltipUp(*button));
    EXPECT_EQ(TooltipText(*button), "15 rolls to go");
}

// The locked tooltip's 4 seconds, on the virtual clock; a second tap starts them again.
TEST_F(VarnelsCashButtonTest, ATapShowsTheTooltipForFourSecondsAndATapDuringThemStartsThemAgain) {
    player->rollsRemainingToUnlockTourney = 3;
    auto* button = Button();
    button->OnClick();
    Run(2);
    EXPECT_TRUE(TooltipUp(*button));
    EXPECT_EQ(TooltipText(*button), "3 rolls to go");
    button->OnClick();
    // If the second tap had not restarted the 4 seconds, the tooltip would have gone 2 s into this
    // run. The further 0.6 s bring it to 4.1 s after the second tap, just past the end.
    Run(3.5);
    EXPECT_TRUE(TooltipUp(*button)) << "5.5 s after the first tap, 3.5 s after the second";
    Run(0.6);
    EXPECT_FALSE(TooltipUp(*button));
    EXPECT_FALSE(button->lockedTooltipTimer.IsActive()) << "the timer forgot itself";
}

TEST_F(VarnelsCashButtonTest, ADiceGameEndThatUnlocksTheModeSwitchesTheLookAndHidesTheTooltip) {
    player->rollsRemainingToUnlockTourney = 1;
    auto* button = Button();
    button->OnClick();
    Settle(1);
    ASSERT_TRUE(TooltipUp(*button));
    // The count has to change before the event is raised, because the button reads it while
    // handling the event.
    player->rollsRemainingToUnlockTourney = 0;
    player->OnDiceRollEndComplete.Raise();
    EXPECT_TRUE(button->unlocked);
    EXPECT_TRUE(button->unlockedState->activeSelf());
    EXPECT_FALSE(button->lockedState->activeSelf());
    EXPECT_FALSE(TooltipUp(*button));
    EXPECT_FALSE(button->lockedTooltipTimer.IsActive());
}

TEST_F(VarnelsCashButtonTest, HidingTheButtonHidesItsTooltipAndDropsTheTimer) {
    auto* button = Button();
    button->OnClick();
    Settle(1);
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(TooltipUp(*button));
    EXPECT_FALSE(button->lockedTooltipTimer.IsActive());
    // Shown again it listens again.
    button->gameObject()->SetActive(true);
    // Raised after the button was hidden and shown again, so this fails if hiding drops the
    // listeners and showing does not add them back.
    player->rollsRemainingToUnlockTourney = 0;
    player->OnGetGameDataComplete.Raise();
    EXPECT_TRUE(button->unlocked);
}

TEST_F(VarnelsCashButtonTest, AnUnlockedTapDismissesTheRedDotForTheDayAndOpensTheVarnelsCashScreen) {
    AddBareScreen(UIScreenId::VarnelsCashTournament);
    AddBareScreen(UIScreenId::MainMenu);
    ui->ShowScreen(UIScreenId::MainMenu, false, false);
    player->rollsRemainingToUnlockTourney = 0;
    // A completed tourney with a prize in the history is what lights the red dot, so the tap has
    // something to dismiss.
    TourneyHistoryData won;
    won.state = "COMPLETE";
    won.prize.emplace();
    won.prize->amount = 250;
    player->tourneyHistory = std::vector<TourneyHistoryData>{won};
    auto* button = Button();
    auto* dot = button->gameObject()->GetComponentInChildren<RedDot>();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->gameObject()->activeSelf()) << "a prize waits";
    button->OnClick();
    Settle(2);
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::VarnelsCashTournament);
    EXPECT_FALSE(dot->gameObject()->activeSelf());
    EXPECT_FALSE(player->ShouldShowRedDot(RedDotSource::TourneyButton));
    // The same prize feeds two sources. The tap silences the button's own, and the results source
    // must go on pointing to the prize.
    EXPECT_TRUE(player->ShouldShowRedDot(RedDotSource::TourneyResults)) << "only the button's source";
}

TEST_F(VarnelsCashButtonTest, TheLiftSwitchesTheButtonsOwnSortingOverride) {
    auto* button = Button();
    button->ActivateCanvasOverrideSorting(true);
    EXPECT_TRUE(button->canvasOverrideSorting->overrideSorting);
    button->ActivateCanvasOverrideSorting(false);
    EXPECT_FALSE(button->canvasOverrideSorting->overrideSorting);
}

}  // namespace
