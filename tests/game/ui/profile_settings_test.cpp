/*
 * Exercises the profile and settings screens of a signed-in player: the options and the events
 * they report, the pages they open, vibration, logging out and deleting the account. MenusTest
 * supplies the credentials and opens the screens; the tests then call the screens' handlers or
 * click their controls. Results are read from the recorded events, the list of opened links, the
 * provider call logs and the fake server. Much of this depends on order: settings and stored
 * values are put in place before a screen is shown, and a held request lets a test look at the
 * state before the answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/localization.h"
#include "game/services/haptic_manager.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/profile_screen.h"
#include "game/ui/settings_screen.h"
#include "game/ui/web_links.h"
#include "tests/game/services/services_fixture.h"

namespace {

using engine::FakeHttpTransport;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;
using Properties = std::vector<std::pair<std::string, std::string>>;

class MenusTest : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The list of opened links outlives a test, so it is emptied here; LastOpened then speaks
        // of the current test alone.
        WebLinks::ForgetOpened();
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "jwt-1";
        player->playerCredentials.playerFirstName = "Ann";
        player->playerCredentials.playerLastName = "Lee";
        player->playerCredentials.playerEmail = "ann@example.test";
    }

public:
    // Public, because the action cases and their helpers are plain functions outside the class.
    UIManager* Ui() const { return ui; }
    ProfileScreen* ShowProfile() {
        ui->ShowScreen(UIScreenId::Profile, false, false);
        return dynamic_cast<ProfileScreen*>(ui->GetCurrentScreen());
    }
    SettingsScreen* ShowSettings() {
        ui->ShowScreen(UIScreenId::Settings, true, false);
        Settle(1);
        return dynamic_cast<SettingsScreen*>(ui->GetCurrentScreen());
    }

protected:
    // The properties of the last event of that name, as text.
    std::optional<Properties> LastEvent(const std::string& name) {
        // No value means the event was never tracked, while an empty list means it carried no text
        // properties. The two give different failures in the action test.
        auto events = EventsNamed(name);
        if (events.empty()) return std::nullopt;
        Properties found;
        // Properties that are not text are left out, so the cases can't check them. The pairs keep
        // the table's order, and a comparison with an expected list depends on that order.
        if (auto& table = events.back().properties)
            for (auto& [key, value] : *table)
                if (std::holds_alternative<std::string>(value)) found.emplace_back(key, std::get<std::string>(value));
        return found;
    }
    // Gives an empty string when nothing was opened, which is what the cases put down for options
    // that open no link.
    std::string LastOpened() const { return WebLinks::Opened().empty() ? "" : WebLinks::Opened().back(); }
};

// One option and its expected trace. The action gets the fixture as an argument because the cases
// are created before a test object exists.
struct ActionCase {
    const char* name;
    std::function<void(MenusTest&)> act;
    const char* event;
    Properties properties;
    const char* opened;  // the address opened, or empty
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class MenuActions : public MenusTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(MenuActions, EachOptionReportsItselfAndOpensWhatItNames) {
    const auto& c = GetParam();
    engine::Settings::Set("versionCode", "7");  // the rewards section is open
    engine::Settings::Set("helpCentreUrl", "https://help.test/");
    // Each site has a page address, and two also have an address for their app. Only Twitter's
    // package is listed as installed, so Twitter opens its app address while Facebook falls back
    // to its page.
    engine::Settings::Set("facebookPageUrl", "https://social.test/fb");
    engine::Settings::Set("facebookAppUrl", "fb://page/1");
    engine::Settings::Set("instagramPageUrl", "https://social.test/ig");
    engine::Settings::Set("twitterPageUrl", "https://social.test/tw");
    engine::Settings::Set("twitterAppUrl", "twitter://user?id=1");
    engine::Settings::Set("installedPackages", "com.twitter.android");
    engine::Localization::SetTerm("TXT_TERMS_OF_SERVICE", "https://legal.test/terms");
    engine::Localization::SetTerm("TXT_PRIVACY_POLICY", "https://legal.test/privacy");
    c.act(*this);
    // Reads the last event of that name, since opening the profile or the settings has already
    // reported a page view of its own.
    auto properties = LastEvent(c.event);
    ASSERT_TRUE(properties) << c.event << " was not tracked";
    EXPECT_EQ(*properties, c.properties);
    EXPECT_EQ(LastOpened(), c.opened);
    engine::Localization::Clear();
}

// Uses EXPECT because the ASSERT macros work only in functions that return nothing.
ProfileScreen* Profile(MenusTest& t) {
    auto* profile = t.ShowProfile();
    EXPECT_NE(profile, nullptr);
    return profile;
}
// Opens the profile first, so the settings screen is entered from it as in the game's menus.
SettingsScreen* Settings(MenusTest& t) {
    Profile(t);
    auto* settings = t.ShowSettings();
    EXPECT_NE(settings, nullptr);
    return settings;
}

INSTANTIATE_TEST_SUITE_P(
    , MenuActions,
    ::testing::Values(
        ActionCase{
            "profileShown", [](MenusTest& t) { Profile(t); }, "Viewed Page", {{"Page Name", "Profile"}}, ""},
        ActionCase{"connectAccount",
                   [](MenusTest& t) { Profile(t)->OnConnectAccount(); },
                   "Clicked More Rolls Option",
                   {{"Type", "Connect Account"}, {"Source", "Profile"}},
                   ""},
        ActionCase{"orderHistory",
                   [](MenusTest& t) { Profile(t)->OnOrderHistory(); },
                   "Viewed Page",
                   {{"Page Name", "Order History"}, {"Source", "Profile"}},
                   ""},
        ActionCase{"facebookWithoutItsApp",
                   [](MenusTest& t) { Profile(t)->OnFacebookPage(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Facebook"}},
                   "https://social.test/fb"},
        ActionCase{"instagram",
                   [](MenusTest& t) { Profile(t)->OnInstagramPage(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Instagram"}},
                   "https://social.test/ig"},
        ActionCase{"twitterWithItsApp",
                   [](MenusTest& t) { Profile(t)->OnTwitterPage(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Twitter"}},
                   "twitter://user?id=1"},
        ActionCase{"settingsShown",
                   [](MenusTest& t) { Settings(t); },
                   "Viewed Page",
                   {{"Page Name", "Settings"}},
                   ""},
        ActionCase{"vibrationOff",
                   [](MenusTest& t) {
                       // Stored on, as on a device with haptics.
                       PlayerManager::Instance()->playerLocalData.vibration = true;
                       // The stored value was set to on before the screen opened, so switching the
                       // toggle off is a real change and gets reported.
                       Settings(t)->vibrationToggle->SetIsOn(false);
                   },
                   "Clicked Settings Option",
                   {{"Settings Option", "Vibration"}, {"Type", "Disabled"}},
                   ""},
        ActionCase{"termsOfService",
                   [](MenusTest& t) { Settings(t)->OnTermsOfService(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Terms of Service"}},
                   "https://legal.test/terms"},
        ActionCase{"privacyPolicy",
                   [](MenusTest& t) { Settings(t)->OnPrivacyPolicy(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Privacy Policy"}},
                   "https://legal.test/privacy"},
        ActionCase{"helpCentre",
                   [](MenusTest& t) { Settings(t)->OnContactUs(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Help Center"}},
                   "https://help.test/"},
        ActionCase{"deleteAccount",
                   [](MenusTest& t) { Settings(t)->OnDeleteAccount(); },
                   "Clicked Settings Option",
                   {{"Settings Option", "Delete Account"}},
                   ""},
        ActionCase{"deletionCancelled",
                   [](MenusTest& t) {
                       Settings(t)->OnDeleteAccount();
                       auto* popup = dynamic_cast<GenericTwoButtonPopup*>(t.Ui()->GetPopup(UIPopupId::DeleteAccountPopup));
                       ASSERT_NE(popup, nullptr);
                       // The first button cancels and the second confirms, as the deletion test
                       // shows. The expected event is the one for opting out, not the one reported
                       // when the popup was opened.
                       ASSERT_TRUE(popup->button1->Click());
                   },
                   "Opted Out",
                   {{"Source", "Delete Account"}},
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, AGuestIsOfferedTheLinkAndALinkedPlayerSeesTheAccount) {
    auto* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    // No provider is linked at this point, so the player counts as a guest even though the
    // credentials hold an id and an e-mail.
    EXPECT_TRUE(profile->notConnectedPanel->activeSelf());
    EXPECT_FALSE(profile->connectedPanel->activeSelf());
    EXPECT_EQ(profile->playerEmailText->text(), "") << "a guest's screen shows no e-mail";
    EXPECT_EQ(profile->playerNameText->text(), "Ann Lee");

    // Linking reloads the game data, which the shown screen follows.
    player->playerCredentials.socialId = "GOOGLE";
    // Raised by hand in place of a real reload. The screen is not shown again, so the new state
    // has to come from its listener.
    player->OnGetGameDataComplete.Raise();
    EXPECT_FALSE(profile->notConnectedPanel->activeSelf());
    EXPECT_TRUE(profile->connectedPanel->activeSelf());
    EXPECT_EQ(profile->playerEmailText->text(), "ann@example.test");
}

TEST_F(MenusTest, TheOrderHistoryIsOfferedOnlyWithTheRewardsSection) {
    // The order screens come with the rewards screens; plain ones stand in for them here.
    AddBareScreen(GlobalEnums::UIScreenId::OrderHistory);
    AddBareScreen(GlobalEnums::UIScreenId::OrderDetail);
    // The section is closed to the build whose version code the remote value names ("1").
    engine::Settings::Set("versionCode", "1");
    auto* profile = ShowProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->orderHistoryButton->activeSelf());
    // Calls the handler although its button is hidden, to show that the handler itself refuses
    // while the section is closed.
    profile->OnOrderHistory();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Profile);
    EXPECT_TRUE(EventsNamed("Viewed Page").size() == 1u) << "only the profile's own";

    engine::Settings::Set("versionCode", "2");
    // The version code changed while the profile was up, so the screen is hidden and shown anew
    // before the button is checked again.
    ui->ShowScreen(UIScreenId::None, false, false);
    ui->HideScreen(UIScreenId::Profile);
    profile = ShowProfile();
    EXPECT_TRUE(profile->orderHistoryButton->activeSelf());
    profile->OnOrderHistory();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderHistory);
    EXPECT_FALSE(profile->gameObject()->activeSelf()) << "kept on the back stack, hidden";
}

TEST_F(MenusTest, TheSettingsScreenShowsTheStoredVibrationWithoutReportingIt) {
    // Stored off on a device with haptics: the row must be visible while the toggle shows off.
    player->playerLocalData.vibration = false;
    HapticManager::Instance()->Kit().SetSupported(true);
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->vibrationToggle->isOn());
    EXPECT_TRUE(settings->vibrationUIElement->activeSelf());
    // Setting the toggle from the stored value must not look like a choice made by the player.
    EXPECT_TRUE(EventsNamed("Clicked Settings Option").empty());
    EXPECT_EQ(settings->versionText->text(), "1.0.0.1");
    EXPECT_FALSE(settings->settingsWebView->activeSelf());

    settings->vibrationToggle->SetIsOn(true);
    ASSERT_EQ(EventsNamed("Clicked Settings Option").size(), 1u);
    EXPECT_TRUE(player->playerLocalData.vibration);
    EXPECT_TRUE(HapticManager::Instance()->Kit().HapticsActive());

    // Shown again: the listener is set anew, not twice.
    settings->OnBackButton();
    ShowSettings();
    settings->vibrationToggle->SetIsOn(false);
    // One event from before the second showing and one from after it. A listener added twice would
    // have made it three.
    EXPECT_EQ(EventsNamed("Clicked Settings Option").size(), 2u);
}

TEST_F(MenusTest, WithoutHapticsTheVibrationRowIsHidden) {
    // Set before the screen is shown; the row is then checked as the screen first presents it.
    HapticManager::Instance()->Kit().SetSupported(false);
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->vibrationUIElement->activeSelf());
}

TEST_F(MenusTest, APageOpensInTheWebViewPanelAndAnotherReplacesIt) {
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    settings->OnContactUs();
    EXPECT_TRUE(settings->settingsWebView->activeSelf());
    EXPECT_EQ(settings->title->text(), "Help Center");
    auto* first = settings->webView();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible());
    EXPECT_TRUE(first->verticalScrollbar);
    EXPECT_FALSE(first->horizontalScrollbar);
    EXPECT_FLOAT_EQ(first->transitionSeconds(), 0.4f);
    // Compared with the setting itself, so the test holds whatever address is configured.
    EXPECT_EQ(first->url(), engine::Settings::GetString("helpCentreUrl"));

    // Asked for while the first page is still open, which is the case in which a second view could
    // be left behind.
    settings->OnPrivacyPolicy();
    EXPECT_EQ(settings->title->text(), "Privacy Policy");
    ASSERT_NE(settings->webView(), nullptr);
    std::vector<WebViewObject*> views;
    settings->webViewController->gameObject()->GetComponentsInChildren(views, true);
    // The views under the controller are counted, because webView() returns a single one and would
    // not reveal a leftover.
    EXPECT_EQ(views.size(), 1u) << "one page at a time";

    // Closing the page from inside clears webView(); the panel around it is checked after its own
    // back button.
    settings->webView()->RequestClose();  // the back gesture
    EXPECT_EQ(settings->webView(), nullptr);
    settings->OnWebViewBackButton();
    EXPECT_FALSE(settings->settingsWebView->activeSelf());
}

// An account type and the call each provider's kit should log when the player signs out.
struct SignOutCase {
    const char* name;
    const char* socialType;
    const char* facebookCall;  // the provider call expected, or empty
    const char* googleCall;
};

void PrintTo(const SignOutCase& c, std::ostream* os) { *os << c.name; }

class SignOut : public MenusTest, public ::testing::WithParamInterface<SignOutCase> {};

TEST_P(SignOut, LoggingOutEndsTheProvidersSessionAndForgetsTheUser) {
    const auto& c = GetParam();
    player->playerCredentials.socialId = c.socialType;
    // Written to storage first, so that the check below on the stored file can tell that logging
    // out removed it.
    player->SavePlayerCredentialsData();
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    settings->OnLogoutButton();
    Settle(3);
    auto& facebook = plugins->facebookPluginInstance->Kit().Calls();
    auto& google = plugins->googleSignInPluginInstance->Kit().Calls();
    // Looks at the first character of the expected name: an empty string gives 0 calls and any
    // other gives 1.
    EXPECT_EQ(std::count(facebook.begin(), facebook.end(), "LogOut"), *c.facebookCall ? 1 : 0);
    EXPECT_EQ(std::count(google.begin(), google.end(), "SignOut"), *c.googleCall ? 1 : 0);
    EXPECT_EQ(player->GetPlayerId(), "");
    EXPECT_FALSE(LoadSaveManager::Instance()->Load<PlayerCredentials>("pcd.dat"));
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Landing);
}

// The Apple and guest rows expect neither kit to be called, yet the device must still forget the
// user and return to the landing screen.
INSTANTIATE_TEST_SUITE_P(, SignOut,
                         ::testing::Values(SignOutCase{"facebook", "FACEBOOK", "LogOut", ""},
                                           SignOutCase{"google", "GOOGLE", "", "SignOut"},
                                           SignOutCase{"apple", "APPLE", "", ""}, SignOutCase{"guest", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeletionCase {
    const char* name;
    const char* body;
};

void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class Deletion : public MenusTest, public ::testing::WithParamInterface<DeletionCase> {};

// The server deleted the account whether or not its answer has a body: the device forgets the
// user, and only then is the provider signed out.
TEST_P(Deletion, ASuccessfulDeletionForgetsTheUserAfterTheAnswer) {
    // Linked to Google, so there is a provider session whose end can be seen in the call log.
    player->playerCredentials.socialId = "GOOGLE";
    player->SavePlayerCredentialsData();
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    settings->OnDeleteAccount();
    auto* popup = dynamic_cast<GenericTwoButtonPopup*>(ui->GetPopup(UIPopupId::DeleteAccountPopup));
    ASSERT_NE(popup, nullptr);
    // Without a close button the player has to pick one of the two choices.
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
    // Holds the request back, so the test can look at the player and the provider between the
    // click and the server's answer.
    fake->SetHolding(true);
    ASSERT_TRUE(popup->button2->Click());
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "closed after its action";
    Settle(2);
    ASSERT_EQ(fake->CountRequests("/users/delete"), 1u);
    EXPECT_EQ(fake->Requests().back().method, "POST");
    EXPECT_TRUE(plugins->googleSignInPluginInstance->Kit().Calls().empty()) << "nothing ends before the answer";
    // The player is still signed in while the answer is out; clearing the id on the click would
    // break this.
    EXPECT_EQ(player->GetPlayerId(), "p-1");

    fake->Respond("/users/delete", FakeHttpTransport::Reply(200, GetParam().body));
    // Requests made from here on are no longer held back.
    fake->SetHolding(false);
    Settle(3);
    EXPECT_EQ(player->GetPlayerId(), "");
    EXPECT_FALSE(LoadSaveManager::Instance()->Load<PlayerCredentials>("pcd.dat"));
    auto& google = plugins->googleSignInPluginInstance->Kit().Calls();
    EXPECT_EQ(std::count(google.begin(), google.end(), "SignOut"), 1);
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Landing);
}

// Both rows reply with status 200. The empty one shows that the status alone is enough to count as
// success.
INSTANTIATE_TEST_SUITE_P(, Deletion,
                         ::testing::Values(DeletionCase{"withBody", R"({"code":200})"}, DeletionCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, AFailedDeletionKeepsTheUserAndTheProvidersSession) {
    player->playerCredentials.socialId = "GOOGLE";
    auto* settings = ShowSettings();
    ASSERT_NE(settings, nullptr);
    // Two failures are queued, for the request and for its automatic repeat. With just one, the
    // repeat would go through and no error popup would appear.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500, R"({"code":500})")).Times(2));
    // Goes straight to the confirmed step; the popup's own buttons are covered by the tests above.
    settings->ConfirmDeleteAccount();
    ASSERT_TRUE(app.RunUntil([this] { return ShownErrorPopup() != nullptr; }, 10));
    // A failed deletion leaves the account on the server, so the device must keep its player id
    // and the provider's session.
    EXPECT_EQ(player->GetPlayerId(), "p-1");
    EXPECT_TRUE(plugins->googleSignInPluginInstance->Kit().Calls().empty());
}

}  // namespace
