/*
 * Drives the revenge onboarding step through real state changes of the board session and the
 * attack minigame, and checks which moments it holds and when it lets them go. On the board, a
 * hook counts as released once OnOnboardingStepDone reports GameplayManagerSetState, which the
 * world fixture collects in a list. In the attack, the sign of release is the win screen
 * appearing. Server answers are queued before the action that asks for them, then frames are run
 * to deliver them. The step's stepStarted flag links the two halves: the attack's end sets it, and
 * the energy tip back on the board depends on it.
 */
#include "game/onboarding/revenge_opportunity_onboarding_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_object.h"
#include "game/onboarding/onboarding_manager.h"
#include "engine/ui/canvas.h"
#include "game/scenes/hud_templates.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/hud_base.h"
#include "game/ui/ui_screen.h"
#include "tests/game/minigames/attack_fixture.h"
#include "tests/game/player/economy_fixture.h"

namespace {

using Type = GlobalEnums::OnboardingEventType;
using StepId = GlobalEnums::OnboardingStepId;
using CurrencyType = GlobalEnums::CurrencyType;
using nlohmann::json;

// Whether the overlay is up.
bool Up(const engine::Ref<OnboardingScreen>& screen) { return screen && screen->gameObject()->activeSelf(); }

// Lets the overlay's intro play, so taps count.
template <class App>
void PlayIntro(App& app) {
    // The predicate never holds, so this runs the full second instead of stopping early.
    app.RunUntil([] { return false; }, 1);
}

// The revenge step as the tutorial manager holds it, on the board: a world session with no world
// built, whose hooks are offered for real by setting its states.
class RevengeWorldTest : public testsupport::EconomyFixture {
protected:
    // The order matters: the base fixture comes first, then the saved step name and the listener,
    // and the session last. A hook offered during the session's first frame therefore already
    // meets the revenge step and is recorded.
    void SetUp() override {
        EconomyFixture::SetUp();
        onboarding = OnboardingManager::Instance();
        // The cast gives null if the id is served by another step type, and the assertion then
        // stops the test before anything uses the pointer.
        step = std::dynamic_pointer_cast<RevengeOpportunityOnboardingStep>(
            onboarding->FindStep(StepId::REVENGE_OPPORTUNITY_STEP));
        ASSERT_TRUE(step) << "the revenge step serves its id";
        player->userAppStatus = UserAppStatus{};
        player->userAppStatus->onBoardingStep = "REVENGE_OPPORTUNITY_STEP";
        onboarding->OnOnboardingStepDone.Add([this](Type type) { done.push_back(type); });
        session = engine::GameObject::Create("world_0")->AddComponent<GameplayManager>();
        app.RunFrame(0.016);
    }
    // Looks at everything recorded since the list was last cleared, so a test that checks a second
    // hook has to clear done first or it sees the earlier release.
    bool Released() const { return std::count(done.begin(), done.end(), Type::GameplayManagerSetState) > 0; }
    // Attackers differ just in uid and name. Time and stolen cash are equal, so a test with two of
    // them depends on list order alone.
    static json Attacker(const std::string& uid, const std::string& name) {
        return {{"uid", uid}, {"attackTime", 100}, {"stolenAtmCash", 500}, {"profile", {{"firstName", name}}}};
    }
    // The two answers form a chain: the step asks for the balance first, and requests the revenge
    // list once that balance has arrived.
    void AnswerBalanceAndAttacks(const json& attacks) {
        Answer("/balance/public/p-1", {{"code", 12000}, {"uid", "p-1"}, {"balance", BalanceJson(10)}});
        Answer("/revenge/p-1", {{"code", 200}, {"nextRevengeTime", 1}, {"revengeItems", attacks}});
    }
    // A throw ends: the roll loop offers its after-roll hook and the offer is fetched.
    void ThrowEnds(const json& attacks) {
        // Queued before the state change, because entering the state is what sends the balance
        // request. Settle then lets both replies come in.
        AnswerBalanceAndAttacks(attacks);
        session->SetState(GameplayState::OnboardingAfterGetRollEnd);
        Settle();
    }
    // Null while no offer overlay exists, or when the overlay is of another type.
    RevengeOpportunityOnboadingStepScreen1* Offer() const {
        return dynamic_cast<RevengeOpportunityOnboadingStepScreen1*>(step->screen0.Get());
    }
    // A board screen whose HUD bar holds the ATM counters, each with its own canvas to lift.
    CurrenciesHud* ShowBoardWithAtmCounters() {
        // Runs when the screen is made from its template, so the counters exist only after
        // ShowScreen below.
        auto build = [](engine::GameObject& root) {
            auto* screen = root.AddComponent<UIScreen>();
            auto* hud = engine::GameObject::Create("Hud", &root)->AddComponent<HudBase>();
            auto* bar = HudTemplates::BuildCurrencyBar(*hud->gameObject(), {});
            for (auto type : {CurrencyType::ATM_ENERGY, CurrencyType::ATM_CASH}) {
                auto* counter = HudTemplates::AddCounter<CurrencyWidget>(*bar, HudTemplates::LookOf(type), 0);
                counter->currencyType = type;
                // The tip raises a counter through this canvas's overrideSorting flag, so each
                // counter needs one of its own for the tests to read.
                counter->objCanvasOverrideSorting = counter->gameObject()->AddComponent<engine::Canvas>();
            }
            hud->currenciesHud = bar;
            screen->hud = hud;
        };
        // Swaps the template of the Gameplay entry alone. It has to happen before ShowScreen,
        // which builds from that entry.
        for (auto& entry : ui->screensData)
            if (entry.id == GlobalEnums::UIScreenId::Gameplay) entry.screenTemplate = {"BoardWithAtmCounters", build};
        ui->ShowScreen(GlobalEnums::UIScreenId::Gameplay, false, false);
        app.RunFrame(0.016);
        return ui->GetCurrentScreen()->hud->currenciesHud.Get();
    }

    OnboardingManager* onboarding = nullptr;
    std::shared_ptr<RevengeOpportunityOnboardingStep> step;
    GameplayManager* session = nullptr;
    std::vector<Type> done;
};

// One row per hook: the state entered, the two conditions that can change the answer, and whether
// the step should hold the hook.
struct WorldHookCase {
    const char* name;
    GameplayState state;
    bool attackItemWon;
    // Copied into step->stepStarted, the flag an ended attack leaves behind.
    bool attackEnded;
    bool taken;
    const char* fetched;  // the call the step makes when it takes the hook
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// struct's raw bytes.
void PrintTo(const WorldHookCase& c, std::ostream* os) { *os << c.name; }

class RevengeWorldHooks : public RevengeWorldTest, public ::testing::WithParamInterface<WorldHookCase> {};

TEST_P(RevengeWorldHooks, TheStepTakesOnlyTheHooksItServes) {
    const auto& c = GetParam();
    if (c.attackItemWon) {
        // The item is placed straight into the end-of-throw data, where the step looks for an
        // ATM_ATTACK reward. Without it the same state is let go at once.
        EndGameReward item;
        item.type = "ATM_ATTACK";
        player->diceGameEndData = DiceGameEndData{};
        player->diceGameEndData->awardedBreakableRewards = std::vector<EndGameReward>{item};
    }
    step->stepStarted = c.attackEnded;
    // Counts from here rather than from zero, since setup may already have made the same call. A
    // null fetched means the row checks no request.
    const size_t before = c.fetched ? fake->CountRequests(c.fetched) : 0;
    // Drops whatever was recorded while the session started up, so Released() speaks for the state
    // change below alone.
    done.clear();

    session->SetState(c.state);

    // No frame runs between SetState and this check, so a declined hook has to be released within
    // the call itself. A held hook leaves the list without that event.
    EXPECT_EQ(!Released(), c.taken);
    if (c.taken) {
        EXPECT_EQ(session->state(), c.state) << "the roll loop waits";
        if (c.fetched) {
            EXPECT_EQ(fake->CountRequests(c.fetched), before + 1);
        }
    }
}

// Two states appear twice with one condition flipped. OnboardingAfterCreateWorld, for example, is
// released with stepStarted false and held with it true. The case names become part of the test
// names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , RevengeWorldHooks,
    ::testing::Values(
        WorldHookCase{"afterTheThrow", GameplayState::OnboardingAfterGetRollEnd, false, false, true, "/balance/public/p-1"},
        WorldHookCase{"attackItemWon", GameplayState::OnboardingBeforeTriggerAttackMinigame, true, false, true,
                      "/uservarnel/p-1"},
        WorldHookCase{"attackWithoutItem", GameplayState::OnboardingBeforeTriggerAttackMinigame, false, false, false,
                      nullptr},
        WorldHookCase{"worldBuiltBeforeAnAttack", GameplayState::OnboardingAfterCreateWorld, false, false, false, nullptr},
        WorldHookCase{"worldBuiltAfterAnAttack", GameplayState::OnboardingAfterCreateWorld, false, true, true, nullptr},
        WorldHookCase{"beforeTheThrow", GameplayState::OnboardingBeforeGetRollStart, false, false, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevengeWorldTest, TheOfferShowsTheFirstAttackerAndItsRevengeStartsTheAttack) {
    ThrowEnds(json::array({Attacker("a-1", "Bram"), Attacker("a-2", "Cleo")}));
    ASSERT_TRUE(Up(step->screen0));
    EXPECT_EQ(Offer()->playerNameText->text(), "Bram");
    EXPECT_FALSE(Released()) << "the roll loop waits for the revenge";
    PlayIntro(app);

    // The attackMinigameSession part is what makes this answer start an attack. A later test
    // leaves it out and no attack screen is queued.
    Answer("/revenge", {{"code", 200},
                        {"uid", "p-1"},
                        {"varnel", {{"uid", "a-1"}, {"atmCash", 900}}},
                        {"attackMinigameSession",
                         {{"attackMinigameId", "atk-9"}, {"state", attacktest::StateJson("PHASE_1")}}}});
    Offer()->OnRevengeButton();
    Settle();

    // a-1 is the first entry of the list, so the button acts on the same attacker whose name is
    // shown.
    EXPECT_EQ(LastBody("/revenge")["revengeUserUid"], "a-1");
    ASSERT_EQ(Tracked("Onboarding Revenge Splash").size(), 1u);
    EXPECT_EQ(std::get<std::string>(*Tracked("Onboarding Revenge Splash")[0].Find("Type")), "Revenge");
    EXPECT_FALSE(Up(step->screen0));
    EXPECT_EQ(ui->nextScreenIds, std::vector<GlobalEnums::UIScreenId>{GlobalEnums::UIScreenId::ATMAttackMinigame});
    EXPECT_TRUE(Released());
    EXPECT_NE(session->state(), GameplayState::OnboardingAfterGetRollEnd) << "the roll loop left its after-roll hook";
    // The overlay's listener went with it: a later revenge answer queues nothing more.
    player->OnRevengeStartComplete.Raise();
    EXPECT_EQ(ui->nextScreenIds.size(), 1u);
}

TEST_F(RevengeWorldTest, WithoutAnAttackerTheRevengeButtonLetsTheRollLoopGoOn) {
    ThrowEnds(json::array());
    ASSERT_TRUE(Up(step->screen0));
    EXPECT_EQ(Offer()->playerNameText->text(), "") << "no name without an attacker";
    PlayIntro(app);
    Offer()->OnRevengeButton();
    Settle();
    // The list request /revenge/p-1 also counts towards the shorter path. Taking it away leaves
    // the calls to /revenge itself: one list fetch gives 1 - 1 = 0.
    EXPECT_EQ(fake->CountRequests("/revenge") - fake->CountRequests("/revenge/"), 0u) << "no revenge asked";
    EXPECT_FALSE(Up(step->screen0));
    EXPECT_TRUE(ui->nextScreenIds.empty());
    EXPECT_TRUE(Released());
}

TEST_F(RevengeWorldTest, ARevengeThatStartedNoAttackIsOfferedAgainAfterTheNextThrow) {
    ThrowEnds(json::array({Attacker("a-1", "Bram")}));
    PlayIntro(app);
    // A successful code without a session: the offer closes and the roll loop goes on, but there
    // is no attack to open.
    Answer("/revenge", {{"code", 200}, {"uid", "p-1"}});
    Offer()->OnRevengeButton();
    Settle();
    ASSERT_TRUE(Released());
    ASSERT_FALSE(Up(step->screen0));
    EXPECT_TRUE(ui->nextScreenIds.empty()) << "no session, no attack";

    // The first throw's release is still in the list and would make the last check fail.
    done.clear();
    ThrowEnds(json::array({Attacker("a-1", "Bram")}));
    EXPECT_TRUE(Up(step->screen0)) << "the hidden offer comes back instead of holding the roll loop for ever";
    EXPECT_FALSE(Released());
}

TEST_F(RevengeWorldTest, AFailedBalanceOrAMissingOfferReleasesTheRollLoop) {
    // The balance's error ends the wait.
    session->SetState(GameplayState::OnboardingAfterGetRollEnd);
    // No frame has run, so the balance request is still open and the hook stays held until the
    // error is raised by hand.
    ASSERT_FALSE(Released());
    player->OnGetBalanceCompleteError.Raise();
    EXPECT_TRUE(Released());
    EXPECT_EQ(fake->CountRequests("/revenge/p-1"), 0u);
    // A late success must not restart the chain: after the error the step no longer listens for
    // the balance, so the list is not fetched.
    player->OnGetBalanceComplete.Raise();
    EXPECT_EQ(fake->CountRequests("/revenge/p-1"), 0u) << "the wait is over for good";

    // An offer that cannot be made releases the roll loop once the list is in.
    step->screen0Template = {};
    done.clear();
    ThrowEnds(json::array({Attacker("a-1", "Bram")}));
    EXPECT_FALSE(step->screen0);
    EXPECT_TRUE(Released());
}

TEST_F(RevengeWorldTest, AnAttackItemWonOnTheBoardIsHandedOverOnceTheVarnelArrives) {
    EndGameReward item;
    item.type = "ATM_ATTACK";
    player->diceGameEndData = DiceGameEndData{};
    player->diceGameEndData->awardedBreakableRewards = std::vector<EndGameReward>{item};
    Answer("/uservarnel/p-1", {{"code", 200}, {"uid", "p-1"}, {"varnel", {{"uid", "v-1"}, {"atmCash", 100}}}});
    // The hook is held while the Varnel is being fetched. Nothing is released inside this call,
    // and Settle delivers the answer that lets the attack go on.
    session->SetState(GameplayState::OnboardingBeforeTriggerAttackMinigame);
    EXPECT_FALSE(Released());
    Settle();
    EXPECT_TRUE(Released());
    EXPECT_NE(session->state(), GameplayState::OnboardingBeforeTriggerAttackMinigame);
}

TEST_F(RevengeWorldTest, TheEnergyTipLiftsTheCountersAndEndsTheStepOnce) {
    auto* bar = ShowBoardWithAtmCounters();
    ASSERT_TRUE(bar);
    // Also answers false when the widget or its canvas is missing. The assertion on both widgets
    // below keeps the later "not lifted" checks from passing on a counter that isn't there.
    auto lifted = [bar](CurrencyType type) {
        auto* widget = bar->GetCurrencyWidget(type);
        return widget && widget->objCanvasOverrideSorting && widget->objCanvasOverrideSorting->overrideSorting;
    };
    ASSERT_TRUE(bar->GetCurrencyWidget(CurrencyType::ATM_ENERGY) && bar->GetCurrencyWidget(CurrencyType::ATM_CASH));

    // Stands in for a finished attack. With the flag false, the next state would be released at
    // once and no tip shown.
    step->stepStarted = true;
    session->SetState(GameplayState::OnboardingAfterCreateWorld);
    ASSERT_TRUE(Up(step->screen2));
    EXPECT_TRUE(lifted(CurrencyType::ATM_ENERGY));
    EXPECT_TRUE(lifted(CurrencyType::ATM_CASH));
    EXPECT_FALSE(Released());

    step->screen2->OnTap();
    EXPECT_TRUE(Up(step->screen2)) << "a tap before the intro ends counts for nothing";
    PlayIntro(app);
    step->screen2->OnTap();
    EXPECT_FALSE(Up(step->screen2));
    EXPECT_FALSE(lifted(CurrencyType::ATM_ENERGY));
    EXPECT_FALSE(lifted(CurrencyType::ATM_CASH));
    auto tips = Tracked("Onboarding Tip Tap");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*tips[0].Find("Source")), "ATM Energy Full");
    EXPECT_EQ(onboarding->currentStep(), nullptr) << "the step ended";
    // Ending the step reports to the server once; the ignored early tap adds no second request.
    EXPECT_EQ(fake->CountRequests("/userappstatus/"), 1u);
}

TEST_F(RevengeWorldTest, AnEnergyTipHiddenBeforeItsTapDropsItsLifts) {
    auto* bar = ShowBoardWithAtmCounters();
    ASSERT_TRUE(bar);
    step->stepStarted = true;
    session->SetState(GameplayState::OnboardingAfterCreateWorld);
    ASSERT_TRUE(Up(step->screen2));
    // Hides the overlay without a tap, so the lifts have to be undone by the hiding itself and not
    // just by the tap handler.
    step->screen2->gameObject()->SetActive(false);
    for (auto type : {CurrencyType::ATM_ENERGY, CurrencyType::ATM_CASH})
        EXPECT_FALSE(bar->GetCurrencyWidget(type)->objCanvasOverrideSorting->overrideSorting);
}

// ---------------------------------------------------------------- the attack's end

struct AttackEndCase {
    // The tip shows, and so holds the attack, only when the alarm went off and the overlay can be
    // made; either one missing lets the win screen come.
    const char* name;
    bool alarm;
    bool withTemplate;
    bool waitsForTap;
};

void PrintTo(const AttackEndCase& c, std::ostream* os) { *os << c.name; }

class RevengeAttackEnd : public attacktest::AttackFixture, public ::testing::WithParamInterface<AttackEndCase> {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        SetTutorialStep("REVENGE_OPPORTUNITY_STEP");
        onboarding = OnboardingManager::Instance();
        step = std::dynamic_pointer_cast<RevengeOpportunityOnboardingStep>(
            onboarding->FindStep(StepId::REVENGE_OPPORTUNITY_STEP));
        ASSERT_TRUE(step);
    }
    // Guards against a win screen that has not been created yet, which counts as not shown.
    bool WinShown() const { return WinScreen() && WinScreen()->gameObject()->activeSelf(); }
    OnboardingManager* onboarding = nullptr;
    std::shared_ptr<RevengeOpportunityOnboardingStep> step;
};

TEST_P(RevengeAttackEnd, TheAlarmTipHoldsTheWinScreenOnlyWhenItShows) {
    const auto& c = GetParam();
    StartSession(attacktest::StateJson("PHASE_2", 1));
    ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    // The session is put into its final condition before the state change, because the step reads
    // the alarm as soon as MinigameEnd is entered.
    Session().alarmTriggered = c.alarm;
    Session().status = "ENDED";
    // An empty template means the overlay cannot be made, and the step must then let the attack
    // finish rather than wait for a tap that can't come.
    if (!c.withTemplate) step->screen1Template = {};
    const int onboardingLayer = engine::LayerMask::NameToLayer("Onboarding");

    Manager()->SetState(attacktest::State::MinigameEnd);
    EXPECT_TRUE(step->stepStarted) << "any end counts, alarm or not";
    EXPECT_EQ(Up(step->screen1), c.waitsForTap);
    if (c.waitsForTap) {
        // The lamps move to the Onboarding layer while the tip is up, with the tutorial camera
        // switched on alongside them.
        for (auto& lamp : Atm()->alarmObjects) EXPECT_EQ(lamp->gameObject()->layer, onboardingLayer);
        ASSERT_TRUE(onboarding->onboardingCamera());
        EXPECT_TRUE(onboarding->onboardingCamera()->gameObject()->activeSelf());
    }
    // Runs half a second past the end sequence, long enough for the win screen to appear if
    // nothing holds it. In the held case this time also plays the intro, so the tap below counts.
    app.RunUntil([] { return false; }, ATMAttackMinigameManager::kEndSequenceSeconds + 0.5f);
    EXPECT_EQ(WinShown(), !c.waitsForTap);
    if (!c.waitsForTap) return;

    step->screen1->OnTap();
    EXPECT_FALSE(Up(step->screen1));
    EXPECT_TRUE(WinShown()) << "the tap releases the attack";
    // Putting the lamps back and switching the camera off belong together; both are checked right
    // after the tap, with no frame in between.
    for (auto& lamp : Atm()->alarmObjects) EXPECT_NE(lamp->gameObject()->layer, onboardingLayer);
    EXPECT_FALSE(onboarding->onboardingCamera()->gameObject()->activeSelf());
    auto tips = Tracked("Onboarding Tip Tap");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*tips[0].Find("Source")), "ATM Alarm Trigger");
}

INSTANTIATE_TEST_SUITE_P(, RevengeAttackEnd,
                         ::testing::Values(AttackEndCase{"alarm", true, true, true},
                                           AttackEndCase{"noAlarm", false, true, false},
                                           AttackEndCase{"alarmWithoutItsOverlay", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture runs once and has no case, so it must not call
// GetParam().
TEST_F(RevengeAttackEnd, AnAlarmTipHiddenBeforeItsTapPutsTheLampsBack) {
    StartSession(attacktest::StateJson("PHASE_2", 1));
    ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    Session().alarmTriggered = true;
    Manager()->SetState(attacktest::State::MinigameEnd);
    ASSERT_TRUE(Up(step->screen1));
    // As with the energy tip, hiding without a tap has to undo the layer change and turn the
    // camera off.
    step->screen1->gameObject()->SetActive(false);
    const int onboardingLayer = engine::LayerMask::NameToLayer("Onboarding");
    for (auto& lamp : Atm()->alarmObjects) EXPECT_NE(lamp->gameObject()->layer, onboardingLayer);
    EXPECT_FALSE(onboarding->onboardingCamera()->gameObject()->activeSelf());
}

}  // namespace
