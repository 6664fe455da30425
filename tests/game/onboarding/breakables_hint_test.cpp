/*
 * Shows the real homepage through the UI manager and checks when the breakables hint appears over
 * it, what it raises and what a tap puts back. Setup places the player past the tutorial with a
 * board already entered, then finds the configured hint in the manager's list. The tests set their
 * conditions first, because the hint is decided as the homepage shows, and look at the overlay,
 * the manager and the player afterwards. A second suite runs the same path over rows in which one
 * condition fails.
 */
#include <gtest/gtest.h>

#include "game/core/server_time.h"
#include "game/homepage/homepage_screen.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/onboarding/breakables_hint.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using CurrencyType = GlobalEnums::CurrencyType;
using UIScreenId = GlobalEnums::UIScreenId;

class BreakablesHintTest : public homepagetest::HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        UserAppStatus status;
        status.onBoardingStep = "NORMAL_FLOW";
        status.multiplierUnlocked = true;
        player->userAppStatus = status;
        player->enteredBoardGame = true;
        onboarding = OnboardingManager::Instance();
        // The list holds steps of several classes, so the cast picks the hint by its type. If
        // nothing matches, hint stays null and the assertion below stops the test in setup.
        for (const auto& h : onboarding->hints)
            if (auto found = std::dynamic_pointer_cast<BreakablesHint>(h)) hint = found;
        ASSERT_NE(hint, nullptr);
    }
    HomepageScreen* ShowHomepage() {
        ui->ShowScreen(UIScreenId::MainMenu, false, false);
        app.RunFrame(1.0 / 60);
        return dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
    }
    // A null screen counts as not shown, which matters because the hint has no overlay object
    // until it first shows.
    static bool Shown(const OnboardingScreen* screen) { return screen && screen->gameObject()->activeInHierarchy(); }
    // A missing canvas also reads as not lifted, so a check for false means something only after
    // the same canvas was seen lifted.
    static bool Lifted(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->overrideSorting; }
    CurrencyWidget* RollsCounter(HomepageScreen* homepage) const {
        return homepage->hud->currenciesHud->GetCurrencyWidget(CurrencyType::ROLLS);
    }

    OnboardingManager* onboarding = nullptr;
    std::shared_ptr<BreakablesHint> hint;
};

TEST_F(BreakablesHintTest, TheHomepageLiftsTheBreakablesAndTheRollsUntilTheTap) {
    auto* homepage = ShowHomepage();
    ASSERT_NE(homepage, nullptr);
    auto* overlay = hint->screen.Get();
    ASSERT_TRUE(Shown(overlay));
    EXPECT_EQ(onboarding->currentHint(), hint.get());
    EXPECT_TRUE(Lifted(homepage->worldBreakablesStatusWidget->canvasOverrideSorting));
    EXPECT_TRUE(Lifted(RollsCounter(homepage)->objCanvasOverrideSorting));
    EXPECT_TRUE(player->breakablesHintPerSessionShown);

    // An onboarding screen ignores taps until they are allowed, so thirty frames pass first.
    app.RunFrames(30);
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_FALSE(Lifted(homepage->worldBreakablesStatusWidget->canvasOverrideSorting));
    EXPECT_FALSE(Lifted(RollsCounter(homepage)->objCanvasOverrideSorting));
    ASSERT_EQ(EventsNamed("Tool Tip Tap").size(), 1u);

    // Once in an app run.
    ui->ShowScreen(UIScreenId::Gameplay, false, false);
    // Coming back from the gameplay screen offers the homepage hint a second time, and it must
    // stay away.
    ShowHomepage();
    EXPECT_FALSE(Shown(hint->screen.Get()));
}

struct HomepageRow {
    std::string name;
    int32_t firstWorldBreakables;
    bool enteredBoardGame;
};

class BreakablesHintDeclinesTest : public BreakablesHintTest, public ::testing::WithParamInterface<HomepageRow> {};

TEST_P(BreakablesHintDeclinesTest, TheCheckStillWaitsItsTenMinutes) {
    const HomepageRow& row = GetParam();
    World(0).breakablesCount = row.firstWorldBreakables;
    player->enteredBoardGame = row.enteredBoardGame;
    ShowHomepage();
    // Null is stricter than hidden: a declined hint does not even create its overlay.
    EXPECT_EQ(hint->screen.Get(), nullptr);
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_FALSE(player->breakablesHintPerSessionShown);
    if (row.enteredBoardGame) {
        // The cleared world declines the hint, yet the check still stamps its time. One second of
        // slack covers a clock tick in between: a stamp of 99 passes when the current time is 100.
        EXPECT_GE(player->playerLocalData.breakablesToolTipLastShowTime, ServerTime::Current() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BreakablesHintDeclinesTest,
                         ::testing::Values(HomepageRow{"FirstWorldCleared", 0, true},
                                           HomepageRow{"NoBoardEnteredThisRun", 10, false}),
                         [](const ::testing::TestParamInfo<HomepageRow>& info) { return info.param.name; });

}  // namespace
