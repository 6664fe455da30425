/*
 * Drives the generic popups as a player would and checks what comes of it. A test fills a
 * properties object, shows it through ui, clicks a button or goes back, then compares three
 * records: ran for the callbacks, closes for the popup closes with their forced flag, and Shown
 * for what is still up. Loops that show a popup repeatedly clear ran and closes first, because
 * both pile up. The last test leaves popups and checks how a menu bar's back button reaches its
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/generic_one_button_input_text_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/menus_hud.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;

// A missing button counts as hidden, so EXPECT_FALSE(Visible(...)) also passes for a popup that
// has no such button.
bool Visible(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeSelf();
}

class GenericPopupTest : public UIFixture {
protected:
    // The dynamic cast gives null when the popup behind id is not a T, so a wrong pairing of id
    // and type shows up as a null pointer.
    template <class T>
    T* Show(UIPopupId id, std::shared_ptr<const GenericPopupProperties> properties, bool hideCurrent = true) {
        ui->ShowGenericPopup(id, std::move(properties), hideCurrent, false);
        return dynamic_cast<T*>(ui->GetPopup(id));
    }
    // The callbacks append to ran through this, so they must not run after the fixture is gone.
    // The third value of each button is its enabled flag: true for the first button, as asked for
    // the second.
    std::shared_ptr<GenericTwoButtonPopupProperties> TwoButtons(bool secondEnabled = true) {
        auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
        properties->title = "Title";
        properties->message = "Message";
        properties->button1Properties = {"First", [this] { ran.push_back("first"); }, true};
        properties->button2Properties =
            GenericButtonProperties{"Second", [this] { ran.push_back("second"); }, secondEnabled};
        return properties;
    }
    std::vector<std::string> ran;
};

// A disabled second button is hidden, not merely greyed out, so the popup becomes a one-button
// one.
TEST_F(GenericPopupTest, ADisabledSecondButtonAndNoCloseButtonLeaveOnlyTheFirst) {
    auto properties = TwoButtons(false);
    properties->hasCloseButton = false;
    auto* popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, properties);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->text(), "Title");
    EXPECT_EQ(popup->messageText->text(), "Message");
    EXPECT_TRUE(Visible(popup->button1));
    EXPECT_FALSE(Visible(popup->button2));
    EXPECT_FALSE(Visible(popup->closeButton));
    EXPECT_EQ(popup->button1Text->text(), "First");
}

// Each button runs the caller's action, then closes the popup once, not forced.
TEST_F(GenericPopupTest, AButtonRunsItsActionThenClosesThePopupOnce) {
    for (auto which : {1, 2}) {
        ran.clear();
        closes.clear();
        auto* popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, TwoButtons());
        ASSERT_TRUE((which == 1 ? popup->button1 : popup->button2)->Click());
        EXPECT_EQ(ran, (std::vector<std::string>{which == 1 ? "first" : "second"}));
        // Comparing the whole list catches a second close as well as a forced one: the single
        // entry holds false for not forced.
        EXPECT_EQ(closes, (decltype(closes){{UIPopupId::GenericTwoButtonPopup, false}}));
        EXPECT_FALSE(Shown(UIPopupId::GenericTwoButtonPopup));
    }
}

// The action hides the popup and the button's own close follows it; the second must find nothing
// left to close, or the count would be 2.
TEST_F(GenericPopupTest, AnActionThatClosesThePopupItselfClosesItOnce) {
    auto properties = TwoButtons();
    properties->button1Properties.callback = [this] {
        ui->HidePopup(UIPopupId::GenericTwoButtonPopup, false);
    };
    auto* popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, properties);
    popup->button1->Click();
    EXPECT_EQ(ClosesOf(UIPopupId::GenericTwoButtonPopup), 1u);
}

// The back button closes a generic popup the way its close button does, and only when it shows one.
TEST_F(GenericPopupTest, TheBackButtonPressesTheCloseButtonWhenThePopupShowsOne) {
    for (bool hasClose : {true, false}) {
        SCOPED_TRACE(hasClose);
        ran.clear();
        closes.clear();
        auto properties = TwoButtons();
        properties->hasCloseButton = hasClose;
        // Close properties are given in both passes, so hasCloseButton alone decides whether going
        // back runs the callback.
        properties->closeProperties = std::make_shared<GenericButtonProperties>();
        properties->closeProperties->callback = [this] { ran.push_back("close"); };
        Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, properties);
        ui->OnBackButton();
        EXPECT_EQ(ran, hasClose ? std::vector<std::string>{"close"} : std::vector<std::string>{});
        EXPECT_EQ(Shown(UIPopupId::GenericTwoButtonPopup), !hasClose) << "no close button: it waits for an answer";
        // In the pass without a close button the popup is still up here and has to be put away by
        // hand.
        ui->HidePopup(UIPopupId::GenericTwoButtonPopup, false);
    }
}

TEST_F(GenericPopupTest, TheCloseButtonRunsTheCallersCloseActionFirst) {
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->closeProperties = std::make_shared<GenericButtonProperties>();
    properties->closeProperties->callback = [this] {
        // The label is chosen while the callback runs, so it tells whether the popup was still up
        // at that moment; closing first would record the other label.
        ran.push_back(Shown(UIPopupId::GenericPopup) ? "action while shown" : "action after close");
    };
    auto* popup = Show<GenericPopup>(UIPopupId::GenericPopup, properties);
    ASSERT_TRUE(Visible(popup->closeButton));
    popup->closeButton->Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"action while shown"}));
    EXPECT_EQ(ClosesOf(UIPopupId::GenericPopup), 1u);
}

// Showing the current generic popup again replaces its content; with hide-current the old content
// is closed (forced) first. No action of the old content survives either way.
TEST_F(GenericPopupTest, ShowingTheCurrentPopupAgainReplacesItsContent) {
    for (bool hideCurrent : {true, false}) {
        closes.clear();
        ran.clear();
        // Shown without hiding the current popup, so this first show adds no entry to closes and
        // the check below sees the second show alone.
        Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, TwoButtons(), false);
        auto second = TwoButtons();
        second->title = "New";
        second->button1Properties.callback = [this] { ran.push_back("new"); };
        auto* popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, second, hideCurrent);
        if (hideCurrent)
            EXPECT_EQ(closes, (decltype(closes){{UIPopupId::GenericTwoButtonPopup, true}}));
        else
            EXPECT_TRUE(closes.empty());
        EXPECT_EQ(popup->titleText->text(), "New");
        EXPECT_TRUE(Shown(UIPopupId::GenericTwoButtonPopup));
        // If the old listener were still attached, the click would add "first" to ran beside
        // "new".
        popup->button1->Click();
        EXPECT_EQ(ran, (std::vector<std::string>{"new"}));
    }
}

TEST_F(GenericPopupTest, PlainPropertiesOnATwoButtonPopupFillOnlyTheTexts) {
    // The disabled second button gives the two buttons different visibility, so the checks below
    // can tell kept visibility from a reset to all shown or all hidden.
    auto* popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, TwoButtons(false));
    auto plain = std::make_shared<GenericPopupProperties>();
    plain->title = "Plain";
    popup = Show<GenericTwoButtonPopup>(UIPopupId::GenericTwoButtonPopup, plain);
    EXPECT_EQ(popup->titleText->text(), "Plain");
    EXPECT_TRUE(Visible(popup->button1)) << "the buttons keep their visibility";
    EXPECT_FALSE(Visible(popup->button2));
    EXPECT_EQ(popup->button1Text->text(), "");
    EXPECT_EQ(popup->button1->ListenerCount(), 0u);
    EXPECT_EQ(popup->button2->ListenerCount(), 0u);
}

TEST_F(GenericPopupTest, TheInputTextButtonHandsOverTheTextAsTypedThenCloses) {
    auto properties = std::make_shared<GenericOneButtonInputTextPopupProperties>();
    std::vector<std::string> typed;
    properties->stringParamButtonProperties =
        StringParamButtonProperties{"Send", [&](const std::string& text) { typed.push_back(text); }};
    auto* popup = Show<GenericOneButtonInputTextPopup>(UIPopupId::GenericOneButtonInputTextPopup, properties);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->button1Text->text(), "Send");
    // Spaces at both ends would vanish if the popup trimmed the text before handing it over.
    popup->inputText->SetText("  name@example.com ");
    popup->button1->Click();
    EXPECT_EQ(typed, (std::vector<std::string>{"  name@example.com "}));
    EXPECT_FALSE(Shown(UIPopupId::GenericOneButtonInputTextPopup));
    popup =
        Show<GenericOneButtonInputTextPopup>(UIPopupId::GenericOneButtonInputTextPopup,
                                             std::make_shared<GenericOneButtonInputTextPopupProperties>());
    EXPECT_EQ(popup->inputText->text(), "") << "each show starts with an empty field";
}

// Overrides the close without calling the base, so a close is counted but the screen stays up.
class LeavingScreen : public UIScreen {
public:
    int closes = 0;
    void OnCloseButton() override { ++closes; }
};

TEST_F(GenericPopupTest, TheBackButtonOfAMenuBarClosesItsScreenItsOwnWay) {
    ui->screensData = {{UIScreenId::Profile,
                        {"Profile",
                         [](engine::GameObject& root) {
                             auto* screen = root.AddComponent<UIScreen>();
                             auto* hud = root.AddComponent<MenusHud>();
                             hud->parentScreen = screen;
                             screen->hud = hud;
                         }}},
                       {UIScreenId::Settings, {"Settings", [](engine::GameObject& root) {
                                                   auto* screen = root.AddComponent<LeavingScreen>();
                                                   root.AddComponent<MenusHud>()->parentScreen = screen;
                                               }}}};
    ui->ShowScreen(UIScreenId::Profile, false, false);
    // Settings goes on top of Profile and becomes the current screen; Profile is used again once
    // Settings is hidden.
    ui->ShowScreen(UIScreenId::Settings, true, false);
    ui->GetScreen(UIScreenId::Settings)->GetComponent<MenusHud>()->OnBackButton();
    EXPECT_EQ(dynamic_cast<LeavingScreen*>(ui->GetScreen(UIScreenId::Settings))->closes, 1);
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Settings) << "the override kept the screen";
    ui->HideScreen(UIScreenId::Settings);
    ui->GetScreen(UIScreenId::Profile)->GetComponent<MenusHud>()->OnBackButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::None) << "the base close goes back";
    // A second bar on the same object whose parentScreen is never set; the test passes if the call
    // copes with null and returns.
    MenusHud* orphan = ui->GetScreen(UIScreenId::Profile)->gameObject()->AddComponent<MenusHud>();
    orphan->OnBackButton();  // no screen: nothing happens
}

}  // namespace
