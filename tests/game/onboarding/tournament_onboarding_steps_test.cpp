/*
 * Puts the player on one named tutorial step, offers it gameplay states or the roll-win event, and
 * taps the overlays it raises, to check how the crown and super crown steps begin, hold the game
 * and end. AtStep picks the step; Offer and OfferRollWin tell whether it held the event. The
 * manager's callback fills stepsDone, on which Offer's answer rests. Overlays whose intro blocks
 * input need AfterIntro before a tap counts, and roll results must be stored on the player before
 * the state that reads them is offered.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/fake_http_transport.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/competitions/tournament_leaderboard_popups.h"
#include "game/competitions/tournament_popup.h"
#include "game/onboarding/crown_tournament_onboarding_screens.h"
#include "game/onboarding/tournament_onboarding_steps.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using StepId = GlobalEnums::OnboardingStepId;
using UIPopupId = GlobalEnums::UIPopupId;
using CurrencyType = GlobalEnums::CurrencyType;

class TournamentOnboardingStepsTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        onboarding->OnOnboardingStepDone.Add([this](Type type) { stepsDone.push_back(type); });
    }
    // The server's tutorial step, and the step the manager serves it with.
    template <class T>
    std::shared_ptr<T> AtStep(StepId id, const char* name) {
        // The name is stored before the reset so that the reset starts from it. The id is looked
        // up separately, so both arguments must mean the same step. A step of another class gives
        // null, which is why callers assert on the result.
        player->userAppStatus->onBoardingStep = name;
        onboarding->ResetOnboarding();
        return std::dynamic_pointer_cast<T>(onboarding->FindStep(id));
    }
    // Enters the state; true when the current step took its event (the roll loop waits).
    bool Offer(GameplayState state) {
        // Old entries are dropped first, so whatever is found afterwards was released during this
        // Enter. A declined event is released at once and makes the result false; a held one
        // leaves the list empty.
        stepsDone.clear();
        Enter(state);
        return stepsDone.empty();
    }
    bool OfferRollWin() {
        stepsDone.clear();
        // This event is offered to the manager directly, not through a state change, so the
        // manager's own answer is returned: true means the step holds it.
        return onboarding->CheckUpdateStep(Type::GameplayRollWinScreenAfterShowRewards);
    }
    size_t AppStatusRequests() const { return fake->CountRequests("/userappstatus/"); }
    std::vector<std::string> TipTaps() const { return Sources("Super Crown Onboarding Tip Tap"); }
    engine::GameObject* CrownsCounter() const {
        return screen->gameplayHud()->currenciesHud->GetCurrencyWidget(CurrencyType::CROWNS)->gameObject();
    }

    // Events the manager has let go of, in order. A declined offer lands here at once, a held one
    // when its overlay closes.
    std::vector<Type> stepsDone;
};

TEST_F(TournamentOnboardingStepsTest, TheCrownStepPointsAtTheTileThenTheCounterThatWaitedForIt) {
    auto step = AtStep<TournamentRollDoubleOnboardingStep>(StepId::CROWN_STEP, "CROWN_STEP");
    ASSERT_NE(step, nullptr);
    session->SetState(GameplayState::RollReady);
    screen->ShowInteractiveEnabledUI();
    EXPECT_FALSE(CrownsCounter()->activeSelf()) << "no crowns counter before a roll's crowns were shown";
    EXPECT_FALSE(Offer(GameplayState::OnboardingAfterRollCollectAnim)) << "declined until the tile was shown";

    Enter(GameplayState::RollCollectAnim);
    // The session has to stay in this state while the tile is up, because the counter's overlay is
    // expected when this collect ends.
    ASSERT_EQ(session->state(), GameplayState::RollCollectAnim);
    EXPECT_TRUE(OfferRollWin());
    EXPECT_TRUE(step->canShowCrownWidget);
    EXPECT_TRUE(CrownsCounter()->activeSelf()) << "the counter follows at once";
    auto* tile = step->screen1.Get();
    ASSERT_TRUE(Shown(tile));
    EXPECT_FALSE(OfferRollWin()) << "one tile overlay";

    auto* bar = screen->gameplayHud()->currenciesHud.Get();
    auto* crowns = bar->GetCurrencyWidget(CurrencyType::CROWNS);
    // The counter's collect effect is already running when the tile is tapped, so the second
    // overlay cannot be assumed at once and is awaited with a limit of 5 seconds.
    crowns->StartCollectEffect();
    AfterIntro();
    tile->OnTap();
    EXPECT_FALSE(Shown(tile));
    ASSERT_FALSE(stepsDone.empty());
    EXPECT_EQ(stepsDone.front(), Type::GameplayRollWinScreenAfterShowRewards) << "the roll-win screen goes on";

    // The roll's collect ends: the counter's overlay follows.
    ASSERT_TRUE(app.RunUntil([&] { return Shown(step->screen2.Get()); }, 5, 1.0 / 60));
    auto* counter = step->screen2.Get();
    // The counter is lifted above the dim by its own sorting override. The tap has to switch it
    // off again, or the counter would stay drawn on top.
    EXPECT_TRUE(crowns->objCanvasOverrideSorting->overrideSorting);
    // Taken before the tap, so the later comparison with one more counts what ending the step
    // sends and not what setup sent.
    const size_t statusAsked = AppStatusRequests();
    AfterIntro();
    counter->OnTap();
    EXPECT_FALSE(Shown(counter));
    EXPECT_FALSE(crowns->objCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(onboarding->currentStep(), nullptr) << "the step ended";
    EXPECT_EQ(AppStatusRequests(), statusAsked + 1) << "the server names the next step";
    EXPECT_EQ(TipTaps(), (std::vector<std::string>{"First Crown Doubles", "Win More Crowns"}));
}

// One step that shows an overlay at RollReady and ends later in the same roll.
struct HitRow {
    std::string name;
    StepId id;
    const char* serverStep;
    // The state that ends the step once its overlay has been shown, and that is declined before
    // then.
    GameplayState endsIn;
    // The state that ends the other row's step. This step must decline it and stay current.
    GameplayState notIn;
    // Tip Tap names expected after the overlay's tap; an empty list means that the tap records
    // none.
    std::vector<std::string> taps;
};

class CrownThrowStepTest : public TournamentOnboardingStepsTest, public ::testing::WithParamInterface<HitRow> {};

TEST_P(CrownThrowStepTest, ShowsAtRollReadyAndEndsAtTheEndOfThatRoll) {
    const HitRow& row = GetParam();
    auto step = AtStep<TournamentCrownHitOnboardingStep>(row.id, row.serverStep);
    ASSERT_NE(step, nullptr);
    // The ending state counts only after the overlay. For the Hit row the sequence is:
    // OnboardingAfterRollCollectAnim declined, RollReady held, OnboardingOnRollEnd declined,
    // OnboardingAfterRollCollectAnim taken.
    EXPECT_FALSE(Offer(row.endsIn)) << "no roll yet";
    EXPECT_TRUE(Offer(GameplayState::RollReady));
    auto* overlay = dynamic_cast<OnboardingScreen*>(step->screen1.Get());
    ASSERT_TRUE(Shown(overlay));
    EXPECT_TRUE(step->firstTimeInRollEnd);
    EXPECT_FALSE(Offer(GameplayState::RollReady)) << "one overlay";

    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_EQ(TipTaps(), row.taps);

    EXPECT_FALSE(Offer(row.notIn));
    const size_t statusAsked = AppStatusRequests();
    // The step takes its last event instead of declining it, so Offer is true even though no step
    // is current right afterwards.
    EXPECT_TRUE(Offer(row.endsIn));
    EXPECT_FALSE(step->firstTimeInRollEnd);
    EXPECT_EQ(onboarding->currentStep(), nullptr);
    EXPECT_EQ(AppStatusRequests(), statusAsked + 1);
}

// The two rows swap endsIn and notIn, so each proves that the other's ending state is not enough.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, CrownThrowStepTest,
    ::testing::Values(HitRow{"Hit", StepId::TOURNAMENT_CROWN_HIT_STEP, "TOURNAMENT_CROWN_HIT_STEP",
                             GameplayState::OnboardingAfterRollCollectAnim, GameplayState::OnboardingOnRollEnd,
                             {"Break the Super Crown"}},
                      HitRow{"FutureSpawn", StepId::TOURNAMENT_CROWN_SPAWN_STEP, "TOURNAMENT_CROWN_SPAWN_STEP",
                             GameplayState::OnboardingOnRollEnd, GameplayState::OnboardingAfterRollCollectAnim, {}}),
    [](const ::testing::TestParamInfo<HitRow>& info) { return info.param.name; });

TEST_F(TournamentOnboardingStepsTest, TheSuperCrownOverlayTakesNoThrowUntilItsIntroEndsThenThePressEndsIt) {
    // The button's lift, as the screen's layout gives it.
    screen->rollButton->canvasOverrideSorting = screen->rollButton->gameObject()->AddComponent<engine::Canvas>();
    auto step = AtStep<TournamentCrownHitOnboardingStep>(StepId::TOURNAMENT_CROWN_HIT_STEP, "TOURNAMENT_CROWN_HIT_STEP");
    ASSERT_TRUE(Offer(GameplayState::RollReady));
    auto* overlay = dynamic_cast<TournamentCrownHitOnboardingStepScreen1*>(step->screen1.Get());
    ASSERT_NE(overlay, nullptr);
    auto* button = screen->rollButton.Get();
    // The overlay must hold the very button the screen uses, otherwise the input raised on it
    // below would prove nothing about the overlay.
    ASSERT_EQ(overlay->rollButton.Get(), button);
    ASSERT_NE(button->canvasOverrideSorting.Get(), nullptr);
    EXPECT_TRUE(button->canvasOverrideSorting->overrideSorting);
    EXPECT_FALSE(button->rollInputHandler->activeSelf());
    overlay->OnTap();
    button->OnRollInput.Raise();
    EXPECT_TRUE(Shown(overlay)) << "before the intro ends nothing answers";

    AfterIntro();
    EXPECT_TRUE(button->rollInputHandler->activeSelf());
    // The throw itself closes the overlay, with no tap on it. It is recorded under the same Tip
    // Tap name that a tap gives in the Hit row.
    button->OnRollInput.Raise();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(button->canvasOverrideSorting->overrideSorting);
    // Exactly one release: the held RollReady event, let go by the press.
    EXPECT_EQ(stepsDone, std::vector<Type>{Type::GameplayManagerSetState});
    EXPECT_EQ(TipTaps(), std::vector<std::string>{"Break the Super Crown"});
}

TEST_F(TournamentOnboardingStepsTest, TheSuperCrownOverlayHiddenBeforeItsIntroLeavesTheButtonUsable) {
    // The world's camera, which the tutorial's camera copies to draw the super crowns above the dim.
    auto* mainCamera = engine::GameObject::Create("MainCamera");
    mainCamera->tag = "MainCamera";
    mainCamera->AddComponent<engine::Camera>();
    auto step = AtStep<TournamentCrownHitOnboardingStep>(StepId::TOURNAMENT_CROWN_HIT_STEP, "TOURNAMENT_CROWN_HIT_STEP");
    ASSERT_TRUE(Offer(GameplayState::RollReady));
    auto* overlay = step->screen1.Get();
    ASSERT_TRUE(Shown(overlay));
    auto* button = screen->rollButton.Get();
    auto* camera = onboarding->onboardingCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject()->activeSelf()) << "the super crowns show through the dim";
    EXPECT_FALSE(button->rollInputHandler->activeSelf());

    // A forced hide before the intro allowed input.
    overlay->gameObject()->SetActive(false);
    // Hiding the object bypasses both the tap and the throw, so the cleanup has to hang on the
    // hide itself. Without it the button would stay lifted and its input handler off, and no throw
    // could be made.
    EXPECT_FALSE(button->canvasOverrideSorting->overrideSorting);
    EXPECT_TRUE(button->rollInputHandler->activeSelf()) << "the button takes throws again";
    EXPECT_FALSE(camera->gameObject()->activeSelf());
}

// Starts each test with the step's first overlay already shown and tapped, so the tests deal with
// the rolls that come after it.
class CrownDestroyStepTest : public TournamentOnboardingStepsTest {
protected:
    void SetUp() override {
        TournamentOnboardingStepsTest::SetUp();
        step = AtStep<TournamentCrownDestroyOnboardingStep>(StepId::TOURNAMENT_CROWN_DESTROY_STEP,
                                                            "TOURNAMENT_CROWN_DESTROY_STEP");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use step
        // without checking it.
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(Offer(GameplayState::RollReady));
        AfterIntro();
        step->screen1->OnTap();
    }
    // Only stores the result of a roll; nothing reacts until a state is offered, so call it before
    // Offer.
    void RollEnds(bool destroyed) {
        DiceGameEndData end;
        end.hasDestroyedSuperCrown = destroyed;
        player->diceGameEndData = end;
    }
    void Enrolled(bool enrolled) {
        CrownTournamentStatusData crown;
        crown.enrolled = enrolled;
        player->crownTournamentStatusData = crown;
    }
    // A popup that exists but is inactive, or sits under an inactive parent, counts as not shown,
    // as does one that was never made.
    bool LeaderboardShown() const {
        auto* popup = ui->GetPopup(UIPopupId::TournamentLeaderboardPopup);
        return popup && popup->gameObject()->activeInHierarchy();
    }
    std::shared_ptr<TournamentCrownDestroyOnboardingStep> step;
};

TEST_F(CrownDestroyStepTest, RollsThatLeaveTheSuperCrownStandingGoOnWithoutAnOverlay) {
    EXPECT_FALSE(Offer(GameplayState::RollReady)) << "later rolls make no new overlay";
    RollEnds(false);
    // The same state that raises the counter's overlay after a destroyed super crown is declined
    // here, so the roll loop does not wait.
    EXPECT_FALSE(Offer(GameplayState::OnboardingAfterRollCollectAnim));
    EXPECT_EQ(step->screen2.Get(), nullptr);
    EXPECT_EQ(fake->CountRequests("/leaderboard"), 0u);
}

TEST_F(CrownDestroyStepTest, NotEnrolledTheStepEndsAtTheCountersTap) {
    Enrolled(false);
    RollEnds(true);
    // The total of all requests so far, whatever their path; the offer has to add at least one.
    const size_t leaderboards = fake->Requests().size();
    EXPECT_TRUE(Offer(GameplayState::OnboardingAfterRollCollectAnim));
    EXPECT_GT(fake->Requests().size(), leaderboards) << "the running leaderboard is asked for";
    auto* counter = step->screen2.Get();
    ASSERT_TRUE(Shown(counter));
    AfterIntro();
    counter->OnTap();
    EXPECT_EQ(onboarding->currentStep(), nullptr);
    EXPECT_FALSE(LeaderboardShown());
    // Covers two taps, the one in SetUp and the counter's: neither is recorded for a player who is
    // not enrolled.
    EXPECT_TRUE(TipTaps().empty());
}

TEST_F(CrownDestroyStepTest, EnrolledTheLeaderboardItsRowAndItsJackpotAreShownInTurn) {
    Enrolled(true);
    RollEnds(true);
    ASSERT_TRUE(Offer(GameplayState::OnboardingAfterRollCollectAnim));
    nlohmann::json standings = nlohmann::json::array();
    // Gives ranks 1 to 3 with 59, 58 and 57 crowns. The player is put at rank 2 below, so a raised
    // first row shows that the leader is pointed at and not the player's own row.
    for (int rank = 1; rank <= 3; ++rank)
        standings.push_back({{"firstName", "P" + std::to_string(rank)}, {"rank", rank}, {"crowns", 60 - rank}});
    ASSERT_TRUE(fake->Respond("/tournament/basic/leaderboard",
                              engine::FakeHttpTransport::Reply(
                                  200, nlohmann::json{{"code", 200}, {"leaderboard", standings}, {"currentUserRank", 2}}
                                           .dump())));
    // The standings have to arrive before the counter is tapped, because that tap opens the
    // leaderboard whose rows are checked next.
    Settle();
    AfterIntro();
    step->screen2->OnTap();
    ASSERT_TRUE(LeaderboardShown());
    auto* container = dynamic_cast<TournamentPopup*>(ui->GetPopup(UIPopupId::TournamentLeaderboardPopup));
    EXPECT_EQ(container->Page(), GlobalEnums::TournamentType::CROWN);
    auto* page = dynamic_cast<CrownTournamentLeaderboardPopup*>(container->crownTournament.Get());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->entries.size(), 3u);
    auto* first = page->entries[0].Get();
    // A missing canvas counts as not raised, and the override alone is not enough: the order must
    // be 1 as well.
    auto raised = [](const engine::Ref<engine::Canvas>& layer) {
        return layer && layer->overrideSorting && layer->sortingOrder == 1;
    };
    auto* row = step->screen3.Get();
    ASSERT_TRUE(Shown(row));
    EXPECT_TRUE(row->allowTap) << "the row overlay allows taps itself";
    EXPECT_TRUE(raised(first->objCanvasOverrideSorting)) << "the leading row is pointed at";
    EXPECT_FALSE(raised(page->entries[1]->objCanvasOverrideSorting));

    // No AfterIntro is needed here, since this overlay already has allowTap set. The jackpot
    // overlay that follows does wait for its intro.
    row->OnTap();
    EXPECT_FALSE(first->objCanvasOverrideSorting->overrideSorting);
    auto* jackpot = step->screen4.Get();
    ASSERT_TRUE(Shown(jackpot));
    EXPECT_FALSE(Shown(row));
    EXPECT_TRUE(raised(page->jackpotTitleCanvasOverrideSorting));
    EXPECT_TRUE(raised(page->jackpotValueCanvasOverrideSorting));
    // The jackpot overlay lifts three things at once, the title, the value and the leading row's
    // prize, so the first row's prize layer is separate from the row layer that was just put back.
    EXPECT_TRUE(raised(first->prizeCanvasOverrideSorting));
    AfterIntro();
    jackpot->OnTap();
    EXPECT_FALSE(Shown(jackpot));
    EXPECT_FALSE(page->jackpotTitleCanvasOverrideSorting->overrideSorting);
    EXPECT_FALSE(first->prizeCanvasOverrideSorting->overrideSorting);
    EXPECT_FALSE(LeaderboardShown());
    EXPECT_EQ(onboarding->currentStep(), nullptr);
    // Three names for four taps: the overlay tapped in SetUp leaves none, while the counter, the
    // row and the jackpot each leave one.
    EXPECT_EQ(TipTaps(), (std::vector<std::string>{"Tournament Unlocked", "Open the Safe", "Keep Rolling"}));
}

}  // namespace
