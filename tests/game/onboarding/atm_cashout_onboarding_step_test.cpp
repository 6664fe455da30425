/*
 * Plays the cash-out minigame's part of the tutorial, from the prize table to the tokens tip back
 * on the board. The managers ask the step through hooks: when it takes one, it shows the next of
 * its three overlays and the manager waits; when it declines, the game goes on. Tapping or hiding
 * a minigame overlay undoes what it changed in the scene. The flag showInterstitial links the two
 * halves: the guided throw sets it, and the tokens tip needs it and clears it. One fixture runs
 * the real minigame scene, the other only a board manager.
 */
#include "game/onboarding/atm_cashout_onboarding_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "game/gameplay/dice.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/game/minigames/cashout_fixture.h"
#include "tests/game/player/economy_fixture.h"

namespace {

using Type = GlobalEnums::OnboardingEventType;
using StepId = GlobalEnums::OnboardingStepId;
using cashouttest::CashoutState;

// An overlay that was never made counts as not up. Only the object's own active flag is read, not
// that of its parents.
bool Up(const engine::Ref<OnboardingScreen>& screen) { return screen && screen->gameObject()->activeSelf(); }

std::shared_ptr<ATMCashoutOnboardingStep> CashoutStep() {
    return std::dynamic_pointer_cast<ATMCashoutOnboardingStep>(
        OnboardingManager::Instance()->FindStep(StepId::CASHOUT_MINIGAME_STEP));
}

// A plain overlay standing for one the step made earlier in this scene.
engine::Ref<OnboardingScreen> Earlier() {
    return engine::GameObject::Create("EarlierOverlay")->AddComponent<OnboardingScreen>();
}

// The step in the real cash-out scene over the scripted server.
class CashoutStepTest : public cashouttest::CashoutFixture {
protected:
    void SetUp() override {
        CashoutFixture::SetUp();
        onboarding = OnboardingManager::Instance();
        step = CashoutStep();
        ASSERT_TRUE(step) << "the cash-out step serves its id";
        onboarding->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
    }
    // The tutorial runs from the scene's start: the prize table holds the minigame before its throw.
    void EnterWithTutorial() {
        // The step has to be named before the scene loads, because the minigame asks about it
        // before its first throw.
        SetTutorialStep("CASHOUT_MINIGAME_STEP");
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATM);
        app.LoadScene(CashoutTemplates::kSceneName);
        // Waits for the dice as well as the overlay: the tests take the front die, and DiceShown
        // and DiceHidden would both be true for an empty list.
        ASSERT_TRUE(app.RunUntil([this] { return Manager() && Up(step->screen1) && !Manager()->DiceList().empty(); }, 5))
            << "the prize table never showed";
    }
    // The condition is never true, so this lets one second pass, enough for an overlay's intro to
    // end and its tap to count.
    void PlayIntro() { app.RunUntil([] { return false; }, 1); }
    bool DiceShown() const {
        const auto& dice = Manager()->DiceList();
        return std::all_of(dice.begin(), dice.end(), [](const auto& d) { return d->gameObject()->activeSelf(); });
    }
    bool DiceHidden() const {
        const auto& dice = Manager()->DiceList();
        return std::none_of(dice.begin(), dice.end(), [](const auto& d) { return d->gameObject()->activeSelf(); });
    }
    bool OnOnboardingLayer(engine::GameObject* object) const {
        return object->layer == engine::LayerMask::NameToLayer("Onboarding");
    }
    // True only when the first die and the first rendered object are both on the layer. A false
    // result shows that at least one is back, not necessarily both.
    bool Lifted() const {
        auto* die = Manager()->DiceList().front()->gameObject();
        return OnOnboardingLayer(die) && OnOnboardingLayer(Manager()->onboardingRenderedObjects.front().Get());
    }
    EmptyDiceControllerWidget* Controller() const { return Screen()->diceController.Get(); }
    bool ControllerLifted() const { return Controller()->canvasOverrideSorting->overrideSorting; }
    ATMCashoutOnboardingStepScreen1* PrizeTable() const {
        return dynamic_cast<ATMCashoutOnboardingStepScreen1*>(step->screen1.Get());
    }

    OnboardingManager* onboarding = nullptr;
    std::shared_ptr<ATMCashoutOnboardingStep> step;
    std::vector<Type> done;
};

struct MinigameHookCase {
    const char* name;
    Type event;
    bool prizeTableMade;
    bool guidedThrowMade;
    // What CheckUpdateStep returns: true means the step took the hook and the minigame has to
    // wait.
    bool taken;
    bool restrictedAfter;
};

void PrintTo(const MinigameHookCase& c, std::ostream* os) { *os << c.name; }

class CashoutMinigameHooks : public CashoutStepTest, public ::testing::WithParamInterface<MinigameHookCase> {};

TEST_P(CashoutMinigameHooks, TheStepAnswersEachMinigameHookByWhatItHasShown) {
    const auto& c = GetParam();
    // The minigame ready before the tutorial's step became current.
    ASSERT_NO_FATAL_FAILURE(LoadCashoutScene());
    SetTutorialStep("CASHOUT_MINIGAME_STEP");
    if (c.prizeTableMade) step->screen1 = Earlier();
    if (c.guidedThrowMade) step->screen2 = Earlier();
    // The swipe starts restricted only in the throw case, so the false expected there proves that
    // the hook lifted it. The others start unrestricted, so the true after the prize table proves
    // that the guided throw set it.
    Controller()->RestrictInputDirection(c.event == Type::CashoutManagerOnRoll);

    EXPECT_EQ(onboarding->CheckUpdateStep(c.event), c.taken);
    EXPECT_EQ(Controller()->restrictInputDirection, c.restrictedAfter);
    if (c.event == Type::CashoutManagerSetState && c.taken) {
        EXPECT_TRUE(Up(c.prizeTableMade ? step->screen2 : step->screen1)) << "the next overlay shows";
    }
}

// The throw is declined and still lifts the restriction, so a false from CheckUpdateStep does not
// mean that the step did nothing.
INSTANTIATE_TEST_SUITE_P(
    , CashoutMinigameHooks,
    ::testing::Values(MinigameHookCase{"firstState", Type::CashoutManagerSetState, false, false, true, false},
                      MinigameHookCase{"afterThePrizeTable", Type::CashoutManagerSetState, true, false, true, true},
                      MinigameHookCase{"afterTheGuidedThrow", Type::CashoutManagerSetState, true, true, false, false},
                      MinigameHookCase{"theThrow", Type::CashoutManagerOnRoll, true, true, false, false},
                      MinigameHookCase{"anAttackHook", Type::AttackManagerSetState, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashoutStepTest, ThePrizeTableHidesTheDiceAndShowsTheCashUntilItsTap) {
    // The cash is held in hundredths: 1234 shows as 12.34.
    player->playerData.balance.atmCash = 1234;
    ASSERT_NO_FATAL_FAILURE(EnterWithTutorial());
    EXPECT_EQ(Manager()->state(), CashoutState::OnboardingBeforeRolling) << "the minigame waits";
    EXPECT_TRUE(DiceHidden()) << "a die made after the table showed is hidden too";
    EXPECT_TRUE(Screen()->cashWidget->gameObject()->activeSelf());
    EXPECT_EQ(PrizeTable()->cashoutValueText->text(), "<sprite name=cash_icon> 12.34");

    PrizeTable()->OnTap();
    EXPECT_TRUE(Up(step->screen1)) << "a tap before the intro ends changes nothing";
    EXPECT_TRUE(DiceHidden());
    EXPECT_TRUE(Screen()->cashWidget->gameObject()->activeSelf());

    PlayIntro();
    PrizeTable()->OnTap();
    EXPECT_FALSE(Up(step->screen1));
    EXPECT_TRUE(DiceShown());
    EXPECT_FALSE(Screen()->cashWidget->gameObject()->activeSelf());
    auto tips = Tracked("Onboarding Tip Tap");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*tips[0].Find("Source")), "ATM Cashout Prize Table");
    // No frames run after the tap, so the tap itself must move the minigame on and bring up the
    // second overlay.
    EXPECT_EQ(Manager()->state(), CashoutState::Rolling);
    EXPECT_TRUE(Up(step->screen2)) << "the guided throw follows at once";
    EXPECT_TRUE(Controller()->restrictInputDirection);
}

TEST_F(CashoutStepTest, TheGuidedThrowLiftsTheSwipeAreaAndLetsOneAimedThrowGo) {
    ASSERT_NO_FATAL_FAILURE(EnterWithTutorial());
    PlayIntro();
    PrizeTable()->OnTap();
    ASSERT_TRUE(Up(step->screen2));
    // The swipe area is lifted by its canvas's sorting override, the dice by a change of layer
    // while the onboarding camera is on. These are separate changes, and each has to be undone
    // when the overlay goes.
    EXPECT_TRUE(ControllerLifted());
    EXPECT_FALSE(Controller()->inputEnabled) << "no throw before the intro ends";
    EXPECT_TRUE(Lifted());
    EXPECT_TRUE(onboarding->onboardingCamera()->gameObject()->activeSelf());

    PlayIntro();
    EXPECT_TRUE(Controller()->inputEnabled);
    // The press alone closes the overlay and marks the interstitial as due; the roll starts only
    // with the release.
    Controller()->Press({500, 300});
    EXPECT_FALSE(Up(step->screen2));
    EXPECT_TRUE(step->showInterstitial);
    EXPECT_FALSE(ControllerLifted());
    EXPECT_FALSE(Lifted());
    EXPECT_FALSE(onboarding->onboardingCamera()->gameObject()->activeSelf());
    EXPECT_TRUE(Manager()->IsAimedThrow()) << "the release is still aimed";

    Controller()->Release({500, 900});
    EXPECT_TRUE(Manager()->diceRollStarted());
    EXPECT_FALSE(Controller()->restrictInputDirection) << "a later throw of this visit is the player's own";
    EXPECT_TRUE(Tracked("Onboarding Tip Tap").size() == 1u) << "the guided throw sends no tip";

    // Its listener went with the overlay: a later press answers nothing.
    step->showInterstitial = false;
    // The dice are reset to make a second press possible. The flag was cleared by hand and would
    // turn true again if the overlay still listened.
    Manager()->ResetDices();
    Controller()->Press({500, 300});
    EXPECT_FALSE(step->showInterstitial);
}

TEST_F(CashoutStepTest, OverlaysHiddenBeforeTheirTapPutEverythingBack) {
    ASSERT_NO_FATAL_FAILURE(EnterWithTutorial());
    // The prize table, hidden by a forced hide.
    step->screen1->gameObject()->SetActive(false);
    // No tap came, so switching the overlay off must by itself bring the dice back and hide the
    // cash.
    EXPECT_TRUE(DiceShown());
    EXPECT_FALSE(Screen()->cashWidget->gameObject()->activeSelf());
    Dice* die = Manager()->DiceList().front().Get();
    // Raises by hand the event for a newly made die. A listener left behind would hide it, as the
    // table does while it shows.
    Manager()->OnDiceInstantiateCompletedAction.Raise(die);
    EXPECT_TRUE(die->gameObject()->activeSelf()) << "the table's listener went with it";

    // The guided throw, hidden before its intro ended.
    ASSERT_TRUE(onboarding->CheckUpdateStep(Type::CashoutManagerSetState));
    ASSERT_TRUE(Up(step->screen2));
    // Input is still off at this point, so this is the moment when hiding the overlay could leave
    // the player unable to throw.
    ASSERT_FALSE(Controller()->inputEnabled);
    step->screen2->gameObject()->SetActive(false);
    EXPECT_TRUE(Controller()->inputEnabled) << "the player can throw again";
    EXPECT_FALSE(ControllerLifted());
    EXPECT_FALSE(Lifted());
    EXPECT_FALSE(onboarding->onboardingCamera()->gameObject()->activeSelf());
}

TEST_F(CashoutStepTest, AMissingOverlayIsDeclinedSoTheMinigameGoesOn) {
    // Emptied before the scene loads, so the step has nothing to make when the first hook comes.
    // It declines, and the minigame reaches Rolling without a tap.
    step->screen1Template = {};
    SetTutorialStep("CASHOUT_MINIGAME_STEP");
    ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATM);
    app.LoadScene(CashoutTemplates::kSceneName);
    ASSERT_TRUE(app.RunUntil([this] { return Manager() && Manager()->state() == CashoutState::Rolling; }, 5));
    EXPECT_FALSE(step->screen1);
    EXPECT_FALSE(step->screen2) << "no guided throw without the table";
    EXPECT_FALSE(Controller()->restrictInputDirection);
}

// ---------------------------------------------------------------- back on the board

class CashoutWorldTest : public testsupport::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        onboarding = OnboardingManager::Instance();
        step = CashoutStep();
        ASSERT_TRUE(step);
        player->userAppStatus = UserAppStatus{};
        // Named before the manager is created and its first frame runs, so the board starts with
        // this step as the player's tutorial position.
        player->userAppStatus->onBoardingStep = "CASHOUT_MINIGAME_STEP";
        onboarding->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
        session = engine::GameObject::Create("world_0")->AddComponent<GameplayManager>();
        app.RunFrame(0.016);
    }
    // GameplayManagerSetState is reported when no step takes the hook, so it is the sign that the
    // board may go on. The whole list is searched, so a test must clear it first.
    bool Released() const { return std::count(done.begin(), done.end(), Type::GameplayManagerSetState) > 0; }

    OnboardingManager* onboarding = nullptr;
    std::shared_ptr<ATMCashoutOnboardingStep> step;
    GameplayManager* session = nullptr;
    std::vector<Type> done;
};

struct WorldHookCase {
    const char* name;
    GameplayState state;
    bool thrown;
    bool taken;
};

void PrintTo(const WorldHookCase& c, std::ostream* os) { *os << c.name; }

class CashoutWorldHooks : public CashoutWorldTest, public ::testing::WithParamInterface<WorldHookCase> {};

TEST_P(CashoutWorldHooks, TheTokensTipWaitsForTheRollStartAfterTheThrow) {
    const auto& c = GetParam();
    onboarding->CheckUpdateStep(Type::None);  // the step becomes current
    step->showInterstitial = c.thrown;
    EXPECT_EQ(onboarding->CanShowInterstitial(), c.thrown);
    // Drops what was reported while the step became current, so Released sees only what SetState
    // brings about.
    done.clear();
    session->SetState(c.state);
    EXPECT_EQ(!Released(), c.taken);
    EXPECT_EQ(Up(step->screen3), c.taken);
    // After the throw, a taken hook clears the flag and a declined one leaves it set; without the
    // throw it stays false.
    EXPECT_EQ(step->showInterstitial, c.thrown && !c.taken) << "the interstitial is due only until the tip";
}

// Both conditions are needed: the right state without the throw is declined, and so is the throw
// with either of the other states.
INSTANTIATE_TEST_SUITE_P(
    , CashoutWorldHooks,
    ::testing::Values(WorldHookCase{"rollStartAfterTheThrow", GameplayState::OnboardingBeforeGetRollStart, true, true},
                      WorldHookCase{"rollStartBeforeTheThrow", GameplayState::OnboardingBeforeGetRollStart, false, false},
                      WorldHookCase{"worldBuiltAfterTheThrow", GameplayState::OnboardingAfterCreateWorld, true, false},
                      WorldHookCase{"afterTheRollAfterTheThrow", GameplayState::OnboardingAfterGetRollEnd, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashoutWorldTest, TheTokensTipShowsTheTokensAndItsTapEndsTheStep) {
    // Tokens are shown as they are held, 250 as 250, unlike the cash of the prize table.
    player->playerData.balance.tokens = 250;
    onboarding->CheckUpdateStep(Type::None);
    step->showInterstitial = true;
    session->SetState(GameplayState::OnboardingBeforeGetRollStart);
    ASSERT_TRUE(Up(step->screen3));
    auto* tip = dynamic_cast<ATMCashoutOnboardingStepScreen3*>(step->screen3.Get());
    EXPECT_EQ(tip->tokensText->text(), "250 <sprite name=coin>");
    app.RunUntil([] { return false; }, 1);
    step->screen3->OnTap();
    EXPECT_FALSE(Up(step->screen3));
    auto tips = Tracked("Onboarding Tip Tap");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*tips[0].Find("Source")), "Tokens to Redeem");
    // The tap leaves no current step on the client, and a single status request goes out.
    EXPECT_EQ(onboarding->currentStep(), nullptr);
    EXPECT_EQ(fake->CountRequests("/userappstatus/"), 1u) << "the server names the next step";
}

}  // namespace
