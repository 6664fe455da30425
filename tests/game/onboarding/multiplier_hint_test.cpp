/*
 * Checks the multiplier hint, which asks the server for an unlock before it shows anything.
 * Entering RollReady makes the hint current and sends the request; the overlay comes when a test
 * lets the fake server answer. It then closes in one of two ways: a tap after the intro, which is
 * tracked, or the dismiss control, which works at once and turns the multiplier input on. The hint
 * ends in both cases.
 */
#include <gtest/gtest.h>

#include "game/onboarding/multiplier_hint.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

class MultiplierHintTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        hint = Hint<MultiplierHint>();
        ASSERT_NE(hint, nullptr);
        // The breakables hint comes earlier in the order and would otherwise take the RollReady
        // meant for this one.
        player->playerLocalData.didShowBreakablesHint = true;
        player->userAppStatus->multiplierUnlocked = false;
        // Thirty is the lowest count that starts this hint for an account less than a day old;
        // with 29 it waits.
        player->playerData.balance.rolls = 30;
    }
    // The server answers the oldest unlock request still waiting.
    void AnswerUnlock(bool unlocked = true) {
        const nlohmann::json body = {
            {"code", 200}, {"userAppStatus", {{"onBoardingStep", "NORMAL_FLOW"}, {"multiplierUnlocked", unlocked}}}};
        ASSERT_TRUE(fake->Respond("/userappstatus/unlockMultiplier", engine::FakeHttpTransport::Reply(200, body.dump())));
        // Gives the reply time to reach the game, so callers can check the overlay straight away.
        Settle();
    }
    MultiplierHintScreen* Overlay() const { return dynamic_cast<MultiplierHintScreen*>(hint->screen.Get()); }
    engine::GameObject* MultiplierInput() const { return screen->rollButton->multiplierInputHandler.Get(); }

    std::shared_ptr<MultiplierHint> hint;
};

TEST_F(MultiplierHintTest, TheOverlayWaitsForTheServersUnlockAndComesOnce) {
    Enter(GameplayState::RollReady);
    EXPECT_EQ(onboarding->currentHint(), hint.get());
    EXPECT_EQ(hint->screen.Get(), nullptr) << "nothing shows before the server has unlocked it";
    // A second RollReady before the answer asks again.
    Enter(GameplayState::RollReady);
    // The hint is already current at the second RollReady, yet a request goes out again because
    // the multiplier is still locked.
    EXPECT_EQ(fake->CountRequests("/userappstatus/unlockMultiplier"), 2u);

    AnswerUnlock();
    // The second reply arrives with the overlay already up and must not create another.
    AnswerUnlock();
    ASSERT_TRUE(Shown(Overlay()));
    EXPECT_TRUE(player->userAppStatus->multiplierUnlocked);
    EXPECT_EQ(OverlaysOf<MultiplierHintScreen>(), 1u) << "one overlay for both answers";

    Enter(GameplayState::RollReady);
    EXPECT_EQ(fake->CountRequests("/userappstatus/unlockMultiplier"), 2u) << "unlocked: not asked again";
}

TEST_F(MultiplierHintTest, TheTapEndsTheHintOnceTheIntroAllowsIt) {
    Enter(GameplayState::RollReady);
    AnswerUnlock();
    auto* overlay = Overlay();
    ASSERT_TRUE(Shown(overlay));
    // Switched off first, so that a tap turning it on would be noticed.
    MultiplierInput()->SetActive(false);

    overlay->OnTap();
    EXPECT_TRUE(Shown(overlay)) << "the intro still runs";
    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_EQ(Sources("Tool Tip Tap"), std::vector<std::string>{"Multiplier Unlocked"});
    EXPECT_FALSE(MultiplierInput()->activeSelf()) << "a tap leaves the swipe as the button set it";
}

TEST_F(MultiplierHintTest, TheDismissControlWorksAtOnceAndTurnsTheSwipeOn) {
    Enter(GameplayState::RollReady);
    AnswerUnlock();
    auto* overlay = Overlay();
    ASSERT_TRUE(Shown(overlay));
    // Starts off, so finding it on afterwards can be put down to the dismiss control.
    MultiplierInput()->SetActive(false);

    overlay->OnDismiss();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_TRUE(Tracked("Tool Tip Tap").empty());
    EXPECT_TRUE(MultiplierInput()->activeSelf());
}

TEST_F(MultiplierHintTest, AnAnswerThatKeepsTheMultiplierLockedAsksAgainNextRoll) {
    Enter(GameplayState::RollReady);
    // The reply succeeds but says the multiplier is still locked. The overlay depends on the
    // answer arriving, while the next request depends on the value in it.
    AnswerUnlock(false);
    EXPECT_EQ(hint->screen.Get() != nullptr, true) << "the answer came: the overlay shows";
    Enter(GameplayState::RollReady);
    EXPECT_EQ(fake->CountRequests("/userappstatus/unlockMultiplier"), 2u);
}

}  // namespace
