/*
 * Follows the board's breakables hint from the RollReady state that starts it to the hint that
 * comes after it. Entering the state offers the event; the hint then shows its overlay and saves
 * its flag, and a tap passes the same event on. The tests compare the manager's current hint, the
 * overlay and the saved player data.
 */
#include <gtest/gtest.h>

#include "game/onboarding/breakables_onboard_hint.h"
#include "game/onboarding/multiplier_hint.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

class BreakablesOnboardHintTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        hint = Hint<BreakablesOnboardHint>();
        ASSERT_NE(hint, nullptr);
    }
    std::shared_ptr<BreakablesOnboardHint> hint;
};

TEST_F(BreakablesOnboardHintTest, TheFlagIsSavedAsTheOverlayShowsAndReadBackAfterARestart) {
    Enter(GameplayState::RollReady);
    ASSERT_EQ(onboarding->currentHint(), hint.get());
    ASSERT_TRUE(Shown(hint->screen.Get()));
    // The helper reloads the data from the file, so this fails if the flag was set in memory
    // alone.
    EXPECT_TRUE(ReadBackLocalData().didShowBreakablesHint) << "saved before any tap";

    // The next app run reads the flag and never shows the hint again.
    player->playerLocalData = PlayerLocalData{};
    // The copy in memory was just emptied, so a flag found after this load came from the file.
    player->LoadPlayerLocalData();
    // The overlay was not tapped, so its hint is still current and has to be ended by hand before
    // the event can be offered afresh.
    onboarding->OnHintEnd(hint.get());
    // Drops what ending the hint may have reported, leaving the list to the second RollReady.
    hintsDone.clear();
    Enter(GameplayState::RollReady);
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_EQ(hintsDone, std::vector<Type>{Type::GameplayManagerSetState});
}

TEST_F(BreakablesOnboardHintTest, ItsTapHandsTheSameRollReadyToTheNextHint) {
    // Leaves the multiplier hint something to do; with the multiplier unlocked it would decline
    // and nothing would follow the tap.
    player->userAppStatus->multiplierUnlocked = false;
    Enter(GameplayState::RollReady);
    auto* overlay = hint->screen.Get();
    ASSERT_TRUE(Shown(overlay));
    overlay->OnTap();
    EXPECT_TRUE(Shown(overlay)) << "a tap before the intro ends does nothing";
    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(CurrentHintName(), "MultiplierHint") << "the multiplier follows on the same event";
    EXPECT_EQ(fake->CountRequests("/userappstatus/unlockMultiplier"), 1u);
    EXPECT_TRUE(Tracked("Tool Tip Tap").empty()) << "this hint sends no event";
}

TEST_F(BreakablesOnboardHintTest, WithoutATemplateTheHintEndsAtOnceAndStaysToCome) {
    // An empty template gives the hint no overlay to create.
    hint->screenTemplate = {};
    Enter(GameplayState::RollReady);
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_EQ(hintsDone, std::vector<Type>{Type::GameplayManagerSetState});
    EXPECT_FALSE(player->playerLocalData.didShowBreakablesHint);
    EXPECT_FALSE(ReadBackLocalData().didShowBreakablesHint);
}

}  // namespace
