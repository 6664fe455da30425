/*
 * Checks what the player sees around an ATM attack: the throw controls, the win screen with its
 * collect flow, the transition overlay and two currency counters. Win screen tests end a session
 * with chosen rewards, load the attack scene and show the screen directly instead of playing the
 * throws. Collecting then flies the rewards to the bar, asks the server for a new Varnel and loads
 * the world scene. The fixture logs loaded scenes, so an empty log means the screen has not been
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_alarms_currency_widget.h"
#include "game/minigames/atm_cash_currency_widget.h"
#include "game/minigames/attack_scene_transition.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using attacktest::AttackFixture;
using attacktest::json;
using attacktest::StateJson;
using attacktest::State;
using CurrencyType = GlobalEnums::CurrencyType;

class AttackScreensTest : public AttackFixture {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        // An empty scene under the world's name gives the win screen somewhere to go without
        // building the real world.
        app.RegisterScene("world_0", [] {});
        app.sceneLoaded.Add([this](const std::string& name) { loaded.push_back(name); });
        // The Varnel reply is scripted under this same id, /uservarnel/p-1.
        player->playerCredentials.playerId = "p-1";
    }
    // The attack scene at its end with these rewards, the win screen shown.
    void EndWith(std::vector<std::pair<std::string, int>> rewards, int current = 6000, int max = 6000) {
        // Phase, throws and energy describe a finished attack; the two cash values are set
        // afterwards because StateJson fixes them at 0 and 6000.
        json state = StateJson("PHASE_2", 2, 0, "ENDED");
        state["currentCashToSteal"] = current;
        state["maxCashToSteal"] = max;
        StartSession(state);
        // Rewards are written into the running session, so the session has to be started first.
        SetRewards(std::move(rewards));
        // An ASSERT only leaves the function it stands in. Here that ends this helper, and callers
        // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
        Manager()->ShowWinScreen();
        ASSERT_TRUE(WinScreen());
        // Drops the load of the attack scene itself, so that any later entry means the screen was
        // left.
        loaded.clear();
    }
    // An unset reference counts as not shown, so a part missing from the scene fails a check
    // instead of crashing it.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    void AnswerVarnel() {
        Answer("/uservarnel/p-1", {{"code", 200},
                                   {"uid", "p-1"},
                                   {"varnel", {{"uid", "v-1"}, {"atmCash", 6000}, {"profile", {{"firstName", "Mara"}}}}}});
    }
    CurrenciesHud* Bar() const { return WinScreen()->hud->currenciesHud.Get(); }
    std::vector<std::string> loaded;
};

// ---------------------------------------------------------------- the attack screen

TEST_F(AttackScreensTest, TheSwipeAreaAndTheCountShowWhileAThrowMayBeMade) {
    StartSession(StateJson("PHASE_1", 5));
    ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    ATMAttackScreen* screen = Screen();
    ASSERT_TRUE(screen);
    // LoadAttackScene returns once a throw may be made, so the controls must already be up here.
    EXPECT_TRUE(screen->diceController->gameObject()->activeSelf());
    EXPECT_TRUE(screen->rollsCounterHolder->activeSelf());
    EXPECT_EQ(screen->rollsCounter->text(), "5");
    EXPECT_EQ(screen->diceController->usageType, EmptyDiceControllerWidget::UsageType::ATMAttack);
    // A swipe on the widget throws through the attack manager.
    screen->diceController->Press({500, 200});
    // An upward swipe of 300 units. The release alone starts the throw, so the state is checked
    // without running a frame in between.
    screen->diceController->Release({500, 500});
    EXPECT_EQ(Manager()->state(), State::Rolling);
    EXPECT_FALSE(screen->diceController->gameObject()->activeSelf());
    EXPECT_FALSE(screen->rollsCounterHolder->activeSelf());
    screen->ActivateRollsCounterCanvasOverrideSorting(true);
    EXPECT_TRUE(screen->rollsCounterCanvasOverrideSorting->overrideSorting);
}

// ---------------------------------------------------------------- the win screen's layout

struct LayoutCase {
    const char* name;
    std::vector<std::pair<std::string, int>> rewards;
    // Cash stolen, against the default most of 6000: equal to it is a perfect result, anything
    // less is not.
    int current;
    const char* layout;  // "cash", "energy", "none"
    bool perfect;
    // Whether the energy part shows inside the cash layout.
    bool energyPart;
};

class WinLayout : public AttackScreensTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WinLayout, TheRewardsPickTheLayout) {
    const LayoutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EndWith(c.rewards, c.current));
    ATMAttackWinScreen* win = WinScreen();
    EXPECT_EQ(Shown(win->cashLayout), std::string(c.layout) == "cash");
    EXPECT_EQ(Shown(win->energyOnlyLayout), std::string(c.layout) == "energy");
    EXPECT_EQ(Shown(win->noWinLayout), std::string(c.layout) == "none");
    // The remaining parts belong to the cash layout, so the other cases have nothing more to
    // compare.
    if (std::string(c.layout) != "cash") return;
    EXPECT_EQ(Shown(win->cashBubbleTextsPerfect.front()), c.perfect);
    EXPECT_EQ(Shown(win->cashBubbleTextsGreat.front()), !c.perfect);
    EXPECT_EQ(Shown(win->cashEnergyObject), c.energyPart);
    // Each cash case wins 1250 cents, shown as $12.5 without the trailing zero.
    EXPECT_EQ(win->cashAmountText->text(), "$12.5");
}

// The first case lists energy before cash to show that cash wins whatever the order. A reward that
// is neither, such as TOKENS, still counts as a win and takes the energy layout, not the empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinLayout,
    ::testing::Values(LayoutCase{"CashAndEnergyPerfect", {{"ATM_ENERGY", 1}, {"ATM_CASH", 1250}}, 6000, "cash", true, true},
                      LayoutCase{"CashLessThanTheMost", {{"ATM_CASH", 1250}}, 4000, "cash", false, false},
                      LayoutCase{"EnergyOnly", {{"ATM_ENERGY", 2}}, 6000, "energy", false, false},
                      LayoutCase{"AnotherRewardCountsAsNotCash", {{"TOKENS", 5}}, 6000, "energy", false, false},
                      LayoutCase{"Nothing", {}, 6000, "none", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackScreensTest, TheBadgesShowOnlyAboveOneAndTakeTheMultiplierColour) {
    SetMultipliers(3, "#00FF00");
    ASSERT_NO_FATAL_FAILURE(EndWith({{"ATM_CASH", 1250}}));
    EXPECT_FALSE(Shown(WinScreen()->cashMultiplierObject)) << "at 1 the badge keeps its scene state";
    // Index 1 picks the raised multiplier of 3; index 0 holds the plain 1, which shows no badge.
    // The change needs UpdateUI to become visible.
    Session().multiplierIndex = 1;
    WinScreen()->UpdateUI();
    EXPECT_TRUE(Shown(WinScreen()->cashMultiplierObject));
    // #00FF00 is full green, which gives (0, 1, 0) with an opaque alpha.
    EXPECT_EQ(WinScreen()->cashMultiplierColorImages.front()->color(), engine::Color(0, 1, 0, 1));
    std::string caption = "{MP}x";
    // The caption is changed in place: the {MP} mark is replaced by the multiplier and the rest is
    // kept.
    WinScreen()->OnUpdateMultiplierText(caption);
    EXPECT_EQ(caption, "3x");
}

// ---------------------------------------------------------------- collect

TEST_F(AttackScreensTest, CashFliesFirstThenEnergyAndTheScreenLeavesAfterTheLast) {
    // The balance already includes the rewards, so the bar has to start lower and count up: 8000 -
    // 6000 = 2000 cents, or $20, and 3 - 1 = 2 energy.
    player->playerData.balance.atmCash = 8000;
    player->playerData.balance.atmEnergy = 3;
    player->playerData.balance.atmEnergyMax = 10;
    ASSERT_NO_FATAL_FAILURE(EndWith({{"ATM_CASH", 6000}, {"ATM_ENERGY", 1}}));
    CurrencyWidget* cash = Bar()->GetCurrencyWidget(CurrencyType::ATM_CASH);
    CurrencyWidget* energy = Bar()->GetCurrencyWidget(CurrencyType::ATM_ENERGY);
    // Queued before collecting, so that a slow Varnel answer cannot be what holds the screen back;
    // only the flying rewards can.
    AnswerVarnel();
    WinScreen()->OnCollectButton();
    WinScreen()->OnCollectButton();  // a second tap while the first runs
    ASSERT_TRUE(app.RunUntil([&] { return Shown(WinScreen()->topBarObject); }, 1));
    EXPECT_EQ(cash->currencyAmount, 2000) << "the bar shows the cash before the reward";
    EXPECT_EQ(cash->currencyText->text(), "$20");
    EXPECT_EQ(energy->currencyAmount, 2);
    EXPECT_TRUE(Shown(WinScreen()->topBarObject));
    EXPECT_TRUE(Shown(WinScreen()->energyWidgetObject));
    // Frame by frame: when the cash has landed, when the first energy icon lands, when the scene goes.
    int frame = 0, cashDone = -1, energyStarted = -1, left = -1;
    // The limit of 1000 frames, about 17 seconds at 60 per second, ends the test if the screen is
    // never left.
    while (frame < 1000 && left < 0) {
        app.RunFrame(1.0 / 60);
        ++frame;
        if (cashDone < 0 && cash->currencyAmount == 8000) cashDone = frame;
        if (energyStarted < 0 && energy->currencyAmount != 2) energyStarted = frame;
        if (!loaded.empty()) left = frame;
    }
    ASSERT_GT(left, 0) << "never left";
    ASSERT_GT(cashDone, 0);
    ASSERT_GT(energyStarted, 0);
    // Values are read once per frame, so cash landing and energy starting may fall on the same
    // frame; leaving must come strictly later.
    EXPECT_LE(cashDone, energyStarted);
    EXPECT_LT(energyStarted, left);
    EXPECT_EQ(loaded, std::vector<std::string>{"world_0"});
    // One request despite two taps: the second tap did not start another collect.
    EXPECT_EQ(fake->CountRequests("/uservarnel/"), 1u);
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData) << "the session ends with the attack";
}

struct LeaveCase {
    const char* name;
    std::vector<std::pair<std::string, int>> rewards;
};

class CollectLeaves : public AttackScreensTest, public ::testing::WithParamInterface<LeaveCase> {};

// Without cash or energy there is no animation whose end could trigger the leaving, so collecting
// has to go on to the request by itself.
TEST_P(CollectLeaves, WithNothingToFlyCollectAsksForTheVarnelAndGoesBack) {
    ASSERT_NO_FATAL_FAILURE(EndWith(GetParam().rewards));
    AnswerVarnel();
    WinScreen()->OnCollectButton();
    EXPECT_TRUE(app.RunUntil([this] { return !loaded.empty(); }, 2));
    EXPECT_EQ(fake->CountRequests("/uservarnel/"), 1u);
}

// TOKENS get the energy layout on the win screen, yet no icon flies for them, so this case leaves
// like an empty win.
INSTANTIATE_TEST_SUITE_P(Cases, CollectLeaves,
                         ::testing::Values(LeaveCase{"NothingWon", {}},
                                           LeaveCase{"OnlyARewardOfAnotherKind", {{"TOKENS", 5}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackScreensTest, ItStaysUntilTheVarnelArrives) {
    ASSERT_NO_FATAL_FAILURE(EndWith({{"ATM_CASH", 100}}));
    WinScreen()->OnCollectButton();
    // The predicate is never true, so this simply lets time pass. No Varnel answer has been
    // queued, and the screen must still be there even though the cash has had time to land.
    app.RunUntil([] { return false; }, 2);
    EXPECT_TRUE(loaded.empty());
    // A Varnel answer that nobody on this screen asked for moves nothing either.
    auto* other = WinScreen();
    // Switching the screen off and on makes it forget that it asked for a Varnel, so the event
    // raised next must not be taken as its answer.
    other->gameObject()->SetActive(false);
    other->gameObject()->SetActive(true);
    player->OnRetrieveVarnelComplete.Raise();
    app.RunUntil([] { return false; }, 2);
    EXPECT_TRUE(loaded.empty());
}

struct TutorialCase {
    const char* step;
    std::vector<std::string> onShow;
    // Holds the events seen since the start, not only those added by collecting, so an event from
    // the show appears here again.
    std::vector<std::string> onCollect;
};

class WinTutorial : public AttackScreensTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(WinTutorial, TheTutorialStepsReportTheScreen) {
    const TutorialCase& c = GetParam();
    // The step must be in place before the screen is shown, because showing it can already report
    // an event.
    SetTutorialStep(c.step);
    ASSERT_NO_FATAL_FAILURE(EndWith({}));
    // Gathers events in the order of the names below, not in the order they happened. An event
    // with a type gets it after a colon, as in Onboarding Revenge Splash:Collect.
    auto names = [this] {
        std::vector<std::string> found;
        for (const char* name : {"Onboarding Revenge Splash", "Onboarding Revenge Collect", "Onboarding ATM Attack Collect 1"})
            for (auto& event : Tracked(name)) {
                found.push_back(name);
                if (const auto* type = event.Find("Type")) found.back() += ":" + std::get<std::string>(*type);
            }
        return found;
    };
    EXPECT_EQ(names(), c.onShow);
    AnswerVarnel();
    WinScreen()->OnCollectButton();
    EXPECT_TRUE(app.RunUntil([this] { return !loaded.empty(); }, 2)) << "no step takes the end: it leaves";
    EXPECT_EQ(names(), c.onCollect);
}

// The revenge step reports on showing and on collecting, the roll step only on collecting, and the
// normal flow reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinTutorial,
    ::testing::Values(TutorialCase{"REVENGE_OPPORTUNITY_STEP",
                                   {"Onboarding Revenge Splash:Collect"},
                                   {"Onboarding Revenge Splash:Collect", "Onboarding Revenge Collect"}},
                      TutorialCase{"ROLL_2_STEP", {}, {"Onboarding ATM Attack Collect 1"}},
                      TutorialCase{"NORMAL_FLOW", {}, {}}),
    [](const auto& info) { return std::string(info.param.step); });

// ---------------------------------------------------------------- overlay and counters

TEST_F(AttackScreensTest, TheOverlayShowsBothOpponentsAndFetchesOnlyHttpsPictures) {
    VarnelData varnel;
    varnel.uid = "v-1";
    // The colour tag is left open on purpose: read as markup it would vanish from the parsed text
    // and turn the name red.
    varnel.name = "<color=red>Mara";
    varnel.iconUrl = "http://img.test/mara.png";
    player->varnelData = varnel;
    player->playerCredentials.playerFirstName = "Ada";
    // The two picture addresses differ in scheme, so the request counts show that plain http is
    // skipped while https is fetched.
    player->playerLocalData.profilePicturePath = "https://img.test/ada.png";
    fake->Enqueue(engine::FakeHttpTransport::Reply(404), "img.test");
    // Both opponents are filled in before the overlay is created, so it finds their names and
    // pictures from its first frame.
    auto* overlay = engine::Instantiate(AttackTemplates::AttackTransitionTemplate(), ui->uiCanvas())
                        ->GetComponent<AttackSceneTransition>();
    app.RunFrames(3);
    EXPECT_EQ(overlay->varnelAvatar->nameText->GetParsedText(), "<color=red>Mara") << "markup stays text";
    EXPECT_EQ(overlay->playerAvatar->nameText->text(), "Ada");
    EXPECT_EQ(fake->CountRequests("http://img.test/mara.png"), 0u);
    EXPECT_EQ(fake->CountRequests("https://img.test/ada.png"), 1u);
    // Empty values keep what shows.
    overlay->varnelAvatar->SetName("");
    EXPECT_EQ(overlay->varnelAvatar->nameText->GetParsedText(), "<color=red>Mara");
}

TEST_F(AttackScreensTest, TheAlarmsCounterShowsTheBalanceAndOpensTheSecurityList) {
    player->playerData.balance.atmAlarm = 4;
    auto* go = engine::GameObject::Create("Alarms");
    auto* counter = go->AddComponent<AtmAlarmsCurrencyWidget>();
    EXPECT_EQ(counter->GetPlayerCurrencyAmount(), 4);
    // The button opens the popup straight through the UI manager, so the check needs no frame in
    // between.
    counter->OnButton();
    EXPECT_EQ(ui->CurrentPopupId(), GlobalEnums::UIPopupId::ATMSecurityPopup);
}

TEST_F(AttackScreensTest, TheCashCounterShowsDollars) {
    player->playerData.balance.atmCash = 1205;
    auto* go = engine::GameObject::Create("Cash");
    auto* label = engine::GameObject::Create("Amount", go)->AddComponent<engine::Text>();
    auto* counter = go->AddComponent<AtmCashCurrencyWidget>();
    // The widget is built by hand here, so its label has to be connected before the first update
    // writes to it.
    counter->currencyText = label;
    counter->ForceUpdateCurrencyUI(counter->GetPlayerCurrencyAmount());
    EXPECT_EQ(label->text(), "$12.05");
    counter->showCashSimbol = false;
    // 50 cents without the dollar sign is 0.5; the switch removes the symbol but leaves the
    // conversion from cents alone.
    counter->ForceUpdateCurrencyUI(50);
    EXPECT_EQ(label->text(), "0.5");
}

}  // namespace
