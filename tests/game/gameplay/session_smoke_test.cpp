/*
 * Enters the world, taps to roll, and checks the recorded states from start-up through one full
 * roll.
 */
#include "tests/support/scenario_harness.h"

namespace {

using S = GameplayState;

class SessionSmoke : public testsupport::ScenarioHarness {};

TEST_F(SessionSmoke, EntersAndRollsOnce) {
    EnterWorld();
    RunInput({Tap(), AtState(S::RollReady, [] {}, "back to RollReady")});
    // RollReady is listed twice, so reaching it before the roll is not enough; the loop must come
    // back to it.
    EXPECT_TRUE(HasSubsequence(Trace(), {S::Init, S::CreateWorld, S::RollReady, S::Rolling, S::WatchIAAd, S::GetRollEnd,
                                         S::OnboardingAfterGetRollEnd, S::CheckRollStart, S::RollReady}))
        << Describe(Trace());
}

}  // namespace
