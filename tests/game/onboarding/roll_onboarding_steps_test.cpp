// The guided roll steps and their overlays over the game's own gameplay screen and roll button: the
// hooks each step takes per state, the roll button's lift, input and listeners, the tips and their
// analytics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/ui/image.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/roll2_onboarding_step.h"
#include "game/onboarding/roll_button_onboarding_screen.h"
#include "game/onboarding/roll_onboarding_steps.h"
#include "game/scenes/onboarding_templates.h"
#include "tests/game/gameplay/gameplay_screens_fixture.h"

namespace {

// The one tip tap of a step, by its source.
std::vector<PropertyTable> TipTap(const std::string& source) {
    return {PropertyTable{{"Source", source}}};
}

using Type = GlobalEnums::OnboardingEventType;
using StepId = GlobalEnums::OnboardingStepId;
using State = GameplayState;

class RollOnboardingStepsTest : public rollui_test::GameplayScreensFixture {
protected:
    void SetUp() override {
        GameplayScreensFixture::SetUp();
        onboarding = OnboardingManager::Instance();
        ASSERT_NE(onboarding, nullptr);
        ASSERT_NE(ui->uiCanvas(), nullptr);
        ASSERT_NE(screen, nullptr);
        button = screen->rollButton.Get();
        ASSERT_NE(button, nullptr);
        onboarding->stepsData = OnboardingTemplates::StepsTable();
        onboarding->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
        SetTutorialStep("ROLL_1_STEP");
        button->gameObject()->SetActive(true);
        button->EnableRollInput(true);
    }
    template <class T>
    T* Step(StepId id) {
        return dynamic_cast<T*>(onboarding->FindStep(id).get());
    }
    bool RollInputOn() const {
        auto* handler = button->rollInputHandler.Get();
        return handler && handler->activeSelf();
    }
    bool Lifted() const { return button->canvasOverrideSorting && button->canvasOverrideSorting->overrideSorting; }
    static bool Shown(const engine::Ref<OnboardingScreen>& overlay) {
        return overlay && overlay->gameObject()->activeInHierarchy();
    }
    // Runs the overlay's intro to its end: it then takes input.
    void EndIntro() { Wait(OnboardingTemplates::kIntroSeconds + 0.1); }

    OnboardingManager* onboarding = nullptr;
    RollButton* button = nullptr;
    std::vector<Type> done;
};

TEST_F(RollOnboardingStepsTest, TheFirstRollStepTakesTheHooksOfItsTwoScreensOnce) {
    auto* step = Step<Roll1OnboardingStep>(StepId::ROLL_1_STEP);
    ASSERT_NE(step, nullptr);
    // Entering RollReady offers the hook: the guided throw is shown and the hook taken.
    done.clear();
    session->SetState(State::RollReady);
    EXPECT_TRUE(Shown(step->screen1));
    EXPECT_TRUE(done.empty());
    struct Case {
        Type event;
        bool taken;
        const char* why;
    };
    const Case cases[] = {
        {Type::GameplayManagerSetState, false, "the guided throw once per scene"},
        {Type::GameplayManagerOnStartRolling, false, "the throw frees the aim"},
        {Type::AttackManagerSetState, false, "not this step's"},
        {Type::CashoutManagerSetState, false, "not this step's"},
        {Type::GameplayRollWinScreenAfterShowRewards, true, "the tokens tip"},
        {Type::GameplayRollWinScreenAfterShowRewards, false, "the tip once per scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        done.clear();
        EXPECT_EQ(onboarding->CheckUpdateStep(c.event), c.taken);
        // A declined hook is released before the call returns.
        EXPECT_EQ(done.empty(), c.taken);
    }
    EXPECT_TRUE(Shown(step->screen1));
    EXPECT_TRUE(Shown(step->screen2));
}

TEST_F(RollOnboardingStepsTest, TheGuidedThrowHoldsTheButtonUntilTheIntroAndCountsEveryAttempt) {
    auto* step = Step<Roll1OnboardingStep>(StepId::ROLL_1_STEP);
    session->SetState(State::RollReady);
    auto* overlay = dynamic_cast<Roll1OnboardingStepScreen1*>(step->screen1.Get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(Lifted()) << "the button draws above the dim";
    EXPECT_FALSE(RollInputOn()) << "no throw before the intro allows input";

    // A tap on the dim itself answers nothing, before or after the intro.
    overlay->OnTap();
    EndIntro();
    overlay->OnTap();
    EXPECT_TRUE(Shown(step->screen1));
    EXPECT_TRUE(RollInputOn());

    // The press is the overlay's tap: it hides, the roll loop is released, the lift goes.
    done.clear();
    button->OnRollInput.Raise();
    EXPECT_FALSE(Shown(step->screen1));
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});
    EXPECT_FALSE(Lifted());
    EXPECT_TRUE(RollInputOn());

    // A miss, then a hit: both counted, with the running attempt number.
    button->OnInvalidRoll.Invoke();
    button->OnValidRoll.Invoke();
    const auto tracked = Tracked("Onboarding Roll 1");
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0], (PropertyTable{{"Attempt", int64_t{1}}, {"Status", std::string("Fail")}}));
    EXPECT_EQ(tracked[1], (PropertyTable{{"Attempt", int64_t{2}}, {"Status", std::string("Success")}}));
}

TEST_F(RollOnboardingStepsTest, AnOverlayHiddenBeforeItsIntroEndedGivesTheButtonBack) {
    auto* step = Step<Roll1OnboardingStep>(StepId::ROLL_1_STEP);
    session->SetState(State::RollReady);
    ASSERT_TRUE(Shown(step->screen1));
    ASSERT_FALSE(RollInputOn());
    // A forced hide, as a scene change does on its way out.
    step->screen1->gameObject()->SetActive(false);
    EXPECT_TRUE(RollInputOn()) << "the player can throw again";
    EXPECT_FALSE(Lifted());
    auto* camera = onboarding->onboardingCamera();
    EXPECT_TRUE(!camera || !camera->gameObject()->activeSelf()) << "the tutorial camera is off";
}

TEST_F(RollOnboardingStepsTest, TheTokensTipEndsTheStepAndLaterThrowsAreNoLongerCounted) {
    auto* step = Step<Roll1OnboardingStep>(StepId::ROLL_1_STEP);
    session->SetState(State::RollReady);
    EndIntro();
    button->OnRollInput.Raise();
    ASSERT_TRUE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards));
    EndIntro();
    Answer("/userappstatus/", {{"code", 13000}, {"userAppStatus", {{"onBoardingStep", "ROLL_2_STEP"}}}});
    step->screen2->OnTap();
    EXPECT_FALSE(Shown(step->screen2));
    EXPECT_EQ(Tracked("Onboarding Tip Tap"), TipTap("Rolls to Tokens"));
    EXPECT_EQ(onboarding->currentStep(), nullptr) << "the step is over; the server names the next";
    EXPECT_EQ(fake->CountRequests("/userappstatus/"), 1u);
    // Until the answer names the next step, a hook waits for it: the ended step is not started
    // again from the status held, which still names it, and the caller is not let go past the
    // moment the next step may take.
    done.clear();
    EXPECT_TRUE(onboarding->CheckUpdateStep(Type::GameplayManagerSetState));
    EXPECT_EQ(onboarding->currentStep(), nullptr);
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayRollWinScreenAfterShowRewards})
        << "only one event waits: the roll-win screen's, paused on the ended step, goes on";
    done.clear();
    app.RunFrames(3);
    EXPECT_EQ(onboarding->currentStep(), Step<Roll2OnboardingStep>(StepId::ROLL_2_STEP)) << "the server's next step";
    EXPECT_TRUE(onboarding->currentStepEventType() == Type::GameplayManagerSetState ||
                done == std::vector<Type>{Type::GameplayManagerSetState})
        << "the held event went to the next step or was let go once";

    button->OnValidRoll.Invoke();
    EXPECT_TRUE(Tracked("Onboarding Roll 1").empty()) << "the overlay's listeners went with its step";
}

TEST_F(RollOnboardingStepsTest, AStepWhoseOverlayCannotBeMadeReleasesItsCallerAtOnce) {
    auto* step = Step<Roll1OnboardingStep>(StepId::ROLL_1_STEP);
    // A template that builds no overlay, and one that is missing.
    step->screen1Template = {"NotAnOverlay", [](engine::GameObject& root) { root.AddComponent<engine::Image>(); }};
    step->screen2Template = {};
    const size_t before = ui->uiCanvas()->children().size();
    done.clear();
    session->SetState(State::RollReady);
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});
    EXPECT_FALSE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards));
    EXPECT_FALSE(step->screen1);
    EXPECT_EQ(ui->uiCanvas()->children().size(), before) << "nothing left behind";
}

TEST_F(RollOnboardingStepsTest, TheThirdRollStepsAlarmTipWaitsForItsGuidedThrow) {
    SetTutorialStep("ROLL_3_STEP");
    auto* step = Step<Roll3OnboardingStep>(StepId::ROLL_3_STEP);
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards)) << "no throw guided yet";
    session->SetState(State::RollReady);
    ASSERT_TRUE(Shown(step->screen1));
    EndIntro();
    button->OnRollInput.Raise();
    EXPECT_TRUE(onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards));
    EndIntro();
    Answer("/userappstatus/", {{"code", 13000}, {"userAppStatus", {{"onBoardingStep", "REVENGE_OPPORTUNITY_STEP"}}}});
    step->screen2->OnTap();
    EXPECT_EQ(Tracked("Onboarding Tip Tap"), TipTap("ATM Alarm"));
    EXPECT_TRUE(Logged("[Onboarding] Roll3OnboardingStep.OnScreenTap()"));
}

TEST_F(RollOnboardingStepsTest, TheSecondRollStepIntroducesTheVarnelOnlyForAnAttackItemAndTheEnergyOnlyAfterItsThrow) {
    SetTutorialStep("ROLL_2_STEP");
    auto* step = Step<Roll2OnboardingStep>(StepId::ROLL_2_STEP);
    ASSERT_NE(step, nullptr);
    // Back in a world before this step's throw (a restart): no energy tip.
    EXPECT_FALSE(onboarding->CheckUpdateStep(Type::GameplayManagerSetState));
    session->SetState(State::RollReady);
    ASSERT_TRUE(step->stepStarted);
    EndIntro();
    button->OnRollInput.Raise();

    // The throw won the attack item: the item, then the Varnel, and only then the attack.
    SetRoll({5, 2}, {Reward("ATM_ATTACK", 1)}, {Reward("ATM_ATTACK", 1)});
    done.clear();
    session->SetState(State::OnboardingBeforeTriggerAttackMinigame);
    ASSERT_TRUE(Shown(step->screen2));
    EXPECT_TRUE(done.empty()) << "the roll loop waits";
    EndIntro();
    step->screen2->OnTap();
    EXPECT_FALSE(Shown(step->screen2));
    ASSERT_TRUE(Shown(step->screen2_2));
    EXPECT_TRUE(step->varnelShown);
    EXPECT_TRUE(done.empty()) << "still waiting, on the Varnel";
    EndIntro();
    step->screen2_2->OnTap();
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});

    // Back in the world after the attack: the energy tip ends the step.
    session->SetState(State::OnboardingAfterCreateWorld);
    ASSERT_TRUE(Shown(step->screen6));
    EndIntro();
    Answer("/userappstatus/", {{"code", 13000}, {"userAppStatus", {{"onBoardingStep", "ROLL_3_STEP"}}}});
    step->screen6->OnTap();
    EXPECT_EQ(Tracked("Onboarding Tip Tap"), TipTap("ATM Energy Meter Intro"));
    EXPECT_EQ(onboarding->currentStep(), nullptr);
}

TEST_F(RollOnboardingStepsTest, WithoutAnAttackItemTheSecondRollStepLetsTheAttackStartAtOnce) {
    SetTutorialStep("ROLL_2_STEP");
    auto* step = Step<Roll2OnboardingStep>(StepId::ROLL_2_STEP);
    session->SetState(State::RollReady);
    EndIntro();
    button->OnRollInput.Raise();
    SetRoll({5, 2}, {Reward("TOKENS", 10)}, {Reward("TOKENS", 10)});
    done.clear();
    session->SetState(State::OnboardingBeforeTriggerAttackMinigame);
    EXPECT_EQ(done, std::vector<Type>{Type::GameplayManagerSetState});
    EXPECT_FALSE(step->screen2);
    EXPECT_EQ(session->state(), State::TriggerAttackMinigame);
}

}  // namespace
