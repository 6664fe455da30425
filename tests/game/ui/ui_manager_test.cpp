/*
 * Exercises UIManager's screens, popups, spinner and tooltips with small probe views in place of
 * the game's own. The fixture swaps in short template lists and records closes; tests then show
 * and hide views by id, reload the scene or run frames, and compare the current id, what is active
 * and the order of the closes. Table tests replay a list of steps for the back stack, the Escape
 * key and the tooltip timers. Ids left out of the lists stand for views that cannot be made.
 * Screens and popups queued for the next scene appear once it has loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "game/ui/tooltip_widget.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;
using TooltipId = GlobalEnums::TooltipId;

// Remembers the id it had when it was enabled.
class ProbeScreen : public UIScreen {
public:
    // Stays None if the view is enabled before the manager has given it its id, which is how the
    // tests see the order of the two.
    UIScreenId idWhenEnabled = UIScreenId::None;

protected:
    void OnEnable() override { idWhenEnabled = screenId; }
};
class ProbePopup : public UIPopup {
public:
    UIPopupId idWhenEnabled = UIPopupId::None;
    // Counts the calls, so a test can check that hiding a popup drops its highlights exactly once.
    int highlightsDropped = 0;
    void DisableHighlights() override { ++highlightsDropped; }

protected:
    void OnEnable() override { idWhenEnabled = popupId; }
};

// The root is left active here; the popup templates below set that state themselves, as the waking
// order depends on it.
engine::ObjectTemplate Probe(std::string name) {
    return {std::move(name), [](engine::GameObject& root) { root.AddComponent<ProbeScreen>(); }};
}
// With active true the copy wakes while it is being made, before it has an id. With false it wakes
// when it is shown.
engine::ObjectTemplate ProbePopupTemplate(std::string name, bool active) {
    return {std::move(name), [active](engine::GameObject& root) {
                root.AddComponent<ProbePopup>();
                root.SetActive(active);
            }};
}

class UIManagerTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // These lists replace the ones the fixture came with. Rewards among the screens and
        // ATMPopup among the popups are left out on purpose: tests use them as ids without a
        // template.
        ui->screensData = {{UIScreenId::MainMenu, Probe("MainMenu")},
                           {UIScreenId::Profile, Probe("Profile")},
                           {UIScreenId::Gameplay, Probe("Gameplay")},
                           {UIScreenId::Settings, Probe("Settings")}};
        ui->popupsData = {{UIPopupId::RateUsPopup, ProbePopupTemplate("RateUs", false)},
                          {UIPopupId::JackpotPopup, ProbePopupTemplate("Jackpot", false)},
                          {UIPopupId::EndGamePopup, ProbePopupTemplate("EndGame", true)},
                          {UIPopupId::FeedbackPopup, ProbePopupTemplate("Feedback", false)}};
        ui->OnCloseScreen.Add([this](UIScreenId id) { screenCloses.push_back(id); });
    }
    // False both for a screen that is hidden and for one that has not been created, so a check on
    // it does not tell the two apart.
    bool Active(UIScreenId id) const {
        auto* screen = ui->GetScreen(id);
        return screen && screen->gameObject()->activeSelf();
    }
    std::vector<UIScreenId> screenCloses;
};

// ---------------------------------------------------------------- back stack

struct Step {
    enum Kind { Show, Hide } kind;
    UIScreenId id;
    // Keeps the replaced screen on the way back; without it the stack is emptied. Neither flag is
    // read for a Hide.
    bool keepPrevious = false;
    // Leaves the screen underneath showing as well. When false, a kept screen is hidden until the
    // one above it closes.
    bool keepPreviousVisible = false;
};
struct BackStackCase {
    const char* name;
    std::vector<UIScreenId> queued;  // shown by a scene load first
    std::vector<Step> steps;
    UIScreenId current;
    std::vector<UIScreenId> active;
};
void PrintTo(const BackStackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackStack : public UIManagerTest, public ::testing::WithParamInterface<BackStackCase> {};

TEST_P(BackStack, EndsOnTheExpectedScreenWithOnlyItsScreensShown) {
    const auto& c = GetParam();
    ui->nextScreenIds = c.queued;
    // Run even when nothing is queued, so the steps of a case start with no views from before.
    ReloadScene();
    for (const auto& step : c.steps) {
        if (step.kind == Step::Show)
            ui->ShowScreen(step.id, step.keepPrevious, step.keepPreviousVisible);
        else
            ui->HideScreen(step.id);
    }
    EXPECT_EQ(ui->CurrentScreenId(), c.current);
    // Goes through the four screens that have a template, so a screen left showing by mistake
    // fails as surely as one that is absent.
    for (auto id : {UIScreenId::MainMenu, UIScreenId::Profile, UIScreenId::Gameplay, UIScreenId::Settings}) {
        bool expected = std::find(c.active.begin(), c.active.end(), id) != c.active.end();
        EXPECT_EQ(Active(id), expected) << engine::EnumToName(id);
    }
}

using S = Step;
constexpr auto Menu = UIScreenId::MainMenu;
constexpr auto Profile = UIScreenId::Profile;
constexpr auto Play = UIScreenId::Gameplay;
constexpr auto Settings = UIScreenId::Settings;
// In keptButHiddenComesBack, Menu is shown, then Settings hides it but keeps it on the stack, so
// closing Settings brings Menu back. In withoutKeepingTheStackIsEmptied, Play is shown without
// keeping, so closing it leaves None. In theSameScreenTwiceIsIgnored, a second Menu that was
// stacked would come back after the Hide; the expected None shows that it was dropped.
INSTANTIATE_TEST_SUITE_P(
    Variants, BackStack,
    ::testing::Values(
        BackStackCase{"queuedScreensStayVisible", {Menu, Profile}, {}, Profile, {Menu, Profile}},
        BackStackCase{
            "closingTheLastQueuedReturnsToTheFirst", {Menu, Profile}, {{S::Hide, Profile}}, Menu, {Menu}},
        BackStackCase{"closingTheFirstQueuedLeavesNone",
                      {Menu, Profile},
                      {{S::Hide, Profile}, {S::Hide, Menu}},
                      UIScreenId::None,
                      {}},
        BackStackCase{"withoutKeepingTheStackIsEmptied",
                      {Menu},
                      {{S::Show, Play, false, false}, {S::Hide, Play}},
                      UIScreenId::None,
                      {}},
        BackStackCase{"keptButHiddenComesBack",
                      {},
                      {{S::Show, Menu, false, false}, {S::Show, Settings, true, false}, {S::Hide, Settings}},
                      Menu,
                      {Menu}},
        BackStackCase{"theSameScreenTwiceIsIgnored",
                      {},
                      {{S::Show, Menu, false, false}, {S::Show, Menu, true, false}, {S::Hide, Menu}},
                      UIScreenId::None,
                      {}},
        // A screen that is not the current one closes alone; the way back stays as it was.
        BackStackCase{"closingAScreenUnderTheCurrentOneKeepsTheStack",
                      {Menu, Profile},
                      {{S::Show, Settings, true, true}, {S::Hide, Profile}, {S::Hide, Settings}},
                      Profile,
                      {Menu, Profile}},
        // A screen with no view is refused: the current screen stays up and the way back stays
        // as it was, whether the show would have kept it or emptied it.
        BackStackCase{"aScreenWithoutTemplateKeepsTheCurrentAndTheWayBack",
                      {},
                      {{S::Show, Menu, false, false},
                       {S::Show, Settings, true, false},
                       {S::Show, UIScreenId::Rewards, true, false},
                       {S::Hide, Settings}},
                      Menu,
                      {Menu}},
        BackStackCase{"aScreenWithoutTemplateDoesNotEmptyTheWayBack",
                      {Menu},
                      {{S::Show, Settings, true, false}, {S::Show, UIScreenId::Rewards, false, false}},
                      Settings,
                      {Settings}},
        BackStackCase{"aScreenWithoutTemplateLeavesAQueuedScreenAlone",
                      {Menu, UIScreenId::Rewards},
                      {{S::Hide, Menu}},
                      UIScreenId::None,
                      {}}));

TEST_F(UIManagerTest, ClosingAScreenRaisesItsIdAndAScreenWithoutTemplateIsRefusedWithAWarning) {
    ui->ShowScreen(Menu, false, false);
    // Forgets what was logged earlier, so the warning found below must come from the refused show.
    logLines.clear();
    ui->ShowScreen(UIScreenId::Rewards, true, false);
    EXPECT_EQ(ui->GetScreen(UIScreenId::Rewards), nullptr);
    EXPECT_EQ(ui->CurrentScreenId(), Menu);
    EXPECT_TRUE(Active(Menu));
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("no screen for id Rewards") != std::string::npos;
    }));

    // The refused show asked to keep the previous screen. Had it pushed Menu before finding no
    // template, this close would come back to Menu and not to None.
    ui->HideScreen(Menu);
    EXPECT_EQ(screenCloses, (std::vector<UIScreenId>{Menu}));
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::None) << "the refused show pushed nothing";
}

TEST_F(UIManagerTest, ScreensWakeWithTheirIdWhileAnActivePopupTemplateWakesBeforeIt) {
    ui->ShowScreen(Menu, false, false);
    auto* screen = dynamic_cast<ProbeScreen*>(ui->GetScreen(Menu));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->idWhenEnabled, Menu) << "the copy is made inactive and woken when shown";

    auto* inactive = dynamic_cast<ProbePopup*>(ui->ShowPopup(UIPopupId::RateUsPopup, false));
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->idWhenEnabled, UIPopupId::RateUsPopup);
    auto* active = dynamic_cast<ProbePopup*>(ui->ShowPopup(UIPopupId::EndGamePopup, false));
    ASSERT_NE(active, nullptr);
    // The probe noted its id on waking, and this popup's template is active. Code in a popup's
    // OnEnable can therefore not rely on popupId unless its template starts inactive.
    EXPECT_EQ(active->idWhenEnabled, UIPopupId::None) << "an active copy has woken before its id is set";
    EXPECT_EQ(active->popupId, UIPopupId::EndGamePopup);
}

TEST_F(UIManagerTest, ASceneLoadForgetsTheViewsAndShowsTheQueuedPopupsOverTheQueuedScreens) {
    ui->ShowScreen(Menu, false, false);
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    // Queued after the first views are up: the reload has to drop the old ones and then show
    // these.
    ui->nextScreenIds = {Profile};
    ui->nextPopupIds = {UIPopupId::JackpotPopup};
    ReloadScene();
    EXPECT_EQ(ui->GetScreen(Menu), nullptr);
    EXPECT_EQ(ui->GetPopup(UIPopupId::RateUsPopup), nullptr);
    EXPECT_EQ(ui->CurrentScreenId(), Profile);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::JackpotPopup);
    // RateUsPopup was current before the load. It must not be remembered as the previous popup,
    // since its view is gone.
    EXPECT_EQ(ui->PreviousPopupId(), UIPopupId::None);
    EXPECT_TRUE(ui->nextScreenIds.empty());
    EXPECT_TRUE(ui->nextPopupIds.empty());
    EXPECT_EQ(ui->GetPopup(UIPopupId::JackpotPopup)->gameObject()->parent(), ui->uiCanvas());
}

// Views queued for a scene that cannot be loaded would show after some later load instead: they go.
TEST_F(UIManagerTest, TheViewsQueuedForASceneThatCannotLoadAreDropped) {
    ui->ShowScreen(Menu, false, false);
    ui->nextScreenIds = {Profile};
    ui->nextPopupIds = {UIPopupId::JackpotPopup};
    // The load is refused at once, by its return value, and the queues are emptied within the same
    // call.
    EXPECT_FALSE(engine::SceneManager::LoadScene("no_such_scene"));
    EXPECT_TRUE(ui->nextScreenIds.empty());
    EXPECT_TRUE(ui->nextPopupIds.empty());
    app.RunFrames(2);
    EXPECT_EQ(ui->CurrentScreenId(), Menu) << "the player stays where they were";
    // A load that does work follows, to show that neither queued view was merely put off until
    // then.
    ReloadScene();
    EXPECT_NE(ui->CurrentScreenId(), Profile);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
}

// ---------------------------------------------------------------- popups

TEST_F(UIManagerTest, ShowingOverTheCurrentPopupHidesItForcedFirst) {
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    // The true asks for the current popup to be hidden first. Its close is raised with forced set,
    // unlike one that comes from its own button.
    auto* shown = ui->ShowPopup(UIPopupId::JackpotPopup, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(closes, (decltype(closes){{UIPopupId::RateUsPopup, true}}));
    EXPECT_EQ(ui->PreviousPopupId(), UIPopupId::RateUsPopup);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::JackpotPopup);
    EXPECT_FALSE(Shown(UIPopupId::RateUsPopup));
    EXPECT_EQ(dynamic_cast<ProbePopup*>(ui->GetPopup(UIPopupId::RateUsPopup))->highlightsDropped, 1);

    EXPECT_EQ(ui->ShowPopup(UIPopupId::JackpotPopup, true), nullptr) << "already current";
    EXPECT_EQ(ui->PreviousPopupId(), UIPopupId::RateUsPopup) << "an ignored show changes nothing";
    EXPECT_EQ(ui->ShowPopup(UIPopupId::None, true), nullptr);
    // The view is looked for before the current popup is touched; otherwise a popup without a
    // template would leave the player with none.
    EXPECT_EQ(ui->ShowPopup(UIPopupId::ATMPopup, true), nullptr) << "no template";
    EXPECT_TRUE(Shown(UIPopupId::JackpotPopup)) << "a popup with no view leaves the current one up";
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::JackpotPopup);
    EXPECT_EQ(ui->PreviousPopupId(), UIPopupId::RateUsPopup);
    // Still the one close from the start: the three ignored shows raised nothing.
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(UIManagerTest, HidingAHiddenOrUnknownPopupRaisesNothing) {
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    ui->HidePopup(UIPopupId::RateUsPopup, false);
    // The popup is hidden already, and the next call names one that was not created. Neither may
    // raise a close, or a flow listening to the event would move on twice.
    ui->HidePopup(UIPopupId::RateUsPopup, false);
    ui->HidePopup(UIPopupId::ATMPopup, false);
    EXPECT_EQ(closes, (decltype(closes){{UIPopupId::RateUsPopup, false}}));
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
}

TEST_F(UIManagerTest, HidingAnotherPopupLeavesTheCurrentOneToBeHiddenByTheNextShow) {
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    ui->ShowPopup(UIPopupId::JackpotPopup, false);
    // RateUsPopup is visible but no longer current, so hiding it must leave the current id alone.
    // If it were cleared, the next show would not know which popup to hide.
    ui->HidePopup(UIPopupId::RateUsPopup, false);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::JackpotPopup);
    ui->ShowPopup(UIPopupId::FeedbackPopup, true);
    EXPECT_FALSE(Shown(UIPopupId::JackpotPopup)) << "the current popup is still known and hidden";
    EXPECT_EQ(closes.back(), std::make_pair(UIPopupId::JackpotPopup, true));
}

// A close handler that shows the next popup: it shows before the outer show goes on, and the
// outer popup ends on top, current.
TEST_F(UIManagerTest, ACloseHandlerThatShowsTheNextPopupRunsInsideTheOuterShow) {
    std::vector<std::string> order;
    ui->OnClosePopup.Add([&](UIPopupId id, bool) {
        order.push_back(std::string("closed ") + std::string(engine::EnumToName(id)));
        if (id == UIPopupId::RateUsPopup) {
            // By now RateUsPopup is already hidden, so this inner show finds no popup to close and
            // raises nothing. Otherwise the handler would be entered again.
            ui->ShowPopup(UIPopupId::FeedbackPopup, true);
            order.push_back("queued popup current: " + std::string(engine::EnumToName(ui->CurrentPopupId())));
        }
    });
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    // Closing RateUsPopup runs the handler, which makes FeedbackPopup current; then this call goes
    // on and makes JackpotPopup current. It does not go back to hide FeedbackPopup, which stays
    // visible underneath.
    ui->ShowPopup(UIPopupId::JackpotPopup, true);
    EXPECT_EQ(order, (std::vector<std::string>{"closed RateUsPopup", "queued popup current: FeedbackPopup"}));
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::JackpotPopup);
    EXPECT_TRUE(Shown(UIPopupId::FeedbackPopup)) << "left visible under the outer popup";
    auto* jackpot = ui->GetPopup(UIPopupId::JackpotPopup)->gameObject();
    auto* feedback = ui->GetPopup(UIPopupId::FeedbackPopup)->gameObject();
    // A later sibling is drawn over an earlier one, so the outer popup has to be moved behind the
    // one its handler opened in the child order.
    EXPECT_GT(jackpot->GetSiblingIndex(), feedback->GetSiblingIndex()) << "the outer popup draws on top";
    Close(UIPopupId::JackpotPopup);
    Close(UIPopupId::FeedbackPopup);
    // Exactly one, from its own close just above: the outer show did not raise another.
    EXPECT_EQ(ClosesOf(UIPopupId::FeedbackPopup), 1u);
}

TEST_F(UIManagerTest, HideAllHidesEveryVisiblePopupOnceForced) {
    // The fixture's list has no generic popup, so a template is added, inactive like most of the
    // others.
    ui->popupsData.push_back({UIPopupId::GenericPopup, {"Generic", [](engine::GameObject& root) {
                                                            root.AddComponent<GenericPopup>();
                                                            root.SetActive(false);
                                                        }}});
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    ui->ShowPopup(UIPopupId::JackpotPopup, false);
    ui->ShowPopup(UIPopupId::FeedbackPopup, false);
    // One popup is hidden beforehand and its close cleared from the record, so it can be seen that
    // hiding them all skips it.
    ui->HidePopup(UIPopupId::FeedbackPopup, false);
    closes.clear();
    ui->ShowGenericPopup(UIPopupId::GenericPopup, std::make_shared<GenericPopupProperties>(), false, true);
    // Two popups were visible though just one could be current, so the manager goes through the
    // popups and not only the current one.
    EXPECT_EQ(closes, (decltype(closes){{UIPopupId::RateUsPopup, true}, {UIPopupId::JackpotPopup, true}}));
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::GenericPopup);
}

TEST_F(UIManagerTest, ADelayedPopupWaitsForGameTime) {
    engine::Time::SetTimeScale(0.5f);
    ui->ShowPopupWithDelay(1.0f, UIPopupId::RateUsPopup, true);
    app.RunFrames(110, 1.0 / 60);  // 1.83 s of real time: 0.92 s of game time
    EXPECT_FALSE(Shown(UIPopupId::RateUsPopup));
    // Now 130 frames, 2.17 s of real time, make 1.08 s of game time, just past the delay of 1 s.
    app.RunFrames(20, 1.0 / 60);
    EXPECT_TRUE(Shown(UIPopupId::RateUsPopup));
    // The time scale is static and would slow the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- the back button

struct BackCase {
    const char* name;
    std::vector<UIScreenId> queued;
    std::vector<Step> steps;
    std::vector<UIPopupId> popups;  // shown in order, without hiding the one before
    UIScreenId current;             // after one press
    // Popups that are still visible after the press; the last entry of popups is the one expected
    // to be missing, if one is.
    std::vector<UIPopupId> shownAfter;
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackButton : public UIManagerTest, public ::testing::WithParamInterface<BackCase> {};

// The back key (Escape) closes the popup on top, else takes the current screen back to the one it
// replaced; a screen over a visible one, or the first of a scene, stays.
TEST_P(BackButton, ClosesTheTopPopupOrGoesBackOneScreen) {
    const auto& c = GetParam();
    ui->nextScreenIds = c.queued;
    ReloadScene();
    for (const auto& step : c.steps) ui->ShowScreen(step.id, step.keepPrevious, step.keepPreviousVisible);
    // Shown without hiding the one before, so that several are visible and the key has to pick the
    // top one.
    for (auto id : c.popups) ui->ShowPopup(id, false);
    // Clears what the set-up may have closed, leaving the record to the key press.
    closes.clear();
    app.Extension<engine::EventSystem>().InjectKey(engine::KeyCode::Escape);
    // The injected key takes effect in the next frame and not at the call.
    app.RunFrame(0.016);
    EXPECT_EQ(ui->CurrentScreenId(), c.current);
    for (auto id : c.popups) {
        const bool expected = std::find(c.shownAfter.begin(), c.shownAfter.end(), id) != c.shownAfter.end();
        EXPECT_EQ(Shown(id), expected) << engine::EnumToName(id);
    }
    // A case whose popup list shrinks expects one close, of the popup shown last and not forced,
    // just as if the player had pressed its button.
    if (c.popups.size() > c.shownAfter.size()) {
        EXPECT_EQ(closes, (decltype(closes){{c.popups.back(), false}})) << "closed as its own close does";
    }
    // A second frame without a new key: a press that was handled again would go back another
    // screen.
    app.RunFrame(0.016);
    EXPECT_EQ(ui->CurrentScreenId(), c.current) << "one press, one step";
}

// In aScreenGoesBackToTheOneItReplaced, Menu, Profile and Settings are stacked, and one press goes
// from Settings to Profile and not on to Menu. In theTopPopupCloses the press is used up by
// JackpotPopup, so RateUsPopup and the screen stay. In aScreenOverAVisibleOneStays, Play is kept
// but visible, so it was not replaced and the key does nothing.
INSTANTIATE_TEST_SUITE_P(
    Variants, BackButton,
    ::testing::Values(
        BackCase{"theTopPopupCloses",
                 {},
                 {{S::Show, Menu, false, false}},
                 {UIPopupId::RateUsPopup, UIPopupId::JackpotPopup},
                 Menu,
                 {UIPopupId::RateUsPopup}},
        BackCase{"aScreenGoesBackToTheOneItReplaced",
                 {},
                 {{S::Show, Menu, false, false}, {S::Show, Profile, true, false}, {S::Show, Settings, true, false}},
                 {},
                 Profile,
                 {}},
        BackCase{"aScreenOverAVisibleOneStays", {}, {{S::Show, Play, false, false}, {S::Show, Settings, true, true}}, {}, Settings, {}},
        BackCase{"theFirstScreenOfASceneStays", {Menu}, {}, {}, Menu, {}},
        BackCase{"aScreenThatReplacedNoneStays", {}, {{S::Show, Menu, false, false}}, {}, Menu, {}}));

// ---------------------------------------------------------------- spinner

TEST_F(UIManagerTest, TheSpinnerComesToTheTopAndOneHideEndsAnyNumberOfShows) {
    ui->ShowPopup(UIPopupId::RateUsPopup, false);
    ui->ShowConnectingWidget();
    ui->ShowConnectingWidget();
    EXPECT_TRUE(ui->IsConnectingWidgetShown());
    auto* canvas = ui->uiCanvas();
    // The last child is drawn on top. find giving 0 means that the name begins with this text,
    // whatever follows it.
    EXPECT_EQ(canvas->children().back()->name.find("ConnectingSpinner"), 0u);
    // Shows are not counted: two of them are undone by this one hide, so overlapping requests
    // share a single spinner.
    ui->HideConnectingWidget();
    EXPECT_FALSE(ui->IsConnectingWidgetShown());
}

TEST_F(UIManagerTest, TheConnectionEventsDriveTheSpinnerUntilTheManagerIsDisabled) {
    network->OnConnectionStart.Raise();
    EXPECT_TRUE(ui->IsConnectingWidgetShown());
    network->OnConnectionEnd.Raise();
    EXPECT_FALSE(ui->IsConnectingWidgetShown());
    // Taken as a number beforehand, because the fixture's own handler is subscribed too and has to
    // remain.
    const size_t closeSubscribers = ui->OnClosePopup.SubscriberCount();
    // Disabling has to undo the subscriptions, as the second OnConnectionStart would otherwise
    // still bring the spinner up.
    ui->SetEnabled(false);
    network->OnConnectionStart.Raise();
    EXPECT_FALSE(ui->IsConnectingWidgetShown());
    EXPECT_EQ(ui->OnClosePopup.SubscriberCount(), closeSubscribers - 1)
        << "its own close handler is gone too";
    // Leaves the manager enabled, as the fixture handed it over.
    ui->SetEnabled(true);
}

// ---------------------------------------------------------------- tooltips

class CountingTooltip : public TooltipWidget {};

engine::ObjectTemplate TooltipTemplate(float duration, bool autohide) {
    return {"Tooltip", [duration, autohide](engine::GameObject& root) {
                auto* tooltip = root.AddComponent<CountingTooltip>();
                tooltip->showDuration = duration;
                tooltip->autohide = autohide;
                // Inactive, so duration and autohide are in place before the tooltip wakes to be
                // shown.
                root.SetActive(false);
            }};
}

struct TooltipCase {
    const char* name;
    float duration;
    bool autohide;
    // Seconds at which the tooltip is shown (positive) or hidden (negative), in order.
    std::vector<double> actions;
    // Counted from the start of the test like the actions, and not from the last show.
    double checkAt;
    bool shownThen;
};
void PrintTo(const TooltipCase& c, std::ostream* os) {
    *os << c.name;
}

class TooltipTimers : public UIManagerTest, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(TooltipTimers, HideAfterTheirDurationUnlessHiddenBefore) {
    const auto& c = GetParam();
    ui->tooltipData = {{TooltipId::HomepageWorldProgressTooltip, TooltipTemplate(c.duration, c.autohide)}};
    double now = 0;
    const double frame = 0.05;
    auto runTo = [&](double t) {
        // Adding 0.05 twenty times may land a hair below 1.0. The small margin treats that as
        // having arrived, so no extra frame slips in.
        while (now + 1e-9 < t) {
            app.RunFrame(frame);
            now += frame;
        }
    };
    for (double at : c.actions) {
        runTo(std::abs(at));
        // Zero counts as a show, which is why a hide cannot be asked for at time 0.
        if (at >= 0)
            ui->ShowTooltip(TooltipId::HomepageWorldProgressTooltip, false);
        else
            ui->HideAllToolips();
    }
    runTo(c.checkAt);
    auto* tooltip = ui->GetTooltip(TooltipId::HomepageWorldProgressTooltip);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->tooltipId, TooltipId::HomepageWorldProgressTooltip);
    EXPECT_EQ(tooltip->gameObject()->activeSelf(), c.shownThen);
    // Once hidden, the tooltip must no longer be marked as hiding, whether its timer ran out or it
    // was hidden early.
    if (!c.shownThen) {
        EXPECT_FALSE(tooltip->hideStarted);
    }
}

// With the actions 0.5, -1, 2 and a duration of 3, the first timer would end at 3.5 but the hide
// at 1 cancels it. The show at 2 then lasts until 5: visible at 4.1, gone at 5.1. With shows at 0
// and 2 and no hide between, the first timer keeps running and hides the tooltip at 3, so it is
// gone at 3.1.
INSTANTIATE_TEST_SUITE_P(
    Timers, TooltipTimers,
    ::testing::Values(TooltipCase{"shownBeforeItsThreeSeconds", 3, true, {0}, 2.9, true},
                      TooltipCase{"hiddenAfterItsThreeSeconds", 3, true, {0}, 3.1, false},
                      TooltipCase{"aDurationOfItsOwn", 1, true, {0}, 1.1, false},
                      TooltipCase{"withoutAutohideItStays", 1, false, {0}, 10, true},
                      // Hidden early and shown again: the first timer must not cut the second show short.
                      TooltipCase{"anEarlyHideCancelsTheTimer", 3, true, {0.5, -1, 2}, 4.1, true},
                      TooltipCase{"theNewShowHasItsOwnTimer", 3, true, {0.5, -1, 2}, 5.1, false},
                      TooltipCase{"theEarliestOfTwoTimersHides", 3, true, {0, 2}, 3.1, false}));

TEST_F(UIManagerTest, ShowingATooltipCanHideTheOthers) {
    ui->tooltipData = {{TooltipId::HomepageWorldProgressTooltip, TooltipTemplate(3, true)},
                       {TooltipId::HomepageWorldNavigationLockedTooltip, TooltipTemplate(3, true)}};
    ui->ShowTooltip(TooltipId::HomepageWorldProgressTooltip, false);
    ui->ShowTooltip(TooltipId::HomepageWorldNavigationLockedTooltip, false);
    EXPECT_TRUE(ui->GetTooltip(TooltipId::HomepageWorldProgressTooltip)->gameObject()->activeSelf());
    // The tooltip is already visible when it is shown again. Hiding the others must spare it, and
    // the checks below cover both.
    ui->ShowTooltip(TooltipId::HomepageWorldNavigationLockedTooltip, true);
    EXPECT_FALSE(ui->GetTooltip(TooltipId::HomepageWorldProgressTooltip)->gameObject()->activeSelf());
    EXPECT_TRUE(ui->GetTooltip(TooltipId::HomepageWorldNavigationLockedTooltip)->gameObject()->activeSelf());
    // An id without a template is passed over quietly, and asking for its tooltip afterwards gives
    // null.
    ui->ShowTooltip(TooltipId::HomepageWorldNavigationNotAvailableTooltip, false);
    EXPECT_EQ(ui->GetTooltip(TooltipId::HomepageWorldNavigationNotAvailableTooltip), nullptr)
        << "no template";
}

}  // namespace
